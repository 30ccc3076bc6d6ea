/*
 * A modal picker that places one swimmer of an event into a given heat and lane. setEvent must run
 * before the dialog is shown: it stores the event, round, heat, lane and race, resets m_changed
 * and fills the list for that round. add then moves the chosen swimmer's Results row of that round
 * into the heat and lane and clears its scratch, all in one transaction. After a commit it sets
 * m_changed and tells the race through changeHeat. The dialog accepts after Add whether or not
 * anything was stored.
 */
#include "mainwindow/dialogs/AddSwimmer.h"

#include "foundation/racetype.h"
#include "mainwindow/RaceResults.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/prompts/Prompter.h"
#include "platform/prompts/ShowFailures.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

AddSwimmer::AddSwimmer(Database &db, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_prompter(prompter)
{
    setObjectName(QStringLiteral("AddSwimmer"));
    setWindowTitle(QStringLiteral("Add swimmer to event"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lsSwimmers"));
    m_add = new QPushButton(QStringLiteral("Add"), this);
    m_add->setObjectName(QStringLiteral("Add"));
    // Add stays disabled until an item is clicked, and setEvent disables it again.
    m_add->setEnabled(false);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    connect(m_list, &QListWidget::itemClicked, this, [this] { m_add->setEnabled(true); });
    connect(m_add, &QPushButton::clicked, this, &AddSwimmer::add);
    connect(cancel, &QPushButton::clicked, this, &AddSwimmer::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_add);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
}

void AddSwimmer::guarded(const std::function<void()> &body)
{
    showFailures(m_prompter, body);
}

// Every call resets the selection state and the list, so one dialog can be reused for another
// event.
void AddSwimmer::setEvent(
    int eventKey, bool finals, int lane, int heat, RaceResults *race, bool semis)
{
    m_eventKey = eventKey;
    m_finals = finals;
    m_semis = semis;
    m_lane = lane;
    m_heat = heat;
    m_race = race;
    m_changed = false;
    m_add->setEnabled(false);
    m_list->clear();
    guarded([this] {
        Recordset rs;
        // First round: swimmers with a seed time above zero and a timed-final or prelim Results
        // row, by last name.
        if (!m_finals && !m_semis) {
            rs = Recordset::openQuery(m_db,
                QStringLiteral("SELECT Swimmer.Frname, Swimmer.Lname, Results.Scratch, "
                               "Swimmer.SwimmerKey FROM ((Swimmer INNER JOIN Entry ON "
                               "Swimmer.SwimmerKey = Entry.SwimmerKey) INNER JOIN Results ON "
                               "Entry.Entrykey = Results.Entrykey) INNER JOIN Teams ON "
                               "Swimmer.TeamKey = Teams.TeamKey WHERE Entry.SeedTime > 0 AND "
                               "Entry.EventKey = ? AND Results.raceType IN (?, ?) ORDER BY "
                               "Swimmer.Lname"),
                { m_eventKey, racetype::TimedFinal, racetype::Prelim });
        } else {
            // Semifinals take precedence when both flags are set. Only rows whose Seeding lane is
            // above 10 are listed, in prelim-seed order.
            rs = Recordset::openQuery(m_db,
                QStringLiteral("SELECT Swimmer.Frname, Swimmer.Lname, Results.Scratch, "
                               "Swimmer.SwimmerKey FROM (((Swimmer INNER JOIN Entry ON "
                               "Swimmer.SwimmerKey = Entry.SwimmerKey) INNER JOIN Results ON "
                               "Entry.Entrykey = Results.Entrykey) INNER JOIN Teams ON "
                               "Swimmer.TeamKey = Teams.TeamKey) INNER JOIN Seeding ON "
                               "Results.ResultKey = Seeding.ResultKey WHERE Seeding.Lane > 10 "
                               "AND Entry.EventKey = ? AND Results.raceType = ? ORDER BY "
                               "Results.PrelimSeed"),
                { m_eventKey, m_semis ? racetype::Semifinal : racetype::Final });
        }
        for (; !rs.eof(); rs.moveNext()) {
            // Shown as "Lname, Frname ", with "(Scr)" added when the Results row is scratched.
            QString line = rs.value(QStringLiteral("Lname")).toString() + QStringLiteral(", ")
                + rs.value(QStringLiteral("Frname")).toString() + QLatin1Char(' ');
            if (rs.value(QStringLiteral("Scratch")).toInt() != 0)
                line += QStringLiteral("(Scr)");
            auto *item = new QListWidgetItem(line);
            item->setData(Qt::UserRole, rs.value(QStringLiteral("SwimmerKey")).toInt());
            m_list->addItem(item);
        }
    });
}

void AddSwimmer::add()
{
    QListWidgetItem *item = m_list->currentItem();
    if (!item)
        return;
    const int swimmerKey = item->data(Qt::UserRole).toInt();
    guarded([&] {
        // Every write below belongs to this transaction, and commit is reached only after both
        // updates.
        Transaction tx(m_db);
        QString raceTypes;
        // Event, swimmer, then two race types. Semifinal and final repeat one type so that both IN
        // placeholders are filled.
        QVariantList values { m_eventKey, swimmerKey };
        if (m_semis) {
            values << racetype::Semifinal << racetype::Semifinal;
        } else if (m_finals) {
            values << racetype::Final << racetype::Final;
        } else {
            values << racetype::TimedFinal << racetype::Prelim;
            // A first swim entered after seeding may have no Seeding row yet.
            const QVariant first = m_db.scalar(
                QStringLiteral("SELECT Results.ResultKey FROM Entry INNER JOIN Results ON "
                               "Entry.Entrykey = Results.Entrykey WHERE Entry.EventKey = ? AND "
                               "Entry.SwimmerKey = ? AND Results.raceType IN (?, ?) LIMIT 1"),
                values);
            // A Seeding row is inserted only when none exists, so the query below, which joins
            // Seeding, can find the Results row.
            if (first.isValid() && !first.isNull()
                && m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM Seeding WHERE ResultKey = ?"),
                           { first })
                        .toInt()
                    == 0) {
                m_db.exec(
                    QStringLiteral("INSERT INTO Seeding (ResultKey, Heat, Lane) VALUES (?, ?, ?)"),
                    { first, m_heat, m_lane });
            }
        }
        // The join with Seeding means a Results row without a Seeding row is not found here.
        const QVariant resultKey = m_db.scalar(
            QStringLiteral("SELECT Results.ResultKey FROM (Entry INNER JOIN Results ON "
                           "Entry.Entrykey = Results.Entrykey) INNER JOIN Seeding ON "
                           "Results.ResultKey = Seeding.ResultKey WHERE Entry.EventKey = ? AND "
                           "Entry.SwimmerKey = ? AND Results.raceType IN (?, ?) LIMIT 1"),
            values);
        // With no seeded row, nothing is updated or committed and m_changed stays false; the
        // dialog still accepts below.
        if (!resultKey.isValid() || resultKey.isNull())
            return;
        // Moves the swimmer into the stored heat and lane, then clears the scratch so the swimmer
        // races there.
        m_db.exec(QStringLiteral("UPDATE Seeding SET Heat = ?, Lane = ? WHERE ResultKey = ?"),
            { m_heat, m_lane, resultKey });
        m_db.exec(
            QStringLiteral("UPDATE Results SET Scratch = 0 WHERE ResultKey = ?"), { resultKey });
        tx.commit();
        m_changed = true;
        // The race is optional; when it is set, it is told of the move so it matches the database.
        if (m_race)
            m_race->changeHeat(swimmerKey, m_heat, m_lane);
    });
    // Closes with the accepted result even when nothing was stored.
    accept();
}
