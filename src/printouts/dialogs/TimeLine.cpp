/*
 * Runs the time-line dialog: the user picks a session or reads a file of event keys, and sets the
 * start clock and the breaks. Compute then turns the events into rows through TimeLineCalc, shows
 * them in the lower list and keeps them for Print. The sessions, events and results tables are set
 * up once in the constructor and are used for the dialog's whole life. A list read from a file
 * stays in m_eventList until another file is read successfully. At Compute time the "Event list in
 * file" box chooses which of the two sources feeds the calculation.
 */
#include "printouts/dialogs/TimeLine.h"

#include "foundation/EventListFile.h"
#include "foundation/SetupData.h"
#include "platform/db/Database.h"
#include "platform/printer/Printers.h"
#include "printouts/dialogs/Guarded.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// The window title, and the caption of every failure message this dialog shows.
const QString Caption = QStringLiteral("Compute time line");
}

TimeLine::TimeLine(Database &db, clsPrinters &printer, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_printer(printer)
    , m_prompter(prompter)
    , lsSessions(new QListWidget(this))
    , txStart(new QLineEdit(QStringLiteral("8:00"), this))
    , txHeatTime(new QLineEdit(QStringLiteral("30"), this))
    , txEventTime(new QLineEdit(QStringLiteral("30"), this))
    , ckFile(new QCheckBox(QStringLiteral("Event list in file"), this))
    , opPrelims(new QRadioButton(QStringLiteral("Prelims/Timed finals"), this))
    , opFinals(new QRadioButton(QStringLiteral("Finals"), this))
    , Compute(new QPushButton(QStringLiteral("Compute"), this))
    , lsTimes(new QListWidget(this))
    , Printit(new QPushButton(QStringLiteral("Print"), this))
    , Close(new QPushButton(QStringLiteral("Close"), this))
{
    setWindowTitle(Caption);
    setModal(true);
    lsSessions->setObjectName(QStringLiteral("lsSessions"));
    txStart->setObjectName(QStringLiteral("txStart"));
    txHeatTime->setObjectName(QStringLiteral("txHeatTime"));
    txEventTime->setObjectName(QStringLiteral("txEventTime"));
    ckFile->setObjectName(QStringLiteral("ckFile"));
    ckFile->setToolTip(QStringLiteral("Read in and use event list from file"));
    opPrelims->setObjectName(QStringLiteral("opPrelims"));
    opFinals->setObjectName(QStringLiteral("opFinals"));
    Compute->setObjectName(QStringLiteral("Compute"));
    lsTimes->setObjectName(QStringLiteral("lsTimes"));
    Printit->setObjectName(QStringLiteral("Printit"));
    Close->setObjectName(QStringLiteral("Close"));
    // Prelims are the default; only opFinals is read, as the finals flag of the calculation.
    opPrelims->setChecked(true);
    // Turned on by a click on a session or by reading an event list.
    Compute->setEnabled(false);
    for (QPushButton *b : { Compute, Printit, Close })
        b->setAutoDefault(false);

    auto *menuBar = new QMenuBar(this);
    QMenu *file = menuBar->addMenu(QStringLiteral("File"));
    QAction *evlist = file->addAction(QStringLiteral("Read in event list"));
    evlist->setObjectName(QStringLiteral("mnuEvlist"));

    auto *frame = new QGroupBox(QStringLiteral(" "), this);
    auto *options = new QVBoxLayout(frame);
    options->addWidget(opPrelims);
    options->addWidget(opFinals);

    auto *grid = new QGridLayout(this);
    // setMenuBar places the menu above the grid's rows rather than in a cell.
    grid->setMenuBar(menuBar);
    grid->addWidget(lsSessions, 0, 0, 6, 1);
    grid->addWidget(new QLabel(QStringLiteral("Starting at hh.mm"), this), 0, 1);
    grid->addWidget(txStart, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Time between heats"), this), 1, 1);
    grid->addWidget(txHeatTime, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Time between events"), this), 2, 1);
    grid->addWidget(txEventTime, 2, 2);
    grid->addWidget(ckFile, 3, 1, 1, 2);
    grid->addWidget(frame, 4, 1, 1, 2);
    // Row 5 stays empty below the options, and the computed lines span all three columns under the
    // inputs.
    grid->addWidget(lsTimes, 6, 0, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Compute);
    buttons->addWidget(Printit);
    buttons->addStretch();
    buttons->addWidget(Close);
    grid->addLayout(buttons, 7, 0, 1, 3);
    resize(640, 480);

    connect(lsSessions, &QListWidget::itemClicked, this, [this] { Compute->setEnabled(true); });
    connect(evlist, &QAction::triggered, this, [this] { readEventList(); });
    // Only ticking asks for a file; unticking keeps the list read, and Compute then uses the
    // session again.
    connect(ckFile, &QCheckBox::clicked, this, [this](bool ticked) {
        if (ticked)
            readEventList();
    });
    connect(Compute, &QPushButton::clicked, this, [this] { compute(); });
    connect(Printit, &QPushButton::clicked, this, [this] { print(); });
    connect(Close, &QPushButton::clicked, this, &QDialog::reject);

    // Each table gets the database before use; a failure here leaves the session list empty, and
    // the dialog still opens.
    guardedPrintout(m_prompter, Caption, [this] {
        m_sessions.setDB(m_db);
        m_sessions.openTable();
        m_events.setDB(m_db);
        m_events.openTable();
        m_results.setDB(m_db);
        loadSessions();
    });
}

void TimeLine::loadSessions()
{
    // There is no moveFirst, so the rows are listed from where openTable leaves the sessions
    // table.
    for (; m_sessions.hasMoreElements(); m_sessions.nextSession()) {
        auto *item = new QListWidgetItem(m_sessions.SessionName(), lsSessions);
        item->setData(Qt::UserRole, m_sessions.sessionKey());
    }
}

void TimeLine::readEventList()
{
    const QString path = m_prompter.openFileName(
        QStringLiteral("Event list"), QStringLiteral("Text files (*.txt)"));
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty()) {
        // The list read before is kept.
        Compute->setEnabled(lsSessions->currentItem() != nullptr || !m_eventList.isEmpty());
        return;
    }
    QList<double> values;
    QString error;
    // On failure, read gives the reason in error, and m_eventList keeps the earlier list.
    if (!EventListFile::read(path, &values, &error)) {
        m_prompter.message(error, Prompter::OkOnly | Prompter::Exclamation, Caption);
        Compute->setEnabled(lsSessions->currentItem() != nullptr || !m_eventList.isEmpty());
        return;
    }
    // The list is replaced only after a successful read.
    m_eventList = values;
    guardedPrintout(m_prompter, Caption, [this] {
        lsTimes->clear();
        for (const TimeLineCalc::Event &event : TimeLineCalc::listEvents(m_events, m_eventList)) {
            // Keys of zero or below have no row in the preview.
            if (event.key <= 0)
                continue;
            m_events.setEventKey(event.key);
            // A key with no matching event still gets a row, with empty text but its key as data.
            const bool found = !m_events.eof() && !m_events.cursor().noMatch();
            auto *item
                = new QListWidgetItem(found ? m_events.getShortEventString() : QString(), lsTimes);
            item->setData(Qt::UserRole, event.key);
        }
    });
    // The button is on, but a press without a chosen session returns unless the file box is
    // ticked.
    Compute->setEnabled(true);
}

void TimeLine::compute()
{
    const bool fromFile = ckFile->isChecked();
    QListWidgetItem *session = lsSessions->currentItem();
    // Nothing to compute without a chosen session or a list read.
    if (fromFile ? m_eventList.isEmpty() : session == nullptr)
        return;
    guardedPrintout(m_prompter, Caption, [&] {
        TimeLineCalc::Options options;
        options.start = txStart->text();
        options.heatBreak = txHeatTime->text();
        options.eventBreak = txEventTime->text();
        // The lane count is read from the setup data at every press, so a changed setting applies
        // without reopening.
        options.lanes = SetupData().getLanes();
        options.finals = opFinals->isChecked();
        const QList<TimeLineCalc::Event> events = fromFile
            ? TimeLineCalc::listEvents(m_events, m_eventList)
            : TimeLineCalc::sessionEvents(
                m_events, session->data(Qt::UserRole).toInt(), options.finals);
        m_events.openTable();
        lsTimes->clear();
        // Clearing before the calculation means that a failure inside compute leaves no rows from
        // the previous press for Print.
        m_rows.clear();
        m_rows = TimeLineCalc::compute(m_db, m_results, events, options);
        for (const TimeLineCalc::Row &row : m_rows)
            lsTimes->addItem(row.line());
    });
}

void TimeLine::print()
{
    QListWidgetItem *session = lsSessions->currentItem();
    // The session name heads the printout only while the current session is also selected;
    // otherwise it is empty.
    const QString sessionText = session && session->isSelected() ? session->text() : QString();
    // One press, one job, out before the window closes.
    const PrintJob press({}, PrintJob::OwnFile);
    guardedPrintout(m_prompter, Caption, [&] {
        BusyPointer busy(m_prompter);
        // Prints the rows of the last Compute; nothing is recomputed, and with no rows only what
        // TimeLineCalc::print makes of an empty list goes out.
        TimeLineCalc::print(m_printer, m_events, sessionText, m_rows);
    });
}
