/*
 * Builds the meet setup dialog and its four tabs: meet data, defaults, scoring points and timing
 * system. The constructor fills the boxes from the meet table and the SetupData settings, and OK
 * writes them back. Scoring keeps two point lists, m_individual and m_relay, and the grid model
 * shows the one named by m_shownType. keepShownList copies the grid's edits back into that list
 * before any switch of type or any write. OK checks the whole-number boxes first, then writes the
 * settings and the database rows under one transaction, keeping a copy of the settings file so a
 * failure can restore it. A failed settings write throws SettingsWriteFailed, which ok() catches
 * so the dialog stays open.
 */
#include "entries/dialogs/SetupMeet.h"

#include "foundation/Dates.h"
#include "foundation/LscList.h"
#include "foundation/SetupData.h"
#include "foundation/VbText.h"
#include "meet/Meet.h"
#include "meet/dialogs/EventPrices.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/profile/IniFile.h"
#include "platform/prompts/Prompter.h"
#include "platform/text/Characters.h"
#include "scoring/KeptPlaces.h"
#include "scoring/PointsListModel.h"
#include "scoring/Scoring.h"
#include "seeding/Seeding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The item data role where each score-plan list item keeps its ScoreNameKey; selectedPlanKey reads
// it back.
constexpr int planKeyRole = Qt::UserRole;
// The values m_shownType takes for the list in the grid; 0 means no list has been shown yet, and
// keepShownList then keeps nothing.
constexpr int individualType = 1;
constexpr int relayType = 2;
// Lane markers, the timing window, lane orders and the scoreboard file hold ten lanes.
constexpr int maxLanes = 10;
// The number of final heat name boxes; it is also the highest final heat count write() accepts and
// the clamp load() uses.
constexpr int heatNameBoxes = 4;
// The upper bound accepted for heats to score, semi-final heats and the team maximums.
constexpr int maxWhole = 32767;
// A name typed for a new score plan is cut to this many characters.
constexpr int planNameSize = 40;

QLineEdit *makeBox(QWidget *parent, const char *name, const QString &text = {})
{
    auto *box = new QLineEdit(text, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// Buttons are not auto-default, so a button that gets focus does not become the dialog's default
// button for Enter; a tooltip is set only when one is given.
QPushButton *makeButton(
    QWidget *parent, const char *name, const QString &caption, const QString &tip = {})
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    if (!tip.isEmpty())
        button->setToolTip(tip);
    return button;
}

QRadioButton *makeOption(QWidget *parent, const char *name, const QString &caption)
{
    auto *option = new QRadioButton(caption, parent);
    option->setObjectName(QLatin1String(name));
    return option;
}

// Each point times the multiplier, as floats; for example {7, 5, 4} with multiplier 2 gives {14,
// 10, 8}.
QList<float> scaled(std::initializer_list<int> points, int multiplier)
{
    QList<float> list;
    for (int p : points)
        list << float(p * multiplier);
    return list;
}

// A whole number typed in a box, read with Val and rounded; false when it lies outside
// low..high.
bool wholeIn(const QLineEdit *box, int low, int high, int *value)
{
    const double typed = Val(box->text());
    // The half-unit margin lets a typed 4.4 with high 4 pass here and round to 4, while 4.6 fails;
    // the check is written negated, so anything not inside the range fails.
    if (!(typed >= low - 0.5 && typed <= high + 0.5))
        return false;
    *value = ValInt(box->text());
    return *value >= low && *value <= high;
}

} // namespace

