/*
 * The "Enter kids in meet" desk: picking a club fills the swimmer list with its swimmers or relay
 * teams, picking or adding one shows its stored data and a grid of its entries, and events are
 * entered by number and time or by double-clicking the eligible list. The slots share m_clubKey,
 * m_swimmerKey (0 meaning no swimmer picked), the loaded meet events in m_events, the per-swimmer
 * m_gridModel and the m_error flag that showStatus sets during a run of checks. Every slot that
 * reads or writes the database runs inside deskGuarded, and multi-row changes run inside a
 * Transaction. The constructor must build the form and a first grid model before any list signal
 * can reach teamPicked or kidPicked, which dereference that model.
 */
#include "entries/dialogs/EnterKids.h"

#include "entries/Entry.h"
#include "entries/EntryDeskOutput.h"
#include "entries/EntryGridModel.h"
#include "entries/Swimmer.h"
#include "entries/Swimmers.h"
#include "entries/dialogs/AddTeam.h"
#include "entries/dialogs/ChangeTeam.h"
#include "entries/dialogs/DeskFields.h"
#include "entries/dialogs/DeskGuard.h"
#include "entries/team.h"
#include "foundation/DTimes.h"
#include "foundation/Dates.h"
#include "foundation/SetupData.h"
#include "foundation/SwimmerAge.h"
#include "foundation/VbText.h"
#include "meet/Meet.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/printer/Printers.h"
#include "platform/prompts/Prompter.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The seed stored for "no time": enterFromList enters with it and enterByNumber turns a typed 0
// into it; the swum query in deleteEvent leaves out results equal to this same 10000.
constexpr float NoTime = 10000.0f;
// Upper bound for the age box's validator and the cap in ageValue.
constexpr int MaxAge = 32767;
// Birthdays before this day are the "no birthday" of older and imported rows.
const QDate FirstBirthday(1901, 1, 1);

// The combo's index plus one is the organisation number: the constructor shows setup type N at
// index N - 1 and saveTeamFile writes index + 1, so type 3 shows "NCAA" and is written back as 3.
// The order must not change.
const char *const OrganisationTypes[] = { "USS", "Masters", "NCAA", "NCAA Div I", "NCAA Div 2",
    "NCAA Div III", "YMCA", "FINA", "High School" };

QPushButton *makeButton(QWidget *parent, const char *name, const char *caption, const char *tip)
{
    // autoDefault is turned off for every desk button, so none becomes the dialog's default button
    // and Enter in a box presses none of them.
    auto *button = new QPushButton(QLatin1String(caption), parent);
    button->setObjectName(QLatin1String(name));
    if (tip)
        button->setToolTip(QLatin1String(tip));
    button->setAutoDefault(false);
    return button;
}

