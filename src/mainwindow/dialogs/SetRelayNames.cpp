/*
 * Edits the swimmers on each relay of one event. setEvent lists one line per relay result of the
 * race types chosen by relayMode, and keeps each line's team key and team code in parallel lists
 * at the same row index. chooseRelay first saves any pending changes for the previous relay, then
 * loads the team's eligible swimmers and the chosen relay's current legs. m_resultKey is the
 * chosen relay's result key and stays 0 until a relay is chosen. Added entrants live only in the
 * list until saveRelayNames replaces the relay's RelayNames rows. That happens when another relay
 * is chosen or when the dialog closes through done.
 */
#include "mainwindow/dialogs/SetRelayNames.h"

#include "foundation/SwimmerAge.h"
#include "foundation/VbText.h"
#include "meet/Events.h"
#include "meet/RelayNames.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/prompts/Prompter.h"
#include "platform/prompts/ShowFailures.h"
#include "platform/widgets/ui/NamedControl.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QListWidget *makeList(QWidget *parent, const char *name)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    return list;
}

} // namespace

SetRelayNames::SetRelayNames(Database &db, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_prompter(prompter)
{
    setObjectName(QStringLiteral("SetRelayNames"));
    setWindowTitle(QStringLiteral("Enter relay names"));
    m_relays = makeList(this, "lsRelays");
    m_eligible = makeList(this, "lsEligible");
    m_entrants = makeList(this, "lsEntrants");
    m_lbTeamCode = new QLabel(this);
    m_lbTeamCode->setObjectName(QStringLiteral("lbTeamCode"));
    m_lbTooMany = new QLabel(QStringLiteral("Too many relay names!"), this);
    m_lbTooMany->setObjectName(QStringLiteral("lbTooMany"));
    m_lbTooMany->setStyleSheet(QStringLiteral("color: red"));
    // The warning is hidden until the entrant list holds more than four lines (showTooMany).
    m_lbTooMany->hide();
    m_add = namedControl<QPushButton>(this, ">>", "AddEntrant", "Select swimmer as next relay entrant");
    // Add is enabled by clicking an eligible swimmer and disabled again whenever a relay is
    // chosen.
    m_add->setEnabled(false);
    auto *clear = namedControl<QPushButton>(this, "Clear", "Clear", nullptr);
    auto *close = namedControl<QPushButton>(this, "Close", "Close", nullptr);

    connect(m_relays, &QListWidget::itemClicked, this,
        [this](QListWidgetItem *item) { chooseRelay(m_relays->row(item)); });
    connect(m_eligible, &QListWidget::itemClicked, this, [this] { m_add->setEnabled(true); });
    connect(m_eligible, &QListWidget::itemDoubleClicked, this, [this] { addEntrant(); });
    connect(m_add, &QPushButton::clicked, this, &SetRelayNames::addEntrant);
    connect(clear, &QPushButton::clicked, this, &SetRelayNames::clearEntrants);
    connect(close, &QPushButton::clicked, this, &SetRelayNames::accept);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Relay teams"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Eligible swimmers"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Entrants"), this), 0, 3);
    grid->addWidget(m_relays, 1, 0);
    grid->addWidget(m_eligible, 1, 1);
    auto *middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(m_add);
    middle->addWidget(clear);
    middle->addStretch();
    grid->addLayout(middle, 1, 2);
    grid->addWidget(m_entrants, 1, 3);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_lbTeamCode);
    bottom->addWidget(m_lbTooMany);
    bottom->addStretch();
    bottom->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(bottom);
}

void SetRelayNames::guarded(const std::function<void()> &body)
{
    showFailures(m_prompter, body);
}

void SetRelayNames::setEvent(int eventKey, int relayMode)
{
    m_eventKey = eventKey;
    m_relayMode = relayMode;
    m_teamKeys.clear();
    m_teamCodes.clear();
    m_relays->clear();
    QString raceTypes;
    // Modes 1 and 2 list race types 1 and 2, and mode 6 lists 6. Any other mode lists 3; for
    // example, mode 4 gives "(3)". The list is inserted as fixed text, not as bound values.
    if (relayMode == 1 || relayMode == 2)
        raceTypes = QStringLiteral("(1, 2)");
    else if (relayMode == 6)
        raceTypes = QStringLiteral("(6)");
    else
        raceTypes = QStringLiteral("(3)");
    guarded([&] {
        Recordset rs = Recordset::openQuery(m_db,
            QStringLiteral("SELECT Swimmer.Frname, Swimmer.Lname, Teams.TeamCode, Teams.TeamKey, "
                           "Results.ResultKey FROM ((Swimmer INNER JOIN Teams ON Swimmer.TeamKey "
                           "= Teams.TeamKey) INNER JOIN Entry ON Swimmer.SwimmerKey = "
                           "Entry.SwimmerKey) INNER JOIN Results ON Entry.Entrykey = "
                           "Results.Entrykey WHERE Entry.EventKey = ? AND Results.Scratch = 0 "
                           "AND Results.raceType IN ")
                + raceTypes + QStringLiteral(" ORDER BY Swimmer.Frname, Swimmer.Lname"),
            { eventKey });
        // The team key and code are appended in the same order as the list rows, so chooseRelay
        // can look up a relay's team by its row index. Lines are sorted by the swimmer's first and
        // last name.
        for (; !rs.eof(); rs.moveNext()) {
            auto *item = new QListWidgetItem(rs.value(QStringLiteral("Frname")).toString()
                + QLatin1Char(' ') + rs.value(QStringLiteral("Lname")).toString());
            item->setData(Qt::UserRole, rs.value(QStringLiteral("ResultKey")).toInt());
            m_relays->addItem(item);
            m_teamKeys << rs.value(QStringLiteral("TeamKey")).toInt();
            m_teamCodes << rs.value(QStringLiteral("TeamCode")).toString();
        }
    });
}

