/*
 * Runs a modal dialog that prints meet programs and result lists for a set of events, or writes
 * press results to a text file. The constructor builds and wires the widgets, then load() fills
 * the session list and the heading lines. A session click or an event-key file fills the event
 * list; m_listedFrom records which one did, so an empty print can say why nothing printed. print()
 * saves the headings, works out the event keys, runs the placeFirst hook, opens a named print job
 * and hands keys, headings and start page to one RESULTS method. After most paged printouts the
 * page box is reread from the printer wrapper.
 */
#include "printouts/dialogs/printSheets.h"

#include "entries/RESULTS.h"
#include "foundation/EventListFile.h"
#include "foundation/SetupData.h"
#include "foundation/VbText.h"
#include "meet/Events.h"
#include "meet/Meet.h"
#include "meet/Sessions.h"
#include "platform/files/WholeFile.h"
#include "platform/printer/Printers.h"
#include "platform/prompts/Prompter.h"
#include "print/clsPrinters.h"
#include "printouts/dialogs/Guarded.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString Caption = QStringLiteral("Print Heat Sheets and Finals");
const QString TextFilter = QStringLiteral("Text files (*.txt)");

// Sets the object name and hands back the same pointer, so each member initializer can make, name
// and store a widget in one expression.
template<class W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

// Each '/', '\\', ':' or control character becomes '_' before trimming, so a tab is kept as '_'
// rather than trimmed. Then the leading dots are dropped. Example: " ../Spring:Open " becomes "
// .._Spring_Open ", then ".._Spring_Open", then "_Spring_Open.txt". A name that ends up empty
// gives "press.txt".
QString printSheets::proposedFileName(const QString &meetName)
{
    QString name = meetName;
    for (QChar &c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':')
            || c.unicode() < 32)
            c = QLatin1Char('_');
    }
    name = name.trimmed();
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    return (name.isEmpty() ? QStringLiteral("press") : name) + QStringLiteral(".txt");
}