QLineEdit *makeBox(QWidget *parent, const char *name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

int keyOf(const QListWidgetItem *item)
{
    // A null item gives 0; every caller treats a key below 1 as "nothing picked".
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

} // namespace

EnterKids::EnterKids(Database &db, clsPrinters &printer, Prompter &prompter,
    EntryDeskOutput &output, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_printer(printer)
    , m_prompter(prompter)
    , m_output(output)
    , m_team(std::make_unique<team>())
    , m_meet(std::make_unique<Meet>())
    , m_swimmers(std::make_unique<Swimmers>())
    , m_entry(std::make_unique<Entry>())
    , m_setup(std::make_unique<SetupData>())
{
    // Widgets and connections come first, then the tables open inside deskGuarded; a failure there
    // leaves a usable but empty form.
    setObjectName(QStringLiteral("EnterKids"));
    setWindowTitle(QStringLiteral("Enter kids in meet"));
    buildForm();
    connectControls();

    deskGuarded(m_prompter, [this] {
        m_team->setDB(m_db);
        m_team->openTable();
        m_meet->setDB(m_db);
        m_meet->openTable();
        m_swimmers->setDB(m_db);
        m_entry->setDB(m_db);
        m_events.load(m_db);
        loadTeams();
        // Each swimmer box is capped at the size of the Swimmer column it is saved to.
        limitToField(m_nickname, m_db, QStringLiteral("Swimmer"), QStringLiteral("Frname"));
        limitToField(m_lastName, m_db, QStringLiteral("Swimmer"), QStringLiteral("Lname"));
        limitToField(m_legalName, m_db, QStringLiteral("Swimmer"), QStringLiteral("LegalName"));
        limitToField(m_init, m_db, QStringLiteral("Swimmer"), QStringLiteral("Initial"));
        limitToField(m_id, m_db, QStringLiteral("Swimmer"), QStringLiteral("ID"));
    });

    const int org = m_setup->getSwimOrgType();
    // An organisation number outside the list lands on the nearest end: 0 shows index 0, 12 shows
    // index 8.
    m_swimOrg->setCurrentIndex(std::clamp(org - 1, 0, m_swimOrg->count() - 1));
    // clearKid makes the first grid model through loadGrid(0); teamPicked and kidPicked call
    // m_gridModel without a null check, so this must run before any list can change row.
    deskGuarded(m_prompter, [this] { clearKid(); });
    // clearKid has just enabled Enter and several buttons; these stay off until a club, then a
    // swimmer, is picked.
    m_addNew->setEnabled(false);
    m_showEvents->setEnabled(false);
    m_saveChanges->setEnabled(false);
    m_changeTeam->setEnabled(false);
    // Runs the menu entry once, which checks it and shows the swim-up boxes.
    if (m_setup->getSwimup())
        m_allowUss->trigger();
}

EnterKids::~EnterKids() = default;

// Form -------------------------------------------------------------------------------------

void EnterKids::buildForm()
{
    // The layout is set on the dialog before buildMenus runs, because buildMenus hangs the menu
    // bar on layout().
    auto *layout = new QVBoxLayout(this);
    buildMenus();

    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    // Three fixed help pages, each a word-wrapped label in its own tab.
    const std::pair<const char *, const char *> help[] = {
        { "Entering a new team",
            "To enter a new team first click on \"New/Edit team info\" to enter that team. " },
        { "Entering swimmers",
            "To enter swimmers, click on the team, fill in the swimmer name, sex, age, etc., and "
            "click on \"Add this swmr\"." },
        { "Entering events",
            "To enter events, either enter event number and time and press Enter, or double "
            "click on eligible events and fill in the seed times. For each new swimmer, click on "
            "\"New kid\"." },
    };
    for (const auto &[caption, text] : help) {
        auto *label = new QLabel(QString::fromLatin1(text), tabs);
        label->setWordWrap(true);
        tabs->addTab(label, QString::fromLatin1(caption));
    }
    // Caps the help tabs so the lists and boxes below get the rest of the height.
    tabs->setMaximumHeight(90);
    layout->addWidget(tabs);

    auto *columns = new QHBoxLayout;
    auto *clubs = new QVBoxLayout;
    clubs->addWidget(new QLabel(QStringLiteral("Select team initials"), this));
    m_lsTeams = new QListWidget(this);
    m_lsTeams->setObjectName(QStringLiteral("lsTeams"));
    clubs->addWidget(m_lsTeams);
    m_newTeam = makeButton(
        this, "NewTeam", "New/Edit team info", "Click to enter new team initials and info");
    clubs->addWidget(m_newTeam);
    clubs->addWidget(new QLabel(QStringLiteral("Swimming organization type"), this));
    m_swimOrg = new QComboBox(this);
    m_swimOrg->setObjectName(QStringLiteral("cbSwimOrg"));
    for (const char *type : OrganisationTypes)
        m_swimOrg->addItem(QLatin1String(type));
    clubs->addWidget(m_swimOrg);
    columns->addLayout(clubs);

    // Four columns: club list with its buttons, swimmer list, swimmer boxes, events side.
    m_lsKids = new QListWidget(this);
    m_lsKids->setObjectName(QStringLiteral("lsKids"));
    columns->addWidget(m_lsKids);
    columns->addWidget(buildSwimmerSide());
    columns->addWidget(buildEventsSide());
    layout->addLayout(columns);

    auto *bottom = new QHBoxLayout;
    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setSizeGripEnabled(false);
    bottom->addWidget(m_status, 1);
    m_close = makeButton(this, "Closit", "Close", "Close this entry panel");
    bottom->addWidget(m_close);
    layout->addLayout(bottom);
}

QWidget *EnterKids::buildSwimmerSide()
{
    auto *side = new QWidget(this);
    auto *grid = new QGridLayout(side);
    // Grid row for the next widget; each helper below advances it after placing.
    int row = 0;

    auto *eventType = new QGroupBox(QStringLiteral("Event type"), side);
    auto *typeLayout = new QHBoxLayout(eventType);
    m_opIndiv = new QRadioButton(QStringLiteral("Individual"), eventType);
    m_opIndiv->setObjectName(QStringLiteral("opIndiv"));
    m_opRelay = new QRadioButton(QStringLiteral("Relay"), eventType);
    m_opRelay->setObjectName(QStringLiteral("opRelay"));
    m_opIndiv->setChecked(true);
    typeLayout->addWidget(m_opIndiv);
    typeLayout->addWidget(m_opRelay);
    grid->addWidget(eventType, row++, 0, 1, 2);

    // Places a caption and a box on the current row and returns the box; when label is given, the
    // caption is handed back so modeChanged can hide it with its box.
    auto labelled = [&](const char *name, const char *caption, QLabel **label) {
        QLineEdit *box = makeBox(side, name);
        auto *l = new QLabel(QLatin1String(caption), side);
        if (label)
            *label = l;
        grid->addWidget(l, row, 0);
        grid->addWidget(box, row, 1);
        ++row;
        return box;
    };
    m_nickname = labelled("txNickname", "Pref'd First Name", nullptr);
    m_init = labelled("txInit", "Init", nullptr);
    m_lastName = labelled("txLastName", "Last name", &m_lastNameLabel);
    m_legalName = labelled("txLegalname", "Legal first name", &m_legalNameLabel);
    m_age = labelled("txAge", "Age", &m_ageLabel);
    // The validator holds typed text within 0..MaxAge, but ageValue still guards against values
    // that arrive some other way.
    m_age->setValidator(new QIntValidator(0, MaxAge, m_age));
    m_birthday = labelled("txBirthday", "Birthday", &m_birthdayLabel);
    m_birthday->setMaxLength(10); // MM/dd/yyyy
    m_id = labelled("txIDNumber", "ID Number", &m_idLabel);

    auto *sex = new QGroupBox(QStringLiteral("Sex"), side);
    auto *sexLayout = new QHBoxLayout(sex);
    m_female = new QRadioButton(QStringLiteral("F"), sex);
    m_female->setObjectName(QStringLiteral("FSex"));
    m_male = new QRadioButton(QStringLiteral("M"), sex);
    m_male->setObjectName(QStringLiteral("Msex"));
    // F is the default, but m_sexSet stays false until one of the sex buttons is clicked or a
    // stored swimmer is shown, and that flag is passed to AddSwimmer.
    m_female->setChecked(true);
    sexLayout->addWidget(m_female);
    sexLayout->addWidget(m_male);
    grid->addWidget(sex, row++, 0, 1, 2);

    m_attached = new QCheckBox(QStringLiteral("Attached"), side);
    m_attached->setObjectName(QStringLiteral("Attached"));
    // Checked by default, and clearKid checks it again for each new swimmer.
    m_attached->setChecked(true);
    m_relayOnly = new QCheckBox(QStringLiteral("Relay only"), side);
    m_relayOnly->setObjectName(QStringLiteral("ckRelayonly"));
    grid->addWidget(m_attached, row, 0);
    grid->addWidget(m_relayOnly, row++, 1);

    m_addNew = makeButton(side, "AddNew", "Add this swmr", "Add new kid to this team");
    m_saveChanges = makeButton(side, "saveChanges", "Save swimmer changes",
        "Saves any swimmer name,age, sex, etc. changes");
    m_newKid = makeButton(side, "btNewKid", "New kid", "Click to clear fields and add new swimmer");
    m_deleteSwimmer = makeButton(side, "DeleteSwimmer", "Delete", "Delete swimmer and all events");
    m_changeTeam = makeButton(side, "btChgTeam", "Change team", "Click t change a swimmer's team");
    grid->addWidget(m_addNew, row, 0);
    grid->addWidget(m_saveChanges, row++, 1);
    grid->addWidget(m_newKid, row, 0);
    grid->addWidget(m_deleteSwimmer, row++, 1);
    grid->addWidget(m_changeTeam, row++, 0);

    auto *options = new QGroupBox(QStringLiteral("Options"), side);
    auto *optionsLayout = new QVBoxLayout(options);
    m_calcAge = new QCheckBox(QStringLiteral("Calc age from Birthday"), options);
    m_calcAge->setObjectName(QStringLiteral("CalcAge"));
    m_assumeLegal = new QCheckBox(QStringLiteral("Assume legal = nickname"), options);
    m_assumeLegal->setObjectName(QStringLiteral("AssumeLegalNick"));
    m_calcUss
        = makeButton(options, "CalcUSS", "Calc USS ID", "Calc ID from legal name and birthday");
    optionsLayout->addWidget(m_calcAge);
    optionsLayout->addWidget(m_assumeLegal);
    optionsLayout->addWidget(m_calcUss);
    grid->addWidget(options, row++, 0, 1, 2);

    m_swimUp = new QGroupBox(QStringLiteral("Swim up"), side);
    m_swimUp->setObjectName(QStringLiteral("frSwimup"));
    m_swimUp->setToolTip(QStringLiteral("Not allowed in USS meets"));
    auto *swimUpLayout = new QHBoxLayout(m_swimUp);
    m_allow = new QCheckBox(QStringLiteral("Allow"), m_swimUp);
    m_allow->setObjectName(QStringLiteral("ckSwimup"));
    m_allow->setToolTip(QStringLiteral("Allow swimmers to swim in higher age groups"));
    m_require = new QCheckBox(QStringLiteral("Require"), m_swimUp);
    m_require->setObjectName(QStringLiteral("ckRequire"));
    m_require->setToolTip(QStringLiteral("Require entry only in upper age group"));
    // Require only makes sense with Allow, so it appears when Allow is checked (allowClicked,
    // kidPicked).
    m_require->setVisible(false);
    swimUpLayout->addWidget(m_allow);
    swimUpLayout->addWidget(m_require);
    // The whole swim-up group stays hidden until the Options entry for swim-up choices is checked.
    m_swimUp->setVisible(false);
    grid->addWidget(m_swimUp, row++, 0, 1, 2);

    // The dialog's eventFilter watches this box's focus-in events.
    m_legalName->installEventFilter(this);
    return side;
}

QWidget *EnterKids::buildEventsSide()
{
    auto *side = new QWidget(this);
    auto *grid = new QGridLayout(side);
    grid->addWidget(new QLabel(QStringLiteral("Event number"), side), 0, 0);
    m_evnum = makeBox(side, "txEvnum");
    grid->addWidget(m_evnum, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Time (mss.ss)"), side), 1, 0);
    m_time = makeBox(side, "txTime");
    // The minimum width is the width of the sample text, plus both side frames, one average
    // character and four spare pixels.
    m_time->setMaxLength(12);
    // Wide enough to show the longest time a swim takes, "10:59.99", whole.
    const int frame = m_time->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_time);
    m_time->setMinimumWidth(m_time->fontMetrics().horizontalAdvance(QStringLiteral("10:59.99"))
        + 2 * frame + m_time->fontMetrics().averageCharWidth() + 4);
    grid->addWidget(m_time, 1, 1);
    m_enterTime
        = makeButton(side, "EnterTime", "Enter", "Enter event number and time and click here");
    // The Enter button spans the number and time rows.
    grid->addWidget(m_enterTime, 0, 2, 2, 1);

    // The view gets its model only in loadGrid, which replaces it for each swimmer.
    m_grid = new QTableView(side);
    m_grid->setObjectName(QStringLiteral("entryGrid"));
    m_grid->verticalHeader()->hide();
    grid->addWidget(m_grid, 2, 0, 1, 3);
    m_deleteEvent = makeButton(side, "Deletevent", "Delete event", "Delete selected entry");
    grid->addWidget(m_deleteEvent, 3, 0);
    m_showEvents = makeButton(side, "showEvents", "Show events",
        "Fill list box with legal events for already entered swimmer");
    grid->addWidget(m_showEvents, 3, 2);
    grid->addWidget(new QLabel(QStringLiteral("Double click to add event"), side), 4, 0, 1, 3);
    m_lsEvents = new QListWidget(side);
    m_lsEvents->setObjectName(QStringLiteral("lsEvents"));
    grid->addWidget(m_lsEvents, 5, 0, 1, 3);
    return side;
}

void EnterKids::buildMenus()
{
    // The File entries print or export the picked club; Options holds the single swim-up setting.
    auto *bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("menuBar"));
    QMenu *file = bar->addMenu(QStringLiteral("File"));
    file->menuAction()->setObjectName(QStringLiteral("mnuPrint"));
    auto entry = [this](QMenu *menu, const char *name, const char *caption) {
        QAction *action = menu->addAction(QLatin1String(caption));
        action->setObjectName(QLatin1String(name));
        return action;
    };
    QAction *print = entry(file, "mnuEntry", "Print team entry");
    QAction *printAll = entry(file, "mnuPrintall", "Print all team entries");
    QAction *save = entry(file, "mnuSaveSDI", "Save team as SDI file");
    QAction *close = entry(file, "mnuClose", "Close");
    QMenu *options = bar->addMenu(QStringLiteral("Options"));
    options->menuAction()->setObjectName(QStringLiteral("mnuOptions"));
    m_allowUss = entry(options, "mnuAllowUSS", "Allow swim up choices (non-USS)");
    m_allowUss->setCheckable(true);
    // Needs the layout buildForm has already set on the dialog.
    layout()->setMenuBar(bar);

    connect(print, &QAction::triggered, this, &EnterKids::printTeamEntry);
    connect(printAll, &QAction::triggered, this, &EnterKids::printAllTeamEntries);
    connect(save, &QAction::triggered, this, &EnterKids::saveTeamFile);
    // Close from the menu accepts the dialog, as the Close button does.
    connect(close, &QAction::triggered, this, &QDialog::accept);
    // A checkable entry turns its own mark over before it runs.
    connect(m_allowUss, &QAction::triggered, this, &EnterKids::allowSwimUpChoices);
}

// Slots that touch the database guard themselves; the lambdas here only set flags or wrap
// clearKid.
void EnterKids::connectControls()
{
    connect(m_lsTeams, &QListWidget::currentRowChanged, this, &EnterKids::teamPicked);
    connect(m_newTeam, &QPushButton::clicked, this, &EnterKids::newTeam);
    connect(m_lsKids, &QListWidget::currentRowChanged, this, &EnterKids::kidPicked);
    connect(m_opIndiv, &QRadioButton::clicked, this, &EnterKids::modeChanged);
    connect(m_opRelay, &QRadioButton::clicked, this, &EnterKids::modeChanged);
    connect(m_addNew, &QPushButton::clicked, this, &EnterKids::addNew);
    connect(m_saveChanges, &QPushButton::clicked, this, &EnterKids::saveKid);
    connect(m_newKid, &QPushButton::clicked, this,
        [this] { deskGuarded(m_prompter, [this] { clearKid(); }); });
    // Marks that the user chose a sex, rather than leaving the default F untouched.
    for (QRadioButton *button : { m_female, m_male })
        connect(button, &QRadioButton::clicked, this, [this] { m_sexSet = true; });
    connect(m_deleteSwimmer, &QPushButton::clicked, this, &EnterKids::deleteKid);
    connect(m_changeTeam, &QPushButton::clicked, this, &EnterKids::changeTeam);
    connect(m_calcAge, &QCheckBox::clicked, this, &EnterKids::calcAgeToggled);
    connect(m_birthday, &QLineEdit::editingFinished, this, &EnterKids::birthdayLeft);
    connect(m_nickname, &QLineEdit::editingFinished, this, &EnterKids::firstNameLeft);
    connect(m_calcUss, &QPushButton::clicked, this, &EnterKids::calcId);
    connect(m_allow, &QCheckBox::clicked, this, &EnterKids::allowClicked);
    connect(m_require, &QCheckBox::clicked, this, &EnterKids::requireClicked);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_enterTime, &QPushButton::clicked, this, &EnterKids::enterByNumber);
    connect(m_lsEvents, &QListWidget::itemDoubleClicked, this, &EnterKids::enterFromList);
    connect(m_deleteEvent, &QPushButton::clicked, this, &EnterKids::deleteEvent);
    connect(m_showEvents, &QPushButton::clicked, this, &EnterKids::listEligibleEvents);
}

