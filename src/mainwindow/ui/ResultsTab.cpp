/*
 * Builds and drives the Results tab. The left side holds the session and event lists; the middle
 * holds the heading, the heat stepper, the results grid with draggable lane markers, the view
 * options and the action buttons. A RaceResults object holds the heats of the loaded event and
 * round, and the ResultGrid model shows its current heat. Grid edits and lane drags lock the event
 * lists until the times are saved or reset, or until the user answers the unsaved-times question.
 * Saving runs saveEvent, then placing or printing goes through an Outputs set of callbacks that
 * default to the meet's scoring. The timing window is made on demand, kept in step with the shown
 * heat, and feeds times back through saveNewTime and saveTime.
 */
#include "mainwindow/ui/ResultsTab.h"

#include "foundation/SetupData.h"
#include "foundation/VbText.h"
#include "foundation/racetype.h"
#include "mainwindow/MeetContext.h"
#include "mainwindow/MeetWorkspace.h"
#include "mainwindow/ResultGrid.h"
#include "platform/db/DbError.h"
#include "platform/printer/Printers.h"
#include "platform/prompts/Prompter.h"
#include "platform/prompts/ShowFailures.h"
#include "platform/widgets/ui/NamedControl.h"
#include "platform/widgets/ui/UpDownArrows.h"
#include "print/dialogs/PrintCopies.h"
#include "printouts/LabelPrint.h"
#include "timing/dialogs/TimingSystem.h"
#include "timing/timerFactory.h"

#include <QAction>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// This many markers are made and laid out; showLaneMarkers hides the ones past the meet's lane
// count.
constexpr int LaneMarkers = 10;
constexpr QSize LaneMarkerSize { 26, 18 };
// A private MIME type, so a marker accepts only drags that another lane marker started.
const char *const LaneMime = "application/x-poolwick-lane";

// A lane marker: a small tag with the lane number beside its grid row. Pressing it starts a
// drag of its lane; dropping a dragged lane on it hands both to the tab.
class LaneMarker : public QLabel
{
public:
    // index is zero-based: the tag shows index + 1, and drags carry the one-based lane.
    LaneMarker(int index, std::function<void(int, int)> dropped, QWidget *parent)
        : QLabel(parent)
        , m_index(index)
        , m_dropped(std::move(dropped))
    {
        setObjectName(QStringLiteral("LaneImage(%1)").arg(index));
        setPixmap(markerPixmap(index + 1));
        // Rows lower than the tag squeeze it rather than let it reach the next row.
        setScaledContents(true);
        setToolTip(QStringLiteral("Drag to move swimmers"));
        setAcceptDrops(true);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        auto *drag = new QDrag(this);
        auto *mime = new QMimeData;
        // The drag carries the one-based lane as decimal text, which dropEvent parses back with
        // toInt.
        mime->setData(QLatin1String(LaneMime), QByteArray::number(m_index + 1));
        drag->setMimeData(mime);
        drag->setPixmap(pixmap());
        // exec runs until the drop finishes or is cancelled.
        drag->exec(Qt::MoveAction);
    }
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        if (event->mimeData()->hasFormat(QLatin1String(LaneMime)))
            event->acceptProposedAction();
    }
    void dropEvent(QDropEvent *event) override
    {
        // Unparsable data gives 0 from toInt, which the lane > 0 test drops; the callback receives
        // the one-based dragged lane and this marker's zero-based index.
        const int lane = event->mimeData()->data(QLatin1String(LaneMime)).toInt();
        event->acceptProposedAction();
        if (lane > 0)
            m_dropped(lane, m_index);
    }

private:
    // Draws a rounded blue tag with the lane number centred in white, inset one pixel inside the
    // 26 by 18 marker size.
    static QPixmap markerPixmap(int lane)
    {
        QPixmap pixmap(LaneMarkerSize);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0x2f, 0x6f, 0xb5));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(1, 1, 24, 16), 4, 4);
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setPixelSize(11);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QRectF(1, 1, 24, 16), Qt::AlignCenter, QString::number(lane));
        return pixmap;
    }

    int m_index;
    std::function<void(int, int)> m_dropped;
};

