/*
 * Shows every row of table Events in a grid and adds, retypes, re-courses and deletes events. The
 * grid reads a BoundTableModel subclass, EventRows, through an identity proxy, CheckColumns.
 * EventRows formats and parses the two cut columns with the stroke of their own row. CheckColumns
 * turns Final, TimeTrial and Scoring into check boxes that only cellClicked flips. The helpers
 * byName, whole and plain build the display and edit conversions that eventColumns lists in the
 * order of the header's Column enum. Each panel action and grid delete writes in a transaction,
 * runs inside guarded so database and meet-file errors reach the prompter, and then refreshes the
 * model.
 */
#include "meet/dialogs/EditMeetEvents.h"

#include "foundation/AgeGroup.h"
#include "foundation/AgeListFile.h"
#include "foundation/DTimes.h"
#include "foundation/SetupData.h"
#include "foundation/VbText.h"
#include "meet/Events.h"
#include "meet/Meet.h"
#include "meet/dialogs/AgeListEditor.h"
#include "platform/db/BoundTableModel.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/prompts/Prompter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Every event row, unfiltered and unsorted; the grid's column order comes from eventColumns, not
// from this select list.
const QString eventsQuery = QStringLiteral(
    "SELECT Events.EventKey, Events.EventNumber, Events.strokeKey, Events.Distance, "
    "Events.Minage, Events.Maxage, Events.Sex, Events.SeedCourseKey, Events.SlowCut,"
    "Events.Fastcut, Events.Final, Events.TimeTrial, Events.Scoring, Events.HeatsAtNight "
    "FROM Events;");

// Name i is stroke key i+1 (so "Breast" is key 3); the panel's stroke options are laid out in this
// same order, so addOneEvent's i+1 names the same stroke.
const QStringList strokeNames { QStringLiteral("Free"), QStringLiteral("Back"),
    QStringLiteral("Breast"), QStringLiteral("Fly"), QStringLiteral("IM"),
    QStringLiteral("FreeRelay"), QStringLiteral("MedRelay"), QStringLiteral("Diving") };
// Course key i+1, in the order of the course options that chosenCourse reads.
const QStringList courseNames { QStringLiteral("YDS"), QStringLiteral("LCM"),
    QStringLiteral("SCM") };
// Indexed 0, 1, 2 by the sex options in addEvent, where 1 - index swaps F and M.
const QStringList sexCodes { QStringLiteral("F"), QStringLiteral("M"), QStringLiteral("N") };

// Column numbers are the same in the proxy and the source model, because CheckColumns is an
// identity proxy.
bool isCheckColumn(int column)
{
    return column == EditMeetEvents::FinalColumn || column == EditMeetEvents::TimeTrialColumn
        || column == EditMeetEvents::ScoringColumn;
}

// A key shown by its name (1 is the first name); another key shows as its number.
BoundTableModel::Column byName(const char *field, const char *caption, const QStringList &names)
{
    BoundTableModel::Column c;
    c.field = QLatin1String(field);
    c.caption = QLatin1String(caption);
    c.display = [names](const QVariant &stored) -> QVariant {
        const int key = stored.toInt();
        return key >= 1 && key <= names.size() ? QVariant(names.at(key - 1)) : stored;
    };
    c.edit = [names](const QVariant &typed) -> std::optional<QVariant> {
        const QString text = typed.toString().trimmed();
        for (int i = 0; i < names.size(); ++i) {
            if (names.at(i).compare(text, Qt::CaseInsensitive) == 0)
                return QVariant(i + 1);
        }
        return std::nullopt;
    };
    return c;
}

// Text that strictNumber rejects yields nullopt; otherwise the parsed value, passed through
// roundHalfEven, is what gets stored.
BoundTableModel::Column whole(const char *field, const char *caption)
{
    BoundTableModel::Column c;
    c.field = QLatin1String(field);
    c.caption = QLatin1String(caption);
    c.edit = [](const QVariant &typed) -> std::optional<QVariant> {
        double value = 0;
        if (!strictNumber(typed.toString(), &value))
            return std::nullopt;
        return QVariant(roundHalfEven(value));
    };
    return c;
}

// A column as it is stored: the cuts are shown and read by EventRows with their row's stroke,
// the check columns drawn by CheckColumns.
BoundTableModel::Column plain(const char *field, const char *caption)
{
    BoundTableModel::Column c;
    c.field = QLatin1String(field);
    c.caption = QLatin1String(caption);
    return c;
}