void SetRelayNames::chooseRelay(int row)
{
    // Rows outside the relay list are ignored.
    if (row < 0 || row >= m_relays->count())
        return;
    guarded([&] {
        // The previous relay's list must be saved before m_resultKey is switched below. Otherwise
        // the old entrants would be written under the new key, or lost.
        if (m_changed)
            saveRelayNames();
        m_changed = false;
        m_relays->setCurrentRow(row);
        m_lbTeamCode->setText(m_teamCodes.value(row));

        Events events;
        events.setDB(m_db);
        events.setEventKey(m_eventKey);
        const QString sex = events.sex();
        QString sql = QStringLiteral(
            "SELECT SwimmerKey, Frname, Lname, AgeClass FROM Swimmer WHERE AgeClass >= ? AND "
            "AgeClass <= ? AND IFNULL(RelayTeam, 0) = 0 AND TeamKey = ? AND Attached <> 0");
        // Eligible swimmers are those whose age class lies within the event's range, whose
        // RelayTeam is null or 0, who belong to the relay's team and whose Attached is nonzero. An
        // event sex of "N" drops the sex filter.
        QVariantList values { events.minage(), events.maxage(), m_teamKeys.value(row) };
        if (sex != QLatin1String("N")) {
            sql += QStringLiteral(" AND Sex = ?");
            values << sex;
        }
        sql += QStringLiteral(" ORDER BY Lname");
        m_eligible->clear();
        m_add->setEnabled(false);
        Recordset eligible = Recordset::openQuery(m_db, sql, values);
        for (; !eligible.eof(); eligible.moveNext()) {
            auto *item = new QListWidgetItem(eligible.value(QStringLiteral("Lname")).toString()
                + QStringLiteral(", ") + eligible.value(QStringLiteral("Frname")).toString()
                + SwimmerAge::str(eligible.value(QStringLiteral("AgeClass")).toInt()));
            item->setData(Qt::UserRole, eligible.value(QStringLiteral("SwimmerKey")).toInt());
            m_eligible->addItem(item);
        }

        // The chosen relay's key is taken from its line only after the old relay has been saved.
        m_resultKey = m_relays->item(row)->data(Qt::UserRole).toInt();
        m_entrants->clear();
        // Current legs are loaded in RelayNames "Order", so the entrant list shows leg order.
        Recordset legs = Recordset::openQuery(m_db,
            QStringLiteral("SELECT Swimmer.SwimmerKey, Swimmer.Frname, Swimmer.Lname FROM Swimmer "
                           "INNER JOIN RelayNames ON Swimmer.SwimmerKey = RelayNames.swimmerKey "
                           "WHERE RelayNames.ResultKey = ? ORDER BY RelayNames.\"Order\""),
            { m_resultKey });
        for (; !legs.eof(); legs.moveNext()) {
            auto *item = new QListWidgetItem(legs.value(QStringLiteral("Frname")).toString()
                + QLatin1Char(' ') + legs.value(QStringLiteral("Lname")).toString());
            item->setData(Qt::UserRole, legs.value(QStringLiteral("SwimmerKey")).toInt());
            m_entrants->addItem(item);
        }
        showTooMany();
    });
}

void SetRelayNames::addEntrant()
{
    QListWidgetItem *chosen = m_eligible->currentItem();
    // Nothing is added until a relay has been chosen. The entrant is kept in the list only, and is
    // written when saveRelayNames runs.
    if (!chosen || m_resultKey == 0)
        return;
    auto *item = new QListWidgetItem(chosen->text());
    item->setData(Qt::UserRole, chosen->data(Qt::UserRole));
    m_entrants->addItem(item);
    m_changed = true;
    showTooMany();
}

void SetRelayNames::clearEntrants()
{
    if (!m_relays->currentItem() || m_resultKey == 0)
        return;
    guarded([this] {
        // The relay's rows are deleted at once, outside any transaction. Marking the dialog
        // changed then makes the next save write the now-empty list, which only deletes again.
        clearRelayNames();
        m_entrants->clear();
        m_changed = true;
        showTooMany();
    });
}

// done handles Close (accept) and any reject alike, so pending entrants are saved however the
// dialog closes. The flag is cleared even if the save failed.
void SetRelayNames::done(int result)
{
    if (m_changed) {
        guarded([this] { saveRelayNames(); });
        m_changed = false;
    }
    QDialog::done(result);
}

void SetRelayNames::clearRelayNames()
{
    m_db.exec(QStringLiteral("DELETE FROM RelayNames WHERE ResultKey = ?"), { m_resultKey });
}

void SetRelayNames::saveRelayNames()
{
    if (m_resultKey == 0)
        return;
    // The delete and the inserts share one transaction, so the old legs are replaced as a whole.
    Transaction tx(m_db);
    clearRelayNames();
    RelayNames legs;
    legs.setDB(m_db);
    // Only the first four entrants are written, as legs 1 to 4. For example, with five entrants
    // the fifth is dropped, and the red warning already shows this.
    const int count = std::min(4, m_entrants->count());
    for (int i = 0; i < count; ++i)
        legs.addRelayKid(m_resultKey, m_entrants->item(i)->data(Qt::UserRole).toInt(), i + 1);
    tx.commit();
}

void SetRelayNames::showTooMany()
{
    m_lbTooMany->setVisible(m_entrants->count() > 4);
}