// The column of lane markers beside the results grid: marker i stands centred beside row i,
// whatever the rows' height, the grid's header or its scroll position, and follows them when
// they change. Markers past the last row keep the grid's row spacing.
class LaneMarkerColumn : public QWidget
{
public:
    // Watches the grid's viewport, row header, scroll bar and model, so any change in row layout
    // places the markers again.
    LaneMarkerColumn(QTableView *grid, QWidget *parent)
        : QWidget(parent)
        , m_grid(grid)
    {
        setFixedWidth(LaneMarkerSize.width() + 2);
        grid->viewport()->installEventFilter(this);
        connect(
            grid->verticalHeader(), &QHeaderView::sectionResized, this, &LaneMarkerColumn::place);
        connect(
            grid->verticalScrollBar(), &QScrollBar::valueChanged, this, &LaneMarkerColumn::place);
        QAbstractItemModel *model = grid->model();
        connect(model, &QAbstractItemModel::modelReset, this, &LaneMarkerColumn::place);
        connect(model, &QAbstractItemModel::layoutChanged, this, &LaneMarkerColumn::place);
        connect(model, &QAbstractItemModel::rowsInserted, this, &LaneMarkerColumn::place);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &LaneMarkerColumn::place);
    }

    void add(QWidget *marker)
    {
        m_markers.append(marker);
        place();
    }

    void place()
    {
        // top is the viewport's top in this column's coordinates, found by mapping both widgets to
        // the window. For example, a viewport at window y 40 and a column at y 30 give top 10, so
        // row positions from the header shift down by 10.
        const QPoint origin = m_grid->viewport()->mapTo(window(), QPoint());
        const int top = origin.y() - mapTo(window(), QPoint()).y();
        const QHeaderView *rows = m_grid->verticalHeader();
        const int count = rows->count();
        const int spacing = rows->defaultSectionSize();
        // With no rows, end is minus the header offset, so the extra markers start where the first
        // row would be.
        const int end = count > 0
            ? rows->sectionViewportPosition(count - 1) + rows->sectionSize(count - 1)
            : -rows->offset();
        for (int i = 0; i < m_markers.size(); ++i) {
            // Markers past the last row are spaced at the default row height: with 6 rows ending
            // at 150 and spacing 30, marker index 6 sits at 150 and index 7 at 180.
            const int y
                = i < count ? rows->sectionViewportPosition(i) : end + (i - count) * spacing;
            const int height = i < count ? rows->sectionSize(i) : spacing;
            // A row shorter than 18 px squeezes the tag to its height, and a taller row centres
            // it; for example, a 30 px row puts an 18 px tag 6 px below the row top.
            const int markerHeight = std::min(height, LaneMarkerSize.height());
            m_markers[i]->setGeometry(
                1, top + y + (height - markerHeight) / 2, LaneMarkerSize.width(), markerHeight);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A resize, move or show of the viewport changes where rows sit relative to this column,
        // so each of these places the markers again; the event still passes on.
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move
            || event->type() == QEvent::Show)
            place();
        return QWidget::eventFilter(watched, event);
    }
    void resizeEvent(QResizeEvent *) override { place(); }
    void moveEvent(QMoveEvent *) override { place(); }
    void showEvent(QShowEvent *) override { place(); }

private:
    QTableView *m_grid;
    QList<QWidget *> m_markers;
};

// The results grid: PageUp and PageDown step through the heats instead of the rows.
class HeatGridView : public QTableView
{
public:
    // step receives true for PageDown, meaning the next heat, and false for PageUp.
    HeatGridView(std::function<void(bool)> step, QWidget *parent)
        : QTableView(parent)
        , m_step(std::move(step))
    { }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // These keys are consumed here and never reach QTableView's own row paging.
        if (event->key() == Qt::Key_PageDown || event->key() == Qt::Key_PageUp) {
            m_step(event->key() == Qt::Key_PageDown);
            return;
        }
        QTableView::keyPressEvent(event);
    }

private:
    std::function<void(bool)> m_step;
};

QListWidget *makeList(QWidget *parent, const char *name)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    return list;
}

// The warning after a save that left swimmers without a time: which lanes, heat by heat, so
// the user can tell a lane forgotten from a heat not swum yet, and how to mark a lane that has
// no time on purpose. At most MaxHeatLines heats are named, so the box stays on the screen.
QString missingTimesText(const QList<RaceResults::Lane> &lanes)
{
    // The lanes are read in order, and each run of equal heat numbers makes one line; for example,
    // heat 2 with lanes 3 and 5 gives "Heat 2: lanes 3, 5".
    constexpr int MaxHeatLines = 12;
    QStringList lines;
    int heats = 0;
    for (qsizetype i = 0; i < lanes.size();) {
        const int heat = lanes.at(i).heat;
        QStringList numbers;
        for (; i < lanes.size() && lanes.at(i).heat == heat; ++i)
            numbers << QString::number(lanes.at(i).lane);
        if (++heats <= MaxHeatLines)
            lines << QStringLiteral("Heat %1: %2 %3")
                         .arg(heat)
                         .arg(QLatin1String(numbers.size() == 1 ? "lane" : "lanes"),
                             numbers.join(QStringLiteral(", ")));
    }
    // With 15 heats, 12 lines are listed and then "and 3 more heats".
    if (heats > MaxHeatLines)
        lines << QStringLiteral("and %1 more heats").arg(heats - MaxHeatLines);
    return QStringLiteral("Some swimmers do not have legal times:\n")
        + lines.join(QLatin1Char('\n'))
        + QStringLiteral("\n\nThese lanes were saved as NT. Type NT, DQ or SCR for a swimmer "
                         "who has no time on purpose.");
}

} // namespace

ResultsTab::ResultsTab(MeetWorkspace &workspace, Prompter &prompter, Forms &forms, int &eventKey,
    QAction *swimoff, QWidget *parent)
    : QWidget(parent)
    , m_workspace(workspace)
    , m_prompter(prompter)
    , m_forms(forms)
    , m_eventKey(eventKey)
    , m_swimoff(swimoff)
{
    // The default outputs are set before build, so the tab works without setOutputs, which may
    // replace them later.
    m_outputs = defaultOutputs();
    build();
}

ResultsTab::~ResultsTab()
{
    delete m_timing;
}

void ResultsTab::setOutputs(Outputs outputs)
{
    m_outputs = std::move(outputs);
}