// Every tab is built before load() runs, because load fills their boxes; a DbError while opening
// or loading is shown and the dialog still opens with whatever was filled.
SetupMeet::SetupMeet(Database &db, Prompter &prompter, OmegaHooks omega, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_prompter(prompter)
    , m_omega(std::move(omega))
    , m_meet(std::make_unique<Meet>())
    , m_scoring(std::make_unique<Scoring>())
    , m_setup(std::make_unique<SetupData>())
{
    setObjectName(QStringLiteral("SetupMeet"));
    setWindowTitle(QStringLiteral("Set up meet data"));

    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    tabs->addTab(buildMeetTab(), QStringLiteral("Meet parms"));
    tabs->addTab(buildDefaultsTab(), QStringLiteral("Defaults"));
    tabs->addTab(buildScoringTab(), QStringLiteral("Scoring"));
    tabs->addTab(buildTimingTab(), QStringLiteral("Timing Systems"));
    tabs->setCurrentIndex(0);

    auto *okButton = makeButton(this, "OK", QStringLiteral("OK"));
    auto *cancel = makeButton(this, "Cancel", QStringLiteral("Cancel"));
    connect(okButton, &QPushButton::clicked, this, &SetupMeet::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject); // QDialog maps Esc to reject

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(buttons);

    // The meet table is opened before load, which reads the meet's name and dates from it.
    try {
        m_meet->setDB(db);
        m_meet->openTable();
        m_scoring->setDB(db);
        load();
    } catch (const DbError &e) {
        m_prompter.message(QString::fromUtf8(e.what()));
    }
    // Until this flag is set eventFilter passes everything on, so focus changes during building
    // and loading do not run the handlers.
    m_built = true;
}

SetupMeet::~SetupMeet() = default;

// ---- Building the form ----------------------------------------------------------------------

QWidget *SetupMeet::buildMeetTab()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    m_meetName = makeBox(page, "Meetname");
    m_header = makeBox(page, "txHeader");
    m_subTitle = makeBox(page, "subTitle");
    m_startDate = makeBox(page, "startDate");
    m_endDate = makeBox(page, "endDate");
    m_finalHeats = makeBox(page, "Finalheats", QStringLiteral("0"));
    // Leaving this box runs finalHeatsLeft through eventFilter, which shows the heat name boxes
    // and copies the count into heats to score.
    m_finalHeats->installEventFilter(this);
    m_semiHeats = makeBox(page, "txSemiheats", QStringLiteral("0"));
    form->addRow(QStringLiteral("Meet name"), m_meetName);
    form->addRow(QStringLiteral("Header"), m_header);
    form->addRow(QStringLiteral("Subtitle"), m_subTitle);
    form->addRow(QStringLiteral("Start date"), m_startDate);
    form->addRow(QStringLiteral("End date"), m_endDate);
    form->addRow(QStringLiteral("Number of heats in finals"), m_finalHeats);
    // The four name boxes are hidden until the final heat count reaches them; their object names
    // count from 0 while their labels show 1 to 4.
    for (int i = 0; i < heatNameBoxes; ++i) {
        m_heatName[i] = makeBox(page, "");
        m_heatName[i]->setObjectName(QStringLiteral("fheatName(%1)").arg(i));
        m_heatLabel[i] = new QLabel(QString::number(i + 1), page);
        m_heatLabel[i]->setObjectName(QStringLiteral("lbhtnum(%1)").arg(i));
        form->addRow(m_heatLabel[i], m_heatName[i]);
        m_heatName[i]->setVisible(false);
        m_heatLabel[i]->setVisible(false);
    }
    form->addRow(QStringLiteral("Heats in semi-finals"), m_semiHeats);
    return page;
}

QWidget *SetupMeet::buildDefaultsTab()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    m_lanes = makeBox(page, "Lanes", QStringLiteral("6"));
    m_seedOrder = makeBox(page, "txSeedorder");
    auto *defLanes = makeButton(page, "defLanes", QStringLiteral("Use default lane order"));
    m_totalLanes = makeBox(page, "txTotalLanes", QStringLiteral("6"));
    m_lscList = new QComboBox(page);
    m_lscList->setObjectName(QStringLiteral("lscList"));
    m_lscList->setEditable(true);
    m_splash = makeBox(page, "txSplash", QStringLiteral("0.00"));
    m_perRelay = makeBox(page, "txperRelay", QStringLiteral("0.00"));
    m_perSwimmer = makeBox(page, "txPerSwimmer", QStringLiteral("0.00"));
    auto *perEvent = makeButton(page, "setPerEventPrice", QStringLiteral("Set per event prices"),
        QStringLiteral("Enter price for each event"));
    m_leftMargin = makeBox(page, "txLeftmargin");
    m_nameCol = makeBox(page, "txNameCol");
    m_homeTeam = makeBox(page, "txHomeTeam");
    m_defSex = new QComboBox(page);
    m_defSex->setObjectName(QStringLiteral("cbDefSex"));
    m_errorMesg = new QCheckBox(
        QStringLiteral("Error message if all swimmers do not have legal times"), page);
    m_errorMesg->setObjectName(QStringLiteral("ckErrorMesg"));
    m_errorMesg->setChecked(true);

    form->addRow(QStringLiteral("Number of Lanes"), m_lanes);
    auto *order = new QHBoxLayout;
    order->addWidget(m_seedOrder);
    order->addWidget(defLanes);
    form->addRow(QString(), order);
    form->addRow(QStringLiteral("Total lanes in pool (could be wider)"), m_totalLanes);
    form->addRow(QStringLiteral("Default LSC"), m_lscList);
    form->addRow(QStringLiteral("Default price per splash"), m_splash);
    form->addRow(QStringLiteral("Default price per relay"), m_perRelay);
    form->addRow(QStringLiteral("Price per swimmer"), m_perSwimmer);
    form->addRow(QString(), perEvent);
    form->addRow(QStringLiteral("Left margin"), m_leftMargin);
    form->addRow(QStringLiteral("Name column width"), m_nameCol);
    form->addRow(QStringLiteral("Home team initials"), m_homeTeam);
    form->addRow(QStringLiteral("Default sex"), m_defSex);
    form->addRow(m_errorMesg);

    // The default order is built from the lanes typed in the box, not from the stored lane count.
    connect(defLanes, &QPushButton::clicked, this,
        [this] { m_seedOrder->setText(Seeding::defaultSeedOrder(ValInt(m_lanes->text()))); });
    // The per-event price dialog runs modally, and its database failures are shown here so that
    // none reaches the event loop.
    connect(perEvent, &QPushButton::clicked, this, [this] {
        try {
            EventPrices prices(m_db, m_prompter, this);
            prices.exec();
        } catch (const DbError &e) {
            m_prompter.message(QString::fromUtf8(e.what()));
        }
    });
    return page;
}