printSheets::printSheets(Database &db, clsPrinters &printer, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_printer(printer)
    , m_prompter(prompter)
    , lb1(named(new QLabel(QStringLiteral("Header"), this), "lb1"))
    , txHeader(named(new QLineEdit(this), "txHeader"))
    , Label1(named(new QLabel(QStringLiteral("Subhead"), this), "Label1"))
    , txSubhead(named(new QLineEdit(this), "txSubhead"))
    , lsSessions(named(new QListWidget(this), "lsSessions"))
    , lsEvents(named(new QListWidget(this), "lsEvents"))
    , opHeatsheets(
          named(new QRadioButton(QStringLiteral("Psych sheets (unseeded)")), "opHeatsheets"))
    , opPreseeded(named(new QRadioButton(QStringLiteral("Preseeded program")), "opPreseeded"))
    , opFinalsProgram(named(new QRadioButton(QStringLiteral("Finals program")), "opFinalsProgram"))
    , opFinalResults(named(new QRadioButton(QStringLiteral("Final results")), "opFinalResults"))
    , tfFinalsProg(
          named(new QRadioButton(QStringLiteral("Finals program from TF")), "tfFinalsProg"))
    , opPress(named(new QRadioButton(QStringLiteral("Press results")), "opPress"))
    , opPressFile(named(new QRadioButton(QStringLiteral("Press results to file")), "opPressFile"))
    , ckTwoCols(named(new QCheckBox(QStringLiteral("Two columns"), this), "ckTwoCols"))
    , ckRelaynames(named(new QCheckBox(QStringLiteral("Print relay names"), this), "ckRelaynames"))
    , ckbyAge(named(new QCheckBox(QStringLiteral("Results by age group"), this), "ckbyAge"))
    , ckRulebook(named(new QCheckBox(QStringLiteral("Rulebook order"), this), "ckRulebook"))
    , ckAllSplits(named(new QCheckBox(QStringLiteral("Show all splits"), this), "ckAllSplits"))
    , printAll(named(new QCheckBox(QStringLiteral("Print all events"), this), "printAll"))
    , btFile(named(new QPushButton(QStringLiteral("From file"), this), "btFile"))
    , Printit(named(new QPushButton(QStringLiteral("Print"), this), "Printit"))
    , Cancel(named(new QPushButton(QStringLiteral("Close"), this), "Cancel"))
    , Label2(named(new QLabel(QStringLiteral("Page"), this), "Label2"))
    , txPageNum(named(new QLineEdit(this), "txPageNum"))
{
    // The seven radio buttons were made without a parent; adding them to the group box's layout
    // below reparents them to the box, which also makes them one auto-exclusive group.
    setWindowTitle(Caption);
    setModal(true);
    opHeatsheets->setToolTip(QStringLiteral("unseeded meet program sheets"));
    opPreseeded->setToolTip(QStringLiteral("Must seed event before printing"));
    tfFinalsProg->setToolTip(QStringLiteral("Print finals heats and alternates from prelims"));
    btFile->setToolTip(QStringLiteral("Get event list from file"));
    // Psych sheets is the starting choice, matching the fallback in chosenPrintout().
    opHeatsheets->setChecked(true);
    ckTwoCols->setChecked(true);
    // Hidden until choosePrintout() sees Final results; that is the only place it is shown.
    ckbyAge->setVisible(false);
    // Lets several events be picked at once with Ctrl and Shift.
    lsEvents->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Label2->setStyleSheet(QStringLiteral("color: #000080;"));
    // Enter prints; the other two buttons have auto-default off, so focus on them does not take
    // Enter away from Print.
    Printit->setDefault(true);
    btFile->setAutoDefault(false);
    Cancel->setAutoDefault(false);

    auto *frame = named(new QGroupBox(QStringLiteral("Printout type"), this), "Frame1");
    auto *types = new QVBoxLayout(frame);
    for (QRadioButton *b : { opHeatsheets, opPreseeded, opFinalsProgram, opFinalResults,
             tfFinalsProg, opPress, opPressFile }) {
        types->addWidget(b);
        // clicked fires only on a user click, not on setChecked, so choosePrintout() runs only for
        // choices made by hand.
        connect(b, &QRadioButton::clicked, this, [this] { choosePrintout(); });
    }

    auto *layout = new QGridLayout(this);
    layout->addWidget(lb1, 0, 0);
    layout->addWidget(txHeader, 0, 1, 1, 2);
    layout->addWidget(Label1, 1, 0);
    layout->addWidget(txSubhead, 1, 1, 1, 2);
    layout->addWidget(lsSessions, 2, 0, 1, 2);
    layout->addWidget(lsEvents, 2, 2);
    auto *options = new QVBoxLayout;
    options->addWidget(frame);
    for (QCheckBox *c : { ckTwoCols, ckRelaynames, ckbyAge, ckRulebook, ckAllSplits, printAll })
        options->addWidget(c);
    options->addStretch();
    layout->addLayout(options, 2, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btFile);
    buttons->addWidget(Label2);
    buttons->addWidget(txPageNum);
    buttons->addStretch();
    buttons->addWidget(Printit);
    buttons->addWidget(Cancel);
    layout->addLayout(buttons, 3, 0, 1, 4);

    connect(lsSessions, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // The item's UserRole holds the session key stored by load().
        listSession(item->data(Qt::UserRole).toInt());
        m_listedFrom = QStringLiteral("the session \"%1\"").arg(item->text());
    });
    connect(printAll, &QCheckBox::toggled, this, [this](bool ticked) {
        // selectAll() raises itemSelectionChanged, which the handler below sees as a full
        // selection and so leaves the box ticked.
        if (ticked)
            lsEvents->selectAll();
        else
            lsEvents->clearSelection();
    });
    // The box says what will print: an event deselected by hand unticks it, and the rest of
    // the selection stays as it is.
    connect(lsEvents, &QListWidget::itemSelectionChanged, this, [this] {
        if (printAll->isChecked() && selectedEvents().size() < lsEvents->count()) {
            // Without the blocker, unticking would raise toggled, and the handler above would
            // clear the whole selection.
            const QSignalBlocker quiet(printAll);
            printAll->setChecked(false);
        }
    });
    connect(btFile, &QPushButton::clicked, this, [this] { readListFile(); });
    connect(Printit, &QPushButton::clicked, this, [this] { print(); });
    // Escape presses "Close" as well: QDialog rejects on Escape.
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Loading runs through guardedPrintout with the dialog's caption, so a failure while reading
    // the meet is shown through the prompter instead of leaving the constructor.
    guardedPrintout(m_prompter, Caption, [this] { load(); });
}