ResultsTab::Outputs ResultsTab::defaultOutputs()
{
    Outputs outputs;
    // Shows the copies dialog modally and packs its answers; cancelled is read from the dialog,
    // not from the return value of exec.
    outputs.askCopies = [this] {
        PrintCopies dialog(this);
        dialog.exec();
        Copies answer;
        answer.cancelled = dialog.isCancelled();
        answer.copies = dialog.copies();
        answer.splits = dialog.dosplits();
        answer.byAge = dialog.byAgeGroup();
        return answer;
    };
    // Scoring is looked up through the workspace on each call, so the callbacks act on whichever
    // meet is open when they run, and they need one to be open.
    auto scoring = [this]() -> Scoring & { return m_workspace.context()->scoring; };
    outputs.doScoring = [scoring](int key, bool score) { scoring().doScoring(key, score); };
    outputs.placeRound = [scoring](int key, int raceType) { scoring().placeRound(key, raceType); };
    outputs.printPrelims = [scoring](int key, int copies, bool splits, bool byAge) {
        scoring().printPrelimResults(key, copies, splits, byAge);
    };
    outputs.printFinals = [scoring](int key, int copies, bool splits) {
        scoring().printFinalResults(key, copies, splits);
    };
    outputs.printSwimoff = [scoring](int key, int copies) { scoring().printSwimoff(key, copies); };
    outputs.printSemis = [scoring](int key, int copies, bool splits) {
        scoring().printSemiResults(key, copies, splits);
    };
    return outputs;
}

void ResultsTab::build()
{
    m_rsSessions = makeList(this, "rsSessions");
    m_lsResEvents = makeList(this, "lsResEvents");
    m_lbStrokeName = new QLabel(this);
    m_lbStrokeName->setObjectName(QStringLiteral("lbStrokeName"));

    m_model = new ResultGrid(m_race, m_prompter, this);
    connect(m_model, &ResultGrid::said, this, [this](const QString &text) {
        // Records what the grid last reported, together with the event, round and heat it was
        // about, so followShownHeat can tell when the status line no longer fits the shown heat.
        m_gridSaid = { text, m_loadedEvent, roundName(), m_race.currentHeat() };
    });
    m_resultGrid
        = new HeatGridView([this](bool next) { next ? showNextHeat() : showPreviousHeat(); }, this);
    m_resultGrid->setObjectName(QStringLiteral("resultGrid"));
    m_resultGrid->setModel(m_model);
    m_resultGrid->verticalHeader()->hide();
    m_resultGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_resultGrid->setEditTriggers(QAbstractItemView::DoubleClicked
        | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_resultGrid->setAcceptDrops(false);
    // Any edit in the grid locks the event lists until the times are saved or dropped.
    connect(m_model, &ResultGrid::edited, this, &ResultsTab::lockEventLists);
    connect(m_resultGrid, &QTableView::clicked, this,
        [this](const QModelIndex &index) { m_model->toggle(index.row(), index.column()); });

    m_lbHeat = new QLabel(this);
    m_lbHeat->setObjectName(QStringLiteral("lbHeat"));
    // Heats run down the page: the down arrow, like PageDown, goes on to the next heat.
    const UpDownArrows upDown = makeUpDownArrows(this);
    connect(upDown.down, &QToolButton::clicked, this, &ResultsTab::showNextHeat);
    connect(upDown.up, &QToolButton::clicked, this, &ResultsTab::showPreviousHeat);

    auto *view = new QGroupBox(QStringLiteral("View"), this);
    m_view = view;
    view->setObjectName(QStringLiteral("frRacetype"));
    m_opPrelims = new QRadioButton(QStringLiteral("Prelims/TF"), view);
    m_opPrelims->setObjectName(QStringLiteral("opPrelims"));
    m_opPrelims->setChecked(true);
    m_opFinals = new QRadioButton(QStringLiteral("Finals"), view);
    m_opFinals->setObjectName(QStringLiteral("opFinals"));
    m_opSemis = new QRadioButton(QStringLiteral("Semifinals"), view);
    m_opSemis->setObjectName(QStringLiteral("opSemis"));
    auto *viewLayout = new QVBoxLayout(view);
    viewLayout->addWidget(m_opPrelims);
    viewLayout->addWidget(m_opFinals);
    viewLayout->addWidget(m_opSemis);
    // View codes are 1 for first swims, 3 for finals and 6 for semifinals, and the same numbers
    // are kept in m_chosenView and m_relayMode.
    connect(m_opPrelims, &QRadioButton::clicked, this, [this] { setView(1); });
    connect(m_opFinals, &QRadioButton::clicked, this, [this] { setView(3); });
    connect(m_opSemis, &QRadioButton::clicked, this, [this] { setView(6); });

    // The window attaches the relay names and time correction dialogs to these buttons
    // (connectResultsButtons).
    m_relNames = namedControl<QPushButton>(this, "Relay names...", "relNames", nullptr);
    m_relNames->setEnabled(false);
    m_relNames->hide();
    m_correct = namedControl<QPushButton>(
        this, "Correct times", "Correct", "Correct time in selected lane if >0.3 sec difference");
    m_correct->setEnabled(false);
    auto *correct = m_correct;
    auto *timing = namedControl<QPushButton>(
        this, "Timing System...", "Timing_System", "Bring up timing system window");
    auto *resetit = namedControl<QPushButton>(
        this, "Reset", "Resetit", "Do not save entered times -- go on to another event");
    auto *save = namedControl<QPushButton>(
        this, "Save times...", "SaveTimes", "Save entered times back to database");
    connect(timing, &QPushButton::clicked, this, &ResultsTab::openTimingSystem);
    connect(resetit, &QPushButton::clicked, this, &ResultsTab::reset);
    connect(save, &QPushButton::clicked, this, &ResultsTab::saveTimes);
    m_lbSwimoff = new QLabel(QStringLiteral("SWIMOFF"), this);
    m_lbSwimoff->setObjectName(QStringLiteral("lbSwimoff"));
    m_lbSwimoff->hide();

    connect(m_lsResEvents, &QListWidget::itemClicked, this, &ResultsTab::loadEvent);

    auto *markers = new LaneMarkerColumn(m_resultGrid, this);
    for (int i = 0; i < LaneMarkers; ++i) {
        // Each marker reports a drop to dropLane as the dragged lane and its own index.
        m_laneImages[i] = new LaneMarker(
            i, [this](int lane, int marker) { dropLane(lane, marker); }, markers);
        markers->add(m_laneImages[i]);
    }

    auto *left = new QVBoxLayout;
    left->addWidget(m_rsSessions, 1);
    left->addWidget(m_lsResEvents, 3);
    auto *heatRow = new QHBoxLayout;
    heatRow->addWidget(new QLabel(QStringLiteral("Heats:"), this));
    heatRow->addWidget(upDown.box);
    heatRow->addWidget(m_lbHeat, 1);
    heatRow->addWidget(m_lbSwimoff);
    auto *gridRow = new QHBoxLayout;
    gridRow->addWidget(markers);
    gridRow->addWidget(m_resultGrid, 1);
    auto *buttons = new QHBoxLayout;
    for (QWidget *w :
        std::initializer_list<QWidget *> { view, m_relNames, correct, timing, resetit, save })
        buttons->addWidget(w);
    auto *middle = new QVBoxLayout;
    middle->addWidget(m_lbStrokeName);
    middle->addLayout(heatRow);
    middle->addLayout(gridRow, 1);
    middle->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 2);
    layout->addLayout(middle, 6);
}

