/*
 * Places and scores chosen events at one of four types of places (single, two levels, three levels
 * or two flights), prints either place lists or award labels, and saves the chosen type to the
 * meet settings. The level radio buttons and the tab pages stay in step through setLevel, and
 * every button press and session change runs inside guarded, which closes the window if the meet
 * has gone and shows any error as a message. Both kinds of printout go through placeAtLevel, which
 * places without storing; labels flow through m_labelSink, which is set only while
 * printLabelsClicked runs. Save and Close writes the settings first and then places the stored
 * rounds again when the type changes, putting the settings back if that placing fails.
 */
#include "scoring/dialogs/ScoreEvent.h"

#include "foundation/AgeGroupList.h"
#include "foundation/Dates.h"
#include "foundation/SetupData.h"
#include "foundation/VbText.h"
#include "meet/Events.h"
#include "meet/Meet.h"
#include "meet/RelayNames.h"
#include "meet/Sessions.h"
#include "meet/dialogs/SessionLists.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/printer/Printers.h"
#include "platform/profile/IniFile.h"
#include "platform/prompts/Prompter.h"
#include "print/Labels.h"
#include "print/clsPrinters.h"
#include "scoring/Scoring.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Upper limit for the labels-per-group box, checked before the count is saved.
constexpr int MaxLabelCount = 32767;

// A reason given by a lower layer or the system ("...: No space left on device") closed as a
// sentence, so the sentence put after it reads apart.
QString asSentence(const QString &reason)
{
    // Example: "No space left on device" becomes "No space left on device."; text already ending
    // in a period, ! or ? is kept, and blank text stays empty so no lone period appears.
    QString text = reason.trimmed();
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('.')) && !text.endsWith(QLatin1Char('!'))
        && !text.endsWith(QLatin1Char('?')))
        text += QLatin1Char('.');
    return text;
}

QLineEdit *box(const QString &name, const QString &text, QWidget *parent)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    return edit;
}

QRadioButton *option(const char *name, const QString &caption, QWidget *parent)
{
    auto *b = new QRadioButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// A tab's frame with its two or three basis options and its group-name boxes.
QWidget *groupTab(QWidget *parent, const QString &frameCaption, QRadioButton *first,
    QRadioButton *second, const QList<QLineEdit *> &names)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    auto *frame = new QGroupBox(frameCaption, page);
    auto *frameLayout = new QVBoxLayout(frame);
    // Each tab's two options are moved into their own frame because Qt keeps auto-exclusive radio
    // buttons exclusive only among siblings; left with the dialog as parent, the basis options of
    // every tab would clear one another.
    first->setParent(frame);
    second->setParent(frame);
    frameLayout->addWidget(first);
    frameLayout->addWidget(second);
    layout->addWidget(frame);
    layout->addWidget(new QLabel(QStringLiteral("Group names"), page));
    for (QLineEdit *edit : names) {
        edit->setParent(page);
        layout->addWidget(edit);
    }
    // The seed option on each tab starts checked; the constructor switches all three to results
    // later when the meet's stored basis is Results.
    first->setChecked(true);
    return page;
}

} // namespace

