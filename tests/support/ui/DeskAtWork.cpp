/*
 * Fills in and presses the real AddTeam and EnterKids windows through their named child controls,
 * for a meet generator. Each public call picks rows, types into boxes and presses buttons, then
 * calls heard(). heard() turns any new beep or message from the shared ScriptedPrompter into a
 * non-fatal gtest failure naming the call. The counters m_beeps and m_messages mark what has
 * already been reported. The EnterKids desk is built lazily and dropped after a club is added.
 * NoOutput fails any print or file write.
 */
#include "support/ui/DeskAtWork.h"

#include "entries/EntryDeskOutput.h"
#include "entries/EntryGridModel.h"
#include "entries/dialogs/AddTeam.h"
#include "entries/dialogs/EnterKids.h"
#include "platform/db/Database.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <gtest/gtest.h>

namespace {

// Looks a child up by object name. A missing one adds a non-fatal failure and returns null, so
// callers test the pointer and the test goes on reporting.
template<typename T = QLineEdit>
T *control(QWidget &window, const char *name)
{
    T *widget = window.findChild<T *>(QLatin1String(name));
    if (!widget)
        ADD_FAILURE() << "no control " << name << " in " << window.windowTitle().toStdString();
    return widget;
}

void type(QWidget &window, const char *box, const QString &text)
{
    if (QLineEdit *edit = control(window, box))
        edit->setText(text);
}

// click() emits clicked before returning, so the window's slot has run by the time press returns.
void press(QWidget &window, const char *button)
{
    if (auto *b = control<QPushButton>(window, button))
        b->click();
}

// Ticks or clears a box as a click would, so the window's own reaction runs.
void tick(QWidget &window, const char *box, bool on)
{
    auto *check = control<QCheckBox>(window, box);
    if (check && check->isChecked() != on)
        check->click();
}

// Selects the row whose Qt::UserRole value equals key. If that row is already current, it is
// cleared to -1 first, so setting it again still signals a change and the window reloads it.
// Returns false for a null list or an unknown key.
bool pickRow(QListWidget *list, int key)
{
    if (!list)
        return false;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->data(Qt::UserRole).toInt() == key) {
            if (list->currentRow() == row)
                list->setCurrentRow(-1);
            list->setCurrentRow(row);
            return true;
        }
    }
    return false;
}

} // namespace

// The desk's File menu is not used here.
class DeskAtWork::NoOutput : public EntryDeskOutput
{
public:
    // Both overrides only add a failure; writeTeamFile also reports that nothing was written.
    void printTeamEntry(Database &, clsPrinters &, int) override
    {
        ADD_FAILURE() << "the desk printed";
    }
    bool writeTeamFile(Database &, clsPrinters &, const TeamFile &, QString *) override
    {
        ADD_FAILURE() << "the desk wrote a file";
        return false;
    }
};

// m_output is made here, before desk() can need *m_output to build the window.
DeskAtWork::DeskAtWork(Database &db)
    : m_db(db)
    , m_output(std::make_unique<NoOutput>())
{ }

DeskAtWork::~DeskAtWork() = default;

// Built on first use with the shared prompter, so everything the desk says reaches heard().
EnterKids &DeskAtWork::desk()
{
    if (!m_desk)
        m_desk = std::make_unique<EnterKids>(m_db, m_printer, m_prompter, *m_output);
    return *m_desk;
}

// A beep is any change in the prompter's beep count since the last call. Each message past
// m_messages is reported once, and the counter is advanced past it. Answers the call did not use
// are cleared, so none are left over for the next call.
void DeskAtWork::heard(const QString &call)
{
    if (m_prompter.beeps != m_beeps) {
        // m_desk is null after addClub reset it, so a beep there is reported without status text.
        const auto *bar = m_desk ? control<QStatusBar>(*m_desk, "status") : nullptr;
        ADD_FAILURE() << call.toStdString() << ": the desk beeped"
                      << (bar ? ", \"" + bar->currentMessage().toStdString() + "\"" : "");
        m_beeps = m_prompter.beeps;
    }
    for (; m_messages < m_prompter.messages.size(); ++m_messages)
        ADD_FAILURE() << call.toStdString() << ": the desk said \""
                      << m_prompter.messages[m_messages].text.toStdString() << "\"";
    m_prompter.answers.clear();
}