void ResultsTab::showLaneMarkers(int lanes)
{
    // A value of lanes above 10 shows all ten markers, and zero or less hides them all.
    for (int i = 0; i < LaneMarkers; ++i)
        m_laneImages[i]->setVisible(i < lanes);
}

void ResultsTab::lanesChanged()
{
    m_race.readLaneCounts();
    m_model->refresh();
}

void ResultsTab::eventsChanged()
{
    MeetContext *meet = m_workspace.context();
    // There is nothing to retitle when no meet is open or no event has been loaded yet.
    if (!meet || m_loadedEvent <= 0)
        return;
    guarded([&] {
        Events &events = meet->events;
        // An event deleted in the editor keeps the heading it had.
        if (!events.getEvent(m_loadedEvent).noMatch())
            m_lbStrokeName->setText(events.geteventstringNoTabs());
    });
}

void ResultsTab::meetChanged()
{
    // Zero marks that no event is loaded, which eventsChanged and saveAndPlace test for.
    m_loadedEvent = 0;
    // The heats start empty, with the grid rows of this meet's lanes (setDB reads them).
    if (MeetContext *meet = m_workspace.context())
        m_race.setDB(meet->database());
    else
        m_race.clear();
    m_model->refresh();
    m_lbHeat->clear();
    m_lbStrokeName->clear();
    // A meet opens on the tab as the window starts: the first swims in view, out of the
    // swim-off, no relay event chosen.
    m_opPrelims->setChecked(true);
    m_chosenView = 1;
    m_relayMode = 1;
    if (m_swimoff)
        m_swimoff->setChecked(false);
    m_view->setVisible(true);
    m_lbSwimoff->hide();
    m_relNames->hide();
    // Anything unsaved from the previous meet is dropped without a question.
    unlockEventLists();
    if (m_timing)
        m_timing->close();
    // Modeless dialogs kept by keepWhileMeetOpen are deleted later; the ones already gone show as
    // null and are skipped.
    for (const QPointer<QWidget> &dialog : std::as_const(m_meetDialogs)) {
        if (dialog)
            dialog->deleteLater();
    }
    m_meetDialogs.clear();
    // With m_loadedEvent now 0, the saved grid message no longer matches, so any non-empty one is
    // withdrawn.
    followShownHeat();
}

void ResultsTab::followShownHeat(bool renumbered)
{
    // The saved message is emitted at most once: it is cleared before statusOutdated, and an empty
    // text means there is nothing to withdraw. renumbered forces the emit even when the event,
    // round and heat number still match, because the heat behind that number changed.
    if (m_gridSaid.text.isEmpty())
        return;
    if (!renumbered && m_gridSaid.event == m_loadedEvent && m_gridSaid.round == roundName()
        && m_gridSaid.heat == m_race.currentHeat())
        return;
    const QString text = m_gridSaid.text;
    m_gridSaid = {};
    emit statusOutdated(text);
}

void ResultsTab::keepWhileMeetOpen(QWidget *dialog)
{
    // Guarded pointers to deleted dialogs turn null, and removing them stops the list from growing
    // with each dialog opened.
    m_meetDialogs.removeAll(nullptr);
    m_meetDialogs << dialog;
}

