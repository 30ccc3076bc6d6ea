/*
 * Drives the session dialog through its named child widgets, clicking buttons and setting list
 * rows as a user would. Each test then checks both the lists the dialog shows and the Sessions and
 * EvSessions rows it has written. The fixture gives each test a meet database with four events.
 * Helpers read a list's item texts or the keys held in each item's Qt::UserRole data, and they
 * query the tables directly so that every check sees what was written at the click. The scripted
 * prompter collects the messages the dialog shows, and the tests count and compare them.
 */
#include "meet/dialogs/SetSessions.h"

#include "platform/db/Database.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "support/TestMeetDb.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Four events (keys 1 to 4) and no sessions.
class SetSessionsTest : public TestMeetDb
{
protected:
    void SetUp() override
    {
        TestMeetDb::SetUp();
        for (int i = 0; i < 4; ++i)
            addEvent();
    }
    // Looks a control up by type and object name, so tests reach it without the dialog exposing
    // it; a missing control is reported with its name before the null pointer comes back.
    template<typename T>
    static T *control(QWidget &dialog, const char *name)
    {
        T *widget = dialog.findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // The race-type option is clicked before the name is typed and added, so the new session takes
    // that type; the tests show prelims stored as race type 1 and finals as race type 3.
    static void addSession(SetSessions &dialog, const QString &name, bool finals = false)
    {
        control<QRadioButton>(dialog, finals ? "opFinals" : "opPrelims")->click();
        control<QLineEdit>(dialog, "txSessionName")->setText(name);
        control<QPushButton>(dialog, "AddSession")->click();
    }
    // Keys come from each item's Qt::UserRole data, so checks follow database keys rather than the
    // text a list shows.
    static QList<int> keysOf(QListWidget *list)
    {
        QList<int> keys;
        for (int i = 0; i < list->count(); ++i)
            keys << list->item(i)->data(Qt::UserRole).toInt();
        return keys;
    }
    static QStringList textsOf(QListWidget *list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    // Reads every session row from the table as key|name|race type in key order, showing what was
    // stored rather than what the list shows.
    QStringList sessionRows()
    {
        QStringList rows;
        Recordset rs = Recordset::openQuery(
            db(), "SELECT SessionKey, SessionName, RaceTypeKey FROM Sessions ORDER BY SessionKey");
        for (; !rs.eof(); rs.moveNext())
            rows << QString("%1|%2|%3")
                        .arg(rs.getInt("SessionKey"))
                        .arg(rs.getText("SessionName"))
                        .arg(rs.getInt("RaceTypeKey"));
        return rows;
    }
    // Event keys linked to one session, sorted by key, so the check does not depend on the order
    // in which links were made.
    QList<int> linkedEvents(int session)
    {
        QList<int> keys;
        Recordset rs = Recordset::openQuery(db(),
            "SELECT EventKey FROM EvSessions WHERE SessionKey = ? ORDER BY EventKey", { session });
        for (; !rs.eof(); rs.moveNext())
            keys << rs.getInt("EventKey");
        return keys;
    }

    ScriptedPrompter prompter;
};

} // namespace

TEST_F(SetSessionsTest, AddedSessionsAreWrittenAtOnce)
{
    SetSessions dialog(db(), prompter);
    EXPECT_EQ(dialog.windowTitle(), "Set meet sessions");
    EXPECT_FALSE(control<QPushButton>(dialog, "ClearEvents")->isEnabled());
    addSession(dialog, "Saturday AM");
    addSession(dialog, "  Saturday PM"); // leading blanks stay
    addSession(dialog, "   "); // nothing but blanks: nothing happens
    addSession(dialog, "Sunday finals and the awards ceremony", true);
    auto *sessions = control<QListWidget>(dialog, "lsSessions");
    // The blank-only name adds no row, so keys run 1 to 3 with no gap; the long name is cut to 25
    // characters ("Sunday finals and the awa") both in the list and in the table.
    EXPECT_EQ(keysOf(sessions), (QList<int> { 1, 2, 3 }));
    EXPECT_EQ(textsOf(sessions),
        (QStringList { "Saturday AM", "  Saturday PM", "Sunday finals and the awa" }));
    EXPECT_EQ(sessionRows(),
        (QStringList { "1|Saturday AM|1", "2|  Saturday PM|1", "3|Sunday finals and the awa|3" }));
    // After each add the name box is emptied.
    EXPECT_EQ(control<QLineEdit>(dialog, "txSessionName")->text(), "");
}

TEST_F(SetSessionsTest, CopyInLinksTheSelectedEvents)
{
    SetSessions dialog(db(), prompter);
    auto *events = control<QListWidget>(dialog, "lsEvents");
    auto *inSession = control<QListWidget>(dialog, "lsEventsInSession");
    auto *sessions = control<QListWidget>(dialog, "lsSessions");
    ASSERT_EQ(keysOf(events), (QList<int> { 1, 2, 3, 4 }));

    // No session yet, then none selected: the two messages, nothing linked.
    events->item(0)->setSelected(true);
    // The first click comes with no session at all; the second comes after "Morning" is added but
    // with no session current, which gives the second message.
    control<QPushButton>(dialog, "CopyIn")->click();
    addSession(dialog, "Morning");
    control<QPushButton>(dialog, "CopyIn")->click();
    ASSERT_EQ(prompter.messages.size(), 2u);
    EXPECT_EQ(prompter.messages[0].text,
        "Add at least one session name and select it before selecting events");
    EXPECT_EQ(prompter.messages[1].text, "You must select a session first");
    EXPECT_EQ(count("SELECT COUNT(*) FROM EvSessions"), 0);

    // Making the session current fills the name box with its name and enables ClearEvents, which
    // was off while no session was current.
    sessions->setCurrentRow(0);
    EXPECT_TRUE(control<QPushButton>(dialog, "ClearEvents")->isEnabled());
    EXPECT_EQ(control<QLineEdit>(dialog, "txSessionName")->text(), "Morning");
    for (int row : { 0, 2, 3 })
        events->item(row)->setSelected(true);
    control<QPushButton>(dialog, "CopyIn")->click();
    EXPECT_EQ(linkedEvents(1), (QList<int> { 1, 3, 4 }));
    EXPECT_EQ(keysOf(inSession), (QList<int> { 1, 3, 4 }));
    // Copied events leave the left list, so only event 2 is left to pick.
    EXPECT_EQ(keysOf(events), (QList<int> { 2 }));

    // Picked again after "Show all events again": still one link, listed once.
    control<QPushButton>(dialog, "Showall")->click();
    ASSERT_EQ(keysOf(events), (QList<int> { 1, 2, 3, 4 }));
    events->item(0)->setSelected(true);
    events->item(1)->setSelected(true);
    // Event 1 is already linked, so only event 2 gets a new link, and it is appended to the
    // in-session list after the earlier three rather than sorted in.
    control<QPushButton>(dialog, "CopyIn")->click();
    EXPECT_EQ(linkedEvents(1), (QList<int> { 1, 2, 3, 4 }));
    EXPECT_EQ(keysOf(inSession), (QList<int> { 1, 3, 4, 2 }));

    // ClearEvents removes every link of the current session, both from the table and from the
    // list.
    control<QPushButton>(dialog, "ClearEvents")->click();
    EXPECT_EQ(linkedEvents(1), QList<int> {});
    EXPECT_EQ(inSession->count(), 0);
}

TEST_F(SetSessionsTest, ClearAllSessionsOfOneKind)
{
    {
        SetSessions dialog(db(), prompter);
        addSession(dialog, "Prelims");
        addSession(dialog, "Finals", true);
        auto *sessions = control<QListWidget>(dialog, "lsSessions");
        auto *events = control<QListWidget>(dialog, "lsEvents");
        // Row 0 of the event list is copied into each session in turn.
        for (int session : { 0, 1 }) {
            sessions->setCurrentRow(session);
            events->item(0)->setSelected(true);
            control<QPushButton>(dialog, "CopyIn")->click();
        }
        control<QRadioButton>(dialog, "opFinals")->click();
        // With the finals option chosen, ClearSessions deletes only the finals session and its
        // links; the prelims session and its link stay in the tables, though the list is left
        // empty.
        control<QPushButton>(dialog, "ClearSessions")->click();
        EXPECT_EQ(sessions->count(), 0);
        EXPECT_EQ(sessionRows(), (QStringList { "1|Prelims|1" }));
        EXPECT_EQ(linkedEvents(1), (QList<int> { 1 }));
        EXPECT_EQ(linkedEvents(2), QList<int> {});
    }
    // A fresh dialog reads its sessions from the database, so the kept prelims session shows
    // again.
    SetSessions dialog(db(), prompter);
    EXPECT_EQ(textsOf(control<QListWidget>(dialog, "lsSessions")), (QStringList { "Prelims" }));
}

// A rename is written at the "Edit" click, to the selected session only, cut as a new name is.
TEST_F(SetSessionsTest, EditRenamesTheSelectedSession)
{
    SetSessions dialog(db(), prompter);
    addSession(dialog, "One");
    addSession(dialog, "Two");
    // The last add left the prelims option chosen, so this clear deletes sessions 1 and 2; the
    // next adds get keys 3 and 4, so deleted keys are not reused.
    control<QPushButton>(dialog, "ClearSessions")->click();
    addSession(dialog, "Three");
    addSession(dialog, "Four");
    auto *sessions = control<QListWidget>(dialog, "lsSessions");
    auto *name = control<QLineEdit>(dialog, "txSessionName");

    // Nothing selected: nothing changes.
    name->setText("Nobody");
    // With no session current, the Edit click writes nothing.
    control<QPushButton>(dialog, "Editses")->click();
    EXPECT_EQ(sessionRows(), (QStringList { "3|Three|1", "4|Four|1" }));

    sessions->setCurrentRow(1);
    name->setText("Sunday morning warm-up and heats");
    // The rename goes to key 4 only and is cut to 25 characters, as a new name is.
    control<QPushButton>(dialog, "Editses")->click();
    EXPECT_EQ(sessionRows(), (QStringList { "3|Three|1", "4|Sunday morning warm-up an|1" }));
    EXPECT_EQ(textsOf(sessions), (QStringList { "Three", "Sunday morning warm-up an" }));
}

// At the window's first size both event columns show each event's whole line (number, sex,
// age group and stroke, spread by tabs) without scrolling sideways.
TEST_F(SetSessionsTest, EventColumnsShowWholeLinesAtTheFirstSize)
{
    // A fifth event, with the arguments shown, joins the fixture's four, so each list ends with
    // five lines.
    addEvent(5, false, QStringLiteral("M"), false, 1650, 99);
    SetSessions dialog(db(), prompter);
    addSession(dialog, "Morning");
    control<QListWidget>(dialog, "lsSessions")->setCurrentRow(0);
    auto *events = control<QListWidget>(dialog, "lsEvents");
    // Every event is linked and then shown again, so both lists hold all five lines.
    events->selectAll();
    control<QPushButton>(dialog, "CopyIn")->click();
    control<QPushButton>(dialog, "Showall")->click();
    // The dialog is shown and pending events are handled, so the lists are laid out at the
    // window's first size before their viewports are measured.
    dialog.show();
    QCoreApplication::processEvents();
    for (const char *name : { "lsEvents", "lsEventsInSession" }) {
        SCOPED_TRACE(name);
        auto *list = control<QListWidget>(dialog, name);
        ASSERT_EQ(list->count(), 5);
        // The widest line's size hint must fit within the visible width, so no sideways scrolling
        // is needed.
        EXPECT_LE(list->sizeHintForColumn(0), list->viewport()->width());
    }
}
