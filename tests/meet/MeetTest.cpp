#include "support/TestMeetDb.h"

#include "meet/Meet.h"

#include <QTemporaryDir>

// A meet database whose Meet table is built but holds no row yet, as the main window has it
// between creating the tables and storing the new meet row.
class NewMeetTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_db = Database::create(m_dir.filePath(QStringLiteral("new.sqlite")));
        m_meet.setDB(*m_db);
        Events().createTable(*m_db);
        m_meet.createTable(*m_db);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;
    Meet m_meet;
};

TEST_F(NewMeetTable, EmptyTableReadsAsNoMeet)
{
    EXPECT_EQ(m_meet.Meetname(), QString());
    EXPECT_EQ(m_meet.meetDate(), Meet::zeroDate());
    // Meet types come with the meet table.
    EXPECT_EQ(
        m_db->scalar("SELECT MeetTypeName FROM MeetType WHERE MeetTypeKey = 7").toString(), "Open");
}

TEST_F(NewMeetTable, NewRowIsStoredInOneStepAndReadsBackVersion66)
{
    m_meet.CreateMeet();
    m_meet.setMeetDate(QDate(2026, 6, 12));
    m_meet.setMeetname(QString(51, QLatin1Char('N')));
    m_meet.setLocation(QString(31, QLatin1Char('L')));
    m_meet.setCoursekey(2);
    m_meet.setFINALS(true);
    m_meet.setSanction(QString(21, QLatin1Char('S')));
    // Nothing reaches the table before update.
    EXPECT_EQ(m_db->scalar("SELECT COUNT(*) FROM Meet").toInt(), 0);
    m_meet.update();

    EXPECT_EQ(m_db->scalar("SELECT COUNT(*) FROM Meet").toInt(), 1);
    EXPECT_FLOAT_EQ(m_db->scalar("SELECT Version FROM Meet").toFloat(), 6.6f);
    // Texts longer than their fields are cut to the field size.
    EXPECT_EQ(m_meet.Meetname(), QString(50, QLatin1Char('N')));
    EXPECT_EQ(
        m_db->scalar("SELECT MeetLocation FROM Meet").toString(), QString(30, QLatin1Char('L')));
    EXPECT_EQ(m_db->scalar("SELECT Sanction FROM Meet").toString(), QString(20, QLatin1Char('S')));
    EXPECT_EQ(m_meet.coursekey(), 2);
    // No end date: the meet ends the day it starts.
    EXPECT_EQ(m_meet.endDate(), QDate(2026, 6, 12));

    // A second object opening the same database sees the same row and changes nothing.
    Meet other;
    other.setDB(*m_db);
    other.openTable();
    EXPECT_EQ(other.meetDate(), QDate(2026, 6, 12));
    EXPECT_FLOAT_EQ(m_db->scalar("SELECT Version FROM Meet").toFloat(), 6.6f);
}

// A cut to the field's size leaves out whole the character it would split: an emoji at the
// limit is dropped, never stored as half a pair.
TEST_F(NewMeetTable, TextsAreCutAsWholeCharacters)
{
    const QString swimmer = QString::fromUtf8("\xF0\x9F\x8F\x8A");
    m_meet.CreateMeet();
    m_meet.setMeetname(QString(49, QLatin1Char('N')) + swimmer);
    m_meet.setLocation(QString(28, QLatin1Char('L')) + swimmer + "x");
    m_meet.update();
    EXPECT_EQ(m_meet.Meetname(), QString(49, QLatin1Char('N')));
    EXPECT_EQ(m_db->scalar("SELECT MeetLocation FROM Meet").toString(),
        QString(28, QLatin1Char('L')) + swimmer);
    EXPECT_EQ(m_db->scalar("SELECT length(MeetName) FROM Meet").toInt(), 49);
}