QWidget *SetupMeet::buildScoringTab()
{
    auto *page = new QWidget;
    // The model belongs to the dialog and holds a copy of whichever point list is shown.
    m_scoreModel = new PointsListModel(this);
    m_scoreGrid = new QTableView(page);
    m_scoreGrid->setObjectName(QStringLiteral("scoreGrid"));
    m_scoreGrid->setModel(m_scoreModel);
    m_scoreGrid->verticalHeader()->hide();
    // The grid's key presses go through eventFilter, where Delete removes a place.
    m_scoreGrid->installEventFilter(this);

    auto *typeFrame = new QGroupBox(QStringLiteral("Score type"), page);
    m_indiv = makeOption(typeFrame, "Indiv", QStringLiteral("Individual"));
    m_relayOption = makeOption(typeFrame, "Relay", QStringLiteral("Relays"));
    auto *typeLayout = new QVBoxLayout(typeFrame);
    typeLayout->addWidget(m_indiv);
    typeLayout->addWidget(m_relayOption);

    m_scorePlans = new QListWidget(page);
    m_scorePlans->setObjectName(QStringLiteral("lsScorePlan"));
    auto *addName = makeButton(page, "AddScoreName", QStringLiteral("Add score name"),
        QStringLiteral("Add another list of points"));
    m_numHtScore = makeBox(page, "txNumhtScore", QStringLiteral("1"));

    auto *maxFrame = new QGroupBox(QStringLiteral("Max per team"), page);
    maxFrame->setToolTip(QStringLiteral("Set max per team to score for dual meets"));
    m_indMax = makeBox(maxFrame, "txIndMax", QStringLiteral("0"));
    m_relayMax = makeBox(maxFrame, "txRelayMax", QStringLiteral("0"));
    m_indMax->setToolTip(QStringLiteral("0 means no limit"));
    m_relayMax->setToolTip(QStringLiteral("0 means no limit"));
    auto *maxLayout = new QFormLayout(maxFrame);
    maxLayout->addRow(QStringLiteral("Individual"), m_indMax);
    maxLayout->addRow(QStringLiteral("Relays"), m_relayMax);

    auto *clear = makeButton(page, "Clearit", QStringLiteral("Clear"));
    auto *uss = makeButton(page, "DefaultUSS", QStringLiteral("Default USS"));
    auto *ncaa = makeButton(page, "DefNCAA", QStringLiteral("Default NCAA"));
    auto *hs = makeButton(page, "DefHS", QStringLiteral("Default HS"));

    auto *grid = new QGridLayout(page);
    grid->addWidget(m_scoreGrid, 0, 0, 6, 1);
    grid->addWidget(typeFrame, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Select score list"), page), 1, 1);
    grid->addWidget(m_scorePlans, 2, 1);
    grid->addWidget(addName, 3, 1);
    auto *heats = new QFormLayout;
    heats->addRow(QStringLiteral("Number of heats to score"), m_numHtScore);
    grid->addLayout(heats, 4, 1);
    grid->addWidget(maxFrame, 5, 1);
    auto *presets = new QHBoxLayout;
    presets->addWidget(clear);
    presets->addWidget(uss);
    presets->addWidget(ncaa);
    presets->addWidget(hs);
    grid->addLayout(presets, 6, 0, 1, 2);

    // A type switch goes through showScoreType, which keeps the grid's edits in the old list
    // before showing the new one.
    connect(m_indiv, &QRadioButton::clicked, this, [this] { showScoreType(individualType); });
    connect(m_relayOption, &QRadioButton::clicked, this, [this] { showScoreType(relayType); });
    // Picking another plan reloads both lists from the database, so edits not yet written by OK
    // are replaced.
    connect(m_scorePlans, &QListWidget::currentRowChanged, this, &SetupMeet::choosePlan);
    connect(addName, &QPushButton::clicked, this, &SetupMeet::addScoreName);
    connect(clear, &QPushButton::clicked, this, &SetupMeet::clearLists);
    connect(uss, &QPushButton::clicked, this, &SetupMeet::defaultUSS);
    connect(ncaa, &QPushButton::clicked, this, &SetupMeet::defaultNCAA);
    connect(hs, &QPushButton::clicked, this, &SetupMeet::defaultHS);
    return page;
}

QWidget *SetupMeet::buildTimingTab()
{
    auto *page = new QWidget;
    auto *systems = new QGroupBox(QStringLiteral("Select Timing System Type"), page);
    m_opNone = makeOption(systems, "opNone", QStringLiteral("None"));
    m_opColorado = makeOption(systems, "opColorado", QStringLiteral("Colorado Swimming IV and V"));
    m_opDaktronics = makeOption(systems, "opDaktronics", QStringLiteral("Daktronics 6000"));
    m_opBest = makeOption(systems, "opBest", QStringLiteral("Best Bet"));
    m_opOmega = makeOption(systems, "opOmega", QStringLiteral("Omega (OSM6 or Aries)"));
    m_opIST = makeOption(systems, "opIST", QStringLiteral("IST"));
    m_opNone->setChecked(true);
    auto *systemLayout = new QVBoxLayout(systems);
    for (QRadioButton *option :
        { m_opNone, m_opColorado, m_opDaktronics, m_opBest, m_opOmega, m_opIST })
        systemLayout->addWidget(option);

    m_comFrame = new QGroupBox(QStringLiteral("Select COM port"), page);
    m_comFrame->setObjectName(QStringLiteral("comFrame"));
    auto *comLayout = new QVBoxLayout(m_comFrame);
    // Four port options, Com1 to Com4; an option's index plus one is the port number writeTiming
    // stores.
    for (int i = 0; i < 4; ++i) {
        m_com[i] = new QRadioButton(QStringLiteral("Com%1").arg(i + 1), m_comFrame);
        m_com[i]->setObjectName(QStringLiteral("opCOm(%1)").arg(i));
        comLayout->addWidget(m_com[i]);
    }
    m_com[0]->setChecked(true);
    // The port frame stays hidden until timingChosen sees Best Bet or Omega checked.
    m_comFrame->setVisible(false);

    auto *layout = new QHBoxLayout(page);
    layout->addWidget(systems);
    layout->addWidget(m_comFrame);

    for (QRadioButton *option : { m_opNone, m_opColorado, m_opDaktronics, m_opBest, m_opOmega })
        connect(option, &QRadioButton::clicked, this, &SetupMeet::timingChosen);
    return page;
}

// ---- Loading ----------------------------------------------------------------------------------

void SetupMeet::load()
{
    m_meetName->setText(m_meet->Meetname());
    m_header->setText(m_setup->getHeader());
    m_subTitle->setText(m_setup->getSubHeader());
    // The meet's start and end dates are shown in the short date form that Dates::parseDate reads
    // back on OK.
    m_startDate->setText(Dates::shortDate(m_meet->meetDate()));
    m_endDate->setText(Dates::shortDate(m_meet->endDate()));
    m_lanes->setText(Str(m_setup->getLanes()));
    m_seedOrder->setText(m_setup->getLaneOrder());
    m_homeTeam->setText(m_setup->getHomeTeam());
    m_totalLanes->setText(Str(m_setup->getTotalLanes()));

    // m_shownType is still 0 here, so showScoreType keeps nothing and shows the individual list,
    // which stays empty until loadPlans picks a plan.
    m_indiv->setChecked(true);
    showScoreType(individualType);

    // A failure reading the LSC codes is shown as a warning, and loading goes on with whatever
    // lines came back.
    const LscList::Lines codes = LscList::read();
    if (!codes.error.isEmpty())
        m_prompter.message(codes.error, Prompter::OkOnly | Prompter::Exclamation);
    m_lscList->addItems(codes.lines);
    // The combo box is editable, so the stored code is shown even when it is not one of the listed
    // lines.
    m_lscList->setCurrentText(m_setup->DefLSC());

    m_splash->setText(Str(m_setup->SplashPrice()));
    m_perRelay->setText(Str(m_setup->RelayPrice()));
    m_perSwimmer->setText(Str(m_setup->swimmerprice()));
    m_nameCol->setText(Str(m_setup->nameColumnWidth()));
    m_leftMargin->setText(Str(m_setup->leftMargin()));

    m_finalHeats->setText(QString::number(m_setup->Finalheats()));
    // finalHeatsLeft copies the final heat count into heats to score, so the stored heats to score
    // must be set after it, or it would be replaced by the final heat count.
    finalHeatsLeft();
    m_semiHeats->setText(Str(m_setup->getSemiHeats()));
    m_indMax->setText(QString::number(m_setup->getMaxIndScore()));
    m_relayMax->setText(QString::number(m_setup->getMaxRelayScore()));
    m_numHtScore->setText(Str(m_setup->getScoreHeats()));
    // A stored count above four fills only the four boxes, and a negative count fills none.
    const int shownHeats = std::clamp(m_setup->Finalheats(), 0, heatNameBoxes);
    for (int n = 1; n <= shownHeats; ++n)
        m_heatName[n - 1]->setText(m_setup->getFinalHeatName(n));

    // An empty or unknown timing system name falls through to None.
    const QString system = m_setup->getTimingSystem();
    QRadioButton *chosen = m_opNone;
    if (system == QLatin1String("COLORADO"))
        chosen = m_opColorado;
    else if (system == QLatin1String("DAKTRONICS"))
        chosen = m_opDaktronics;
    else if (system == QLatin1String("BESTBET"))
        chosen = m_opBest;
    else if (system == QLatin1String("OMEGA"))
        chosen = m_opOmega;
    else if (system == QLatin1String("IST"))
        chosen = m_opIST;
    chosen->setChecked(true);
    // Shows or hides the port frame for the choice just loaded.
    timingChosen();
    // The stored port of console 1 is shown, so that an OK given for another change keeps it.
    const int port = m_setup->getTimingPort(1);
    // A stored port outside 1 to 4, such as 0, shows Com1.
    m_com[(port >= 1 && port <= 4) ? port - 1 : 0]->setChecked(true);
    // The Omega start hook runs when the stored system is Omega and the caller supplied a start
    // hook.
    if (chosen == m_opOmega && m_omega.start)
        m_omega.start();

    m_errorMesg->setChecked(m_setup->getNoTimeError());
    m_defSex->addItems({ QStringLiteral("F"), QStringLiteral("M") });
    // Any stored sex other than "M" shows F.
    m_defSex->setCurrentIndex(m_setup->getDefSex() == QLatin1String("M") ? 1 : 0);

    // Plans are loaded last, after the individual type is set, so the first plan's individual
    // points appear in the grid.
    loadPlans();
}

void SetupMeet::loadPlans()
{
    // Moves to the first record only when there is one; an empty table leaves the list empty and
    // eof ends the loop.
    Recordset plans = Recordset::openTable(m_db, QStringLiteral("ScoreNames"));
    if (plans.recordCount() > 0)
        plans.moveFirst();
    // Signals are blocked while filling so that choosePlan does not run once per added item.
    QSignalBlocker block(m_scorePlans);
    while (!plans.eof()) {
        auto *item = new QListWidgetItem(plans.getText(QStringLiteral("ScoreName")), m_scorePlans);
        item->setData(planKeyRole, plans.getInt(QStringLiteral("ScoreNameKey")));
        plans.moveNext();
    }
    block.unblock();
    // With no plans the grid keeps its empty lists, and OK then adds a Default plan.
    if (m_scorePlans->count() > 0) {
        m_scorePlans->setCurrentRow(0);
        choosePlan(); // also when the first entry was current already
    }
}

// Returns 0 when no item is current; callers treat any key of 0 or less as "no plan".
int SetupMeet::selectedPlanKey() const
{
    const QListWidgetItem *item = m_scorePlans->currentItem();
    return item ? item->data(planKeyRole).toInt() : 0;
}

// ---- Scoring tab ------------------------------------------------------------------------------

void SetupMeet::choosePlan()
{
    const int key = selectedPlanKey();
    if (key <= 0)
        return;
    try {
        // Both lists are replaced from the database for this plan, and the grid shows the one of
        // the current type.
        m_individual = m_scoring->getIndividualScores(key);
        m_relay = m_scoring->getRelayScores(key);
        m_scoreModel->setPoints(listOf(m_shownType));
    } catch (const DbError &e) {
        m_prompter.message(QString::fromUtf8(e.what()));
    }
}

void SetupMeet::keepShownList()
{
    // With type 0 the grid has shown no list yet, so there is nothing to keep.
    if (m_shownType != 0)
        listOf(m_shownType) = m_scoreModel->points();
}

void SetupMeet::showScoreType(int type)
{
    // Keeping must come before m_shownType changes, or the grid's edits would be stored under the
    // new type.
    keepShownList();
    m_shownType = type;
    m_scoreModel->setPoints(listOf(type));
}

void SetupMeet::addScoreName()
{
    // An empty answer adds nothing.
    const QString name
        = Characters::left(m_prompter.input(QStringLiteral("Enter name for score group"),
                               QStringLiteral("Name for scores")),
            planNameSize);
    if (name.isEmpty())
        return;
    try {
        // The name is stored in the database at once, outside OK's transaction; the new item is
        // added but not selected, and signals are blocked so choosePlan does not run.
        const int key = m_scoring->AddScoreName(name);
        QSignalBlocker block(m_scorePlans);
        auto *item = new QListWidgetItem(name, m_scorePlans);
        item->setData(planKeyRole, key);
    } catch (const DbError &e) {
        m_prompter.message(QString::fromUtf8(e.what()));
    }
}

void SetupMeet::clearLists()
{
    // Empties both lists, not only the shown one.
    m_individual.clear();
    m_relay.clear();
    m_scoreModel->setPoints(listOf(m_shownType));
}

// Checks heats to score and writes it to the settings at once, before OK, because the USS and NCAA
// presets depend on it.
bool SetupMeet::storeScoreHeats(int *heats)
{
    if (!wholeIn(m_numHtScore, 0, maxWhole, heats)) {
        m_prompter.message(QStringLiteral("Number of heats to score must be a whole number from "
                                          "0 to %1.")
                               .arg(maxWhole));
        return false;
    }
    if (!m_setup->setScoreHeats(*heats)) {
        m_prompter.message(m_setup->lastError());
        return false;
    }
    return true;
}

void SetupMeet::defaultUSS()
{
    int heats = 0;
    if (!storeScoreHeats(&heats))
        return;
    keepShownList();
    // Relay points are doubled; for example 6 lanes and 1 heat give a relay list of 14, 10, 8, 6,
    // 4, 2.
    const int multiplier = m_shownType == relayType ? 2 : 1;
    const int lanes = m_setup->getLanes();
    QList<float> &list = listOf(m_shownType);
    // Any other pair of lanes and heats leaves the kept list as it was.
    if (lanes == 6 && heats == 2)
        list = scaled({ 16, 13, 12, 11, 10, 9, 7, 5, 4, 3, 2, 1 }, multiplier);
    else if (lanes == 6 && heats == 1)
        list = scaled({ 7, 5, 4, 3, 2, 1 }, multiplier);
    else if (lanes == 8 && heats == 2)
        list = scaled({ 20, 17, 16, 15, 14, 13, 12, 11, 9, 7, 6, 5, 4, 3, 2, 1 }, multiplier);
    else if (lanes == 8 && heats == 1)
        list = scaled({ 9, 7, 6, 5, 4, 3, 2, 1 }, multiplier);
    m_scoreModel->setPoints(list);
}

void SetupMeet::defaultNCAA()
{
    int heats = 0;
    if (!storeScoreHeats(&heats))
        return;
    keepShownList();
    // NCAA sets both lists whatever type is shown; more than six lanes gets the longer lists.
    if (m_setup->getLanes() > 6) {
        m_individual = scaled({ 9, 4, 3, 2, 1 }, 1);
        m_relay = scaled({ 11, 4, 2 }, 1);
    } else {
        m_individual = scaled({ 5, 3, 1 }, 1);
        m_relay = scaled({ 7 }, 1);
    }
    m_scoreModel->setPoints(listOf(m_shownType));
}

void SetupMeet::defaultHS()
{
    keepShownList();
    // The high school preset ignores heats to score; with more than six lanes both lists stay as
    // they were.
    const int lanes = m_setup->getLanes();
    if (lanes == 6) {
        m_individual = scaled({ 6, 4, 3, 2, 1 }, 1);
        m_relay = scaled({ 8, 4, 2 }, 1);
    } else if (lanes < 6) {
        m_individual = scaled({ 4, 3, 1 }, 1);
        m_relay = scaled({ 6, 3, 1 }, 1);
    }
    m_scoreModel->setPoints(listOf(m_shownType));
}

// ---- Other handlers ---------------------------------------------------------------------------

bool SetupMeet::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_built)
        return QDialog::eventFilter(watched, event);
    // Focus-out is handled but not consumed, so the box still loses focus normally.
    if (watched == m_finalHeats && event->type() == QEvent::FocusOut)
        finalHeatsLeft();
    if (watched == m_scoreGrid && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        // Delete takes the selected place out of the shown list.
        const QModelIndex current = m_scoreGrid->currentIndex();
        // Only a row that holds a point is removed, and the key is consumed even when nothing is
        // removed.
        if (current.isValid() && current.row() < m_scoreModel->points().size())
            m_scoreModel->removeRows(current.row(), 1);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void SetupMeet::finalHeatsLeft()
{
    // For example, a typed 2 shows the first two name boxes and puts "2" in heats to score; a
    // count above four shows all four boxes.
    const int n = ValInt(m_finalHeats->text());
    m_numHtScore->setText(m_finalHeats->text());
    for (int i = 0; i < heatNameBoxes; ++i) {
        m_heatName[i]->setVisible(i < n);
        m_heatLabel[i]->setVisible(i < n);
    }
}

void SetupMeet::timingChosen()
{
    // With IST checked neither branch runs, and the port frame keeps its state.
    if (m_opBest->isChecked() || m_opOmega->isChecked())
        m_comFrame->setVisible(true);
    else if (m_opColorado->isChecked() || m_opDaktronics->isChecked() || m_opNone->isChecked())
        m_comFrame->setVisible(false);
}

// ---- OK -------------------------------------------------------------------------------------

namespace {
// A settings write that failed: the message has been shown and OK stops there.
struct SettingsWriteFailed
{
};
} // namespace

// The dialog closes only when write() returns; on a failure the message has already been shown and
// the dialog stays open for correction.
void SetupMeet::ok()
{
    try {
        write();
    } catch (const SettingsWriteFailed &) {
        return;
    } catch (const DbError &e) {
        m_prompter.message(QString::fromUtf8(e.what()));
        return;
    }
    accept();
}

void SetupMeet::write()
{
    // One validated box, with its bounds, the name used in its message, and the value that was
    // read.
    struct Whole
    {
        QLineEdit *box;
        const char *name;
        int low;
        int high;
        int value = 0;
    };
    // Total lanes may be typed as 0; it is raised to the lane count when written.
    Whole lanes { m_lanes, "Number of Lanes", 1, maxLanes };
    Whole total { m_totalLanes, "Total lanes in pool", 0, maxLanes };
    Whole finals { m_finalHeats, "Number of heats in finals", 0, heatNameBoxes };
    Whole semis { m_semiHeats, "Heats in semi-finals", 0, maxWhole };
    Whole indMax { m_indMax, "Max per team: Individual", 0, maxWhole };
    Whole relayMax { m_relayMax, "Max per team: Relays", 0, maxWhole };
    // The first bad box gets the message and the focus, and nothing is written.
    for (Whole *w : { &lanes, &total, &finals, &semis, &indMax, &relayMax }) {
        if (!wholeIn(w->box, w->low, w->high, &w->value)) {
            m_prompter.message(QStringLiteral("%1 must be a whole number from %2 to %3.")
                                   .arg(QLatin1String(w->name))
                                   .arg(w->low)
                                   .arg(w->high));
            w->box->setFocus();
            throw SettingsWriteFailed();
        }
    }

    // Turns a false returned by a SettingsData setter into a message with its last error and a
    // SettingsWriteFailed that ends OK.
    auto put = [this](bool written) {
        if (!written) {
            m_prompter.message(QStringLiteral("The meet settings could not be saved: %1")
                                   .arg(m_setup->lastError()));
            throw SettingsWriteFailed();
        }
    };

    // The grid's edits must be in the list before the lists are written.
    keepShownList();
    writeDatabaseAndSettings(
        lanes.value, total.value, finals.value, semis.value, indMax.value, relayMax.value, put);
    // Timing runs after the transaction has committed, so a failure here leaves the rest written.
    writeTiming(put);
}

void SetupMeet::writeDatabaseAndSettings(int lanes, int total, int finals, int semis, int indMax,
    int relayMax, const std::function<void(bool)> &put)
{
    // The lanes, the final heats and the team maximums are inputs of placing kept in the
    // settings rather than the meet. The meet records the settings its places were made at; a
    // change cut short after its settings write (a kill, a full disk), or the settings file
    // changed by a folder-mate, is then placed at the settings at the next command or opening
    // (MeetContext::placeAtMeetType), as a change of the type of places is.
    const Scoring::PlaceType before = Scoring::meetPlaceType();
    Scoring::PlaceType typed = before;
    typed.lanes = lanes;
    typed.finalHeats = finals;
    typed.maxInd = indMax;
    typed.maxRelay = relayMax;
    // placing is true only when lanes, final heats or a team maximum differ from what the settings
    // hold, for example lanes changed from 6 to 8.
    const bool placing = !typed.samePlaces(before);
    if (placing)
        m_scoring->recordPlacesMadeAt();
    // The settings as they were, so that a failure puts every one of them back, even on a full
    // disk (a rename): OK then changed nothing. Made before anything is written.
    IniFile::KeptCopy kept(m_setup->meetFile());
    // A copy that cannot be made stops OK only when a placing setting changes; otherwise the write
    // goes on without it.
    if (placing && !kept.isValid()) {
        // The system's reason closed as a sentence, so the next one reads apart.
        QString why = kept.error().trimmed();
        if (!why.endsWith(QLatin1Char('.')))
            why += QLatin1Char('.');
        m_prompter.message(QStringLiteral("The meet settings were not saved: the settings file "
                                          "%1 could not be copied: %2 Nothing was changed.")
                               .arg(m_setup->meetFile(), why));
        throw SettingsWriteFailed();
    }

    // Leaving this scope without commit rolls back the rows written here, as the catch below
    // relies on.
    Transaction tx(m_db);
    QListWidgetItem *addedPlan = nullptr;
    try {
        put(m_setup->setLanes(lanes));
        // Total lanes is never stored below lanes; for example lanes 8 with total 6, or with total
        // 0, stores 8.
        put(m_setup->setTotalLanes(std::max(total, lanes)));
        put(m_setup->setLaneOrder(m_seedOrder->text()));
        put(m_setup->putHeader(m_header->text()));
        put(m_setup->putSubHeader(m_subTitle->text()));

        // The plan the points are stored under is the selected one, or a newly added Default plan.
        int plan = selectedPlanKey();
        if (plan <= 0) {
            // Points stored under no plan would belong to none; the meet gets its default plan.
            plan = m_scoring->AddScoreName(QStringLiteral("Default"));
            QSignalBlocker block(m_scorePlans);
            addedPlan = new QListWidgetItem(QStringLiteral("Default"), m_scorePlans);
            addedPlan->setData(planKeyRole, plan);
            m_scorePlans->setCurrentItem(addedPlan);
        }
        writeRest(plan, finals, semis, indMax, relayMax, put);
        // The events whose placing reads a setting that changed are named changed, so the
        // commit places their rounds again (the meet's KeptPlaces) with the points list saved
        // here, and the record says so in the same transaction. Where nothing places at the
        // commit, the record keeps the settings the places were made at.
        m_scoring->placingSettingsChanged(before, Scoring::meetPlaceType());
        tx.commit();
    } catch (...) {
        // The plan was rolled back with the rest; its list entry goes with it.
        if (addedPlan) {
            QSignalBlocker block(m_scorePlans);
            delete addedPlan;
        }
        // The original exception is rethrown when the kept copy restored every setting, or when no
        // placing setting changed.
        const bool putBack = kept.isValid() && kept.putBack();
        if (putBack || !placing)
            throw;
        // Without a restored copy, only the placing fields are put back; if that works the
        // original exception is rethrown.
        if (Scoring::putPlaceType(*m_setup, before))
            throw;
        // The settings hold the lanes, final heats or team maximums typed while the places are
        // still those of the settings before: the meet's record of them has them placed again
        // at the next chance.
        QString why = QStringLiteral("The meet settings were not saved.");
        // Rethrows inside a local try to read a DbError's message; any other exception keeps the
        // general sentence, and a failed put has already shown its own message.
        try {
            throw;
        } catch (const DbError &e) {
            why = e.message();
        } catch (...) { }
        m_prompter.message(QStringLiteral("%1\n\nThe settings could not be put back (%2): they "
                                          "hold the lanes, final heats and team maximums typed, "
                                          "while the meet's places and points are still those "
                                          "of the settings before. The meet is placed at the "
                                          "settings at the next command, or when it is opened "
                                          "again.")
                               .arg(why, kept.error()));
        throw SettingsWriteFailed();
    }
}

void SetupMeet::writeRest(
    int plan, int finals, int semis, int indMax, int relayMax, const std::function<void(bool)> &put)
{
    // The point lists are written inside the transaction under the chosen plan.
    m_scoring->putIndividualScores(m_individual, plan);
    m_scoring->putRelayScores(m_relay, plan);

    // Only the first two characters, uppercased, are stored; a typed "ab xyz" stores "AB".
    put(m_setup->setDefLSC(m_lscList->currentText().left(2).toUpper()));
    // Prices and widths are read with Val and stored without any range check.
    put(m_setup->setSplashPrice(float(Val(m_splash->text()))));
    put(m_setup->setRelayPrice(float(Val(m_perRelay->text()))));
    put(m_setup->setSwimmerprice(float(Val(m_perSwimmer->text()))));
    put(m_setup->setNameColumnWidth(float(Val(m_nameCol->text()))));
    put(m_setup->setLeftMargin(float(Val(m_leftMargin->text()))));
    put(m_setup->setHomeTeam(m_homeTeam->text()));
    put(m_setup->setFinalheats(finals));
    put(m_setup->setSemiHeats(semis));
    put(m_setup->setLabelCount(finals));
    put(m_setup->setMaxIndScore(indMax));
    put(m_setup->setMaxRelayScore(relayMax));
    // Heat names are written only for heats 1 to finals, and finals is at most four after
    // validation.
    for (int n = 1; n <= finals; ++n)
        put(m_setup->setFinalHeatName(n, m_heatName[n - 1]->text()));

    m_meet->setMeetname(m_meetName->text());
    const QDate start = Dates::parseDate(m_startDate->text());
    // A date that does not parse leaves the stored date unchanged.
    if (start.isValid())
        m_meet->setMeetDate(start);
    const QDate end = Dates::parseDate(m_endDate->text());
    if (end.isValid())
        m_meet->setEndDate(end);
}

void SetupMeet::writeTiming(const std::function<void(bool)> &put)
{
    // NONE stays when no system option is checked.
    QString system = QStringLiteral("NONE");
    if (m_opColorado->isChecked())
        system = QStringLiteral("COLORADO");
    else if (m_opDaktronics->isChecked())
        system = QStringLiteral("DAKTRONICS");
    else if (m_opBest->isChecked())
        system = QStringLiteral("BESTBET");
    else if (m_opIST->isChecked())
        system = QStringLiteral("IST");
    else if (m_opOmega->isChecked())
        system = QStringLiteral("OMEGA");
    put(m_setup->setTimingSystem(system));
    // A port is written only for Omega, as port 1 of console 1, with Com1 when no port option is
    // checked.
    if (system == QLatin1String("OMEGA")) {
        int port = 1;
        for (int i = 0; i < 4; ++i) {
            if (m_com[i]->isChecked())
                port = i + 1;
        }
        put(m_setup->setTimingPort(1, port));
        // The start hook runs after the settings are written; choosing any other system runs the
        // stop hook, if one was given.
        if (m_omega.start)
            m_omega.start();
    } else if (m_omega.stop) {
        m_omega.stop();
    }
    put(m_setup->setNoTimeError(m_errorMesg->isChecked()));
    put(m_setup->setDefSex(m_defSex->currentText()));
}
