/*
 * Prints, for one chosen session, either the scratch sheets of clubs or a check-in sheet. load
 * fills the session and club lists, keeping each row's key under Qt::UserRole, and disables Print
 * and the club list until a session is clicked. print reads the session through chosenSession and
 * hands each chosen club to clsEntries::printEntry with the typed message. When check-in is
 * ticked, it calls printCheckinSheet instead, which runs one query over the session's entries and
 * lays out a line per swimmer.
 */
#include "reports/dialogs/printScratchSheets.h"

#include "entries/team.h"
#include "foundation/DTimes.h"
#include "foundation/VbText.h"
#include "meet/Events.h"
#include "meet/Meet.h"
#include "meet/Sessions.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/printer/Printers.h"
#include "platform/prompts/Prompter.h"
#include "print/clsPrinters.h"
#include "print/printPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Unscratched first swims in the session's events but the relays (diving is in), of swimmers
// who belong to a club.
const char *const CheckinSql
    = "SELECT Swimmer.SwimmerKey, Swimmer.Frname, Swimmer.Sex, Swimmer.Lname, Entry.EventKey, "
      "Teams.TeamCode, Entry.SeedTime, Swimmer.AgeClass, Events.EventNumber, Events.StrokeKey "
      "FROM (((EvSessions INNER JOIN Sessions ON EvSessions.SessionKey = Sessions.SessionKey) "
      "INNER JOIN ((Entry INNER JOIN Swimmer ON Entry.SwimmerKey = Swimmer.SwimmerKey) "
      "INNER JOIN Events ON Entry.EventKey = Events.EventKey) "
      "ON EvSessions.EventKey = Events.EventKey) "
      "INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey) "
      "INNER JOIN Results ON Entry.Entrykey = Results.Entrykey "
      "WHERE Sessions.SessionKey = ? AND Events.StrokeKey <> 6 AND Events.StrokeKey <> 7 "
      "AND (Results.raceType = 1 OR Results.raceType = 2) AND Results.Scratch = 0 ";

} // namespace