// The new-meet dialog hands over a date it could not read, or none, as an invalid date: the
// row must hold no date then, so that a missing end date still reads as the start date.
TEST_F(NewMeetTable, DateLeftBlankIsStoredAsNoDate)
{
    m_meet.CreateMeet();
    m_meet.setMeetDate(QDate(2026, 6, 12));
    m_meet.setEndDate(QDate());
    m_meet.update();
    EXPECT_TRUE(m_db->scalar("SELECT MeetEndDate FROM Meet").isNull());
    EXPECT_EQ(m_meet.endDate(), QDate(2026, 6, 12));
}

// A meet database built around a meet file that was not read must not be taken for one
// that was: the reader refuses, and the row stays unwritten.
TEST_F(NewMeetTable, MeetFileThatCannotBeReadIsRefused)
{
    EXPECT_THROW(m_meet.readMeet(m_dir.filePath(QStringLiteral("Spring.rv6"))), MeetFileError);
    EXPECT_EQ(m_db->scalar("SELECT COUNT(*) FROM Meet").toInt(), 0);
}

class MeetRecord : public TestMeetDb
{
};

TEST_F(MeetRecord, LetsOutsideTheNewRowEditTheStoredRow)
{
    Meet meet;
    meet.setDB(db());
    meet.openTable();
    meet.setEndDate(QDate(2026, 6, 20));
    meet.setMeetname(QStringLiteral("Summer Champs"));
    meet.setCoursekey(3);

    Meet fresh;
    fresh.setDB(db());
    fresh.openTable();
    EXPECT_EQ(fresh.Meetname(), "Summer Champs");
    EXPECT_EQ(fresh.endDate(), QDate(2026, 6, 20));
    EXPECT_EQ(fresh.getDate(), QDate(2026, 6, 12));
    EXPECT_EQ(fresh.coursekey(), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Meet"), 1);
    // The location getter names a meet file's location, never the stored one.
    EXPECT_EQ(fresh.location(), QString());
}

TEST_F(MeetRecord, GetEventUsesTheCursorNotTheInMemoryList)
{
    Events events;
    events.setDB(db());
    events.openTable();
    for (int i = 1; i <= 3; ++i) {
        events.AddNew();
        events.setEventNumber(QString::number(i));
        events.setDistance(50 * i);
        events.update();
    }
    Meet meet;
    meet.setDB(db());
    meet.openTable();
    EXPECT_EQ(meet.eventCount(), 0);
    Events &found = meet.getEvent(2);
    EXPECT_FALSE(found.cursor().noMatch());
    EXPECT_EQ(found.Distance(), 100);
}

TEST_F(MeetRecord, LoadEventsCopiesEveryEventInTableOrder)
{
    Events events;
    events.setDB(db());
    events.openTable();
    const struct
    {
        QString label;
        int distance;
        QString sex;
        int expectedNumber;
    } rows[] = { { " 1", 50, "F", 1 }, { "2", 100, "M", 2 }, { "12A", 200, "N", 12 } };
    for (const auto &row : rows) {
        events.AddNew();
        events.setEventNumber(row.label);
        events.setDistance(row.distance);
        events.setSex(row.sex);
        events.setMinage(9);
        events.setMaxage(10);
        events.setStrokeKey(3);
        events.setSlowcut(45.5f);
        events.setFinal(row.distance == 100);
        events.update();
    }
    Meet meet;
    meet.setDB(db());
    meet.openTable();
    meet.loadEvents();
    ASSERT_EQ(meet.eventCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(rows[i].label.toStdString());
        const clsEvent &e = meet.loadedEvents().at(i);
        EXPECT_EQ(e.EventNumber(), rows[i].expectedNumber);
        EXPECT_EQ(e.Distance(), rows[i].distance);
        EXPECT_EQ(e.sex(), rows[i].sex);
        EXPECT_EQ(e.minage(), 9);
        EXPECT_EQ(e.maxage(), 10);
        EXPECT_EQ(e.strokeKey(), 3);
        EXPECT_FLOAT_EQ(e.slowcut(), 45.5f);
        EXPECT_EQ(e.final(), rows[i].distance == 100);
        // loadEvents leaves the wordings empty.
        EXPECT_TRUE(e.AgeString().isEmpty());
    }
    // Loading again replaces the list.
    meet.loadEvents();
    EXPECT_EQ(meet.eventCount(), 3);
}