// The kind's radio button is clicked only when unchecked, so the window's reaction to a change
// runs. A swimmer of 0 or less leaves the swimmer list alone, as when adding someone new.
void DeskAtWork::pick(int club, bool relayTeam, int swimmer)
{
    EnterKids &d = desk();
    if (!pickRow(control<QListWidget>(d, "lsTeams"), club))
        ADD_FAILURE() << "the desk lists no club " << club;
    auto *kind = control<QRadioButton>(d, relayTeam ? "opRelay" : "opIndiv");
    if (kind && !kind->isChecked())
        kind->click();
    if (swimmer > 0 && !pickRow(control<QListWidget>(d, "lsKids"), swimmer))
        ADD_FAILURE() << "the desk lists no swimmer " << swimmer << " in club " << club;
}

// The window lives in an inner block, so its key is read before it is destroyed and before heard()
// runs. Town and state are typed into both the address boxes and the team boxes.
int DeskAtWork::addClub(const Club &club)
{
    int key = 0;
    {
        AddTeam window(m_db, m_prompter);
        if (auto *lsc = control<QComboBox>(window, "lscList"))
            lsc->setCurrentText(club.lsc);
        type(window, "txTeamCode", club.code);
        type(window, "txTeamName", club.name);
        type(window, "txShortname", club.shortName);
        type(window, "txCoach", club.coach);
        type(window, "txContact", club.contact);
        type(window, "txAdd1", club.address);
        type(window, "txTown", club.town);
        type(window, "txState", club.state);
        type(window, "txZip", club.zip);
        type(window, "txPhone", club.phone);
        type(window, "txFax", club.fax);
        type(window, "txEmail", club.email);
        type(window, "txTeamTown", club.town);
        type(window, "txTeamState", club.state);
        press(window, "AddTeam");
        key = window.newTeamKey();
    }
    heard("adding club " + club.code);
    // The desk lists the clubs it found when it opened.
    m_desk.reset();
    return key;
}

// Any sex other than "F" clicks the male button. CalcAge is ticked when the birthday is valid and
// cleared otherwise. With a date, the date is typed; without one, the birthday box is emptied and
// the age typed.
int DeskAtWork::addSwimmer(int club, const Typed &typed)
{
    pick(club, false, 0);
    EnterKids &d = desk();
    press(d, "btNewKid");
    if (auto *sex = control<QRadioButton>(d, typed.sex == QLatin1String("F") ? "FSex" : "Msex"))
        sex->click();
    type(d, "txNickname", typed.first);
    type(d, "txInit", typed.initial);
    type(d, "txLastName", typed.last);
    type(d, "txLegalname", typed.legal);
    tick(d, "CalcAge", typed.birthday.isValid());
    if (typed.birthday.isValid()) {
        // For example, 7 March 2015 is typed as "03/07/2015". editingFinished is emitted by hand
        // because setText() does not emit it.
        type(d, "txBirthday", typed.birthday.toString(QStringLiteral("MM/dd/yyyy")));
        if (QLineEdit *box = control(d, "txBirthday"))
            emit box->editingFinished();
    } else {
        type(d, "txBirthday", {});
        type(d, "txAge", QString::number(typed.age));
    }
    type(d, "txIDNumber", typed.id);
    tick(d, "Attached", typed.attached);
    press(d, "AddNew");
    heard("adding " + typed.first + " " + typed.last);
    return d.swimmerKey();
}

// The team's name goes into the first-name box and its letter into the initial box.
int DeskAtWork::addRelayTeam(
    int club, const QString &name, const QString &letter, const QString &sex)
{
    pick(club, true, 0);
    EnterKids &d = desk();
    press(d, "btNewKid");
    if (auto *button = control<QRadioButton>(d, sex == QLatin1String("F") ? "FSex" : "Msex"))
        button->click();
    type(d, "txNickname", name);
    type(d, "txInit", letter);
    press(d, "AddNew");
    heard("adding relay team " + name + " " + letter + " " + sex);
    return d.swimmerKey();
}

