/*
 * Tests the relay-names dialog against a small meet written straight into the test database. SetUp
 * adds one girls' event, two clubs, three relay rows for club AAA and a pool of single swimmers.
 * Each test builds a SetRelayNames over that database, picks a round with setEvent, loads a relay
 * with chooseRelay and moves swimmers with addEntrant. It then reads the dialog's named child
 * widgets and the RelayNames rows to check what was shown and stored.
 */
#include "mainwindow/dialogs/SetRelayNames.h"

#include "platform/prompts/ScriptedPrompter.h"
#include "support/TestMeetDb.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// Two relays of club AAA in a girls' relay for ages 0 to 12 (first swims), one of them also
// in the semifinal, and a swimmer pool that tries every rule of eligibility: a boy, a girl of
// 13, an unattached girl, a girl of another club, and the relay team's own row.
class SetRelayNamesTest : public TestMeetDb
{
protected:
    void SetUp() override
    {
        TestMeetDb::SetUp();
        // eventKey must be set before any result() call, because result() writes it into each
        // Entry row.
        eventKey = addEvent(6, false, QStringLiteral("F"));
        aaa = team("AAA");
        bbb = team("BBB");
        // Relay teams are swimmer rows with relayTeam true and age 0. The race type, 1 or 6,
        // decides which round lists each relay.
        relayA = result(swimmer("AAA", "A", "F", 0, aaa, true, true), 1);
        relayB = result(swimmer("AAA", "B", "F", 0, aaa, true, true), 1);
        semiA = result(swimmer("AAA", "Semi", "F", 0, aaa, true, true), 6);
        // The order here fixes the indexes the expectations use: girls[0] is Ann and girls[4] is
        // Eve.
        for (const char *name : { "Ann", "Bea", "Cat", "Dot", "Eve" })
            girls << swimmer(name, "Girl", "F", 10, aaa, false, true);
        boy = swimmer("Al", "Boy", "M", 10, aaa, false, true);
        // These three keys are not kept, since the tests only check that these swimmers are absent
        // from the eligible list.
        swimmer("Old", "Girl", "F", 13, aaa, false, true);
        swimmer("Free", "Girl", "F", 10, aaa, false, false);
        swimmer("Other", "Girl", "F", 10, bbb, false, true);
    }

    int team(const char *code)
    {
        // TeamCode and TeamName get the same text, and the relay list shows that code before the
        // swimmer's last name.
        db().exec(QStringLiteral("INSERT INTO Teams (TeamCode, TeamName) VALUES (?, ?)"),
            { QLatin1String(code), QLatin1String(code) });
        return int(db().lastInsertRowId());
    }
    int swimmer(const char *first, const char *last, const char *sex, int age, int teamKey,
        bool relayTeam, bool attached)
    {
        // Both flags are stored as -1 for true and 0 for false.
        db().exec(QStringLiteral("INSERT INTO Swimmer (Frname, Lname, Sex, AgeClass, TeamKey, "
                                 "RelayTeam, Attached) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            { QLatin1String(first), QLatin1String(last), QLatin1String(sex), age, teamKey,
                relayTeam ? -1 : 0, attached ? -1 : 0 });
        return int(db().lastInsertRowId());
    }
    int result(int swimmerKey, int raceType)
    {
        db().exec(QStringLiteral("INSERT INTO Entry (SwimmerKey, EventKey, SeedTime) VALUES (?, "
                                 "?, 0)"),
            { swimmerKey, eventKey });
        // lastInsertRowId here still holds the Entry row just inserted, so this insert must
        // directly follow the one above it. The key returned is that of the Results row.
        db().exec(QStringLiteral("INSERT INTO Results (Entrykey, Result, Backup, Scratch, DQ, "
                                 "CourseKey, raceType) VALUES (?, 0, 0, 0, 0, 1, ?)"),
            { db().lastInsertRowId(), raceType });
        return int(db().lastInsertRowId());
    }
    // Each pair holds (Order, swimmerKey), sorted by Order, to match the expected lists in the
    // tests.
    QList<std::pair<int, int>> legs(int resultKey)
    {
        QList<std::pair<int, int>> rows;
        auto rs = Recordset::openQuery(db(),
            QStringLiteral("SELECT swimmerKey, \"Order\" FROM RelayNames WHERE ResultKey = ? "
                           "ORDER BY \"Order\""),
            { resultKey });
        for (; !rs.eof(); rs.moveNext())
            rows << std::make_pair(rs.value(QStringLiteral("Order")).toInt(),
                rs.value(QStringLiteral("swimmerKey")).toInt());
        return rows;
    }
    static QStringList texts(QListWidget *list)
    {
        QStringList lines;
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }
    template<typename T>
    static T *control(QWidget &dialog, const char *name)
    {
        T *widget = dialog.findChild<T *>(QLatin1String(name));
        // A missing widget is recorded as a failure but does not end the test, and null is
        // returned.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Adds the eligible swimmer whose line starts with the text.
    static void pick(SetRelayNames &dialog, const QString &line)
    {
        auto *eligible = control<QListWidget>(dialog, "lsEligible");
        // The prefix has to match exactly one eligible line. "Girl, Dot" matches "Girl, Dot 10".
        const auto found = eligible->findItems(line, Qt::MatchStartsWith);
        ASSERT_EQ(found.size(), 1) << line.toStdString();
        eligible->setCurrentItem(found.first());
        dialog.addEntrant();
    }

    ScriptedPrompter prompter;
    int eventKey = 0, aaa = 0, bbb = 0, relayA = 0, relayB = 0, semiA = 0, boy = 0;
    QList<int> girls;
};

} // namespace