bool EnterKids::eventFilter(QObject *watched, QEvent *event)
{
    // Entering the legal-name box selects its text, so a typed name replaces it.
    if (watched == m_legalName && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, m_legalName, [box = m_legalName] { box->selectAll(); });
    return QDialog::eventFilter(watched, event);
}

// Shared operations ------------------------------------------------------------------------

bool EnterKids::relayMode() const
{
    // Relay mode lists relay teams and reuses the name boxes for them; see showKid and saveKid.
    return m_opRelay->isChecked();
}

QString EnterKids::sexLetter() const
{
    // Any state other than F checked reads as M.
    return m_female->isChecked() ? QStringLiteral("F") : QStringLiteral("M");
}

int EnterKids::ageValue() const
{
    // A value that is not above zero, NaN included, gives 0; 40000 gives MaxAge; anything between
    // goes through roundHalfEven.
    const double value = Val(m_age->text());
    if (!(value > 0))
        return 0;
    return value >= MaxAge ? MaxAge : roundHalfEven(value);
}

QDate EnterKids::birthdayTyped() const
{
    // Callers test isValid before using the date, so an unreadable birthday is simply not used.
    return Dates::parseDate(m_birthday->text().trimmed());
}

int EnterKids::pickedClubKey() const
{
    return keyOf(m_lsTeams->currentItem());
}