bool ResultsTab::eventListsLocked() const
{
    // The enabled state of the event list is the single flag for unsaved grid changes.
    return !m_lsResEvents->isEnabled();
}

void ResultsTab::guarded(const std::function<void()> &body)
{
    showFailures(m_prompter, body);
}

// ---- Loading and stepping ------------------------------------------------------------------

void ResultsTab::loadEvent()
{
    guarded([this] { load(0); });
}

int ResultsTab::shownEvent() const
{
    // The selected list row wins; with no row selected, the last loaded event is used again, so
    // refreshGrid reloads it.
    if (QListWidgetItem *item = m_lsResEvents->currentItem())
        return item->data(Qt::UserRole).toInt();
    return m_loadedEvent;
}

void ResultsTab::load(int heat)
{
    MeetContext *meet = m_workspace.context();
    const int eventKey = shownEvent();
    if (eventKey <= 0 || !meet)
        return;
    // m_eventKey is the window's shared event key, held by reference, so loading here changes the
    // window's current event too.
    m_eventKey = eventKey;
    m_loadedEvent = eventKey;
    Events &events = meet->events;
    events.setEventKey(m_eventKey);
    m_lbStrokeName->setText(events.geteventstringNoTabs());
    // Only an event with finals has finals and semifinals to show: an event without them shows
    // its first swims (saved or printed in the Finals view, it lost its points and printed an
    // empty page), and the next event with finals is shown in the view chosen last.
    const bool finals = events.final();
    m_opFinals->setVisible(finals);
    m_opSemis->setVisible(finals);
    QRadioButton *view = m_opPrelims;
    // For example, when Finals (3) was chosen last and this event has finals, Finals is shown; an
    // event without finals falls back to Prelims/TF while m_chosenView stays 3.
    if (finals && m_chosenView == 3)
        view = m_opFinals;
    else if (finals && m_chosenView == 6)
        view = m_opSemis;
    // Checking an option from code does not emit clicked, so setView is not entered again, and
    // m_relayMode follows the view actually shown.
    if (!view->isChecked()) {
        view->setChecked(true);
        m_relayMode = shownViewMode();
    }
    m_loadedView = view;

    const bool swimoff = m_swimoff && m_swimoff->isChecked();
    // The swim-off mark overrides the view options.
    SwimEvent::Mode mode = SwimEvent::ESeeding;
    if (swimoff)
        mode = SwimEvent::ESwimOff;
    else if (m_opFinals->isChecked())
        mode = SwimEvent::FSeeding;
    else if (m_opSemis->isChecked())
        mode = SwimEvent::ESemis;
    SwimEvent &cursor = meet->swimEvent2;
    cursor.getEvent(m_eventKey, mode);
    m_relNames->setVisible(events.isRelay(m_eventKey));
    m_lbSwimoff->setVisible(swimoff);

    m_race.clear();
    m_race.setSwmrEvents(cursor);
    // A fresh load opens on the first heat that holds swimmers: a final with fewer finalists
    // than a heat swims in its fastest heat, the last one, and the heats before it are empty.
    if (heat <= 0)
        heat = m_race.firstHeatWithSwims();
    // Any other heat leaves the heading at heat 1; for example, load(5) with 4 heats shows "Heat 1
    // of 4".
    if (heat > 1 && heat <= m_race.maxHeats()) {
        m_race.setHeat(heat);
        showHeatLabel();
    } else {
        m_lbHeat->setText(QStringLiteral("Heat 1 of ") + Str(m_race.maxHeats()));
    }
    m_model->refresh();
    followShownHeat();
    // m_timingFlag is set once the timing system has been opened, and from then on the window
    // follows each load.
    if (m_timingFlag && m_timing)
        m_timing->setEventHeat(m_eventKey, m_race.currentHeat(), m_race.maxHeats(), roundName());
}

void ResultsTab::setView(int view)
{
    // The option clicked is checked already, but the grid holds the heats of the view loaded:
    // what it holds unsaved is asked about in that view, and a Cancel stays there.
    if (eventListsLocked()) {
        // Maps the view code back to its option: 6 is semifinals, 3 is finals, and anything else
        // is prelims.
        QRadioButton *clicked = view == 6 ? m_opSemis : view == 3 ? m_opFinals : m_opPrelims;
        // The loaded view is checked again first, so the question and any save run under that
        // round, because round() reads the options.
        if (m_loadedView)
            m_loadedView->setChecked(true);
        if (!settleUnsavedTimes())
            return;
        clicked->setChecked(true);
    }
    m_chosenView = view;
    // Only the semifinal view is stored as the relay mode before loading; after the load,
    // m_relayMode is set from the view actually shown.
    if (view == 6)
        m_relayMode = view;
    loadEvent();
    // The load shows the first swims of an event without finals.
    m_relayMode = shownViewMode();
}

int ResultsTab::shownViewMode() const
{
    if (m_opSemis->isChecked())
        return 6;
    return m_opFinals->isChecked() ? 3 : 1;
}

void ResultsTab::showHeatLabel()
{
    const int heat = m_race.currentHeat();
    const int count = m_race.maxHeats();
    // For example, heat 3 of 3 reads "Heat 3 Last Heat", and heat 2 of 3 reads "Heat 2 of 3".
    if (heat == count)
        m_lbHeat->setText(QStringLiteral("Heat ") + Str(heat) + QStringLiteral(" Last Heat"));
    else
        m_lbHeat->setText(
            QStringLiteral("Heat ") + Str(heat) + QStringLiteral(" of ") + Str(count));
}

