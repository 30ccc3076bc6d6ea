/*
 * Lists an event's timed-final and prelim results that are neither scratched nor disqualified,
 * lowest result first, and lets the user build a second list of swimmers for a swim-off. setEvent
 * must run first: it sets the lane limit and fills m_rows, which maps each swimmer key to one
 * first swim, and both pick and createSwimoff read that map. m_picked holds the swimmer keys in
 * pick order, and that order decides which lane each swimmer gets. createSwimoff writes a swim-off
 * result and a Seeding row for each pick inside one transaction. clearEvent stands apart from the
 * lists and deletes the swim-off rows of m_eventKey.
 */
#include "mainwindow/dialogs/AddSwimoff.h"

#include "entries/RESULTS.h"
#include "foundation/DTimes.h"
#include "foundation/SetupData.h"
#include "foundation/racetype.h"
#include "meet/SeededRounds.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/prompts/Prompter.h"
#include "platform/prompts/ShowFailures.h"
#include "platform/widgets/ui/NamedControl.h"
#include "seeding/HeatFill.h"
#include "seeding/Seeding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

AddSwimoff::AddSwimoff(Database &db, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_prompter(prompter)
{
    setObjectName(QStringLiteral("AddSwimoff"));
    setWindowTitle(QStringLiteral("Add swimoff swimmer"));
    m_swList = new QListWidget(this);
    m_swList->setObjectName(QStringLiteral("swList"));
    m_lsPicked = new QListWidget(this);
    m_lsPicked->setObjectName(QStringLiteral("lsPicked"));
    m_add = namedControl<QPushButton>(this, "Add", "Add", nullptr);
    // Add stays disabled until a line of the swimmer list is clicked.
    m_add->setEnabled(false);
    m_create = namedControl<QPushButton>(this, "Create swimoff", "CreateSwimoff", nullptr);
    // Create is enabled by the first successful pick.
    m_create->setEnabled(false);
    m_delete
        = namedControl<QPushButton>(this, "Delete kid", "DeleteKid", "Delet swimmer from list");
    m_delete->setEnabled(false);
    auto *cancel = namedControl<QPushButton>(this, "Cancel", "Cancel", nullptr);

    // A click only enables Add. A double-click picks the line at once.
    connect(m_swList, &QListWidget::itemClicked, this, [this] { m_add->setEnabled(true); });
    connect(m_swList, &QListWidget::itemDoubleClicked, this, [this] { pick(); });
    // Delete is enabled by clicking a picked line, and deleteKid disables it again after each
    // removal.
    connect(m_lsPicked, &QListWidget::itemClicked, this, [this] { m_delete->setEnabled(true); });
    connect(m_add, &QPushButton::clicked, this, &AddSwimoff::pick);
    connect(m_delete, &QPushButton::clicked, this, &AddSwimoff::deleteKid);
    connect(m_create, &QPushButton::clicked, this, &AddSwimoff::createSwimoff);
    connect(cancel, &QPushButton::clicked, this, &AddSwimoff::reject);

    auto *picked = new QVBoxLayout;
    picked->addWidget(new QLabel(QStringLiteral("Swimmers selected for the swimoff"), this));
    picked->addWidget(m_lsPicked, 1);
    auto *lists = new QHBoxLayout;
    lists->addWidget(m_swList, 1);
    auto *middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(m_add);
    middle->addWidget(m_delete);
    middle->addStretch();
    lists->addLayout(middle);
    lists->addLayout(picked, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_create);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
}

void AddSwimoff::guarded(const std::function<void()> &body)
{
    showFailures(m_prompter, body);
}

// Resets every list, map and flag, so one dialog can be reused for another event.
void AddSwimoff::setEvent(int eventKey, int lanes)
{
    m_eventKey = eventKey;
    m_lanes = lanes;
    m_picked.clear();
    m_rows.clear();
    m_changed = false;
    m_add->setEnabled(false);
    m_swList->clear();
    m_lsPicked->clear();
    guarded([this] {
        // The stroke key is used only to format the times shown in the list.
        const int strokeKey
            = m_db.scalar(QStringLiteral("SELECT strokeKey FROM Events WHERE EventKey = ?"),
                      { m_eventKey })
                  .toInt();
        // Ascending Result order puts the lowest result first. A swimmer with both a timed-final
        // and a prelim row gets two lines.
        Recordset rs = Recordset::openQuery(m_db,
            QStringLiteral("SELECT Swimmer.SwimmerKey, Swimmer.Frname, Swimmer.Lname, "
                           "Results.Result, Entry.Entrykey, Entry.SeedCourse FROM (Swimmer INNER "
                           "JOIN Entry ON Swimmer.SwimmerKey = Entry.SwimmerKey) INNER JOIN "
                           "Results ON Entry.Entrykey = Results.Entrykey WHERE Entry.EventKey = ? "
                           "AND Results.Scratch = 0 AND Results.DQ = 0 AND Results.raceType IN "
                           "(?, ?) ORDER BY Results.Result"),
            { m_eventKey, racetype::TimedFinal, racetype::Prelim });
        for (; !rs.eof(); rs.moveNext()) {
            const int key = rs.value(QStringLiteral("SwimmerKey")).toInt();
            FirstSwim row;
            row.entryKey = rs.value(QStringLiteral("Entrykey")).toInt();
            row.result = rs.value(QStringLiteral("Result")).toFloat();
            row.course = rs.value(QStringLiteral("SeedCourse")).toInt();
            // Only the first row seen for each swimmer is kept. Because rows arrive in ascending
            // Result order, that is the swimmer's lowest result. For example, with 30.5 and 31.2
            // the 30.5 row is kept. The second line still carries the same key, so isPicked
            // refuses it once either line has been picked.
            if (!m_rows.contains(key))
                m_rows.insert(key, row);
            auto *item = new QListWidgetItem(rs.value(QStringLiteral("Frname")).toString()
                + QLatin1Char(' ') + rs.value(QStringLiteral("Lname")).toString()
                + QLatin1Char('\t') + DTimes::formatted(row.result, strokeKey));
            // The swimmer key in UserRole is what pick, deleteKid and createSwimoff work from.
            item->setData(Qt::UserRole, key);
            m_swList->addItem(item);
        }
    });
}

bool AddSwimoff::isPicked(int swimmerKey) const
{
    return m_picked.contains(swimmerKey);
}

void AddSwimoff::pick()
{
    QListWidgetItem *item = m_swList->currentItem();
    if (!item)
        return;
    const int key = item->data(Qt::UserRole).toInt();
    if (isPicked(key))
        return;
    // A swim-off is one heat: every swimmer needs a lane of the lane order.
    if (m_picked.size() >= m_lanes) {
        m_prompter.message(QStringLiteral("A swimoff is one heat of at most %1 swimmers; "
                                          "remove a swimmer before adding another.")
                               .arg(m_lanes),
            Prompter::OkOnly | Prompter::Exclamation);
        return;
    }
    auto *line = new QListWidgetItem(item->text());
    line->setData(Qt::UserRole, key);
    m_lsPicked->addItem(line);
    // Pick order is lane-assignment order in createSwimoff.
    m_picked << key;
    m_create->setEnabled(true);
    // deleteKid never resets this, so removing every pick still leaves the dialog marked changed.
    m_changed = true;
}

void AddSwimoff::deleteKid()
{
    QListWidgetItem *item = m_lsPicked->currentItem();
    if (!item)
        return;
    // Create stays enabled even if fewer than two picks remain, because createSwimoff checks the
    // count itself.
    m_picked.removeAll(item->data(Qt::UserRole).toInt());
    delete item;
    m_delete->setEnabled(false);
}

void AddSwimoff::createSwimoff()
{
    // With fewer than two picks nothing is written, but the dialog is still accepted below.
    if (m_picked.size() >= 2) {
        guarded([this] {
            // next indexes this list. If the order were 4, 5, 3, the first three picks that have a
            // first-swim row would get lanes 4, 5 and 3.
            const QList<int> order = HeatFill::laneOrderFor(SetupData().getLaneOrder(), m_lanes);
            RESULTS results;
            results.setDB(m_db);
            Seeding seeding;
            seeding.setDB(m_db);
            // The commit at the end is reached only if every write before it succeeded.
            Transaction tx(m_db);
            int next = 0;
            for (int key : std::as_const(m_picked)) {
                const auto row = m_rows.constFind(key);
                // A pick with no first-swim row, or one beyond the lane order, is skipped and uses
                // no lane.
                if (row == m_rows.constEnd() || next >= order.size())
                    continue;
                const int resultKey
                    = results.addRecord(racetype::SwimOff, row->entryKey, row->result, row->course);
                seeding.addSeed(resultKey, 1, order[next++]);
            }
            // A console race of the event's heat numbers written before now is no swim-off's.
            if (next > 0)
                SeededRounds::record(m_db, m_eventKey, racetype::SwimOff);
            tx.commit();
        });
    }
    // Accept runs even when nothing was created or when guarded reported a failure.
    accept();
}

// Not guarded, so database errors propagate to the caller.
void AddSwimoff::clearEvent()
{
    Transaction tx(m_db);
    const QString swimoffs = QStringLiteral(
        "SELECT Results.ResultKey FROM Results INNER JOIN Entry ON Results.Entrykey = "
        "Entry.Entrykey WHERE Entry.EventKey = ? AND Results.raceType = ?");
    const QVariantList values { m_eventKey, racetype::SwimOff };
    // Splits and Seeding are deleted first because their subquery finds keys through Results.
    // Deleting Results first would empty that subquery and leave these rows behind.
    for (const char *table : { "Splits", "Seeding" }) {
        m_db.exec(QStringLiteral("DELETE FROM %1 WHERE ResultKey IN (").arg(QLatin1String(table))
                + swimoffs + QLatin1Char(')'),
            values);
    }
    m_db.exec(
        QStringLiteral("DELETE FROM Results WHERE ResultKey IN (") + swimoffs + QLatin1Char(')'),
        values);
    tx.commit();
}