printScratchSheets::printScratchSheets(
    Database &db, clsPrinters &printer, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_printer(printer)
    , m_prompter(prompter)
    , m_entries(&prompter)
{
    setWindowTitle(QStringLiteral("Print scratch sheets"));
    m_entries.setDB(db);

    lsSessions = new QListWidget(this);
    lsSessions->setObjectName(QStringLiteral("lsSessions"));
    lsTeams = new QListWidget(this);
    lsTeams->setObjectName(QStringLiteral("lsTeams"));
    txMessage = new QPlainTextEdit(this);
    txMessage->setObjectName(QStringLiteral("txMessage"));
    ckPrintAll = new QCheckBox(QStringLiteral("Print all teams"), this);
    ckPrintAll->setObjectName(QStringLiteral("ckPrintAll"));
    ckCheckin = new QCheckBox(QStringLiteral("Print check-in sheets"), this);
    ckCheckin->setObjectName(QStringLiteral("ckCheckin"));
    ckCheckin->setToolTip(QStringLiteral("Print alphabetic list of swimmers by session"));
    ckByteam = new QCheckBox(QStringLiteral("Sorted by team"), this);
    ckByteam->setObjectName(QStringLiteral("ckByteam"));
    Printit = new QPushButton(QStringLiteral("Print"), this);
    Printit->setObjectName(QStringLiteral("Printit"));
    Closit = new QPushButton(QStringLiteral("Close"), this);
    Closit->setObjectName(QStringLiteral("Closit"));

    auto *lists = new QHBoxLayout;
    lists->addWidget(lsSessions);
    lists->addWidget(lsTeams);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Printit);
    buttons->addWidget(Closit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addWidget(new QLabel(QStringLiteral("Message for top of scratch sheet"), this));
    layout->addWidget(txMessage);
    layout->addWidget(ckPrintAll);
    layout->addWidget(ckCheckin);
    layout->addWidget(ckByteam);
    layout->addLayout(buttons);

    // The club list starts disabled, so a session must be clicked before a club can be; either
    // click enables Print.
    connect(lsSessions, &QListWidget::itemClicked, this, [this] {
        lsTeams->setEnabled(true);
        Printit->setEnabled(true);
    });
    connect(lsTeams, &QListWidget::itemClicked, this, [this] { Printit->setEnabled(true); });
    // The check-in sheet covers every club of the session, so the club list is hidden while it is
    // ticked; unticking shows the list again and leaves Print as it was.
    connect(ckCheckin, &QCheckBox::clicked, this, [this](bool ticked) {
        lsTeams->setVisible(!ticked);
        if (ticked)
            Printit->setEnabled(true);
    });
    connect(Printit, &QPushButton::clicked, this, &printScratchSheets::print);
    connect(Closit, &QPushButton::clicked, this, &QDialog::reject);

    load();
}

// Sessions and clubs are listed in the order their tables return them. Each item keeps its key
// rather than its row, so chosenSession and print need no second lookup.
void printScratchSheets::load()
{
    Sessions sessions;
    sessions.setDB(m_db);
    sessions.openTable();
    while (sessions.hasMoreElements()) {
        auto *item = new QListWidgetItem(sessions.SessionName(), lsSessions);
        item->setData(Qt::UserRole, sessions.sessionKey());
        sessions.nextSession();
    }
    team clubs;
    clubs.setDB(m_db);
    clubs.moveFirst();
    while (!clubs.tmEOF()) {
        auto *item = new QListWidgetItem(clubs.teamcode(), lsTeams);
        item->setData(Qt::UserRole, clubs.teamkey());
        clubs.moveNext();
    }
    Printit->setEnabled(false);
    lsTeams->setEnabled(false);
}

// The current item can stay set after the selection is cleared, so it counts only while selected.
// With no chosen session the result is 0, which print and printCheckinSheet treat as nothing to
// do.
int printScratchSheets::chosenSession() const
{
    const QListWidgetItem *item = lsSessions->currentItem();
    return item && item->isSelected() ? item->data(Qt::UserRole).toInt() : 0;
}

// The command boundary of the dialog: a failure of the meet or the printer is shown, and the
// dialog stays open.
void printScratchSheets::print()
{
    BusyPointer busy(m_prompter);
    // One press, one job, out before the window closes.
    const PrintJob press({}, PrintJob::OwnFile);
    try {
        const int session = chosenSession();
        // With no session chosen, Print does nothing and shows nothing.
        if (session == 0)
            return;
        // The check-in tick wins over the club choices: while it is set, neither "Print all teams"
        // nor the selected club is looked at.
        if (ckCheckin->isChecked()) {
            printCheckinSheet();
            return;
        }
        const QString message = txMessage->toPlainText();
        // Every row of the club list is printed, in list order, whatever is selected; the same
        // message goes on each sheet.
        if (ckPrintAll->isChecked()) {
            for (int i = 0; i < lsTeams->count(); ++i)
                m_entries.printEntry(
                    m_printer, lsTeams->item(i)->data(Qt::UserRole).toInt(), session, message);
            return;
        }
        // Otherwise only the selected club is printed, and nothing is printed when no club is
        // selected.
        const QListWidgetItem *club = lsTeams->currentItem();
        if (club && club->isSelected())
            m_entries.printEntry(m_printer, club->data(Qt::UserRole).toInt(), session, message);
    } catch (const ReportedFailure &) {
    } catch (const std::exception &e) {
        // A ReportedFailure has already been shown and is dropped above. Any other standard
        // exception is shown here as a critical message, and the dialog stays open.
        m_prompter.message(
            QStringLiteral("The sheets could not be printed: %1").arg(QString::fromUtf8(e.what())),
            Prompter::Critical);
    }
}

// Rows arrive ordered so that all entries of one swimmer are consecutive. A change of swimmer key
// ends the previous line and starts a new one: a blank to tick, "last, first (age class)", then
// the club at tab 30. Each event then takes 15 columns from tab 37, with its number at the tab and
// its seed time in brackets three further on, so a swimmer's third event starts at 67.
void printScratchSheets::printCheckinSheet()
{
    const int session = chosenSession();
    if (session == 0)
        return;
    Sessions sessions;
    sessions.setDB(m_db);
    Meet meet;
    meet.setDB(m_db);
    printPage page;
    page.setColumns(1);
    page.setPrinter(m_printer);
    page.setHeader(sessions.getSessionName(session), meet.Meetname());
    page.setFont(m_printer, 0);

    // Sorting by team puts clubs first. Either way, sex and then swimmer key follow, which keeps a
    // swimmer's rows together, and event key orders that swimmer's events.
    const QString order = ckByteam->isChecked()
        ? QStringLiteral("ORDER BY Teams.TeamCode, Swimmer.Sex, Swimmer.SwimmerKey, Entry.EventKey")
        : QStringLiteral("ORDER BY Swimmer.Sex, Swimmer.SwimmerKey, Entry.EventKey");
    Statement &rows = m_db.prepare(QLatin1String(CheckinSql) + order);
    // The single placeholder in CheckinSql is the session key.
    rows.bindAll({ session });
    int swimmer = 0;
    int tab = 0;
    while (rows.step()) {
        // swimmer starts at 0, so the first row always opens a new line.
        if (rows.intValue(0) != swimmer) {
            page.lPrintcr(QString(), tab);
            page.lPrint(QStringLiteral("____") + rows.textValue(3) + QStringLiteral(", ")
                    + rows.textValue(1) + QStringLiteral(" (") + QString::number(rows.intValue(7))
                    + QLatin1Char(')'),
                0);
            page.lPrint(rows.textValue(5), 30);
            tab = 37;
            swimmer = rows.intValue(0);
        }
        // The stroke key travels with the seed time so that DTimes can choose the form the time is
        // written in.
        page.lPrint(Events::numberText(rows.textValue(8)), tab);
        page.lPrint(QLatin1Char('(')
                + DTimes::formatted(float(rows.doubleValue(6)), rows.intValue(9))
                + QLatin1Char(')'),
            tab + 3);
        tab += 15;
    }
    // The statement is reset once stepping ends; then the last swimmer's line is closed before the
    // document is ended.
    rows.reset();
    page.lPrintcr(QString(), tab);
    page.endDoc();
}