void ResultsTab::showNextHeat()
{
    // Same steps as showPreviousHeat: move to the heat, retitle, redraw, withdraw a stale status,
    // then update an open timing window.
    m_race.nextHeat();
    showHeatLabel();
    m_model->refresh();
    followShownHeat();
    syncTimingWindow();
}

void ResultsTab::showPreviousHeat()
{
    m_race.prevHeat();
    showHeatLabel();
    m_model->refresh();
    followShownHeat();
    syncTimingWindow();
}

void ResultsTab::syncTimingWindow()
{
    // Only a visible timing window is updated; a hidden one gets the event and heat when
    // openTimingSystem shows it again.
    if (m_timing && m_timing->isVisible())
        m_timing->setEventHeat(m_loadedEvent, m_race.currentHeat(), m_race.maxHeats(), roundName());
}

void ResultsTab::refreshGrid()
{
    guarded([this] { load(0); });
}

void ResultsTab::refreshResults()
{
    m_model->refresh();
}

void ResultsTab::lockEventLists()
{
    // The heat of the first change since the last save is the one the question names.
    if (!eventListsLocked())
        m_changedHeat = m_race.currentHeat();
    m_lsResEvents->setEnabled(false);
    m_rsSessions->setEnabled(false);
}

void ResultsTab::unlockEventLists()
{
    m_lsResEvents->setEnabled(true);
    m_rsSessions->setEnabled(true);
}

void ResultsTab::reset()
{
    // Reset drops nothing by itself: it only unlocks the lists, so another event can be loaded
    // over the unsaved times.
    unlockEventLists();
}

// ---- Saving and printing -------------------------------------------------------------------

RaceResults::Round ResultsTab::round() const
{
    // In the order load() reads the view: the swim-off mode holds the swim-off whichever
    // option the hidden View frame kept.
    if (m_swimoff && m_swimoff->isChecked())
        return RaceResults::Round::SwimOff;
    if (m_opSemis->isChecked())
        return RaceResults::Round::Semifinals;
    if (m_opFinals->isChecked())
        return RaceResults::Round::Finals;
    return RaceResults::Round::FirstSwims;
}

QString ResultsTab::roundName() const
{
    // In the order load() reads the view.
    if (m_swimoff && m_swimoff->isChecked())
        return QStringLiteral("Swim-off");
    if (m_opFinals->isChecked())
        return QStringLiteral("Finals");
    if (m_opSemis->isChecked())
        return QStringLiteral("Semifinals");
    return QStringLiteral("Prelims/TF");
}

bool ResultsTab::saveEvent()
{
    // The result of saveRound tells whether every lane got a legal time. notSaved lists swimmers
    // no longer in the round, whose times were skipped; they are reported but do not count as a
    // failure.
    const bool complete = m_race.saveRound(round());
    if (!m_race.notSaved().isEmpty()) {
        m_prompter.message(QStringLiteral("These swimmers are no longer in this round of the "
                                          "event (scratched or moved since it was loaded), so "
                                          "their times were not saved:\n")
                + m_race.notSaved().join(QLatin1Char('\n')),
            Prompter::OkOnly | Prompter::Exclamation);
    }
    return complete;
}

bool ResultsTab::saveResults()
{
    const bool complete = saveEvent();
    // Unlike saveAndPlace, no scoring or printing follows this save.
    unlockEventLists();
    return complete;
}

void ResultsTab::saveTimes()
{
    MeetContext *meet = m_workspace.context();
    if (!meet)
        return;
    guarded([this, meet] {
        // The button is no menu command: its printouts make one PDF of their own.
        const PrintJob job(meet->meet.printJobName(QStringLiteral("Event results")));
        saveAndPlace(true);
    });
}

void ResultsTab::saveAndPlace(bool print)
{
    // Zero from firstHeatWithSwims means no heat of this round holds a swimmer.
    if (m_race.firstHeatWithSwims() == 0) {
        // A round the event has not swum (not seeded yet, or none at all): placing it would
        // take the event's points away and its printout would be an empty page.
        unlockEventLists();
        if (m_loadedEvent <= 0)
            return;
        Events &events = m_workspace.context()->events;
        events.setEventKey(m_loadedEvent);
        m_prompter.message(QStringLiteral("Event %1 has no swims in the %2 view: nothing was "
                                          "saved, placed or printed.")
                               .arg(events.EventNumber().trimmed(), roundName()),
            Prompter::OkOnly | Prompter::Information, QStringLiteral("Save times"));
        return;
    }
    const bool complete = saveEvent();
    if (!complete)
        m_prompter.message(
            missingTimesText(m_race.lanesWithoutTime()), Prompter::OkOnly | Prompter::Exclamation);
    unlockEventLists();

    // When print is false, no dialog is shown, and the default-constructed Copies decides the
    // branch below.
    const Copies copies = print ? m_outputs.askCopies() : Copies {};
    const RaceResults::Round view = round();
    if (copies.cancelled) {
        // A cancelled semifinal is saved but neither scored nor placed.
        if (view == RaceResults::Round::Semifinals)
            return;
        Events &events = m_workspace.context()->events;
        events.setEventKey(m_loadedEvent);
        // The swim-off is scored as the first swims it was swum for.
        const bool score = view == RaceResults::Round::Finals ? events.final()
                                                              : !events.final() && events.Scoring();
        m_outputs.doScoring(m_loadedEvent, score);
        // The swim-off's own places, which its printout stores, follow the times saved.
        if (view == RaceResults::Round::SwimOff)
            m_outputs.placeRound(m_loadedEvent, racetype::SwimOff);
        return;
    }
    switch (view) {
    case RaceResults::Round::FirstSwims:
        m_outputs.printPrelims(m_loadedEvent, copies.copies, copies.splits, copies.byAge);
        break;
    case RaceResults::Round::SwimOff:
        m_outputs.printSwimoff(m_loadedEvent, copies.copies);
        break;
    case RaceResults::Round::Finals:
        m_outputs.printFinals(m_loadedEvent, copies.copies, copies.splits);
        break;
    case RaceResults::Round::Semifinals:
        m_outputs.printSemis(m_loadedEvent, copies.copies, copies.splits);
        break;
    }
}