void EnterKids::showStatus(const QString &text)
{
    // Each check that fails replaces the previous status text, so after a run of checks only the
    // last problem shows; m_error stays set until the next caller resets it, and each refusal
    // beeps.
    m_status->showMessage(text);
    m_error = true;
    m_prompter.beep();
}

void EnterKids::showEntered(int eventKey)
{
    // Replaces what an earlier try was refused for, which no longer holds; an entry in a placed
    // event has placed it again, which stays said beside it.
    const EntryDesk::DeskEvents::Event *event = m_events.find(eventKey);
    // An event the loaded list lacks is named by its key. Taking m_placedAgain with std::exchange
    // shows that text once and empties it.
    QString text = QStringLiteral("Entered in event %1")
                       .arg(event ? event->number : QString::number(eventKey));
    if (!m_placedAgain.isEmpty())
        text += QStringLiteral("; ") + std::exchange(m_placedAgain, {});
    m_status->showMessage(text);
}

void EnterKids::showPlacedAgain(const QString &text)
{
    // Kept for the next showEntered; enterFromList and enterByNumber clear it before each entry so
    // old text is not carried over.
    m_placedAgain = text;
    m_status->showMessage(text);
}

void EnterKids::loadTeams()
{
    // Blocked so clearing and refilling the list fires no teamPicked; the caller decides which
    // club to pick afterwards.
    const QSignalBlocker block(m_lsTeams);
    m_lsTeams->clear();
    m_team->moveFirst();
    while (!m_team->tmEOF()) {
        auto *item = new QListWidgetItem(m_team->teamcode(), m_lsTeams);
        item->setData(Qt::UserRole, m_team->teamkey());
        m_team->moveNext();
    }
    // Guarded because the constructor fills the club list before clearKid has made the first grid
    // model.
    if (m_gridModel)
        m_gridModel->setLoaded(false);
}

void EnterKids::loadKids(int clubKey)
{
    // The same list shows relay teams in relay mode and individual swimmers otherwise; a key
    // picked in one mode means nothing in the other.
    if (relayMode())
        m_swimmers->getRelays(clubKey);
    else
        m_swimmers->getSwimmersOnTeam(clubKey, QString());
    // Blocked so clearing the list never reaches kidPicked; after a reload no row is current.
    const QSignalBlocker block(m_lsKids);
    m_lsKids->clear();
    while (!m_swimmers->eof()) {
        auto *item = new QListWidgetItem(m_swimmers->getName(), m_lsKids);
        item->setData(Qt::UserRole, m_swimmers->getSwimmerKey());
        m_swimmers->moveNext();
    }
}

void EnterKids::clearKid()
{
    // Returns the desk to "new swimmer": an empty grid model for key 0, cleared boxes, no picked
    // row and m_swimmerKey 0. The sex buttons keep their state, but m_sexSet reset marks them as
    // not chosen.
    m_grid->hide();
    loadGrid(0);
    for (QLineEdit *box :
        { m_nickname, m_init, m_lastName, m_legalName, m_age, m_birthday, m_id, m_evnum, m_time })
        box->clear();
    m_attached->setChecked(true);
    m_sexSet = false;
    m_lsEvents->clear();
    {
        // Deselects without firing kidPicked, which would set the swimmer key again.
        const QSignalBlocker block(m_lsKids);
        m_lsKids->setCurrentRow(-1);
        m_lsKids->clearSelection();
    }
    m_swimmerKey = 0;
    m_saveChanges->setEnabled(false);
    m_deleteSwimmer->setEnabled(false);
    m_changeTeam->setEnabled(false);
    // Only one of birthday and age is typed: birthday when the age is worked out from it, age
    // otherwise.
    m_birthday->setEnabled(m_calcAge->isChecked());
    m_age->setEnabled(!m_calcAge->isChecked());
    m_enterTime->setEnabled(true);
    m_showEvents->setEnabled(false);
    m_nickname->setFocus();
}

void EnterKids::loadGrid(int swimmerKey)
{
    // The model is made anew for each swimmer; the old one goes once the view has let go.
    EntryGridModel *old = m_gridModel;
    m_gridModel = new EntryGridModel(m_db, swimmerKey, m_events, this);
    // A failure inside the grid's own reads or writes is shown as a message box.
    m_gridModel->setErrorHandler([this](const QString &why) { m_prompter.message(why); });
    // A value typed into a cell that its column cannot read is told as the desk tells the rest.
    m_gridModel->setRefusalHandler([this](const QString &why) { showStatus(why); });
    // setModel leaves the old selection model to the caller, so it is deleted here, and the old
    // model only after the view has been given the new one.
    QItemSelectionModel *oldSelection = m_grid->selectionModel();
    m_grid->setModel(m_gridModel);
    delete oldSelection;
    delete old;
}

