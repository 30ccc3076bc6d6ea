/*
 * Builds the results-by-team dialog: a multi-selection list of club codes with an "All teams" box.
 * Print hands the selected codes to ResultsByTeam::print. The list is filled once in the
 * constructor from the team table, leaving out clubs with no code. A database failure there is
 * shown through the prompter under the dialog's caption.
 */
#include "printouts/dialogs/printResByTeam.h"

#include "entries/team.h"
#include "platform/printer/Printers.h"
#include "printouts/ResultsByTeam.h"
#include "printouts/dialogs/Guarded.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The window title, and the caption of every failure message this dialog shows.
const QString Caption = QStringLiteral("Print results by team");
}

printResByTeam::printResByTeam(
    Database &db, clsPrinters &printer, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_printer(printer)
    , m_prompter(prompter)
    , lsTeams(new QListWidget(this))
    , ckAllTeams(new QCheckBox(QStringLiteral("All teams"), this))
    , Printit(new QPushButton(QStringLiteral("Print"), this))
    , Closit(new QPushButton(QStringLiteral("Close"), this))
{
    setWindowTitle(Caption);
    setModal(true);
    lsTeams->setObjectName(QStringLiteral("lsTeams"));
    ckAllTeams->setObjectName(QStringLiteral("ckAllTeams"));
    Printit->setObjectName(QStringLiteral("Printit"));
    Closit->setObjectName(QStringLiteral("Closit"));
    // Ctrl-click and Shift-click choose several clubs.
    lsTeams->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Printit->setAutoDefault(false);
    Closit->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lsTeams);
    layout->addWidget(ckAllTeams);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Printit);
    buttons->addStretch();
    buttons->addWidget(Closit);
    layout->addLayout(buttons);
    resize(320, 420);

    // Ticking chooses every club, unticking unchooses every one; a click then changes one.
    connect(ckAllTeams, &QCheckBox::clicked, this, [this](bool ticked) {
        // Selecting items never updates the box, so it can stay ticked after a club is unchosen by
        // a click.
        for (int i = 0; i < lsTeams->count(); ++i)
            lsTeams->item(i)->setSelected(ticked);
    });
    connect(Printit, &QPushButton::clicked, this, [this] { print(); });
    // Escape presses "Close" as well: QDialog rejects on Escape.
    connect(Closit, &QPushButton::clicked, this, &QDialog::reject);

    guardedPrintout(m_prompter, Caption, [this] {
        team clubs;
        clubs.setDB(m_db);
        clubs.openTable();
        for (clubs.moveFirst(); !clubs.tmEOF(); clubs.moveNext()) {
            // The codes are both the shown text and what print() passes on, so a club with no code
            // could not be chosen.
            if (!clubs.teamcode().isEmpty())
                lsTeams->addItem(clubs.teamcode());
        }
    });
}

void printResByTeam::print()
{
    QStringList codes;
    // Codes are gathered in list order, not in the order they were clicked.
    for (int i = 0; i < lsTeams->count(); ++i) {
        if (lsTeams->item(i)->isSelected())
            codes << lsTeams->item(i)->text();
    }
    // One press, one job, out before the window closes.
    const PrintJob press({}, PrintJob::OwnFile);
    // With nothing selected, an empty list still reaches ResultsByTeam::print inside the job.
    guardedPrintout(m_prompter, Caption, [&] {
        BusyPointer busy(m_prompter);
        ResultsByTeam::print(m_db, m_printer, codes);
    });
}
