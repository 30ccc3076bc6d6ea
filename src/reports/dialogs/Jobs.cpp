/*
 * Builds the modal dialog that prints, for one chosen session, the swimmers and swim counts of
 * each club through Swimmers, for first swims (PrelimsTF) or finals. The constructor fills the
 * session list once from Sessions, and each item keeps its session key in Qt::UserRole for
 * printReport to read back. Print stays disabled until a session is current. Once an event list
 * has been read from the File menu, printReport counts from that list and the session supplies
 * only the report's name.
 */
#include "reports/dialogs/Jobs.h"

#include "foundation/EventListFile.h"
#include "platform/db/Database.h"
#include "platform/printer/Printers.h"
#include "reports/dialogs/ReportGuard.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const QString Caption = QStringLiteral("Print swimmers and event counts per session");
}

Jobs::Jobs(Database &db, clsPrinters &printer, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_printer(printer)
    , m_prompter(prompter)
    , lsSessions(new QListWidget(this))
    , opTF(new QRadioButton(QStringLiteral("PrelimsTF"), this))
    , opFinals(new QRadioButton(QStringLiteral("Finals"), this))
    , Printit(new QPushButton(QStringLiteral("Print"), this))
    , Closit(new QPushButton(QStringLiteral("Close"), this))
{
    setWindowTitle(Caption);
    setModal(true);
    lsSessions->setObjectName(QStringLiteral("lsSessions"));
    opTF->setObjectName(QStringLiteral("opTF"));
    opFinals->setObjectName(QStringLiteral("opFinals"));
    Printit->setObjectName(QStringLiteral("Printit"));
    Closit->setObjectName(QStringLiteral("Closit"));
    // In a QDialog a focused auto-default button becomes the default, so Enter would press Print
    // or Close; turning it off keeps Enter from printing by accident.
    Printit->setAutoDefault(false);
    Closit->setAutoDefault(false);

    auto *menus = new QMenuBar(this);
    QMenu *file = menus->addMenu(QStringLiteral("File"));
    mnuEvFile = file->addAction(QStringLiteral("Read in event list file"));
    mnuEvFile->setObjectName(QStringLiteral("mnuEvFile"));

    auto *race = new QGroupBox(QStringLiteral("Race"), this);
    auto *raceLayout = new QVBoxLayout(race);
    raceLayout->addWidget(opTF);
    raceLayout->addWidget(opFinals);
    // PrelimsTF starts checked, so printReport asks for first swims unless Finals is chosen.
    opTF->setChecked(true);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menus);
    auto *middle = new QHBoxLayout;
    middle->addWidget(lsSessions, 1);
    middle->addWidget(race);
    layout->addLayout(middle);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Printit);
    buttons->addStretch();
    buttons->addWidget(Closit);
    layout->addLayout(buttons);
    resize(460, 300);

    m_sessions.setDB(db);
    m_sessions.openTable();
    m_swimmers.setDB(db);
    // Starts the walk at the first session; the loop adds one item per session until
    // hasMoreElements is false.
    m_sessions.moveFirst();
    while (m_sessions.hasMoreElements()) {
        auto *item = new QListWidgetItem(m_sessions.SessionName(), lsSessions);
        item->setData(Qt::UserRole, m_sessions.sessionKey());
        m_sessions.nextSession();
    }
    // No current row at the start, so Print stays disabled until the user picks a session and
    // currentItemChanged enables it.
    lsSessions->setCurrentRow(-1);
    Printit->setEnabled(false);

    connect(lsSessions, &QListWidget::currentItemChanged, this,
        [this](QListWidgetItem *current) { Printit->setEnabled(current != nullptr); });
    connect(mnuEvFile, &QAction::triggered, this, &Jobs::readEventList);
    connect(Printit, &QPushButton::clicked, this, &Jobs::printReport);
    connect(Closit, &QPushButton::clicked, this, &QDialog::reject);
}

void Jobs::readEventList()
{
    const QString path = m_prompter.openFileName(
        QStringLiteral("Event list"), QStringLiteral("Text files (*.txt)"));
    // An empty path means the file dialog was cancelled; any list read earlier is kept.
    if (path.isEmpty())
        return;
    QString error;
    if (!EventListFile::read(path, &m_eventList, &error))
        m_prompter.message(error, Prompter::OkOnly | Prompter::Exclamation, Caption);
}

void Jobs::printReport()
{
    QListWidgetItem *chosen = lsSessions->currentItem();
    // Guards against a press that comes with no current session.
    if (!chosen)
        return;
    const QString name = chosen->text();
    const int key = chosen->data(Qt::UserRole).toInt();
    const bool firstSwims = opTF->isChecked();
    // One press, one job, out before the window closes.
    const PrintJob press({}, PrintJob::OwnFile);
    reportGuarded(m_prompter, Caption, [&] {
        // An empty event list means counting by the session key; otherwise the key is not used and
        // only the name goes to the report.
        if (m_eventList.isEmpty())
            m_swimmers.countSwimmers(name, key, m_printer, firstSwims);
        else
            m_swimmers.countSwimmersFromList(name, m_eventList, m_printer, firstSwims);
    });
}