void EnterKids::showKid(int swimmerKey)
{
    // A key below 1 only empties the eligible list; the boxes keep whatever they held.
    if (swimmerKey < 1) {
        m_lsEvents->clear();
        return;
    }
    // The grid: the swimmer's first swims, with the meet's events read once for its "err"
    // column and the list of eligible events.
    m_grid->show();
    // Events are reloaded for every swimmer shown, so numbers and cuts changed elsewhere are seen.
    m_events.load(m_db);
    loadGrid(swimmerKey);
    m_gridModel->setLoaded(true);

    Statement &q = m_db.prepare(
        QStringLiteral("SELECT Frname, Lname, Initial, LegalName, AgeClass, Birthday, ID, "
                       "Attached, Sex, RelayOnly FROM Swimmer WHERE SwimmerKey = ?"));
    q.bindAll({ swimmerKey });
    if (q.step()) {
        m_nickname->setText(q.textValue(0));
        if (relayMode()) {
            // A relay team keeps its name part in Lname and shows it in the Init box; addRelayTeam
            // stores the Init box there and saveKid writes it back there.
            m_init->setText(q.textValue(1));
        } else {
            m_lastName->setText(q.textValue(1));
            m_init->setText(q.textValue(2));
            m_legalName->setText(q.textValue(3));
        }
        m_age->setText(SwimmerAge::digits(q.intValue(4)));
        if (!relayMode()) {
            // A swimmer without a birthday shows an empty box, not the one shown before.
            const QDate birthday = q.value(5).toDate();
            m_birthday->setText(birthday.isValid() && birthday >= FirstBirthday
                    ? Dates::shortDate(birthday)
                    : QString());
            m_id->setText(q.textValue(6));
            m_attached->setChecked(q.intValue(7) != 0);
        }
        // Any stored sex other than F, M or N included, checks M.
        if (q.textValue(8).compare(QLatin1String("F"), Qt::CaseInsensitive) == 0)
            m_female->setChecked(true);
        else
            m_male->setChecked(true);
        // A stored swimmer's sex counts as chosen.
        m_sexSet = true;
        m_relayOnly->setChecked(q.intValue(9) != 0);
    }
    q.reset();
    // Add stays enabled so addKid can answer "Already added"; the eligible list is emptied and
    // only filled again on request.
    m_addNew->setEnabled(true);
    m_lsEvents->clear();
}

void EnterKids::pickKid(int swimmerKey)
{
    // Setting the row is not blocked, so it reaches kidPicked, which shows the swimmer; an unknown
    // key leaves the selection as it was.
    for (int row = 0; row < m_lsKids->count(); ++row) {
        if (keyOf(m_lsKids->item(row)) == swimmerKey) {
            m_lsKids->setCurrentRow(row);
            return;
        }
    }
}

// Club and swimmer side --------------------------------------------------------------------

void EnterKids::teamPicked()
{
    // With no current club, as during deleteKid's reset to row -1, m_clubKey keeps the previous
    // club and its list is loaded again.
    deskGuarded(m_prompter, [this] {
        clearKid();
        if (QListWidgetItem *item = m_lsTeams->currentItem())
            m_clubKey = keyOf(item);
        loadKids(m_clubKey);
        m_addNew->setEnabled(true);
        m_deleteSwimmer->setEnabled(false);
        m_saveChanges->setEnabled(false);
        // Uses the model clearKid has just made for key 0.
        m_gridModel->setLoaded(false);
    });
}

void EnterKids::kidPicked()
{
    // Save and Change team are enabled even when no row is current; their slots return while
    // m_swimmerKey is below 1.
    deskGuarded(m_prompter, [this] {
        m_gridModel->setLoaded(false);
        m_saveChanges->setEnabled(true);
        m_changeTeam->setEnabled(true);
        QListWidgetItem *item = m_lsKids->currentItem();
        m_swimmerKey = keyOf(item);
        if (item) {
            m_showEvents->setEnabled(true);
            m_swimmers->openTable();
            m_swimmers->setTbSwimmerKey(m_swimmerKey);
            // Levels 0, 1 and 2 set the boxes; any other stored value leaves them as the previous
            // swimmer had them.
            const int level = m_swimmers->getSwimup();
            // Shown, not stored again: the boxes' own clicks store a level.
            if (level == 0 || level == 1 || level == 2) {
                m_allow->setChecked(level >= 1);
                m_require->setChecked(level == 2);
                m_require->setVisible(level >= 1);
            }
        }
        // Delete is enabled here even with no item; deleteKid returns while the key is below 1.
        showKid(m_swimmerKey);
        m_deleteSwimmer->setEnabled(true);
    });
}

void EnterKids::addNew()
{
    // The mode decides which record is added; both checks run with the same status and m_error
    // rules.
    deskGuarded(m_prompter, [this] {
        if (relayMode())
            addRelayTeam();
        else
            addKid();
    });
}

void EnterKids::addKid()
{
    // All checks run so each failure beeps, though the status bar keeps only the last; "Already
    // added" refuses an add while a listed swimmer is picked, since the boxes then hold that
    // swimmer.
    m_error = false;
    if (m_lsKids->currentItem())
        showStatus(QStringLiteral("Already added"));
    if (m_nickname->text().trimmed().isEmpty())
        showStatus(QStringLiteral("No first name"));
    if (m_lastName->text().trimmed().isEmpty())
        showStatus(QStringLiteral("No last name"));
    if (m_age->text().trimmed().isEmpty())
        showStatus(QStringLiteral("No age"));
    if (!m_error) {
        QString sex = sexLetter();
        // The key returned is the new row's; after the reload pickKid selects it, which shows it
        // through kidPicked.
        const int key = m_swimmers->AddSwimmer(m_nickname->text(), m_init->text(),
            m_lastName->text(), m_legalName->text(), ageValue(), birthdayTyped(), sex, m_id->text(),
            m_clubKey, { m_attached->isChecked(), false }, m_sexSet);
        // Only the name boxes are cleared; the row picked next fills every box from the stored
        // data.
        for (QLineEdit *box : { m_nickname, m_init, m_lastName, m_legalName })
            box->clear();
        m_enterTime->setEnabled(true);
        loadKids(m_clubKey);
        pickKid(key);
    }
    // Runs even when the add was refused, listing events for what the boxes now hold.
    listEligibleEvents();
    m_showEvents->setEnabled(true);
}

void EnterKids::addRelayTeam()
{
    // A relay team needs only its first-name box; the Init box becomes its stored last name, its
    // age is 0 and its date is today's.
    m_error = false;
    if (m_lsKids->currentItem())
        showStatus(QStringLiteral("Already added"));
    if (m_nickname->text().trimmed().isEmpty())
        showStatus(QStringLiteral("No first name"));
    if (!m_error) {
        QString sex = sexLetter();
        const int key = m_swimmers->AddSwimmer(m_nickname->text(), QString(), m_init->text(),
            QString(), 0, QDate::currentDate(), sex, QString(), m_clubKey, { true, true });
        for (QLineEdit *box : { m_nickname, m_init, m_lastName, m_legalName })
            box->clear();
        m_enterTime->setEnabled(true);
        loadKids(m_clubKey);
        pickKid(key);
    }
    listEligibleEvents();
    m_showEvents->setEnabled(true);
}