// Five entrants show the warning and store only the first four, as orders 1 to 4; choosing
// another relay stores the first before the second loads, and only the eligible swimmers are
// offered.
TEST_F(SetRelayNamesTest, StoresTheFirstFourLegsWhenAnotherRelayIsChosenOrOnClose)
{
    SetRelayNames dialog(db(), prompter);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Enter relay names"));
    dialog.setEvent(eventKey, 1);
    auto *relays = control<QListWidget>(dialog, "lsRelays");
    // Only race type 1 relays appear in round 1, so the semifinal relay is absent.
    ASSERT_EQ(texts(relays), (QStringList { "AAA A", "AAA B" }));
    dialog.chooseRelay(0);
    EXPECT_EQ(control<QLabel>(dialog, "lbTeamCode")->text(), QStringLiteral("AAA"));
    EXPECT_EQ(texts(control<QListWidget>(dialog, "lsEligible")),
        (QStringList {
            "Girl, Ann 10", "Girl, Bea 10", "Girl, Cat 10", "Girl, Dot 10", "Girl, Eve 10" }));
    // Eve is picked first, so she gets order 1, followed by Ann, Bea and Cat. Dot, the fifth,
    // trips the too-many warning and is not stored.
    for (const char *line : { "Girl, Eve", "Girl, Ann", "Girl, Bea", "Girl, Cat", "Girl, Dot" })
        pick(dialog, QLatin1String(line));
    EXPECT_FALSE(control<QLabel>(dialog, "lbTooMany")->isHidden());
    // Nothing is written while the relay is still being edited.
    EXPECT_TRUE(legs(relayA).isEmpty());

    dialog.chooseRelay(1);
    EXPECT_EQ(legs(relayA),
        (QList<std::pair<int, int>> {
            { 1, girls[4] }, { 2, girls[0] }, { 3, girls[1] }, { 4, girls[2] } }));
    EXPECT_TRUE(control<QLabel>(dialog, "lbTooMany")->isHidden());
    pick(dialog, QStringLiteral("Girl, Dot"));
    control<QPushButton>(dialog, "Close")->click();
    // Close stores the relay now loaded, just as choosing another relay did.
    EXPECT_EQ(legs(relayB), (QList<std::pair<int, int>> { { 1, girls[3] } }));

    // Loaded again, the stored legs show; "Clear" deletes them at once.
    SetRelayNames again(db(), prompter);
    again.setEvent(eventKey, 1);
    again.chooseRelay(0);
    // Entrants read "First Last", while the eligible list reads "Last, First age".
    EXPECT_EQ(texts(control<QListWidget>(again, "lsEntrants")),
        (QStringList { "Eve Girl", "Ann Girl", "Bea Girl", "Cat Girl" }));
    control<QPushButton>(again, "Clear")->click();
    EXPECT_TRUE(legs(relayA).isEmpty());
    // Clear deletes only the loaded relay's legs, so relay B keeps its one leg.
    EXPECT_EQ(legs(relayB).size(), 1);
}

// Which relays are listed follows the round in view; a mixed event offers both sexes.
TEST_F(SetRelayNamesTest, RoundsAndSexes)
{
    {
        SetRelayNames dialog(db(), prompter);
        // Round 6 lists only the semifinal relay, and no relay was entered for round 3.
        dialog.setEvent(eventKey, 6);
        EXPECT_EQ(texts(control<QListWidget>(dialog, "lsRelays")), (QStringList { "AAA Semi" }));
        dialog.setEvent(eventKey, 3);
        EXPECT_TRUE(texts(control<QListWidget>(dialog, "lsRelays")).isEmpty());
    }
    db().exec(QStringLiteral("UPDATE Events SET Sex = 'N' WHERE EventKey = ?"), { eventKey });
    SetRelayNames dialog(db(), prompter);
    dialog.setEvent(eventKey, 1);
    dialog.chooseRelay(0);
    const QStringList offered = texts(control<QListWidget>(dialog, "lsEligible"));
    // Six is the five girls plus the boy. The girl of 13, the unattached girl and the other club's
    // girl stay excluded even in a mixed event.
    EXPECT_EQ(offered.size(), 6);
    EXPECT_TRUE(offered.contains(QStringLiteral("Boy, Al 10")));
}
