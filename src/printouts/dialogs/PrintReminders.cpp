/*
 * Builds the reminder printout dialog: a session list, a choice of three printouts and a club list
 * that is shown only while "Lane map by team" is ticked. The constructor fills both lists from the
 * database and stores each session's key and each club's key as the item's data. Print stays off
 * until a session is clicked. Each press then hands the current session's key and shown name to
 * the Reminders printout that matches the ticked option.
 */
#include "printouts/dialogs/PrintReminders.h"

#include "entries/team.h"
#include "meet/Meet.h"
#include "meet/Sessions.h"
#include "platform/printer/Printers.h"
#include "print/Labels.h"
#include "printouts/Reminders.h"
#include "printouts/dialogs/Guarded.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// The window title, and the caption of every failure message this dialog shows.
const QString Caption = QStringLiteral("Print reminders");
}

PrintReminders::PrintReminders(
    Database &db, clsPrinters &printer, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_printer(printer)
    , m_prompter(prompter)
    , lsSessions(new QListWidget(this))
    , lsTeams(new QListWidget(this))
    , opRlabels(new QRadioButton(QStringLiteral("Swimmer reminder labels"), this))
    , opLanemap(new QRadioButton(QStringLiteral("Lane map"), this))
    , opLaneMapByTeam(new QRadioButton(QStringLiteral("Lane map by team"), this))
    , printit(new QPushButton(QStringLiteral("Print"), this))
    , Closit(new QPushButton(QStringLiteral("Close"), this))
{
    setWindowTitle(Caption);
    setModal(true);
    lsSessions->setObjectName(QStringLiteral("lsSessions"));
    lsTeams->setObjectName(QStringLiteral("lsTeams"));
    opRlabels->setObjectName(QStringLiteral("opRlabels"));
    opLanemap->setObjectName(QStringLiteral("opLanemap"));
    opLaneMapByTeam->setObjectName(QStringLiteral("opLaneMapByTeam"));
    printit->setObjectName(QStringLiteral("printit"));
    Closit->setObjectName(QStringLiteral("Closit"));
    opRlabels->setChecked(true);
    // Hidden at first because "Swimmer reminder labels" starts ticked; the toggled connection
    // below shows it only with "Lane map by team".
    lsTeams->hide();
    // Turned on by the first click on a session, so a press normally finds a current session;
    // print() still returns when there is none.
    printit->setEnabled(false);
    // Neither button becomes the dialog's default, so Enter in a list does not start a print or
    // close the dialog.
    printit->setAutoDefault(false);
    Closit->setAutoDefault(false);

    auto *frame = new QGroupBox(QStringLiteral("Select report"), this);
    auto *options = new QVBoxLayout(frame);
    options->addWidget(opRlabels);
    options->addWidget(opLanemap);
    options->addWidget(opLaneMapByTeam);

    auto *grid = new QGridLayout(this);
    // The session list spans both upper rows of the left column, and the options frame and the
    // club list stack on its right; the buttons take the whole bottom row.
    grid->addWidget(lsSessions, 0, 0, 2, 1);
    grid->addWidget(frame, 0, 1);
    grid->addWidget(lsTeams, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(printit);
    buttons->addStretch();
    buttons->addWidget(Closit);
    grid->addLayout(buttons, 2, 0, 1, 2);
    resize(480, 360);

    connect(lsSessions, &QListWidget::itemClicked, this, [this] { printit->setEnabled(true); });
    // toggled passes the checked state straight to setVisible, so the club list appears and hides
    // with that one option.
    connect(opLaneMapByTeam, &QRadioButton::toggled, lsTeams, &QWidget::setVisible);
    connect(printit, &QPushButton::clicked, this, [this] { print(); });
    connect(Closit, &QPushButton::clicked, this, &QDialog::reject);

    // A database failure while loading is shown under the caption, and the dialog still opens with
    // the items read before it.
    guardedPrintout(m_prompter, Caption, [this] {
        Sessions sessions;
        sessions.setDB(m_db);
        sessions.openTable();
        for (sessions.moveFirst(); sessions.hasMoreElements(); sessions.nextSession()) {
            auto *item = new QListWidgetItem(sessions.SessionName(), lsSessions);
            item->setData(Qt::UserRole, sessions.sessionKey());
        }
        sessions.closeRec();
        team clubs;
        clubs.setDB(m_db);
        clubs.openTable();
        for (clubs.moveFirst(); !clubs.tmEOF(); clubs.moveNext()) {
            // Clubs with no code are left out, since the code is the only text the list shows and
            // the text passed to the lane map by team.
            if (clubs.teamcode().isEmpty())
                continue;
            auto *item = new QListWidgetItem(clubs.teamcode(), lsTeams);
            item->setData(Qt::UserRole, clubs.teamkey());
        }
        clubs.closeRec();
    });
}

PrintReminders::~PrintReminders() = default;

void PrintReminders::print()
{
    QListWidgetItem *session = lsSessions->currentItem();
    if (!session)
        return;
    // The session key comes from the item's data, while the printouts below also get the session's
    // shown name as text.
    const int sessionKey = session->data(Qt::UserRole).toInt();
    guardedPrintout(m_prompter, Caption, [&] {
        // The busy pointer lasts for the job's whole scope, including the print itself.
        BusyPointer busy(m_prompter);
        // Each press is one print job of its own, named after the printout chosen, and out
        // before the next press: the dialog stays open for several printouts in a row.
        const QAbstractButton *chosen = opRlabels->isChecked() ? opRlabels
            : opLanemap->isChecked()                           ? opLanemap
                                                               : opLaneMapByTeam;
        const PrintJob press(Meet::printJobName(m_db, chosen->text()), PrintJob::OwnFile);
        if (opRlabels->isChecked()) {
            // The labels object is made only at the first reminder labels and is kept for later
            // presses in this dialog.
            if (!m_labels)
                m_labels = std::make_unique<Labels>();
            Reminders::printReminderLabels(m_db, *m_labels, sessionKey);
        } else if (opLanemap->isChecked()) {
            Reminders::printLaneMap(m_db, m_printer, sessionKey, session->text());
        } else if (QListWidgetItem *club = lsTeams->currentItem()) {
            Reminders::printLaneMapByTeam(
                m_db, m_printer, sessionKey, session->text(), club->text());
        }
    });
}