printSheets::~printSheets() = default;

void printSheets::load()
{
    // m_results and m_events are made here and kept for the dialog's life; listSession,
    // readListFile and print all use them.
    m_results = std::make_unique<RESULTS>();
    m_results->setDB(m_db);
    m_events = std::make_unique<Events>();
    m_events->setDB(m_db);
    // The heading lines start from the meet settings; print() writes the edited lines back.
    const SetupData setup;
    txHeader->setText(setup.getHeader());
    txSubhead->setText(setup.getSubHeader());
    Sessions sessions;
    sessions.setDB(m_db);
    sessions.openTable();
    // Each session becomes one list item, with its key in UserRole for the click handler.
    while (sessions.hasMoreElements()) {
        auto *item = new QListWidgetItem(sessions.SessionName(), lsSessions);
        item->setData(Qt::UserRole, sessions.sessionKey());
        sessions.nextSession();
    }
    // The page box starts at the printer wrapper's current page number.
    showPageNumber();
}

void printSheets::showPageNumber()
{
    txPageNum->setText(Str(m_printer.getPageNum()));
}

void printSheets::addEventEntry(int eventKey)
{
    // The text comes from m_events' current record, so callers must have the cursor on eventKey's
    // record before calling.
    auto *item = new QListWidgetItem(m_events->getShortEventString(), lsEvents);
    item->setData(Qt::UserRole, eventKey);
    // "Print all events" stays ticked for a list filled anew, and means all of it.
    item->setSelected(printAll->isChecked());
}

void printSheets::listSession(int sessionKey)
{
    // Runs inside guardedPrintout, so a failing table read is shown, and the list is left as far
    // as it was filled.
    guardedPrintout(m_prompter, Caption, [&] {
        // A list filled anew is no deselection by hand.
        const QSignalBlocker filling(lsEvents);
        lsEvents->clear();
        m_events->openTable();
        // getSession places the cursor on the session's first event; the loop adds each event
        // until the cursor runs out.
        for (m_events->getSession(sessionKey, 1); !m_events->eof(); m_events->moveNext())
            addEventEntry(m_events->eventkey());
    });
}

void printSheets::readListFile()
{
    guardedPrintout(m_prompter, Caption, [&] {
        const QString path = m_prompter.openFileName(QStringLiteral("Event list"), TextFilter);
        // An empty path means the file dialog was cancelled; the list and keys stay as they were.
        if (path.isEmpty())
            return;
        // A file larger than MaxListFileSize is refused before it is read.
        const WholeFile::ReadResult file = WholeFile::read(path, MaxListFileSize);
        if (!file.ok()) {
            m_prompter.message(WholeFile::describe(file, QStringLiteral("The event list"), path),
                Prompter::OkOnly | Prompter::Exclamation, Caption);
            return;
        }
        // The keys are cleared only after a good read, so a refused file keeps the previous keys
        // and list.
        m_listFileKeys.clear();
        // Splitting "12\n14\n" gives "12", "14" and "", and the loop below drops the last empty
        // piece; an empty line in the middle is still passed on.
        const QStringList lines = WholeFile::decodeText(file.bytes).split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // A final line end leaves no line behind it.
            if (i + 1 == lines.size() && lines.at(i).isEmpty())
                break;
            // Each line's numeric value is mapped to an event key by EventListFile.
            m_listFileKeys << EventListFile::eventKey(Val(lines.at(i)));
        }
        const QSignalBlocker filling(lsEvents);
        lsEvents->clear();
        // Set even when no key matches, so print() can name the file in its message.
        m_listedFrom = QStringLiteral("the event list \"%1\"").arg(QFileInfo(path).fileName());
        m_events->openTable();
        for (int key : std::as_const(m_listFileKeys)) {
            // Keys of zero or less name no event and are skipped.
            if (key <= 0)
                continue;
            // A key that names no event of this meet is left off the list.
            m_events->setEventKey(key);
            // setEventKey seeks the record; noMatch or eof means the key is not in this meet.
            if (m_events->cursor().noMatch() || m_events->eof())
                continue;
            addEventEntry(key);
        }
    });
}

