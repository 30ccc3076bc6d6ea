/*
 * Builds the modal dialog that finds swimmers entered in more events than a limit, either within
 * one chosen session or over the whole meet, and then lists and prints them. The two limits start
 * from m_settings and are written back after each Find. findOverEntered fills m_found and the
 * swimmer list together, and printReport prints m_found as it stands. The chosen session is
 * tracked in m_sessionKey and m_haveSession, which the session list's currentItemChanged handler
 * sets.
 */
#include "reports/dialogs/OverEntered.h"

#include "foundation/VbText.h"
#include "platform/db/Database.h"
#include "platform/printer/Printers.h"
#include "reports/OverEntries.h"
#include "reports/dialogs/ReportGuard.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const QString Caption = QStringLiteral("Check for overentered swimmers");
}

OverEntered::OverEntered(Database &db, clsPrinters &printer, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_printer(printer)
    , m_prompter(prompter)
    , txPersession(new QLineEdit(this))
    , txPerMeet(new QLineEdit(this))
    , lsSessions(new QListWidget(this))
    , ckSession(new QRadioButton(QStringLiteral("Check session"), this))
    , ckMeet(new QRadioButton(QStringLiteral("Check meet"), this))
    , lsSwimmers(new QListWidget(this))
    , Findit(new QPushButton(QStringLiteral("Find"), this))
    , Printit(new QPushButton(QStringLiteral("Print"), this))
    , Closit(new QPushButton(QStringLiteral("Close"), this))
{
    setWindowTitle(Caption);
    setModal(true);
    txPersession->setObjectName(QStringLiteral("txPersession"));
    txPerMeet->setObjectName(QStringLiteral("txPerMeet"));
    lsSessions->setObjectName(QStringLiteral("lsSessions"));
    ckSession->setObjectName(QStringLiteral("ckSession"));
    ckMeet->setObjectName(QStringLiteral("ckMeet"));
    lsSwimmers->setObjectName(QStringLiteral("lsSwimmers"));
    Findit->setObjectName(QStringLiteral("Findit"));
    Printit->setObjectName(QStringLiteral("Printit"));
    Closit->setObjectName(QStringLiteral("Closit"));
    // Stops a focused button from becoming the dialog's default, so Enter presses none of them.
    for (QPushButton *b : { Findit, Printit, Closit })
        b->setAutoDefault(false);

    auto *limits = new QFormLayout;
    limits->addRow(QStringLiteral("Maximum events per session"), txPersession);
    limits->addRow(QStringLiteral("Maximum events per meet"), txPerMeet);
    auto *checks = new QVBoxLayout;
    checks->addWidget(ckSession);
    checks->addWidget(ckMeet);
    checks->addWidget(lsSessions);
    auto *top = new QHBoxLayout;
    top->addLayout(limits);
    top->addLayout(checks);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Findit);
    buttons->addWidget(Printit);
    buttons->addStretch();
    buttons->addWidget(Closit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(lsSwimmers, 1);
    layout->addLayout(buttons);
    resize(520, 420);

    // A null item (no current row) is ignored, so the last chosen key stays, and m_haveSession is
    // only ever set to true here.
    connect(lsSessions, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item) {
            m_sessionKey = item->data(Qt::UserRole).toInt();
            m_haveSession = true;
        }
    });
    // toggled fires both when the button is checked and when it is unchecked, so the session list
    // is enabled only while "Check session" is chosen.
    connect(ckSession, &QRadioButton::toggled, lsSessions, &QWidget::setEnabled);
    connect(Findit, &QPushButton::clicked, this, &OverEntered::findOverEntered);
    connect(Printit, &QPushButton::clicked, this, &OverEntered::printReport);
    connect(Closit, &QPushButton::clicked, this, &QDialog::reject);

    m_sessions.setDB(db);
    m_sessions.openTable();
    while (m_sessions.hasMoreElements()) {
        auto *item = new QListWidgetItem(m_sessions.SessionName(), lsSessions);
        item->setData(Qt::UserRole, m_sessions.sessionKey());
        m_sessions.nextSession();
    }
    // Making row 0 current fires currentItemChanged, which picks the first session. With no
    // sessions, no session is chosen.
    if (lsSessions->count() > 0)
        lsSessions->setCurrentRow(0);
    // This is checked after the connections are made, so toggled fires and the session list is
    // enabled.
    ckSession->setChecked(true);
    txPersession->setText(Str(m_settings.getMaxPerSession()));
    txPerMeet->setText(Str(m_settings.getMaxPerMeet()));
}

void OverEntered::findOverEntered()
{
    // Both are emptied first, so a search that fails inside reportGuarded leaves nothing stale for
    // Print.
    lsSwimmers->clear();
    m_found.clear();
    // The limits are read from the text boxes at each press, so edits take effect without
    // reopening the dialog.
    const int perSession = ValInt(txPersession->text());
    const int perMeet = ValInt(txPerMeet->text());
    reportGuarded(m_prompter, Caption, [&] {
        if (ckSession->isChecked()) {
            // Without a chosen session nothing is linked, so nobody is found.
            m_found = m_haveSession ? OverEntries::findInSession(m_db, m_sessionKey, perSession)
                                    : QList<OvSwimr>();
        } else {
            m_found = OverEntries::findInMeet(m_db, perMeet);
        }
        // One list line per found swimmer, in the order the search returned them.
        for (const OvSwimr &swimmer : m_found)
            lsSwimmers->addItem(OverEntries::listLine(swimmer));
    });
    // The limits are saved even when the search failed. Because of the short-circuit, a failed
    // session save skips the meet save: with limits 3 and 6, a failed save of 3 means 6 is not
    // written either.
    if (!m_settings.setMaxPerSession(perSession) || !m_settings.setMaxPerMeet(perMeet)) {
        m_prompter.message(QStringLiteral("The limits could not be saved in %1: %2")
                               .arg(m_settings.meetFile(), m_settings.lastError()),
            Prompter::OkOnly | Prompter::Exclamation, Caption);
    }
}

// Prints what the last Find left in m_found, with no new search. Limits or a session changed since
// then are not reflected, and before any Find the list is empty.
void OverEntered::printReport()
{
    // One press, one job, out before the window closes.
    const PrintJob press({}, PrintJob::OwnFile);
    reportGuarded(m_prompter, Caption, [&] { OverEntries::print(m_printer, m_found); });
}