void EnterKids::saveKid()
{
    // Nothing is picked; the button is enabled on any row change, including to no row.
    if (m_swimmerKey < 1)
        return;
    deskGuarded(m_prompter, [this] {
        QString storedFirst;
        QString storedLast;
        {
            // The stored names are read first so a rename can be shown and confirmed; a swimmer no
            // longer stored is left alone.
            Statement &q = m_db.prepare(
                QStringLiteral("SELECT Frname, Lname FROM Swimmer WHERE SwimmerKey = ?"));
            q.bindAll({ m_swimmerKey });
            const bool found = q.step();
            if (found) {
                storedFirst = q.textValue(0);
                storedLast = q.textValue(1);
            }
            q.reset();
            if (!found)
                return;
        }
        const QString newFirst = m_nickname->text();
        const QString newLast = relayMode() ? m_init->text() : m_lastName->text();
        if (storedFirst != newFirst || storedLast != newLast) {
            // For example "Do you REALLY want to change / Ann Lee / to Anne Lee"; only Yes goes
            // on.
            const QString question = QStringLiteral("Do you REALLY want to change\n") + storedFirst
                + QLatin1Char(' ') + storedLast + QStringLiteral("\nto ") + newFirst
                + QLatin1Char(' ') + newLast;
            if (m_prompter.message(question, Prompter::YesNo | Prompter::Question,
                    QStringLiteral("Change swimmer name?"))
                != Prompter::Yes)
                return;
        }
        // A swimmer without an entry swims relays only; the flag is never cleared here.
        const bool noEntries = m_gridModel->rowCount() == 0;
        // The names, ID, birth date and flags are one change: saved whole, or not at all.
        Transaction tx(m_db);
        if (relayMode()) {
            // A relay team has no legal name, ID, birthday or attached flag, so only its names,
            // age and sex are written.
            m_db.exec(QStringLiteral("UPDATE Swimmer SET Frname = ?, Lname = ?, AgeClass = ?, "
                                     "Sex = ? WHERE SwimmerKey = ?"),
                { newFirst, newLast, ageValue(), sexLetter(), m_swimmerKey });
        } else {
            m_db.exec(QStringLiteral("UPDATE Swimmer SET Frname = ?, Lname = ?, Initial = ?, "
                                     "LegalName = ?, AgeClass = ?, ID = ?, Sex = ?, Attached = ? "
                                     "WHERE SwimmerKey = ?"),
                { newFirst, newLast, m_init->text(), m_legalName->text(), ageValue(), m_id->text(),
                    sexLetter(), m_attached->isChecked(), m_swimmerKey });
            // The birthday is written only while the age is worked out from it and the typed date
            // reads; otherwise the stored one stays.
            const QDate birthday = birthdayTyped();
            if (m_calcAge->isChecked() && birthday.isValid())
                m_db.exec(QStringLiteral("UPDATE Swimmer SET Birthday = ? WHERE SwimmerKey = ?"),
                    { birthday, m_swimmerKey });
        }
        if (noEntries)
            m_db.exec(QStringLiteral("UPDATE Swimmer SET RelayOnly = ? WHERE SwimmerKey = ?"),
                { true, m_swimmerKey });
        tx.commit();
        // The list shows the stored name, and the swimmer is shown again from the row.
        const int key = m_swimmerKey;
        loadKids(m_clubKey);
        pickKid(key);
    });
}

void EnterKids::deleteKid()
{
    if (m_swimmerKey < 1)
        return;
    // The Swimmer object is positioned on the key to build the question from its stored names and
    // sex.
    deskGuarded(m_prompter, [this] {
        Swimmer swimmer;
        swimmer.setDB(m_db);
        swimmer.setSwimmerKey(m_swimmerKey);
        const QString question = QStringLiteral("Are you sure you want to delete ")
            + swimmer.Nickname() + QLatin1Char(' ') + swimmer.LastName()
            + QStringLiteral(" and all ")
            + (swimmer.sex() == QLatin1String("F") ? QStringLiteral("her") : QStringLiteral("his"))
            + QStringLiteral(" events?");
        if (m_prompter.message(
                question, Prompter::YesNo | Prompter::Question, QStringLiteral("Delete Swimmer"))
            != Prompter::Yes)
            return;
        {
            // Entries go first, then the swimmer row, in one transaction so neither stays without
            // the other.
            Transaction tx(m_db);
            swimmer.deleteEvents();
            m_swimmers->DeleteSwimmer(m_swimmerKey);
            tx.commit();
        }
        m_lsKids->clear();
        // Setting the club row to -1 and back fires teamPicked twice; the second run clears the
        // swimmer boxes and lists the club's remaining swimmers.
        const int row = m_lsTeams->currentRow();
        m_lsTeams->setCurrentRow(-1);
        m_lsTeams->setCurrentRow(row);
    });
}

void EnterKids::changeTeam()
{
    if (m_swimmerKey < 1)
        return;
    // The dialog shows the swimmer's line as listed; it writes the new club itself.
    QListWidgetItem *item = m_lsKids->currentItem();
    ChangeTeam dialog(m_db, m_prompter, m_swimmerKey, item ? item->text() : QString(), this);
    dialog.exec();
}

void EnterKids::newTeam()
{
    deskGuarded(m_prompter, [this] {
        int key = 0;
        QString code;
        {
            // The dialog is scoped so it is gone before the club list is reloaded.
            AddTeam dialog(m_db, m_prompter, this);
            dialog.exec();
            key = dialog.newTeamKey();
            code = dialog.getNewTeam();
        }
        // Loading is signal-blocked, so the swimmer and event lists are emptied here by hand.
        loadTeams();
        m_lsKids->clear();
        m_lsEvents->clear();
        // Codes are stored upper-cased, so the club is found by its key, or by its code
        // whatever the case typed.
        int row = -1;
        // Key first: with key 7 the row holding 7 is picked. Only when no key matches is the code
        // tried, so a typed "abc" finds the stored "ABC".
        for (int i = 0; i < m_lsTeams->count() && row < 0; ++i) {
            if (key > 0 && keyOf(m_lsTeams->item(i)) == key)
                row = i;
        }
        for (int i = 0; i < m_lsTeams->count() && row < 0 && !code.isEmpty(); ++i) {
            if (m_lsTeams->item(i)->text().compare(code.trimmed(), Qt::CaseInsensitive) == 0)
                row = i;
        }
        if (row >= 0) {
            // Not blocked, so this fires teamPicked and lists that club's swimmers.
            m_lsTeams->setCurrentRow(row);
            m_lsTeams->scrollToItem(m_lsTeams->item(row));
        }
    });
}

void EnterKids::modeChanged()
{
    // The Init box stays visible in both modes because a relay team's name is kept in it.
    const bool individual = !relayMode();
    for (QWidget *w : std::initializer_list<QWidget *> { m_lastName, m_lastNameLabel, m_legalName,
             m_legalNameLabel, m_age, m_ageLabel, m_id, m_idLabel, m_attached })
        w->setVisible(individual);
    // The birthday shows only for individual swimmers whose age is worked out from it.
    m_birthday->setVisible(individual && m_calcAge->isChecked());
    m_birthdayLabel->setVisible(individual && m_calcAge->isChecked());
    // The list is reloaded for the other kind: no swimmer of it is picked, so nothing can be
    // saved over a row of the wrong kind.
    m_swimmerKey = 0;
    m_saveChanges->setEnabled(false);
    m_deleteSwimmer->setEnabled(false);
    m_changeTeam->setEnabled(false);
    m_grid->hide();
    deskGuarded(m_prompter, [this] {
        // A fresh empty grid goes in before the list is reloaded for the other kind.
        loadGrid(0);
        loadKids(m_clubKey);
    });
}