bool ResultsTab::settleUnsavedTimes()
{
    MeetContext *meet = m_workspace.context();
    if (!meet || !eventListsLocked())
        return true;
    QString number;
    // A failed lookup leaves number empty, and the question is still asked.
    showFailures(m_prompter, [&] {
        meet->events.setEventKey(m_race.eventKey());
        number = meet->events.EventNumber().trimmed();
    });
    const int answer = m_prompter.message(
        QStringLiteral("The times typed for event %1, heat %2 are not saved. Save them now?")
            .arg(number)
            .arg(m_changedHeat),
        Prompter::YesNoCancel | Prompter::Question, QStringLiteral("Save times"));
    // Yes returns whether the save ran without a failure. Cancel returns false, so setView and
    // swimoffModeChanged keep the user's earlier choice.
    if (answer == Prompter::Yes)
        return showFailures(m_prompter, [this] { saveAndPlace(false); });
    if (answer == Prompter::No) {
        // The heats are read again, so nothing typed is left to be saved later by mistake.
        unlockEventLists();
        refreshGrid();
        return true;
    }
    return false;
}

void ResultsTab::printEventResults()
{
    const int key = shownEvent();
    if (key <= 0 || !m_workspace.context())
        return;
    guarded([&] {
        const Copies copies = m_outputs.askCopies();
        if (copies.cancelled)
            return;
        // Only the Prelims/TF option prints first-swim results; Finals and Semifinals both print
        // through printFinals here.
        if (m_opPrelims->isChecked())
            m_outputs.printPrelims(key, copies.copies, copies.splits, copies.byAge);
        else
            m_outputs.printFinals(key, copies.copies, copies.splits);
    });
}

void ResultsTab::printLabelsForHeat()
{
    MeetContext *meet = m_workspace.context();
    if (!meet)
        return;
    guarded([&] {
        LabelPrint labels;
        labels.setDB(meet->database());
        labels.printLabelsByHeat(m_loadedEvent, m_race.currentHeat(), false);
    });
}

void ResultsTab::insertHeat()
{
    if (!m_workspace.context())
        return;
    guarded([this] {
        // The heat number is taken before the insert, so the timing window and the reload both use
        // the heat the user was on.
        const int heat = m_race.currentHeat();
        m_race.insertHeat(round());
        if (m_timing)
            m_timing->heatsRenumbered(m_loadedEvent, heat);
        // load(heat) rebuilds the heats and opens on the same heat number; the lists are unlocked
        // afterwards, clearing any lock an earlier edit set.
        load(heat);
        unlockEventLists();
        syncTimingWindow();
    });
}

void ResultsTab::deleteHeat()
{
    if (!m_workspace.context())
        return;
    guarded([this] {
        const int heat = m_race.currentHeat();
        m_race.deleteHeat(round());
        if (m_timing)
            m_timing->heatsRenumbered(m_loadedEvent, heat);
        load(heat);
        unlockEventLists();
        syncTimingWindow();
    });
}

void ResultsTab::splitHeat()
{
    if (!m_workspace.context())
        return;
    guarded([this] {
        const int heat = m_race.currentHeat();
        // A positive result from splitHeat counts as a split, and only then are the timing window,
        // heading and status updated; the heats are saved either way.
        const bool split = m_race.splitHeat(heat) > 0;
        if (split && m_timing)
            m_timing->heatsRenumbered(m_loadedEvent, heat);
        saveEvent();
        m_model->refresh();
        // The heading and the timing window count the heats the split made.
        if (split) {
            showHeatLabel();
            followShownHeat(true);
            syncTimingWindow();
        }
    });
}

// ---- Lanes and the timing window -----------------------------------------------------------

void ResultsTab::dropLane(int draggedLane, int marker)
{
    const int heatNumber = m_race.currentHeat();
    HeatList *current = m_race.getHeat(heatNumber);
    const int target = marker + 1;
    // Both lanes must fall inside the current heat; for example, dragging lane 2 onto marker index
    // 5 (lane 6) in a 4-lane heat does nothing.
    if (!current || draggedLane < 1 || draggedLane > current->size() || target > current->size())
        return;
    lockEventLists();
    // The heat is copied, the two entries are swapped and each is renumbered to its new slot, then
    // the copy is put back. For example, dragging lane 2 onto lane 5 leaves the swimmer from lane
    // 5 in lane 2, with lane set to 2.
    HeatList heat = *current;
    heat.swapItemsAt(draggedLane - 1, target - 1);
    heat[draggedLane - 1].setLane(draggedLane);
    heat[target - 1].setLane(target);
    m_race.putHeat(heat, heatNumber);
    m_model->refresh();
}