// The order must match EditMeetEvents::Column (Key, Num, Sex, ... Heats). isCheckColumn,
// isCutColumn, ChoiceDelegate and the delegate set-up all address columns by those enum values.
QList<BoundTableModel::Column> eventColumns()
{
    BoundTableModel::Column key;
    key.field = QStringLiteral("EventKey");
    key.caption = QStringLiteral("#");
    // The key is assigned by the database and is never typed.
    key.readOnly = true;
    BoundTableModel::Column number;
    number.field = QStringLiteral("EventNumber");
    number.caption = QStringLiteral("Num");
    BoundTableModel::Column sex;
    sex.field = QStringLiteral("Sex");
    sex.caption = QStringLiteral("Sex");
    // " m " becomes "M". Any text outside F, M and N yields nullopt.
    sex.edit = [](const QVariant &typed) -> std::optional<QVariant> {
        const QString text = typed.toString().trimmed().toUpper();
        if (!sexCodes.contains(text))
            return std::nullopt;
        return QVariant(text);
    };
    return { key, number, sex, whole("Minage", "Minage"), whole("Maxage", "Maxage"),
        whole("Distance", "Dist"), byName("strokeKey", "Stroke", strokeNames),
        plain("SlowCut", "Slowcut"), plain("FastCut", "Fastcut"), plain("Final", "Pr/Final"),
        plain("TimeTrial", "TmTrl"), byName("SeedCourseKey", "Course", courseNames),
        plain("Scoring", "Scoring"), whole("HeatsAtNight", "NtHts") };
}

// Slowcut and Fastcut are stored as plain numbers; EventRows converts them to and from time or
// points text.
bool isCutColumn(int column)
{
    return column == EditMeetEvents::SlowcutColumn || column == EditMeetEvents::FastcutColumn;
}

// The events, whose cuts are shown and typed as every other time ("28.60", "1:00.60") or, in a
// diving event, as points. No cut is 0, shown "NT"; nothing typed or NT is no cut, and the other
// codes are no cut at all.
class EventRows : public BoundTableModel
{
public:
    EventRows(Database &db, QObject *parent)
        : BoundTableModel(db, eventsQuery, eventColumns(), parent)
    { }

    // Only the display and edit text of a cut column is rewritten. Every other role and column
    // comes straight from the base model.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || !isCutColumn(index.column())
            || (role != Qt::DisplayRole && role != Qt::EditRole))
            return BoundTableModel::data(index, role);
        // The raw stored float and the row's stroke key go to DTimes::formatted, so the same
        // number reads as a time or as points depending on the stroke.
        return DTimes::formatted(BoundTableModel::data(index, role).toFloat(), strokeKey(index));
    }

    // On a parse failure the refusal text from readTypedStandard goes to refuse and false is
    // returned, so the stored cut stays unchanged. A parsed cut is written with store rather than
    // through the base setData.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid() || !isCutColumn(index.column()) || role != Qt::EditRole)
            return BoundTableModel::setData(index, value, role);
        float cut = 0;
        QString refusal;
        if (!DTimes::readTypedStandard(value.toString(), strokeKey(index), &cut, &refusal)) {
            refuse(refusal);
            return false;
        }
        return store(index, cut);
    }

private:
    // Reads the stored key, not the displayed stroke name, so the lookup does not depend on
    // byName's display conversion.
    int strokeKey(const QModelIndex &index) const
    {
        return storedValue(index.row(), QStringLiteral("strokeKey")).toInt();
    }
};

// The grid's view of the bound model: the three check columns show as check boxes that the
// grid itself never toggles (the dialog flips them on a click into the cell).
class CheckColumns : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Display and edit text are emptied so that the box is not drawn next to a bare 0 or 1.
    // Checked means the stored value is nonzero.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!isCheckColumn(index.column()))
            return QIdentityProxyModel::data(index, role);
        const bool on = QIdentityProxyModel::data(index, Qt::EditRole).toInt() != 0;
        if (role == Qt::CheckStateRole)
            return on ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return {};
        return QIdentityProxyModel::data(index, role);
    }

    // Removing the editable and user-checkable flags stops double-click, typing or Space from
    // changing these cells; cellClicked is the only path that does.
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = QIdentityProxyModel::flags(index);
        if (isCheckColumn(index.column()))
            f &= ~(Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
        return f;
    }
};