void printSheets::choosePrintout()
{
    // Only shows, hides or unticks check boxes; once shown, ckbyAge stays visible after another
    // type is chosen, and print() reads it only for Final results.
    if (opHeatsheets->isChecked() || opPreseeded->isChecked()) {
        ckRelaynames->setVisible(true);
    } else if (opFinalsProgram->isChecked() || opPress->isChecked() || opPressFile->isChecked()) {
        ckRelaynames->setVisible(false);
    } else if (opFinalResults->isChecked()) {
        ckRelaynames->setVisible(false);
        ckbyAge->setVisible(true);
    } else if (tfFinalsProg->isChecked()) {
        // TF finals unticks relay names but leaves the box's visibility as the previous choice
        // left it.
        ckRelaynames->setChecked(false);
    }
}

// Keys come back in list order, read from each selected item's UserRole.
QList<int> printSheets::selectedEvents() const
{
    QList<int> keys;
    for (int i = 0; i < lsEvents->count(); ++i) {
        if (lsEvents->item(i)->isSelected())
            keys << lsEvents->item(i)->data(Qt::UserRole).toInt();
    }
    return keys;
}

// The checked button's caption names the print job; with none checked, Psych sheets is reported.
QRadioButton *printSheets::chosenPrintout() const
{
    for (QRadioButton *b : { opHeatsheets, opPreseeded, opFinalsProgram, opFinalResults,
             tfFinalsProg, opPress, opPressFile }) {
        if (b->isChecked())
            return b;
    }
    return opHeatsheets;
}