void EnterKids::calcAgeToggled()
{
    // Switches which of birthday and age can be typed; the boxes keep their text.
    const bool calc = m_calcAge->isChecked();
    m_birthday->setVisible(calc);
    m_birthdayLabel->setVisible(calc);
    m_birthday->setEnabled(calc);
    m_age->setEnabled(!calc);
}

void EnterKids::birthdayLeft()
{
    // An unreadable birthday leaves the typed age as it is.
    const QDate birthday = birthdayTyped();
    if (!birthday.isValid())
        return;
    deskGuarded(m_prompter,
        [this, birthday] { m_age->setText(Str(EntryDesk::ageOn(birthday, m_meet->getDate()))); });
}

void EnterKids::firstNameLeft()
{
    // Copies the nickname into the legal name only while that option is checked.
    if (m_assumeLegal->isChecked())
        m_legalName->setText(m_nickname->text());
}

void EnterKids::calcId()
{
    // A missing initial only warns; the ID is still worked out.
    if (m_init->text().trimmed().isEmpty())
        m_prompter.message(QStringLiteral("Probably needs an initial"),
            Prompter::OkOnly | Prompter::Exclamation, QStringLiteral("Initial required"));
    QList<EntryDesk::IdProblem> problems;
    const QString id = EntryDesk::swimmerId(
        m_legalName->text(), m_init->text(), m_lastName->text(), birthdayTyped(), &problems);
    // Each problem gets its own message, and any problem leaves the ID box untouched.
    for (const EntryDesk::IdProblem problem : std::as_const(problems)) {
        switch (problem) {
        case EntryDesk::IdProblem::NoLegalName:
            m_prompter.message(QStringLiteral("No legal first name"), Prompter::OkOnly,
                QStringLiteral("First name required"));
            break;
        case EntryDesk::IdProblem::NoLastName:
            m_prompter.message(QStringLiteral("No last name"), Prompter::OkOnly,
                QStringLiteral("Last name required"));
            break;
        case EntryDesk::IdProblem::NoBirthday:
            m_prompter.message(QStringLiteral("No birthday"));
            break;
        }
    }
    if (problems.isEmpty())
        m_id->setText(id);
}

void EnterKids::allowSwimUpChoices()
{
    // The check mark has already turned by the time this runs; the group shows or hides to match
    // and the setting is stored, with any store failure told.
    const bool on = m_allowUss->isChecked();
    m_swimUp->setVisible(on);
    if (!m_setup->setSwimup(on))
        m_prompter.message(m_setup->lastError());
}

void EnterKids::allowClicked()
{
    // Checking Allow stores level 1 for the picked swimmer; unchecking only hides Require and
    // draws the list again.
    deskGuarded(m_prompter, [this] {
        m_require->setVisible(m_allow->isChecked());
        if (m_allow->isChecked() && m_swimmerKey > 0) {
            m_swimmers->setTbSwimmerKey(m_swimmerKey);
            m_swimmers->setSwimup(1);
        }
        listEligibleEvents();
    });
}

void EnterKids::requireClicked()
{
    // The list is drawn before level 2 is stored; unchecking stores nothing.
    deskGuarded(m_prompter, [this] {
        listEligibleEvents();
        if (m_require->isChecked() && m_swimmerKey > 0) {
            m_swimmers->setTbSwimmerKey(m_swimmerKey);
            m_swimmers->setSwimup(2);
        }
    });
}

// Events side ------------------------------------------------------------------------------

void EnterKids::listEligibleEvents()
{
    // The filter is built from the boxes as they stand: the grid's event keys as entered, the box
    // age, the checked sex, the mode and both swim-up boxes; with no swimmer picked no entered set
    // is given.
    deskGuarded(m_prompter, [this] {
        EntryDesk::DeskEvents::Filter filter;
        if (m_swimmerKey > 0 && m_gridModel) {
            const QList<int> keys = m_gridModel->eventKeys();
            filter.entered = QSet<int>(keys.cbegin(), keys.cend());
        }
        filter.age = ageValue();
        filter.sex = sexLetter();
        filter.relayMode = relayMode();
        // A mixed team (an import's) shows as "M": it swims every relay.
        if (filter.relayMode && m_swimmerKey > 0
            && m_db.scalar(QStringLiteral("SELECT Sex FROM Swimmer WHERE SwimmerKey = ?"),
                       { m_swimmerKey })
                    .toString()
                == QLatin1String("N"))
            filter.sex = QStringLiteral("N");
        filter.allow = m_allow->isChecked();
        filter.require = m_require->isChecked();
        // Each listed event carries its key in Qt::UserRole for enterFromList.
        const QList<EntryDesk::DeskEvents::Listed> listed = m_events.eligible(m_db, filter);
        m_lsEvents->clear();
        for (const EntryDesk::DeskEvents::Listed &event : listed) {
            auto *item = new QListWidgetItem(event.text, m_lsEvents);
            item->setData(Qt::UserRole, event.key);
        }
    });
}

void EnterKids::clearRelayOnly()
{
    // A swimmer entered in an event swims more than relays.
    if (!m_relayOnly->isChecked())
        return;
    // The flag is cleared in the table and in the box; it is only touched while the box shows it
    // set.
    m_swimmers->setTbSwimmerKey(m_swimmerKey);
    m_swimmers->setRelayOnly(false);
    m_relayOnly->setChecked(false);
}

bool EnterKids::alreadyEntered(int eventKey)
{
    // A refusal goes through showStatus and so sets m_error.
    if (!m_entry->isEntered(m_swimmerKey, eventKey))
        return false;
    showStatus(QStringLiteral("Already entered in this event"));
    return true;
}

void EnterKids::enterFromList()
{
    QListWidgetItem *item = m_lsEvents->currentItem();
    // Needs a picked swimmer and a current event row.
    if (m_swimmerKey < 1 || !item)
        return;
    deskGuarded(m_prompter, [this, item] {
        const int eventKey = keyOf(item);
        m_error = false;
        // The list is not drawn again after an entry by number, so it may still offer it.
        if (alreadyEntered(eventKey))
            return;
        m_placedAgain.clear();
        // A double-clicked event is entered without a seed time.
        m_entry->AddSwimmer(m_swimmerKey, eventKey, m_meet->coursekey(), NoTime, 0, 0);
        showEntered(eventKey);
        // showKid makes a new grid model, so the list drawn next takes the new entry into account.
        showKid(m_swimmerKey);
        m_enterTime->setEnabled(true);
        clearRelayOnly();
        listEligibleEvents();
    });
}

