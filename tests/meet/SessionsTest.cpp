#include "support/TestMeetDb.h"

#include "foundation/Profile.h"
#include "meet/Events.h"
#include "meet/Sessions.h"

#include <QFile>

namespace {

// The program's own INI-form meet file, with only what the session reader looks at.
QString writeMeetFile(const QString &folder, const QString &text)
{
    const QString path = folder + QStringLiteral("/meet.rv6");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text.toUtf8());
    return path;
}

} // namespace

class SessionsTest : public TestMeetDb
{
protected:
    void SetUp() override
    {
        TestMeetDb::SetUp();
        m_sessions.setDB(db());
    }

    // Event keys linked to a session, in key order.
    QList<int> linked(int sessionKey)
    {
        QList<int> keys;
        Recordset rs = Recordset::openQuery(db(),
            "SELECT EventKey FROM EvSessions WHERE SessionKey = ? ORDER BY EventKey",
            { sessionKey });
        for (; !rs.eof(); rs.moveNext())
            keys << rs.getInt("EventKey");
        return keys;
    }

    QList<QPair<QString, int>> listed()
    {
        QList<QPair<QString, int>> out;
        for (m_sessions.openTable(); m_sessions.hasMoreElements(); m_sessions.nextSession())
            out << qMakePair(m_sessions.SessionName(), m_sessions.sessionKey());
        return out;
    }

    Sessions m_sessions;
};

TEST_F(SessionsTest, MeetFileWithoutSessionCountGivesSessionOneWithEventOne)
{
    Profile file;
    file.setFilename(writeMeetFile(folder(), "[Meet]\nName=Spring\n"));
    m_sessions.buildSessionTable_Rv6(file);
    ASSERT_EQ(listed(), (QList<QPair<QString, int>> { { "Session 1", 1 } }));
    EXPECT_EQ(count("SELECT RaceTypeKey FROM Sessions WHERE SessionKey = 1"), 1);
    EXPECT_EQ(m_sessions.listedSessions().first().sex(), "N");
    EXPECT_EQ(linked(1), QList<int> { 1 });
}