void printSheets::print()
{
    guardedPrintout(m_prompter, Caption, [&] {
        SetupData setup;
        const QString header = txHeader->text();
        const QString subhead = txSubhead->text();
        // The headings are saved before printing; a failed save is only reported, and the print
        // goes on with the edited lines.
        if (!setup.putHeader(header) || !setup.putSubHeader(subhead))
            m_prompter.message(QStringLiteral("The heading lines could not be saved in the meet "
                                              "settings file %1.")
                                   .arg(setup.meetFile()),
                Prompter::OkOnly | Prompter::Exclamation, Caption);
        RESULTS &results = *m_results;
        // "Rulebook order" takes the place of the selection for the result lists.
        const bool rulebook = ckRulebook->isChecked()
            && (opFinalResults->isChecked() || opPress->isChecked() || opPressFile->isChecked());
        // For Final results and the two press types with Rulebook order ticked, the keys come from
        // RESULTS and the list selection is ignored.
        QList<int> keys = rulebook ? results.getRulebookOrder(false) : selectedEvents();
        // Nothing chosen prints nothing: a printout of no events is pages of headings alone.
        if (keys.isEmpty()) {
            // The message follows from the state. With events listed but none selected, the user
            // is told to select. With an empty list and no source, the user is told to choose a
            // session. With an empty list filled from a session or file, that source is named.
            QString why;
            if (rulebook)
                why = QStringLiteral("The meet has no events to print in rulebook order.");
            else if (lsEvents->count() > 0)
                why = QStringLiteral("No event is chosen. Select the events to print in the "
                                     "list, or tick \"Print all events\".");
            else if (m_listedFrom.isEmpty())
                why = QStringLiteral("No session is chosen. Choose the session whose events "
                                     "are to print, or read an event list with \"From file\".");
            else
                why = QStringLiteral("No event to print: %1 holds no event of this meet.")
                          .arg(m_listedFrom);
            m_prompter.message(why, Prompter::OkOnly | Prompter::Exclamation, Caption);
            return;
        }
        // By age group without the groups would print the events' headings alone.
        if (opFinalResults->isChecked() && ckbyAge->isChecked()) {
            // An empty string means every chosen event has its age groups.
            const QString lacking = results.ageGroupsLacking(keys);
            if (!lacking.isEmpty()) {
                m_prompter.message(
                    QStringLiteral("The results by age group were not printed. ") + lacking,
                    Prompter::OkOnly | Prompter::Exclamation, Caption);
                return;
            }
        }
        // The busy pointer stays for the rest of the lambda, through printing or saving.
        BusyPointer busy(m_prompter);
        // Runs after all checks, so a refused print does not re-place the meet; a failure it
        // throws ends print() before any job is opened.
        if (m_placeFirst)
            m_placeFirst();
        // Each press is one print job of its own, named after the printout, and out at once.
        const PrintJob press(
            m_results->meet().printJobName(chosenPrintout()->text()), PrintJob::OwnFile);
        // The column count is set on RESULTS before each printout.
        results.setColumns(ckTwoCols->isChecked() ? 2 : 1);
        // The page box is read as a number, rounded half to even and kept within 0..32767. "12.5"
        // gives 12, "13.5" gives 14, "-3" gives 0 and "40000" gives 32767.
        const int page = std::clamp(roundHalfEven(Val(txPageNum->text())), 0, 32767);

        if (opHeatsheets->isChecked()) {
            results.printHeatSheets(
                m_printer, keys, header, subhead, page, ckRelaynames->isChecked());
            showPageNumber();
        } else if (opPreseeded->isChecked()) {
            results.printPreseeded(
                m_printer, keys, header, subhead, page, ckRelaynames->isChecked());
            showPageNumber();
        } else if (opFinalResults->isChecked()) {
            if (ckbyAge->isChecked())
                results.printResultsByAge(
                    m_printer, keys, header, subhead, page, ckAllSplits->isChecked());
            else
                results.printResults(
                    m_printer, keys, header, subhead, page, ckAllSplits->isChecked());
            // Time trials are left for a printout of their own, which starts on its own first
            // page as every printout does.
            showPageNumber();
        } else if (tfFinalsProg->isChecked()) {
            // TF finals and the two press types leave the page box as it was.
            results.printTfFinalsProgram(m_printer, keys, header, subhead, page);
        } else if (opFinalsProgram->isChecked()) {
            results.printFinalsProgram(m_printer, keys, header, subhead, page);
            showPageNumber();
        } else if (opPress->isChecked()) {
            results.printPressResults(m_printer, keys, header, subhead);
        } else if (opPressFile->isChecked()) {
            // The proposed file sits in the folder of the meet's data path.
            const QString folder = QFileInfo(setup.getDataPath()).absolutePath();
            const QString proposed
                = QDir(folder).filePath(proposedFileName(results.meet().Meetname()));
            // An empty answer means the save dialog was cancelled, and nothing is written.
            const QString path = m_prompter.saveFileName(Caption, TextFilter, proposed);
            if (!path.isEmpty()) {
                QString reason;
                // On failure, reason is filled in and shown alongside the path.
                if (!results.printPressResultsToFile(path, keys, header, subhead, &reason))
                    m_prompter.message(
                        QStringLiteral("The press results could not be written to %1: %2")
                            .arg(path, reason),
                        Prompter::OkOnly | Prompter::Exclamation, Caption);
                else
                    tellSavedAs(m_prompter, QStringLiteral("Press results"), path);
            }
        }
    });
}