// Sex, stroke and course are chosen from their names.
class ChoiceDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The combo box lists the names for the column being edited. The stored key is never shown in
    // it.
    QWidget *createEditor(
        QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        auto *box = new QComboBox(parent);
        box->addItems(choices(index.column()));
        return box;
    }
    // When the cell's text is not one of the choices, findText gives -1 and the box starts with
    // nothing selected.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *box = static_cast<QComboBox *>(editor);
        box->setCurrentIndex(box->findText(index.data(Qt::EditRole).toString()));
    }
    // Writes nothing while no choice is selected. Otherwise it writes the chosen name, which the
    // column's edit conversion turns into a key or a checked sex code.
    void setModelData(
        QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *box = static_cast<QComboBox *>(editor);
        if (box->currentIndex() >= 0)
            model->setData(index, box->currentText(), Qt::EditRole);
    }

private:
    // The delegate is installed only on the Sex, Stroke and Course columns, so the default branch
    // covers Course.
    static QStringList choices(int column)
    {
        switch (column) {
        case EditMeetEvents::SexColumn:
            return sexCodes;
        case EditMeetEvents::StrokeColumn:
            return strokeNames;
        default:
            return courseNames;
        }
    }
};

QRadioButton *option(QWidget *parent, const QString &name, const char *caption)
{
    auto *b = new QRadioButton(QString::fromUtf8(caption), parent);
    b->setObjectName(name);
    return b;
}