TEST_F(SessionsTest, LastEventsOfTheFileDecideTheLinks)
{
    const struct
    {
        QString file;
        QList<QList<int>> expected;
    } cases[] = {
        { "[Meet]\nNumsessions=3\n[Session 1]\nName=Fri PM\nLastEvent=5\n"
          "[Session 2]\nName=Sat AM\nLastEvent=3\n[Session 3]\nName=Sat PM\nLastEvent=9\n",
            { { 1, 2, 3, 4, 5 }, {}, { 6, 7, 8, 9 } } },
        // Events past the last session's last event stand in no session.
        { "[Meet]\nNumsessions=2\n[Session 1]\nLastEvent=4\n[Session 2]\nLastEvent=10\n",
            { { 1, 2, 3, 4 }, { 5, 6, 7, 8, 9, 10 } } },
        // Counts that are no number give nothing.
        { "[Meet]\nNumsessions=many\n", {} },
        { "[Meet]\nNumsessions=1\n[Session 1]\nLastEvent=x\n", { {} } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // A fresh database per case: the positions stand for the keys of a new meet.
        QTemporaryDir dir;
        auto fresh = MeetFixture::createMeet(dir.filePath("m.sqlite"));
        Sessions sessions;
        sessions.setDB(*fresh);
        Profile file;
        file.setFilename(writeMeetFile(dir.path(), c.file));
        sessions.buildSessionTable_Rv6(file);
        EXPECT_EQ(fresh->scalar("SELECT COUNT(*) FROM Sessions").toInt(), c.expected.size());
        for (int s = 0; s < c.expected.size(); ++s) {
            QList<int> keys;
            Recordset rs = Recordset::openQuery(*fresh,
                "SELECT EventKey FROM EvSessions WHERE SessionKey = ? ORDER BY EventKey",
                { s + 1 });
            for (; !rs.eof(); rs.moveNext())
                keys << rs.getInt("EventKey");
            EXPECT_EQ(keys, c.expected[s]) << "session " << s + 1;
        }
    }
}

// A damaged file whose last event is past the int range once ran the event key round and
// never ended; the links stop at the highest key a meet file can number.
TEST_F(SessionsTest, DamagedLastEventOfAMeetFileEnds)
{
    Profile file;
    file.setFilename(writeMeetFile(folder(),
        "[Meet]\nNumsessions=2\n[Session 1]\nLastEvent=3\n[Session 2]\nLastEvent=99999999999\n"));
    m_sessions.buildSessionTable_Rv6(file);
    EXPECT_EQ(linked(1), (QList<int> { 1, 2, 3 }));
    EXPECT_EQ(count("SELECT COUNT(*) FROM EvSessions WHERE SessionKey = 2"), 32767 - 3);
    EXPECT_EQ(count("SELECT MAX(EventKey) FROM EvSessions"), 32767);
}

TEST_F(SessionsTest, SessionsListedByAReaderAreLinkedWithoutNewRows)
{
    m_sessions.add("all", 6, "n", 1);
    EXPECT_EQ(m_sessions.listedSessions().first().sex(), "n"); // makeEvent keeps it as given
    m_sessions.buildSessionTable();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Sessions"), 1);
    EXPECT_EQ(linked(1), (QList<int> { 1, 2, 3, 4, 5, 6 }));
    // Building again links nothing twice.
    m_sessions.buildSessionTable();
    EXPECT_EQ(linked(1), (QList<int> { 1, 2, 3, 4, 5, 6 }));
}

TEST_F(SessionsTest, AddRenameAndLookUp)
{
    EXPECT_EQ(m_sessions.add("  Friday  ", 0, "N", 1), 1);
    EXPECT_EQ(m_sessions.add("Saturday finals", 0, "N", 3), 2);
    EXPECT_EQ(m_sessions.add(QString(30, 'x'), 0, "N", 1), 3);
    EXPECT_EQ(m_sessions.getSessionName(1), "  Friday  "); // blanks kept
    EXPECT_EQ(m_sessions.getSessionName(3), QString(25, 'x'));
    EXPECT_EQ(m_sessions.getSessionName(9), QString());

    m_sessions.openTable();
    m_sessions.ChangeSessionName(2, "Sat PM finals");
    m_sessions.ChangeSessionName(9, "nobody");
    EXPECT_EQ(listed(),
        (QList<QPair<QString, int>> {
            { "  Friday  ", 1 }, { "Sat PM finals", 2 }, { QString(25, 'x'), 3 } }));
}

TEST_F(SessionsTest, AnEventIsLinkedToASessionOnce)
{
    const int session = m_sessions.add("Friday", 0, "N", 1);
    m_sessions.addEventToSession(4, session);
    m_sessions.addEventToSession(4, session);
    m_sessions.addEventToSession(5, session);
    EXPECT_EQ(linked(session), (QList<int> { 4, 5 }));
    // The same event in another session is a link of its own.
    const int finals = m_sessions.add("Finals", 0, "N", 3);
    m_sessions.addEventToSession(4, finals);
    EXPECT_EQ(linked(finals), QList<int> { 4 });

    m_sessions.clearEventsInSession(session);
    EXPECT_TRUE(linked(session).isEmpty());
    EXPECT_EQ(linked(finals), QList<int> { 4 });
    EXPECT_EQ(m_sessions.getSessionName(session), "Friday");
}

TEST_F(SessionsTest, ClearingSessionsOfAKindTakesTheirLinksWithThem)
{
    const int prelims = m_sessions.add("Prelims", 0, "N", 1);
    const int prelims2 = m_sessions.add("Prelims 2", 0, "N", 2);
    const int finals = m_sessions.add("Finals", 0, "N", 3);
    for (int s : { prelims, prelims2, finals }) {
        m_sessions.addEventToSession(1, s);
        m_sessions.addEventToSession(2, s);
    }

    m_sessions.ClearSessions(2); // any kind but 1: the finals sessions
    EXPECT_EQ(listed(),
        (QList<QPair<QString, int>> { { "Prelims", prelims }, { "Prelims 2", prelims2 } }));
    EXPECT_TRUE(linked(finals).isEmpty());
    EXPECT_EQ(linked(prelims).size(), 2);

    m_sessions.ClearSessions(1); // kinds 1 and 2
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM EvSessions"), 0);

    // A session added afterwards starts with no events, whatever key it gets.
    const int fresh = m_sessions.add("New", 0, "N", 1);
    EXPECT_TRUE(linked(fresh).isEmpty());
    Events events;
    events.setDB(db());
    events.openTable();
    events.getSession(fresh, 1);
    EXPECT_TRUE(events.eof());
}