int ResultsTab::getLane() const
{
    const int lane
        = m_resultGrid->currentIndex().isValid() ? m_resultGrid->currentIndex().row() + 1 : 0;
    // The selected row is used when it is empty (result key 0); otherwise the first empty lane up
    // to the setup's lane count is used, or 0 when all of them are filled.
    if (lane >= 1 && m_race.getResultKey(lane) == 0)
        return lane;
    const int lanes = SetupData().getLanes();
    for (int l = 1; l <= lanes; ++l) {
        if (m_race.getResultKey(l) == 0)
            return l;
    }
    return 0;
}

void ResultsTab::swimoffModeChanged()
{
    // The mark switched shows another round: what the grid holds unsaved is asked about in the
    // round it was typed in, and a Cancel leaves the mark as it was.
    if (m_swimoff && eventListsLocked()) {
        const bool wanted = m_swimoff->isChecked();
        m_swimoff->setChecked(!wanted);
        if (!settleUnsavedTimes())
            return;
        m_swimoff->setChecked(wanted);
    }
    const bool on = m_swimoff && m_swimoff->isChecked();
    // The View frame is hidden in swim-off mode; turning swim-off off reloads the event in the
    // last chosen view.
    m_view->setVisible(!on);
    if (on)
        loadEvent();
    else
        setView(m_chosenView);
}

bool ResultsTab::finalsView() const
{
    return m_opFinals->isChecked();
}

bool ResultsTab::semisView() const
{
    return m_opSemis->isChecked();
}

void ResultsTab::heatsChanged()
{
    lockEventLists();
    m_model->refresh();
}

int ResultsTab::selectedLane() const
{
    return m_resultGrid->currentIndex().isValid() ? m_resultGrid->currentIndex().row() + 1 : 0;
}

void ResultsTab::saveNewTime(int lane, float time, float backup)
{
    // A lane without a swimmer (result key 0 or less) ignores the time.
    if (m_race.getResultKey(lane) <= 0)
        return;
    lockEventLists();
    m_race.saveNewTime(lane, time, backup);
    m_model->refresh();
}

void ResultsTab::saveTime(int lane, float time, float backup, const QList<float> &splits)
{
    // Unlike saveNewTime, this takes splits, does not check the result key and does not redraw the
    // grid.
    lockEventLists();
    m_race.SaveTimes(lane, time, backup, splits);
}

// Answers only for the loaded event in the shown round and for a heat the race holds, so no caller
// reads the lanes of another view.
std::optional<QList<int>> ResultsTab::swimmerLanes(int event, int heat, const QString &round)
{
    // The heats held are those of the event loaded, in the view shown.
    if (event <= 0 || event != m_loadedEvent || round != roundName())
        return std::nullopt;
    const HeatList *list = m_race.getHeat(heat);
    if (!list)
        return std::nullopt;
    QList<int> lanes;
    // Lanes are one-based positions in the heat; for example, entries 0 and 2 holding swimmers
    // give {1, 3}.
    for (qsizetype at = 0; at < list->size(); ++at) {
        if (list->at(at).resultKey() > 0)
            lanes << int(at) + 1;
    }
    return lanes;
}

void ResultsTab::openTimingSystem()
{
    // The flag is set before the checks, so later loads update the timing window whenever one
    // exists.
    m_timingFlag = true;
    MeetContext *meet = m_workspace.context();
    const SetupData setup;
    const QString system = setup.getTimingSystem();
    if (!meet)
        return;
    // "NONE" skips the factory, and a name the factory does not recognise also gives null.
    std::unique_ptr<TimingSys> driver = system == QLatin1String("NONE")
        ? nullptr
        : timerFactory::makeTimer(system, m_prompter, &m_forms);
    if (!driver) {
        // A window without a console would offer nothing to press; say what to set instead.
        m_prompter.status(system == QLatin1String("NONE")
                ? QStringLiteral("No timing system is chosen: choose one under Setup, Meet "
                                 "parameters, Timing Systems")
                : QStringLiteral("The timing system \"%1\" is not one Poolwick knows: choose "
                                 "one under Setup, Meet parameters, Timing Systems")
                      .arg(system));
        return;
    }
    guarded([&] {
        // One timing window is reused across opens; closing it deletes it later, so m_timing is
        // tested again on the next open.
        if (!m_timing) {
            auto *window = new TimingSystem(m_prompter, *this, this);
            window->setWindowFlag(Qt::Window);
            connect(window, &TimingSystem::closed, window, &QObject::deleteLater);
            m_timing = window;
        }
        m_timing->setDB(meet->database());
        // Each open hands the window a newly made driver, and the port comes from the setup's
        // first timing port.
        m_timing->setTimer(std::move(driver));
        m_timing->setTimerPort(QString::number(setup.getTimingPort(1)));
        m_timing->show();
        m_timing->setEventHeat(m_loadedEvent, m_race.currentHeat(), m_race.maxHeats(), roundName());
    });
}