// With auto-default off, pressing Enter in the grid or the distance box does not press any of
// these buttons.
QPushButton *button(QWidget *parent, const char *name, const char *caption)
{
    auto *b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

EditMeetEvents::EditMeetEvents(Database &db, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_prompter(prompter)
{
    setObjectName(QStringLiteral("EditMeetEvents"));
    setWindowTitle(QStringLiteral("Add and Edit Meet events"));
    setModal(true);

    auto *label1 = new QLabel(
        QStringLiteral("Use File | Change Prelim/TF if there are already entries or results"),
        this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setStyleSheet(QStringLiteral("color: red"));

    // Model errors reach the user through the prompter, the same way guarded reports its errors.
    m_model = new EventRows(db, this);
    m_model->setErrorHandler([this](const QString &text) { m_prompter.message(text); });
    // The grid shows the proxy, so any index that comes from the grid must be mapped back to the
    // source model before use (see cellClicked).
    m_view = new CheckColumns(this);
    m_view->setSourceModel(m_model);
    m_evGrid = new QTableView(this);
    m_evGrid->setObjectName(QStringLiteral("evGrid"));
    m_evGrid->setModel(m_view);
    // One delegate, owned by the grid, serves all three name columns.
    auto *choices = new ChoiceDelegate(m_evGrid);
    for (int column : { SexColumn, StrokeColumn, CourseColumn })
        m_evGrid->setItemDelegateForColumn(column, choices);
    // Lets eventFilter take the Delete key before the grid handles it.
    m_evGrid->installEventFilter(this);

    // The panel.
    m_lsAges = new QListWidget(this);
    m_lsAges->setObjectName(QStringLiteral("lsAges"));
    m_txDist = new QLineEdit(this);
    m_txDist->setObjectName(QStringLiteral("txDist"));
    m_lsDist = new QListWidget(this);
    m_lsDist->setObjectName(QStringLiteral("lsDist"));

    auto *sexFrame = new QGroupBox(QStringLiteral("Sex"), this);
    auto *sexLayout = new QHBoxLayout(sexFrame);
    const char *sexCaptions[] = { "F", "M", "N" };
    // All sex options share sexFrame as their parent, so they are mutually exclusive; F starts
    // checked.
    for (int i = 0; i < 3; ++i) {
        m_opSex[i] = option(sexFrame, QStringLiteral("opSex(%1)").arg(i), sexCaptions[i]);
        sexLayout->addWidget(m_opSex[i]);
    }
    m_opSex[0]->setChecked(true);
    m_addBoth = new QCheckBox(QStringLiteral("Add both sexes"), this);
    m_addBoth->setObjectName(QStringLiteral("Addboth"));
    m_addBoth->setToolTip(QStringLiteral("Add same event in both sexes"));
    m_addBoth->setChecked(true);

    auto *strokeFrame = new QGroupBox(QStringLiteral("Strokes"), this);
    auto *strokeLayout = new QGridLayout(strokeFrame);
    const char *strokeObjects[] = { "opfree", "opback", "opBreast", "opFly", "opIM", "opFrRelay",
        "opMedrelay", "opDiving" };
    const char *strokeCaptions[]
        = { "Free", "Back", "Breast", "Fly", "IM", "Fr Relay", "MedRelay", "Diving" };
    // Row i % 4 and column i / 4 give two columns of four options: Free to Fly, then IM to Diving.
    for (int i = 0; i < 8; ++i) {
        m_opStroke[i]
            = option(strokeFrame, QString::fromLatin1(strokeObjects[i]), strokeCaptions[i]);
        strokeLayout->addWidget(m_opStroke[i], i % 4, i / 4);
    }
    m_opStroke[0]->setChecked(true);

    auto *courseFrame = new QGroupBox(QStringLiteral("Course"), this);
    auto *courseLayout = new QVBoxLayout(courseFrame);
    // Options of one frame, none selected until the meet's course is known.
    auto *courseGroup = new QButtonGroup(this);
    const char *courseCaptions[] = { "Yds", "Lcm", "Scm" };
    for (int i = 0; i < 3; ++i) {
        m_opCourse[i]
            = option(courseFrame, QStringLiteral("opcourse(%1)").arg(i), courseCaptions[i]);
        courseGroup->addButton(m_opCourse[i]);
        courseLayout->addWidget(m_opCourse[i]);
    }

    auto *typeFrame = new QGroupBox(QStringLiteral("Event type"), this);
    auto *typeLayout = new QVBoxLayout(typeFrame);
    const char *typeCaptions[] = { "Timed final", "Prelim/final" };
    // Timed final starts checked; the toggled connection below keeps Time trial enabled only while
    // Timed final is checked.
    for (int i = 0; i < 2; ++i) {
        m_opEvent[i] = option(typeFrame, QStringLiteral("opEvent(%1)").arg(i), typeCaptions[i]);
        typeLayout->addWidget(m_opEvent[i]);
    }
    m_opEvent[0]->setChecked(true);
    m_ckTimetrial = new QCheckBox(QStringLiteral("Time trial"), this);
    m_ckTimetrial->setObjectName(QStringLiteral("ckTimetrial"));
    m_ckScoring = new QCheckBox(QStringLiteral("Scoring event"), this);
    m_ckScoring->setObjectName(QStringLiteral("ckScoring"));
    m_ckScoring->setToolTip(
        QStringLiteral("Check this box if the event is one which scores count"));
    m_ckScoring->setChecked(true);

    QPushButton *addButton = button(this, "AddEvent", "Add Event");
    QPushButton *changeButton = button(this, "ChangeAll", "Change all");
    changeButton->setToolTip(QStringLiteral("Change all events to this course"));
    QPushButton *close = button(this, "Closit", "Close");

    auto *menuBar = new QMenuBar(this);
    QMenu *file = menuBar->addMenu(QStringLiteral("File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    QAction *save = file->addAction(QStringLiteral("Save as Rv6 meet file"));
    save->setObjectName(QStringLiteral("mnusave"));
    QAction *ages = file->addAction(QStringLiteral("Edit age group list"));
    ages->setObjectName(QStringLiteral("mnuAges"));
    file->addSeparator();
    QAction *closeEntry = file->addAction(QStringLiteral("Close"));
    closeEntry->setObjectName(QStringLiteral("mnuClose"));

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(label1);
    layout->addWidget(m_evGrid, 1);
    auto *panel = new QHBoxLayout;
    auto *ageColumn = new QVBoxLayout;
    ageColumn->addWidget(new QLabel(QStringLiteral("Ages"), this));
    ageColumn->addWidget(m_lsAges);
    panel->addLayout(ageColumn);
    auto *distColumn = new QVBoxLayout;
    distColumn->addWidget(m_txDist);
    distColumn->addWidget(m_lsDist);
    panel->addLayout(distColumn);
    auto *sexColumn = new QVBoxLayout;
    sexColumn->addWidget(sexFrame);
    sexColumn->addWidget(m_addBoth);
    sexColumn->addWidget(courseFrame);
    panel->addLayout(sexColumn);
    panel->addWidget(strokeFrame);
    auto *typeColumn = new QVBoxLayout;
    typeColumn->addWidget(typeFrame);
    typeColumn->addWidget(m_ckTimetrial);
    typeColumn->addWidget(m_ckScoring);
    panel->addLayout(typeColumn);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(addButton);
    buttons->addWidget(changeButton);
    buttons->addStretch();
    buttons->addWidget(close);
    panel->addLayout(buttons);
    layout->addLayout(panel);
    resize(980, 620);

    // Indexes from this signal are proxy indexes; cellClicked maps them to the source model.
    connect(m_evGrid, &QTableView::clicked, this,
        [this](const QModelIndex &index) { guarded([&] { cellClicked(index); }); });
    // Choosing a distance copies it into the text box; any other distance can still be typed
    // there. Because this connection exists before setCurrentRow(1), the box opens holding "50".
    connect(m_lsDist, &QListWidget::currentTextChanged, m_txDist, &QLineEdit::setText);
    connect(m_opEvent[0], &QRadioButton::toggled, m_ckTimetrial, &QWidget::setEnabled);
    connect(addButton, &QPushButton::clicked, this, [this] { guarded([this] { addEvent(); }); });
    connect(
        changeButton, &QPushButton::clicked, this, [this] { guarded([this] { changeAll(); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(save, &QAction::triggered, this, [this] { guarded([this] { saveMeetFile(); }); });
    // Not guarded: editAges works only on the age list file and the prompter.
    connect(ages, &QAction::triggered, this, [this] { editAges(); });
    connect(closeEntry, &QAction::triggered, this, &QDialog::accept);

    for (const char *distance :
        { "25", "50", "100", "200", "400", "500", "800", "1000", "1500", "1650" })
        m_lsDist->addItem(QLatin1String(distance));
    m_lsDist->setCurrentRow(1);
    fillAges();
    // A meet course key of 1 to 3 selects the matching option. Any other value leaves none
    // selected, so chosenCourse returns 0.
    guarded([this] {
        Meet meet;
        meet.setDB(m_db);
        meet.openTable();
        const int courseKey = meet.coursekey();
        if (courseKey >= 1 && courseKey <= 3)
            m_opCourse[courseKey - 1]->setChecked(true);
    });
}

EditMeetEvents::~EditMeetEvents() = default;

// Only DbError and MeetFileError are caught and shown. Any other exception leaves the slot.
template<class F>
void EditMeetEvents::guarded(F &&work)
{
    try {
        work();
    } catch (const DbError &e) {
        m_prompter.message(e.message());
    } catch (const MeetFileError &e) {
        m_prompter.message(QString::fromStdString(e.what()));
    }
}

// A read failure is reported and then falls through to the same built-in list used when the file
// is missing. A file that reads with no groups leaves the list empty and nothing selected.
void EditMeetEvents::fillAges()
{
    m_lsAges->clear();
    QList<AgeGroup> groups;
    QString error;
    const AgeListFile file;
    switch (file.read(&groups, &error)) {
    case AgeListFile::Status::Read:
        for (const AgeGroup &group : std::as_const(groups))
            m_lsAges->addItem(group.AgeString());
        break;
    case AgeListFile::Status::Failed:
        m_prompter.message(error);
        [[fallthrough]];
    case AgeListFile::Status::Missing:
        for (const char *text : { "10&U", "11-12", "13-14", "15-18", "Senior" })
            m_lsAges->addItem(QLatin1String(text));
        break;
    }
    if (m_lsAges->count() > 0)
        m_lsAges->setCurrentRow(0);
}

// Returns the course key 1 to 3 by option position, or 0 when no option is checked.
int EditMeetEvents::chosenCourse() const
{
    for (int i = 0; i < 3; ++i) {
        if (m_opCourse[i]->isChecked())
            return i + 1;
    }
    return 0;
}

// Both rows are written in one transaction. With F checked and "Add both" on, an F event and an M
// event are added; with M, the order is M then F.
void EditMeetEvents::addEvent()
{
    const int sex = m_opSex[0]->isChecked() ? 0 : m_opSex[1]->isChecked() ? 1 : 2;
    Transaction tx(m_db);
    addOneEvent(sexCodes.at(sex));
    // A mixed event has no other sex.
    if (m_addBoth->isChecked() && sex != 2)
        addOneEvent(sexCodes.at(1 - sex));
    tx.commit();
    m_model->refresh();
}

// Writes one event from the panel's current settings. With no age row selected, the AgeGroup is
// left default-constructed; with no stroke option checked, the stroke stays Free (1).
void EditMeetEvents::addOneEvent(const QString &sex)
{
    AgeGroup ages;
    if (QListWidgetItem *item = m_lsAges->currentItem())
        ages.setAgeString(item->text());
    int strokeKey = 1;
    for (int i = 0; i < 8; ++i) {
        if (m_opStroke[i]->isChecked())
            strokeKey = i + 1;
    }
    const bool finals = m_opEvent[1]->isChecked();

    Events events;
    events.setDB(m_db);
    events.openTable();
    events.AddNew();
    events.setSex(sex);
    events.setDistance(ValInt(m_txDist->text()));
    events.setMinage(ages.minage());
    events.setMaxage(ages.maxage());
    events.setStrokeKey(strokeKey);
    // With no course chosen, SeedCourseKey is not set here at all.
    if (const int courseKey = chosenCourse())
        events.setSeedCourseKey(courseKey);
    events.setFinal(finals);
    // Stored as checked even while "Prelim/final" has the box disabled.
    events.setTimeTrial(m_ckTimetrial->isChecked());
    events.setScoring(m_ckScoring->isChecked());
    // Prelim/final events take their night heats from the setup data; timed finals get 0.
    events.cursor().setValue(QStringLiteral("HeatsAtNight"), finals ? SetupData().Finalheats() : 0);
    // The first update creates the row so that its key is known. The event number is then set from
    // that key with Str and saved by a second update.
    events.update();
    const int key = events.eventkey();
    events.Edit();
    events.setEventNumber(Str(key));
    events.update();
}

// Every event gets the chosen course, or course 1 when no course option is checked. The rows are
// updated without regard to entries.
void EditMeetEvents::changeAll()
{
    const int courseKey = chosenCourse() ? chosenCourse() : 1;
    Transaction tx(m_db);
    m_db.exec(QStringLiteral("UPDATE Events SET SeedCourseKey = ?"), { courseKey });
    tx.commit();
    m_model->refresh();
}

// The age list is reread after the editor closes, however it was closed, so the panel shows the
// file as the editor left it.
void EditMeetEvents::editAges()
{
    AgeListEditor editor(m_prompter, AgeListFile(), this);
    editor.exec();
    fillAges();
}

// The events are loaded into the meet before saveMeet writes. The written file names are joined
// with " and " for the message.
void EditMeetEvents::saveMeetFile()
{
    BusyPointer busy(m_prompter);
    Meet meet;
    meet.setDB(m_db);
    meet.openTable();
    meet.loadEvents();
    const QStringList written = meet.saveMeet();
    tellSavedAs(m_prompter, QStringLiteral("Meet file"), written.join(QStringLiteral(" and ")));
}

// Clicks outside the three check columns do nothing. The source value is read and written back
// inverted: a cell holding 1 becomes false, a cell holding 0 becomes true.
void EditMeetEvents::cellClicked(const QModelIndex &index)
{
    if (!index.isValid() || !isCheckColumn(index.column()))
        return;
    const QModelIndex source = m_view->mapToSource(index);
    const bool on = m_model->data(source, Qt::EditRole).toInt() != 0;
    m_model->setData(source, !on, Qt::EditRole);
}

// Event keys are collected from the stored values of the selected rows. An empty selection returns
// before any transaction is opened.
void EditMeetEvents::deleteSelectedEvents()
{
    QList<int> keys;
    const QModelIndexList rows = m_evGrid->selectionModel()->selectedRows();
    for (const QModelIndex &row : rows)
        keys << m_model->storedValue(row.row(), QStringLiteral("EventKey")).toInt();
    if (keys.isEmpty())
        return;
    Transaction tx(m_db);
    for (int key : std::as_const(keys)) {
        // Entries of any kind (scratched, bonus, another course) keep their event: their
        // swims and seeding rows would otherwise point at nothing.
        const int entries
            = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM Entry WHERE EventKey = ?"), { key })
                  .toInt();
        // Events that still have entries are skipped without a message, and the others are
        // deleted. The grid is refreshed once, after the commit.
        if (entries == 0)
            m_db.exec(QStringLiteral("DELETE FROM Events WHERE EventKey = ?"), { key });
    }
    tx.commit();
    m_model->refresh();
}

// A Delete press on the grid is consumed, so the grid never acts on it itself. Every other key and
// object goes to the base filter.
bool EditMeetEvents::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_evGrid && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        guarded([this] { deleteSelectedEvents(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