// m_scoring gets its database and prompter before m_placing is given it, since the placing is
// handed that scoring object.
ScoreEvent::ScoreEvent(Database &db, clsPrinters &printer, Prompter &prompter,
    std::function<void(int)> labelsAllHeats, std::function<bool()> meetOpen, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_printer(printer)
    , m_prompter(prompter)
    , m_labelsAllHeats(std::move(labelsAllHeats))
    , m_meetOpen(std::move(meetOpen))
    , m_scoring(std::make_unique<Scoring>())
{
    setObjectName(QStringLiteral("ScoreEvent"));
    setWindowTitle(QStringLiteral("Place and Score Event"));
    m_scoring->setDB(db);
    m_scoring->setPrompter(&prompter);
    m_placing.setDB(db, *m_scoring);

    auto *typeFrame = new QGroupBox(QStringLiteral("Type of places"), this);
    m_single = option("singleLevel", QStringLiteral("Single level"), typeFrame);
    m_two = option("TwoLevel", QStringLiteral("Two level"), typeFrame);
    m_three = option("ThreeLevel", QStringLiteral("Three level"), typeFrame);
    m_flights = option("TwoFlights", QStringLiteral("Two flights"), typeFrame);
    auto *typeLayout = new QVBoxLayout(typeFrame);
    for (QRadioButton *b : { m_single, m_two, m_three, m_flights })
        typeLayout->addWidget(b);
    m_single->setChecked(true);

    // Tabs are added as Single, Two, Three, Flights, the same order as the button list in
    // setLevel, because the currentChanged index is cast straight to Level.
    m_sesTab = new QTabWidget(this);
    m_sesTab->setObjectName(QStringLiteral("sesTab"));
    auto *singlePage = new QWidget(m_sesTab);
    auto *singleLayout = new QVBoxLayout(singlePage);
    singleLayout->addWidget(
        new QLabel(QStringLiteral("Place everyone in a single group"), singlePage));
    singleLayout->addStretch();
    m_sesTab->addTab(singlePage, QStringLiteral("Single"));

    m_twoSeed = option("two_based_seed", QStringLiteral("Based on seed times"), this);
    m_twoResults = option("two_based_results", QStringLiteral("Based on result times"), this);
    m_tx2grp = { box(QStringLiteral("tx2grp(0)"), QStringLiteral("Fast group"), this),
        box(QStringLiteral("tx2grp(1)"), QStringLiteral("Slow group"), this) };
    m_sesTab->addTab(
        groupTab(m_sesTab, QStringLiteral("Divide at fast cut"), m_twoSeed, m_twoResults, m_tx2grp),
        QStringLiteral("Two"));

    m_threeSeed = option("three_based_seed", QStringLiteral("Based on seed times"), this);
    m_threeResults = option("three_based_results", QStringLiteral("Based on result times"), this);
    m_tx3grp = { box(QStringLiteral("tx3grp(0)"), QStringLiteral("Fast group"), this),
        box(QStringLiteral("tx3grp(1)"), QStringLiteral("Middle group"), this),
        box(QStringLiteral("tx3grp(2)"), QStringLiteral("Slow group"), this) };
    m_sesTab->addTab(groupTab(m_sesTab, QStringLiteral("Divide and fast and slow cuts"),
                         m_threeSeed, m_threeResults, m_tx3grp),
        QStringLiteral("Three"));

    m_seedFlight = option("seed_flight", QStringLiteral("Divide in half based on seed time"), this);
    m_resultFlight
        = option("result_flight", QStringLiteral("Divide in half based on result time"), this);
    m_txFltgrp = { box(QStringLiteral("txFltgrp(0)"), QStringLiteral("Fast group"), this),
        box(QStringLiteral("txFltgrp(1)"), QStringLiteral("Slow group"), this) };
    QWidget *flightsPage = groupTab(
        m_sesTab, QStringLiteral("Two flights score"), m_seedFlight, m_resultFlight, m_txFltgrp);
    m_minflight = new QCheckBox(QStringLiteral("Min # in top flight"), flightsPage);
    m_minflight->setObjectName(QStringLiteral("minflight"));
    // The minimum box starts at 8; Save and Close writes its text only when the check box is
    // ticked.
    m_minInFlight = box(QStringLiteral("MinInFlight"), QStringLiteral("8"), flightsPage);
    // groupTab gives each page a QVBoxLayout, which this cast relies on. The page holds frame,
    // label, names; inserting at 1 and then at 2 gives frame, check box, minimum box, then the
    // Group names label.
    auto *flightsLayout = static_cast<QVBoxLayout *>(flightsPage->layout());
    flightsLayout->insertWidget(1, m_minflight);
    flightsLayout->insertWidget(2, m_minInFlight);
    m_sesTab->addTab(flightsPage, QStringLiteral("Flights"));

    m_txNumLabels = box(QStringLiteral("txNumLabels"), QStringLiteral("1"), this);
    m_lsSessions = new QListWidget(this);
    m_lsSessions->setObjectName(QStringLiteral("lsSessions"));
    m_lsEvents = new QListWidget(this);
    m_lsEvents->setObjectName(QStringLiteral("lsEvents"));
    // Several events can be selected for labels; Print places uses only the current item.
    m_lsEvents->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_printit = new QPushButton(QStringLiteral("Print places"), this);
    m_printit->setObjectName(QStringLiteral("Printit"));
    m_printLabels = new QPushButton(QStringLiteral("Print labels"), this);
    m_printLabels->setObjectName(QStringLiteral("Print_labels"));
    m_ckbyAge = new QCheckBox(QStringLiteral("By age group"), this);
    m_ckbyAge->setObjectName(QStringLiteral("ckbyAge"));
    m_ckByHeat = new QCheckBox(QStringLiteral("By heat"), this);
    m_ckByHeat->setObjectName(QStringLiteral("ckByHeat"));
    auto *closit = new QPushButton(QStringLiteral("Save and Close"), this);
    closit->setObjectName(QStringLiteral("Closit"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    // No button is auto-default, so Enter presses none unless makeLabelsDefault makes Print labels
    // the default.
    for (QPushButton *b : { m_printit, m_printLabels, closit, cancel })
        b->setAutoDefault(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(typeFrame, 0, 0);
    grid->addWidget(m_sesTab, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Number of labels per group"), this), 1, 0);
    grid->addWidget(m_txNumLabels, 1, 1);
    grid->addWidget(m_lsSessions, 2, 0);
    grid->addWidget(m_lsEvents, 2, 1, 1, 2);
    grid->addWidget(m_ckbyAge, 3, 0);
    grid->addWidget(m_ckByHeat, 3, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : { m_printit, m_printLabels, closit, cancel })
        buttons->addWidget(b);
    grid->addLayout(buttons, 4, 0, 1, 3);
    resize(720, 520);

    // Loading: the stored labels count, level and group names; the sessions.
    const SetupData setup;
    // The labels box is filled with the saved count, replacing its starting text of 1.
    m_txNumLabels->setText(Str(setup.getLabelCount()));
    // Any stored level other than the three named ones, empty included, opens at single level.
    const QString stored = setup.getScoreLevel();
    if (stored == QLatin1String("TwoLevel"))
        setLevel(Level::Two);
    else if (stored == QLatin1String("ThreeLevel"))
        setLevel(Level::Three);
    else if (stored == QLatin1String("TwoFlights"))
        setLevel(Level::Flights);
    else
        setLevel(Level::Single);
    // Saved name n fills box n on every tab: name 1 goes to the fast box of two levels, three
    // levels and flights alike, so the tabs share the saved names.
    for (int i = 0; i < 2; ++i) {
        m_tx2grp.at(i)->setText(setup.getScoreGroupName(i + 1));
        m_txFltgrp.at(i)->setText(setup.getScoreGroupName(i + 1));
    }
    for (int i = 0; i < 3; ++i)
        m_tx3grp.at(i)->setText(setup.getScoreGroupName(i + 1));
    // The basis of the meet's places, so that the window places as the meet does until another
    // is chosen, and Save and Close keeps it.
    if (setup.getScoreBase() == QLatin1String("Results")) {
        m_twoResults->setChecked(true);
        m_threeResults->setChecked(true);
        m_resultFlight->setChecked(true);
    }
    Sessions sessions;
    sessions.setDB(db);
    SessionLists::fillSessions(sessions, m_lsSessions);

    // A click moves the tab and a tab change checks the button; the two do not feed each other
    // endlessly, since setLevel changes the tab only when it differs and setChecked emits no
    // clicked signal.
    connect(m_single, &QRadioButton::clicked, this, [this] { setLevel(Level::Single); });
    connect(m_two, &QRadioButton::clicked, this, [this] { setLevel(Level::Two); });
    connect(m_three, &QRadioButton::clicked, this, [this] { setLevel(Level::Three); });
    connect(m_flights, &QRadioButton::clicked, this, [this] { setLevel(Level::Flights); });
    connect(m_sesTab, &QTabWidget::currentChanged, this,
        [this](int index) { setLevel(static_cast<Level>(index)); });
    // By age and by heat exclude each other: ticking by age clears and disables by heat, and
    // unticking it enables by heat again.
    connect(m_ckbyAge, &QCheckBox::toggled, this, [this](bool ticked) {
        if (ticked)
            m_ckByHeat->setChecked(false);
        m_ckByHeat->setEnabled(!ticked);
    });
    // The event list is refilled through guarded, so changing the session after the meet has
    // closed shuts the window.
    connect(m_lsSessions, &QListWidget::currentRowChanged, this,
        [this] { guarded([this] { fillEvents(); }); });
    connect(m_printit, &QPushButton::clicked, this, &ScoreEvent::printPlacesClicked);
    connect(m_printLabels, &QPushButton::clicked, this, &ScoreEvent::printLabelsClicked);
    connect(closit, &QPushButton::clicked, this, &ScoreEvent::saveAndClose);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

ScoreEvent::~ScoreEvent() = default;

// With this, Enter presses Print labels.
void ScoreEvent::makeLabelsDefault()
{
    m_printLabels->setDefault(true);
}

// Runs body only while the meet is still open, when an open-check was supplied; with no check the
// body always runs. Errors it throws become prompter messages and the window stays open.
template<class Body>
void ScoreEvent::guarded(Body body)
{
    if (m_meetOpen && !m_meetOpen()) {
        m_prompter.message(
            QStringLiteral("The meet this window was opened for is no longer open."));
        reject();
        return;
    }
    try {
        body();
    } catch (const DbError &e) {
        m_prompter.message(QString::fromUtf8(e.what()));
    } catch (const std::exception &e) {
        m_prompter.message(QString::fromUtf8(e.what()));
    }
}

// The level is read from the radio buttons; with none of two, three or flights checked it is
// single.
ScoreEvent::Level ScoreEvent::level() const
{
    if (m_two->isChecked())
        return Level::Two;
    if (m_three->isChecked())
        return Level::Three;
    if (m_flights->isChecked())
        return Level::Flights;
    return Level::Single;
}

void ScoreEvent::setLevel(Level level)
{
    const QList<QRadioButton *> buttons { m_single, m_two, m_three, m_flights };
    // int(level) indexes both this list and the tab widget, so both must list the levels in the
    // same order.
    buttons.at(int(level))->setChecked(true);
    if (m_sesTab->currentIndex() != int(level))
        m_sesTab->setCurrentIndex(int(level));
}

void ScoreEvent::fillEvents()
{
    // The list is cleared first, so with no current session it is left empty.
    m_lsEvents->clear();
    QListWidgetItem *session = m_lsSessions->currentItem();
    if (!session)
        return;
    Events events;
    events.setDB(m_db);
    SessionLists::fillEvents(events, session->data(Qt::UserRole).toInt(), m_lsEvents);
}

EventPlacing::LabelEvent ScoreEvent::labelEvent(int eventKey)
{
    EventPlacing::LabelEvent e;
    Events events;
    events.setDB(m_db);
    events.setEventKey(eventKey);
    e.eventNumber = events.EventNumber();
    e.heading = events.getEventString(0);
    e.relay = events.isRelay(eventKey);
    e.diving = events.isDiving();
    Meet meet;
    meet.setDB(m_db);
    meet.openTable();
    // The meet line on labels is the meet name, a space and the meet's short date.
    e.meetLine = meet.Meetname() + QLatin1Char(' ') + Dates::shortDate(meet.getDate());
    return e;
}

Scoring::PlaceType ScoreEvent::chosenType() const
{
    Scoring::PlaceType type;
    // Results applies only when the current level's own results option is checked; single level
    // always gets the seed basis, whatever the other tabs hold.
    const bool results = (level() == Level::Two && m_twoResults->isChecked())
        || (level() == Level::Three && m_threeResults->isChecked())
        || (level() == Level::Flights && m_resultFlight->isChecked());
    type.basis = results ? Scoring::Basis::Results : Scoring::Basis::Seed;
    switch (level()) {
    case Level::Single:
        type.level = QStringLiteral("Single");
        break;
    case Level::Two:
        type.level = QStringLiteral("TwoLevel");
        break;
    case Level::Three:
        type.level = QStringLiteral("ThreeLevel");
        break;
    case Level::Flights:
        type.level = QStringLiteral("TwoFlights");
        break;
    }
    return type;
}

// The groups of the chosen type of places, placed and scored, with their titles. A level
// whose cuts are missing falls back to one group; two flights place nothing. Nothing placed
// here is stored: these are printouts (places and labels), and the meet's places and points
// have one writer, the placing that follows every input (KeptPlaces) and Save and Close's
// change of type. At the meet's type they print what the meet holds.
std::vector<Scoring::PlaceGroup> ScoreEvent::placeAtLevel(int eventKey, QStringList *titles)
{
    m_scoring->setStoring(false);
    Events events;
    events.setDB(m_db);
    events.setEventKey(eventKey);
    const float slow = events.slowcut();
    const float fast = events.fastcut();
    titles->clear();
    switch (level()) {
    case Level::Two:
        // Two levels need a positive slow cut; without it, or for three levels without both cuts,
        // the switch breaks out and the event is placed as one group under one empty title. For
        // example, three levels with a slow cut but fast cut 0 is placed as single.
        if (slow > 0) {
            for (int i = 0; i < 2; ++i)
                *titles << SetupData::scoreGroupTitle(m_tx2grp.at(i)->text(), i + 1, 2);
            return m_placing.placeTwoLevel(eventKey,
                m_twoResults->isChecked() ? EventPlacing::Basis::Results
                                          : EventPlacing::Basis::Seed);
        }
        break;
    case Level::Three:
        if (slow > 0 && fast > 0) {
            for (int i = 0; i < 3; ++i)
                *titles << SetupData::scoreGroupTitle(m_tx3grp.at(i)->text(), i + 1, 3);
            return m_placing.placeThreeLevel(eventKey,
                m_threeResults->isChecked() ? EventPlacing::Basis::Results
                                            : EventPlacing::Basis::Seed);
        }
        break;
    case Level::Flights:
        // Two flights yield no groups, so callers print or label nothing for the event.
        return {};
    case Level::Single:
        break;
    }
    *titles << QString();
    return m_placing.placeSingle(eventKey);
}

// Writes one group: its title in the subhead font, then a line per swim with place, name, team,
// result and any points at fixed tab columns.
void ScoreEvent::printPlaces(
    const Scoring::PlaceGroup &rows, const QString &title, bool relay, bool diving)
{
    m_printer.setSubHeadFont();
    m_printer.lPrintcr(QString());
    m_printer.lPrintcr(title);
    m_printer.setPageFont();
    RelayNames legs;
    legs.setDB(m_db);
    int previousPlace = 0;
    for (const Scoring::PlaceRow &r : rows) {
        // The place the placing stored; disqualified swims and swims without a time are listed
        // after the placed ones, without a place.
        m_printer.leftSide();
        // Tied places print as Tie: rows placed 1, 2, 2, 4 show 1, 2, Tie, 4. Unplaced rows print
        // no place and leave previousPlace as it was.
        if (r.place > 0) {
            m_printer.lPrint(r.place == previousPlace
                    ? QStringLiteral("Tie ")
                    : QString::number(r.place) + QLatin1Char(' '));
            previousPlace = r.place;
        }
        m_printer.lPrint(r.frname + QLatin1Char(' ') + r.lname);
        m_printer.Tabbit(30);
        m_printer.lPrint(r.teamCode);
        m_printer.Tabbit(40);
        // Disqualified swims show DQ in place of their result.
        m_printer.lPrint(r.dq ? QStringLiteral("DQ") : EventPlacing::resultText(r.result, diving));
        if (r.points > 0) {
            m_printer.Tabbit(50);
            m_printer.lPrint(Str(r.points));
        }
        m_printer.newLine();
        if (relay) {
            // Two legs a line at column 4; the last line ends whatever the number of legs.
            const QStringList names = legs.getRelayNames(r.resultKey).mid(0, 4);
            // At most four names are printed. With four: name 1, ", ", name 2, "," ending the
            // line, then name 3, ", ", name 4 and a line end; with three the third name ends its
            // own line; a single name ends the line at once.
            for (qsizetype i = 0; i < names.size(); ++i) {
                if (i % 2 == 0)
                    m_printer.Tabbit(4);
                m_printer.lPrint(names.at(i));
                if (i % 2 == 0 && i + 1 < names.size())
                    m_printer.lPrint(QStringLiteral(", "));
                else if (i == 1 && names.size() > 2)
                    m_printer.lPrintcr(QStringLiteral(","));
                else
                    m_printer.newLine();
            }
        }
    }
    // A blank line closes the group so the next title stands apart.
    m_printer.newLine();
}

void ScoreEvent::printResults(int eventKey)
{
    // The event line is printed before placing, so it appears even when the level yields no
    // groups.
    const EventPlacing::LabelEvent e = labelEvent(eventKey);
    m_printer.setHeaderFont();
    m_printer.lPrintcr(QStringLiteral("Event:") + Events::numberText(e.eventNumber)
        + QStringLiteral(" --") + e.heading);
    QStringList titles;
    const std::vector<Scoring::PlaceGroup> groups = placeAtLevel(eventKey, &titles);
    // titles.value gives an empty title if there are fewer titles than groups.
    for (std::size_t i = 0; i < groups.size(); ++i)
        printPlaces(groups.at(i), titles.value(int(i)), e.relay, e.diving);
    // Two flights print only the event line; the job ends here all the same, so the line never
    // heads the next printout.
    m_printer.endDoc();
}

void ScoreEvent::printPlacesClicked()
{
    guarded([this] {
        QListWidgetItem *item = m_lsEvents->currentItem();
        // With no events or no current event, nothing is printed and no print job is opened.
        if (m_lsEvents->count() == 0 || !item)
            return;
        // One press is one print job (one PDF on the built-in printer), out at once, whether
        // the window outlives its command or its command waits for it to close.
        const PrintJob job(
            Meet::printJobName(m_db, QStringLiteral("Event results")), PrintJob::OwnFile);
        printResults(item->data(Qt::UserRole).toInt());
    });
}

// Hands each label of the group to m_labelSink, so it may be called only while printLabelsClicked
// has the sink set. Relay labels get their legs' names from RelayNames by result key.
void ScoreEvent::labelGroup(const Scoring::PlaceGroup &rows, const EventPlacing::LabelEvent &event,
    const QString &title, int count)
{
    RelayNames legs;
    legs.setDB(m_db);
    const QList<QStringList> labels = EventPlacing::awardLabels(rows, event, count, title,
        [&legs](int resultKey) { return legs.getRelayNames(resultKey); });
    for (const QStringList &label : labels)
        m_labelSink(label);
}

void ScoreEvent::labelsByAge(int eventKey, int count)
{
    const EventPlacing::LabelEvent e = labelEvent(eventKey);
    AgeGroupList lists;
    lists.init();
    // Relay events use the relay age groups, other events the individual ones.
    const QList<AgeGroup> groups = e.relay ? lists.getRelayAges() : lists.getIndivAges();
    // Sex is the outer loop, so all age groups of one sex are labelled before the next sex; each
    // group is titled with its age text.
    for (const QString &sex : AgeGroupList::listedSexes()) {
        for (const AgeGroup &g : groups) {
            const Scoring::PlaceGroup rows
                = m_placing.ageGroupRows(eventKey, sex, g.minage(), g.maxage());
            labelGroup(rows, e, g.AgeString(), count);
        }
    }
}

void ScoreEvent::printLabelsClicked()
{
    guarded([this] {
        // A count over the cap is refused before it is saved, while a count of 0 or less is saved
        // first and only then refused.
        const int count = ValInt(m_txNumLabels->text());
        if (count > MaxLabelCount) {
            m_prompter.message(
                QStringLiteral("Number of labels to print must be %1 or less").arg(MaxLabelCount));
            return;
        }
        SetupData().setLabelCount(count);
        if (count <= 0) {
            m_prompter.message(QStringLiteral("Number of labels to print must be >0"));
            return;
        }
        if (level() == Level::Single && m_ckbyAge->isChecked()) {
            // Labels by age group without the groups would be no labels at all.
            bool individual = false;
            bool relay = false;
            // Only selected events are looked at, each marking whether individual or relay age
            // groups will be needed.
            for (int row = 0; row < m_lsEvents->count(); ++row) {
                QListWidgetItem *item = m_lsEvents->item(row);
                if (item->isSelected())
                    (labelEvent(item->data(Qt::UserRole).toInt()).relay ? relay : individual)
                        = true;
            }
            AgeGroupList lists;
            lists.init();
            // lacking gives text naming the age groups missing for what is selected; empty text
            // lets printing go on.
            const QString lacking = lists.lacking(individual, relay);
            if (!lacking.isEmpty()) {
                m_prompter.message(
                    QStringLiteral("No award labels by age group were printed. ") + lacking,
                    Prompter::OkOnly | Prompter::Exclamation);
                return;
            }
        }
        // m_printed collects every label printed by this press, starting empty.
        m_printed.clear();
        const PrintJob job(
            Meet::printJobName(m_db, QStringLiteral("Award labels")), PrintJob::OwnFile);
        // The label document is created on the first label, so a press that prints no label opens
        // none and skips endDoc.
        std::unique_ptr<Labels> labels;
        m_labelSink = [this, &labels](const QStringList &label) {
            if (!labels)
                labels = std::make_unique<Labels>();
            labels->printLabel(label);
            m_printed << label;
        };
        for (int row = 0; row < m_lsEvents->count(); ++row) {
            QListWidgetItem *item = m_lsEvents->item(row);
            if (!item->isSelected())
                continue;
            const int eventKey = item->data(Qt::UserRole).toInt();
            // Two flights print no labels, so every selected event is skipped.
            if (level() == Level::Flights)
                continue;
            if (level() == Level::Single && m_ckbyAge->isChecked()) {
                labelsByAge(eventKey, count);
                continue;
            }
            if (level() == Level::Single && m_ckByHeat->isChecked()) {
                // Labels by heat are left to the callback given at construction; with none given,
                // the event gets no labels.
                if (m_labelsAllHeats)
                    m_labelsAllHeats(eventKey);
                continue;
            }
            const EventPlacing::LabelEvent e = labelEvent(eventKey);
            QStringList titles;
            const std::vector<Scoring::PlaceGroup> groups = placeAtLevel(eventKey, &titles);
            for (std::size_t i = 0; i < groups.size(); ++i)
                labelGroup(groups.at(i), e, titles.value(int(i)), count);
        }
        if (labels)
            labels->endDoc();
        // The sink refers to the local labels pointer, so it is cleared before that pointer goes
        // out of scope.
        m_labelSink = {};
    });
}

void ScoreEvent::saveAndClose()
{
    guarded([this] {
        SetupData setup;
        // The type the stored places are made at: the meet's, or the one a change cut short
        // left recorded in the meet.
        const Scoring::PlaceType before = Scoring::meetPlaceType();
        const std::optional<Scoring::PlaceType> recorded = m_scoring->placesMadeAt();
        const Scoring::PlaceType placedAt = recorded.value_or(before);
        const QString basisKey = QStringLiteral("Basis");
        const QString levelKey = QStringLiteral("Level");
        // chosen starts as the meet's type, so single level, which sets no basis, keeps the meet's
        // basis.
        Scoring::PlaceType chosen = before;
        QList<std::pair<QString, QString>> scoring;
        auto names = [&scoring](const QList<QLineEdit *> &boxes) {
            for (int i = 0; i < boxes.size(); ++i)
                scoring.append({ SetupData::scoreGroupKey(i + 1), boxes.at(i)->text() });
        };
        auto basis = [&](const QRadioButton *seed) {
            chosen.basis = seed->isChecked() ? Scoring::Basis::Seed : Scoring::Basis::Results;
            scoring.append({ basisKey, Scoring::basisText(chosen.basis) });
        };
        switch (level()) {
        case Level::Single:
            chosen.level = QStringLiteral("Single");
            break;
        case Level::Two:
            chosen.level = QStringLiteral("TwoLevel");
            names(m_tx2grp.mid(0, 2));
            basis(m_twoSeed);
            break;
        case Level::Three:
            chosen.level = QStringLiteral("ThreeLevel");
            names(m_tx3grp.mid(0, 3));
            basis(m_threeSeed);
            break;
        case Level::Flights:
            chosen.level = QStringLiteral("TwoFlights");
            names(m_txFltgrp.mid(0, 2));
            basis(m_seedFlight);
            break;
        }
        // The level goes first in the write, ahead of the basis and the group names.
        scoring.prepend({ levelKey, chosen.level });
        const bool placesChange = !chosen.samePlaces(placedAt);
        // A type already recorded already names what the places are made at, so it is not written
        // again.
        if (placesChange && !recorded) {
            // Recorded before the settings change: where a kill or a full disk stops the change
            // after the settings are written, the meet knows its places are of the old type, and
            // opening it (or pressing again) places them at the type the settings hold.
            Transaction tx(m_db);
            m_scoring->recordPlaceType(placedAt);
            tx.commit();
        }
        // The settings as they were, kept so that a failed placing puts them back even on a full
        // disk (a rename); made before anything changes.
        std::optional<IniFile::KeptCopy> kept;
        if (placesChange) {
            kept.emplace(setup.meetFile());
            // A copy that fails stops the save before any setting is written.
            if (!kept->isValid())
                throw std::runtime_error(QStringLiteral("The type of places was not saved: the "
                                                        "settings file %1 could not be copied: "
                                                        "%2 Nothing was changed.")
                                             .arg(setup.meetFile(), asSentence(kept->error()))
                                             .toStdString());
        }
        // The level, its basis and the names in one write: a kill leaves all or none.
        if (!setup.putScoring(scoring)) {
            throw std::runtime_error(QStringLiteral("The type of places was not saved: %1 "
                                                    "Nothing was changed.")
                                         .arg(asSentence(setup.lastError()))
                                         .toStdString());
        }
        // The flight minimum is written only at two flights; a failure here is shown but does not
        // stop the save. Unticked, MinFlight is stored as 0.
        if (level() == Level::Flights) {
            const bool minimum = m_minflight->isChecked();
            if (!setup.putProfile(QStringLiteral("Seeding"), QStringLiteral("UseFlightMin"),
                    minimum ? QStringLiteral("True") : QStringLiteral("False"))
                || !setup.putProfile(QStringLiteral("Seeding"), QStringLiteral("MinFlight"),
                    minimum ? m_minInFlight->text() : QStringLiteral("0")))
                m_prompter.message(setup.lastError());
        }
        // The places and points the meet holds are those of its type of places: a new type
        // places every round that holds some again, before the window closes.
        if (placesChange) {
            // BusyPointer lasts to the end of this block, covering the whole placing again.
            BusyPointer busy(m_prompter);
            m_prompter.status(QStringLiteral("Placing the meet again at the new type of places"));
            try {
                // Progress comes as rounds done of total, e.g. "3 of 12 rounds".
                m_scoring->placeStoredRoundsAgain([this](int done, int total) {
                    m_prompter.status(QStringLiteral("Placing the meet again: %1 of %2 rounds")
                                          .arg(done)
                                          .arg(total));
                });
            } catch (const std::exception &e) {
                // The settings go back as they were kept (a rename, which a full disk allows), so
                // the type they hold is the one the places are still made at. Where even that
                // fails, the meet's record of its places' type stays, and pressing again or
                // opening the meet places the rounds at the settings' type.
                if (kept->putBack()
                    || setup.putScoring({ { levelKey, placedAt.level },
                        { basisKey, Scoring::basisText(placedAt.basis) } }))
                    throw;
                // Reached only when neither the kept copy went back nor the old level and basis
                // could be written; in either of those cases the original error was rethrown as it
                // was. kept is always set here, being made whenever the places change.
                throw std::runtime_error(
                    QStringLiteral("%1\n\nThe settings could not be put back (%2): they say %3, "
                                   "while the meet's places are still those of %4. Press Save "
                                   "and Close again, or open the meet again, to place it at the "
                                   "settings' type.")
                        .arg(QString::fromUtf8(e.what()), kept->error(), chosen.level,
                            placedAt.level)
                        .toStdString());
            }
            m_prompter.status(QStringLiteral("The meet is placed at the new type of places"));
        }
        // accept is reached only when nothing above threw; any throw is shown by guarded and the
        // window stays open.
        accept();
    });
}