// For a relay team the second name goes into txInit. The Yes answer is queued before the press, so
// the change question finds it.
void DeskAtWork::saveNames(
    int club, int swimmer, bool relayTeam, const QString &first, const QString &last)
{
    pick(club, relayTeam, swimmer);
    EnterKids &d = desk();
    type(d, "txNickname", first);
    type(d, relayTeam ? "txInit" : "txLastName", last);
    m_prompter.answers.push_back(Prompter::Yes);
    press(d, "saveChanges");
    // The question asked before a name is changed is the one message expected.
    if (m_messages < m_prompter.messages.size()
        && m_prompter.messages.back().text.startsWith(
            QLatin1String("Do you REALLY want to change")))
        m_messages = m_prompter.messages.size();
    heard("saving " + first + " " + last);
}

void DeskAtWork::saveId(int club, int swimmer, const QString &id)
{
    pick(club, false, swimmer);
    EnterKids &d = desk();
    type(d, "txIDNumber", id);
    press(d, "saveChanges");
    heard("saving the ID " + id);
}

void DeskAtWork::saveAge(int club, int swimmer, int age)
{
    pick(club, false, swimmer);
    EnterKids &d = desk();
    type(d, "txAge", QString::number(age));
    press(d, "saveChanges");
    heard(QStringLiteral("saving the age %1").arg(age));
}

// CalcAge is cleared again after saving, so the box is left unticked for later calls.
void DeskAtWork::saveBirthday(int club, int swimmer, const QDate &birthday)
{
    pick(club, false, swimmer);
    EnterKids &d = desk();
    tick(d, "CalcAge", true);
    type(d, "txBirthday", birthday.toString(QStringLiteral("MM/dd/yyyy")));
    if (QLineEdit *box = control(d, "txBirthday"))
        emit box->editingFinished();
    press(d, "saveChanges");
    tick(d, "CalcAge", false);
    heard("saving the birthday " + birthday.toString(Qt::ISODate));
}

// Returns the event keys (Qt::UserRole) that showEvents put in lsEvents, in list order.
QList<int> DeskAtWork::offered(int club, int swimmer, bool relayTeam)
{
    pick(club, relayTeam, swimmer);
    EnterKids &d = desk();
    press(d, "showEvents");
    QList<int> keys;
    if (auto *list = control<QListWidget>(d, "lsEvents"))
        for (int row = 0; row < list->count(); ++row)
            keys << list->item(row)->data(Qt::UserRole).toInt();
    heard(QStringLiteral("showing events"));
    return keys;
}

// offered() fills the list first. Picking an item is done by making it current and emitting
// itemDoubleClicked. The new grid row is then found by its event key, and the seed and course are
// set with EditRole. An empty seed or course leaves that cell untouched.
void DeskAtWork::enterFromList(
    int club, int swimmer, bool relayTeam, int event, const QString &seed, const QString &course)
{
    offered(club, swimmer, relayTeam);
    EnterKids &d = desk();
    auto *list = control<QListWidget>(d, "lsEvents");
    QListWidgetItem *item = nullptr;
    for (int row = 0; list && row < list->count() && !item; ++row)
        if (list->item(row)->data(Qt::UserRole).toInt() == event)
            item = list->item(row);
    if (!item) {
        ADD_FAILURE() << "the desk's list does not offer event " << event << " to " << swimmer;
        return;
    }
    list->setCurrentItem(item);
    emit list->itemDoubleClicked(item);
    heard(QStringLiteral("entering from the list"));
    EntryGridModel *grid = d.gridModel();
    int row = -1;
    for (int r = 0; grid && r < grid->rowCount() && row < 0; ++r)
        if (grid->eventKey(r) == event)
            row = r;
    if (row < 0) {
        ADD_FAILURE() << "the desk's grid does not show event " << event << " of " << swimmer;
        return;
    }
    if (!seed.isEmpty())
        grid->setData(grid->index(row, EntryGridModel::Time), seed, Qt::EditRole);
    if (!course.isEmpty())
        grid->setData(grid->index(row, EntryGridModel::Course), course, Qt::EditRole);
    heard(QStringLiteral("typing a seed into the grid"));
}

// The event number is typed as text, so the window reads and checks it itself.
void DeskAtWork::enterByNumber(
    int club, int swimmer, bool relayTeam, const QString &number, const QString &seed)
{
    pick(club, relayTeam, swimmer);
    EnterKids &d = desk();
    type(d, "txEvnum", number);
    type(d, "txTime", seed);
    press(d, "EnterTime");
    heard("entering event " + number);
}
