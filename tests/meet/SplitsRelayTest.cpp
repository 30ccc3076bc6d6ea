#include "support/TestMeetDb.h"

#include "meet/RelayNames.h"
#include "meet/splits.h"

class SplitsRelayTest : public TestMeetDb
{
protected:
    int addSwimmer(const QString &first, const QString &last, int age)
    {
        db().exec(
            "INSERT INTO Swimmer (Frname, Lname, AgeClass) VALUES (?, ?, ?)", { first, last, age });
        return int(db().lastInsertRowId());
    }
};

// Splits come back by time, not by sequence: the split editor's new split of time 0 first.
TEST_F(SplitsRelayTest, SplitsComeBackInOrderOfTime)
{
    splits s;
    s.setDB(db());
    s.openTable();
    s.addSplit(7, 30.12f, 1);
    s.addSplit(7, 102.50f, 2);
    s.addSplit(7, 135.00f, 3);
    s.addSplit(8, 29.00f, 1); // another result's split stays out
    EXPECT_EQ(s.getSplits(7), (QList<float> { 30.12f, 102.50f, 135.00f }));
    s.addSplit(7, 0.0f, 4);
    EXPECT_EQ(s.getSplits(7), (QList<float> { 0.0f, 30.12f, 102.50f, 135.00f }));

    s.removeSplits(7);
    EXPECT_TRUE(s.getSplits(7).isEmpty());
    EXPECT_EQ(s.getSplits(8).size(), 1);
    s.removeSplits(99); // a result without splits: nothing happens
}

TEST_F(SplitsRelayTest, RelayLegNamesInTheirThreeForms)
{
    const int kate = addSwimmer("Kate", "O'Brien", 12);
    const int lou = addSwimmer("Lou", "Ng", 0);
    const int gone = addSwimmer("Gone", "Away", 11);
    const int noFirst = addSwimmer("", "Solo", 13);
    RelayNames legs;
    legs.setDB(db());
    // Added out of leg order: the legs still come back by leg.
    legs.addRelayKid(40, lou, 2);
    legs.addRelayKid(40, kate, 1);
    legs.addRelayKid(40, gone, 3);
    legs.addRelayKid(40, noFirst, 4);
    legs.addRelayKid(41, kate, 1);
    db().exec("DELETE FROM Swimmer WHERE SwimmerKey = ?", { gone });

    EXPECT_EQ(legs.getRelayNames(40), (QStringList { "Kate O'Brien", "Lou Ng", " Solo" }));
    EXPECT_EQ(legs.getShortRelayNames(40), (QStringList { "K O'Brien", "L Ng", " Solo" }));
    EXPECT_EQ(legs.getRelayNameAges(40), (QStringList { "Kate O'Brien 12", "Lou Ng", " Solo 13" }));
    EXPECT_TRUE(legs.getRelayNames(42).isEmpty());

    Recordset record = legs.getRelayNameRecord(41);
    ASSERT_FALSE(record.eof());
    EXPECT_EQ(record.getText("Lname"), "O'Brien");
    EXPECT_EQ(record.getInt("Order"), 1);
    EXPECT_EQ(record.getInt("AgeClass"), 12);
    record.moveNext();
    EXPECT_TRUE(record.eof());

    // A whole event's legs at once: per swim the same names as one swim's, a swim of another
    // event left out.
    db().exec("INSERT INTO Entry (Entrykey, EventKey) VALUES (1, 5), (2, 6)");
    db().exec("INSERT INTO Results (ResultKey, Entrykey) VALUES (40, 1), (41, 1), (43, 2)");
    legs.addRelayKid(43, lou, 1);
    const QHash<int, QStringList> event = legs.relayNameAgesOfEvent(5);
    EXPECT_EQ(event.size(), 2);
    EXPECT_EQ(event.value(40), legs.getRelayNameAges(40));
    EXPECT_EQ(event.value(41), legs.getRelayNameAges(41));
    EXPECT_EQ(legs.relayNameAgesOfEvent(6).value(43), QStringList { "Lou Ng" });
}