void EnterKids::enterByNumber()
{
    if (m_swimmerKey < 1)
        return;
    deskGuarded(m_prompter, [this] {
        // setLoaded(false) runs before the entry, which refresh() later reloads.
        m_gridModel->setLoaded(false);
        m_error = false;

        // The number typed is the one the meet shows on its lists and printouts; an imported
        // meet numbers its events apart from their keys.
        m_events.load(m_db);
        const QList<int> keys = m_events.findByNumber(m_evnum->text());
        // Exactly one event must carry the number: "12" on two events gives "More than one event
        // has number 12".
        if (keys.size() != 1) {
            showStatus(keys.isEmpty() ? QStringLiteral("Illegal event number")
                                      : QStringLiteral("More than one event has number %1")
                                            .arg(m_evnum->text().trimmed()));
            return;
        }
        const EntryDesk::DeskEvents::Event &event = *m_events.find(keys.first());
        // Only an M or F event is checked against the sex; any other event sex passes.
        if ((event.sex == QLatin1String("M") && m_female->isChecked())
            || (event.sex == QLatin1String("F") && m_male->isChecked()))
            showStatus(QStringLiteral("Wrong sex"));
        if (m_error)
            return;
        // A time, or in a diving event a score.
        float seed = 0;
        QString refusal;
        if (!DTimes::readTyped(m_time->text(), event.strokeKey, &seed, &refusal)) {
            showStatus(refusal);
            return;
        }
        // Nothing typed reads 0: that is no time, not a time that would seed first.
        if (seed == 0)
            seed = NoTime;
        // Both cuts are checked after the zero-to-NoTime step, so an empty time in an event with
        // slowcut 35.5 reads 10000 and gets "Time too slow".
        if (event.slowcut > 0 && seed > event.slowcut)
            showStatus(QStringLiteral("Time too slow"));
        if (event.fastcut > 0 && seed < event.fastcut)
            showStatus(QStringLiteral("Time too fast"));
        if (m_error || alreadyEntered(event.key))
            return;
        m_placedAgain.clear();
        m_entry->AddSwimmer(m_swimmerKey, event.key, m_meet->coursekey(), seed, 0, 0);
        showEntered(event.key);
        clearRelayOnly();
        // Only the grid is refreshed; the eligible list is left as drawn.
        m_gridModel->refresh();
    });
}

void EnterKids::deleteEvent()
{
    if (m_swimmerKey < 1)
        return;
    // Needs a current cell in the grid; the row, not the column, picks the entry.
    const QModelIndex current = m_grid->currentIndex();
    if (!current.isValid())
        return;
    deskGuarded(m_prompter, [this, current] {
        // Moves the current cell to the event column of the same row.
        m_grid->setCurrentIndex(m_gridModel->index(current.row(), EntryGridModel::Ev));
        const int eventKey = m_gridModel->eventKey(current.row());
        // An entry that was swum (a time, a DQ) or placed goes with its results, places and
        // points: asked first, as deleting a swimmer is.
        const bool swum
            = m_db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM Entry INNER JOIN Results "
                                         "ON Results.Entrykey = Entry.Entrykey WHERE "
                                         "Entry.SwimmerKey = ?1 AND Entry.EventKey = ?2 AND "
                                         "((Results.Result > 0 AND Results.Result <> 10000 AND "
                                         "Results.Scratch = 0) OR Results.DQ <> 0 OR "
                                         "Results.Place <> 0)) OR EXISTS (SELECT 1 FROM Entry "
                                         "WHERE SwimmerKey = ?1 AND EventKey = ?2 AND "
                                         "Points <> 0)"),
                      { m_swimmerKey, eventKey })
                  .toBool();
        if (swum) {
            Swimmer swimmer;
            swimmer.setDB(m_db);
            swimmer.setSwimmerKey(m_swimmerKey);
            const EntryDesk::DeskEvents::Event *event = m_events.find(eventKey);
            const QString question = QStringLiteral("Are you sure you want to delete ")
                + swimmer.Nickname() + QLatin1Char(' ') + swimmer.LastName()
                + QStringLiteral(" from event ")
                + (event ? event->number : QString::number(eventKey))
                + QStringLiteral(" with the results swum?");
            if (m_prompter.message(
                    question, Prompter::YesNo | Prompter::Question, QStringLiteral("Delete Event"))
                != Prompter::Yes)
                return;
        }
        // An unswum entry is deleted without asking.
        m_entry->deleteEntry(m_swimmerKey, eventKey);
        m_gridModel->refresh();
    });
}

// File menu --------------------------------------------------------------------------------

void EnterKids::printTeamEntry()
{
    // Prints only a picked club with a real key, and makes it the desk's club.
    const int club = pickedClubKey();
    if (club <= 0)
        return;
    m_clubKey = club;
    // One choice of the menu, one job, out before the desk closes.
    const PrintJob press({}, PrintJob::OwnFile);
    deskGuarded(m_prompter, [this, club] { m_output.printTeamEntry(m_db, m_printer, club); });
}

void EnterKids::printAllTeamEntries()
{
    // One job for all clubs, each with a key above 0 printed in list order.
    const PrintJob press({}, PrintJob::OwnFile);
    deskGuarded(m_prompter, [this] {
        for (int row = 0; row < m_lsTeams->count(); ++row) {
            const int club = keyOf(m_lsTeams->item(row));
            if (club > 0)
                m_output.printTeamEntry(m_db, m_printer, club);
        }
    });
}

void EnterKids::saveTeamFile()
{
    QListWidgetItem *item = m_lsTeams->currentItem();
    // Needs a picked club with a real key.
    if (!item || keyOf(item) <= 0)
        return;
    deskGuarded(m_prompter, [this, item] {
        const BusyPointer busy(m_prompter);
        const int club = keyOf(item);
        // Positions the club record so its LSC, contact and phone below are this club's.
        m_team->setTeamkey(club);
        // The proposed name sits in the database's folder and is built from the club's LSC and
        // listed code.
        const QString proposed
            = QFileInfo(m_db.path())
                  .absoluteDir()
                  .filePath(EntryDesk::exportFileName(m_team->lsc(), item->text()));
        const QString path = m_prompter.saveFileName(
            QStringLiteral("Save team as SDI file"), QStringLiteral("SDI files (*.sd3)"), proposed);
        // An empty path, as when the save prompt is cancelled, writes nothing.
        if (path.isEmpty())
            return;
        EntryDeskOutput::TeamFile file;
        file.path = path;
        file.clubKey = club;
        // The inverse of the constructor's index: the combo index plus one.
        file.swimOrg = m_swimOrg->currentIndex() + 1;
        file.contact = m_team->contact();
        file.phone = m_team->Phone();
        file.defaultLsc = m_setup->DefLSC();
        QString error;
        // A write failure names the path and the reason; the desk stays as it was.
        if (!m_output.writeTeamFile(m_db, m_printer, file, &error))
            m_prompter.message(
                QStringLiteral("The file %1 could not be written: %2").arg(path, error),
                Prompter::OkOnly | Prompter::Exclamation, QStringLiteral("Save team as SDI file"));
    });
}
