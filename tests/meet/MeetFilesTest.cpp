/*
 * Tests Meet::readMeet on the rv6, rv4, hyv and hyx meet files, and Meet::saveMeet writing rv6 and
 * rv4 files. MeetFileRead gives each case a new temporary folder and an empty meet database. A
 * test writes a file there, reads it through a Meet that reports to a ScriptedPrompter, and then
 * queries Events, Sessions and EvSessions back into plain values to compare. Refusal cases check
 * the exception, the prompter's message, that no table gained rows and that no copy file appeared.
 * MeetFileWrite builds the fixture meet with three events, saves it the way the events editor
 * does, and checks the exact bytes, a read-back, the file names and a failed write.
 */
#include "support/MeetFixture.h"

#include "foundation/course.h"
#include "foundation/stroke.h"
#include "meet/Events.h"
#include "meet/Meet.h"
#include "meet/Sessions.h"
#include "platform/db/Database.h"
#include "platform/prompts/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A file that cannot be opened yields an empty array, so a missing output file fails the byte
// comparison instead of throwing.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void putFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A fatal assertion here returns only from putFile; the calling test keeps running.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray crlfLines(const QStringList &lines)
{
    // Every line ends in CRLF, the last one included: {"a", "b"} gives "a\r\nb\r\n". An empty list
    // still gives "\r\n", so the empty-file case below writes an empty QByteArray directly.
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// One Events row as the tests compare it.
struct EventRow
{
    QString number;
    QString sex;
    int minage = 0;
    int maxage = 0;
    int distance = 0;
    int strokeKey = 0;
    // Cuts are floats and the defaulted == compares them exactly, so expected values are float
    // literals such as 105.32f that match the stored double cast to float.
    float slowcut = 0;
    float fastcut = 0;
    bool final = false;
    int courseKey = 0;
    bool scoring = false;

    // Memberwise equality over all eleven fields lets whole row lists be compared with EXPECT_EQ.
    bool operator==(const EventRow &) const = default;
};

// gtest uses this to print rows in failure messages, for example "101" M 9-99 200 stroke 2 cuts
// 105.32/1 finals course 2 scoring.
void PrintTo(const EventRow &e, std::ostream *os)
{
    *os << '"' << e.number.toStdString() << "\" " << e.sex.toStdString() << ' ' << e.minage << '-'
        << e.maxage << ' ' << e.distance << " stroke " << e.strokeKey << " cuts " << e.slowcut
        << '/' << e.fastcut << (e.final ? " finals" : " timed") << " course " << e.courseKey
        << (e.scoring ? " scoring" : "");
}

QList<EventRow> eventRows(Database &db)
{
    QList<EventRow> rows;
    // Column order fixes the indices read below, 0 for EventNumber through 10 for Scoring.
    // Ordering by EventKey returns rows in the order the reader inserted them.
    Statement &q = db.prepare(QStringLiteral(
        "SELECT EventNumber, Sex, Minage, Maxage, Distance, strokeKey, SlowCut, FastCut, Final, "
        "SeedCourseKey, Scoring FROM Events ORDER BY EventKey"));
    while (q.step()) {
        EventRow e;
        e.number = q.textValue(0);
        e.sex = q.textValue(1);
        e.minage = q.intValue(2);
        e.maxage = q.intValue(3);
        e.distance = q.intValue(4);
        e.strokeKey = q.intValue(5);
        // The cast to float makes a stored 105.32 compare equal to the literal 105.32f in the
        // expected rows.
        e.slowcut = float(q.doubleValue(6));
        e.fastcut = float(q.doubleValue(7));
        // Final and Scoring are stored as integers, and any nonzero value counts as true.
        e.final = q.intValue(8) != 0;
        e.courseKey = q.intValue(9);
        e.scoring = q.intValue(10) != 0;
        rows.append(e);
    }
    // prepare returns a reference to a statement the Database holds, so it is reset after the loop
    // to leave it ready for the next caller.
    q.reset();
    return rows;
}

// (event key, session key) in session order.
QList<QPair<int, int>> links(Database &db)
{
    QList<QPair<int, int>> result;
    // Ordering by SessionKey first groups the pairs by session, e.g. {1,1},{2,1},{3,2} for two
    // events in session 1 and one in session 2.
    Statement &q = db.prepare(QStringLiteral(
        "SELECT EventKey, SessionKey FROM EvSessions ORDER BY SessionKey, EventKey"));
    while (q.step())
        result.append({ q.intValue(0), q.intValue(1) });
    q.reset();
    return result;
}

QStringList sessionNames(Database &db)
{
    QStringList names;
    Statement &q
        = db.prepare(QStringLiteral("SELECT SessionName FROM Sessions ORDER BY SessionKey"));
    while (q.step())
        names << q.textValue(0);
    q.reset();
    return names;
}

// A new meet database as the main window has it when it reads a meet file: every table the
// readers fill, and no meet row.
std::unique_ptr<Database> newMeetDatabase(const QString &path)
{
    // The tables are created in one transaction and committed before the database is returned. No
    // Meet row is inserted, and expectNothingAdded depends on that.
    auto db = Database::create(path);
    Transaction tx(*db);
    Meet meet;
    meet.setDB(*db);
    stroke().createTable(*db);
    course().createTable(*db);
    Events().createTable(*db);
    Sessions().createTable(*db);
    meet.createTable(*db);
    tx.commit();
    return db;
}

// The meet files other than the meet databases (and their journals) in a folder, sorted.
QStringList meetFiles(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files);
    // Any name containing ".sqlite" is dropped, which removes the database and its journal files
    // such as "new.sqlite-journal".
    names.removeIf([](const QString &name) { return name.contains(QLatin1String(".sqlite")); });
    // The sort is case sensitive, so uppercase comes first: "Spring O.rv4", "Spring Open.rv6",
    // "meet.hyv".
    names.sort();
    return names;
}

// Each SetUp (tests that run a table of cases call it again per case) starts in a new folder.
class MeetFileRead : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The old database is closed before the old QTemporaryDir is replaced and deleted along
        // with the files it holds.
        m_db.reset();
        m_dir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_dir->isValid());
        // With a new folder per case, no rv6 copy left by an earlier case stands beside the next
        // file.
        m_db = newMeetDatabase(m_dir->filePath(QStringLiteral("new.sqlite")));
    }
    void TearDown() override { m_db.reset(); }

    QString path(const QString &name) const { return m_dir->filePath(name); }
    QString put(const QString &name, const QByteArray &bytes)
    {
        putFile(path(name), bytes);
        return path(name);
    }
    void read(const QString &file)
    {
        // A fresh Meet per read, sharing only the database and the prompter.
        Meet meet;
        meet.setDB(*m_db);
        // The prompter records the status text and message boxes that tests check. SetUp does not
        // recreate it, so its contents carry over between cases.
        meet.setPrompter(&prompter);
        meet.readMeet(file);
    }
    int count(const QString &sql) { return m_db->scalar(sql).toInt(); }
    QVariant meetField(const char *name)
    {
        // The column name is pasted into the SQL; callers pass only fixed column names.
        return m_db->scalar(QStringLiteral("SELECT %1 FROM Meet").arg(QLatin1String(name)));
    }
    // A refused file leaves every table the readers fill as it was: empty.
    void expectNothingAdded()
    {
        // These four are the tables a reader fills; each is counted separately so a failure names
        // its table.
        for (const char *table : { "Meet", "Events", "Sessions", "EvSessions" })
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), 0)
                << table;
    }
    QStringList files() const { return meetFiles(m_dir->path()); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Database> m_db;
    ScriptedPrompter prompter;
};

// ---- rv6 -----------------------------------------------------------------------------------

QByteArray rv6File(const QString &meetType, const QString &date = QStringLiteral("06/14/2026"))
{
    // Session 2 has no Sex key. Event 3 has no Name, Sex or Distance, so the reader's defaults
    // apply. The cut lines include a leading space and an m:ss form.
    QStringList lines = { "[Meet]", "Name=Spring Open", "Location=Lakeside", "SeedCourse=LCM",
        "MeetType=" + meetType, "EventCount=3", "Numsessions=2", "[Session 1]", "Name=Morning",
        "Sex=F", "LastEvent=2", "[Session 2]", "Name=Evening", "LastEvent=3", "[Event 1]",
        "Name=101", "Sex=M", "Distance=200", "Stroke=Back", "AgeClass=AgeGroup", "Minage=9",
        "Maxage=25", "SlowCut LCM= 105.32", "SlowCut YDS=99", "FastCut LCM=1:05.32", "Finals=true",
        "[Event 2]", "Name=102", "Sex=N", "Distance=400", "Stroke=Medley Relay", "AgeClass=Senior",
        "Minage=11", "Maxage=12", "Finals=True", "[Event 3]", "Stroke=fly", "Minage=13",
        "Maxage=14" };
    // Date= goes in after Name=; a null date leaves the key out entirely.
    if (!date.isNull())
        lines.insert(2, "Date=" + date);
    return crlfLines(lines);
}

TEST_F(MeetFileRead, Rv6GivesTheMeetItsSessionsAndEvents)
{
    const QString file = put("meet.rv6", rv6File("AgeGroup"));
    read(file);

    EXPECT_EQ(meetField("MeetName").toString(), "Spring Open");
    EXPECT_EQ(meetField("MeetLocation").toString(), "Lakeside");
    // In these tests LCM maps to course key 2, YDS to 1 and SCM to 3.
    EXPECT_EQ(meetField("CourseKey").toInt(), 2);
    // The meet row records version 6.6 for an rv6 read.
    EXPECT_FLOAT_EQ(meetField("Version").toFloat(), 6.6f);
    Meet meet;
    meet.setDB(*m_db);
    EXPECT_EQ(meet.getDate(), QDate(2026, 6, 14));
    // The prompter's first status line shows the meet name.
    EXPECT_EQ(prompter.status1, "Spring Open");

    const QList<EventRow> expected = {
        // The cuts come from the keys of the meet's course; 1:05.32 reads as its leading number.
        { "101", "M", 9, 99, 200, 2, 105.32f, 1, true, 2, true },
        // "True" is not "true": a timed final. AgeClass Senior: 0 to 99.
        { "102", "N", 0, 99, 400, 7, 0, 0, false, 2, true },
        // Every default: its position as number, F, 100, finals.
        { "3", "F", 13, 14, 100, 4, 0, 0, true, 2, true },
    };
    EXPECT_EQ(eventRows(*m_db), expected);
    EXPECT_EQ(sessionNames(*m_db), (QStringList { "Morning", "Evening" }));
    // LastEvent=2 closes session 1 after events 1 and 2, so event 3 falls in session 2.
    EXPECT_EQ(links(*m_db), (QList<QPair<int, int>> { { 1, 1 }, { 2, 1 }, { 3, 2 } }));
    // The file read is the meet's rv6: no copy is written.
    EXPECT_EQ(files(), QStringList { "meet.rv6" });
}

TEST_F(MeetFileRead, Rv6AgesFollowTheMeetTypeAndDatesThatAreNoDatesCountAsMissing)
{
    struct Case
    {
        const char *meetType;
        QList<QPair<int, int>> ages; // of events 1 to 3
    };
    // MeetType is matched by case: "agegroup" gives the same all-zero ages as Masters, not the
    // AgeGroup ages.
    const Case cases[] = {
        { "AgeGroup", { { 9, 99 }, { 0, 99 }, { 13, 14 } } },
        { "Senior", { { 0, 99 }, { 0, 99 }, { 0, 99 } } },
        { "Masters", { { 0, 0 }, { 0, 0 }, { 0, 0 } } },
        { "agegroup", { { 0, 0 }, { 0, 0 }, { 0, 0 } } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.meetType);
        SetUp();
        read(put("meet.rv6", rv6File(c.meetType)));
        QList<QPair<int, int>> ages;
        for (const EventRow &e : eventRows(*m_db))
            ages.append({ e.minage, e.maxage });
        EXPECT_EQ(ages, c.ages);
    }

    const struct
    {
        QString date; // null: no Date key
        QDate expected;
    } dates[] = {
        { "2026-06-14", QDate(2026, 6, 14) },
        { "6/14/26", QDate(2026, 6, 14) },
        { "sometime in June", QDate::currentDate() },
        { "13/14/2026", QDate::currentDate() },
        { QString(), QDate::currentDate() },
    };
    for (const auto &d : dates) {
        SCOPED_TRACE(d.date.toStdString());
        SetUp();
        read(put("meet.rv6", rv6File("AgeGroup", d.date)));
        Meet meet;
        meet.setDB(*m_db);
        EXPECT_EQ(meet.getDate(), d.expected);
    }
}

// ---- rv4 -----------------------------------------------------------------------------------

QStringList rv4Lines(const QString &date = QStringLiteral("061215"))
{
    // Header lines: version, name, location, date, course and session count. Each session has a
    // name line and a " last-event sex" line. Each event is a ten-line block. The padding spaces
    // are trimmed on read, as " Spring Open " shows.
    return { "Natra 4.0", " Spring Open ", "Lakeside", date, " lcm", "Sessions: 2", "Morning",
        " 2 F", "Evening", " 3 N",
        // Blocks numbered 10, 20, 30 by the program that wrote them.
        " 10 ", "F", " 9 ", " 25 ", " 100 ", "Back", " 105.32 ", " 0 ", " 1 ", " 0 ", //
        " 20 ", "M", " 0 ", " 10 ", " 50 ", "Free Relay", " 0 ", " 0 ", " 0 ", " 0 ", //
        " 30 ", "N", " 11 ", " 12 ", " 200 ", "Diving", " 45.5 ", " 40 ", " 0 ", " 0 " };
}

TEST_F(MeetFileRead, Rv4GivesTheMeetItsSessionsAndEventsWhateverItsLineEnds)
{
    // An rv4 written with LF alone was read as one line.
    for (const char *end : { "\r\n", "\n", "\r" }) {
        // The line ending is traced as hex, e.g. "0d0a".
        SCOPED_TRACE(QByteArray(end).toHex().toStdString());
        SetUp();
        // Every line, the last one included, ends with the ending under test.
        read(put("meet.rv4", (rv4Lines().join(QLatin1String(end)) + QLatin1String(end)).toUtf8()));
        EXPECT_EQ(meetField("MeetName").toString(), "Spring Open");
        EXPECT_EQ(meetField("MeetLocation").toString(), "Lakeside");
        EXPECT_EQ(meetField("CourseKey").toInt(), 2);
        const QList<EventRow> expected = {
            { "1", "F", 9, 99, 100, 2, 105.32f, 0, true, 2, true },
            { "2", "M", 0, 10, 50, 6, 0, 0, false, 2, true },
            { "3", "N", 11, 12, 200, 8, 45.5f, 40, false, 2, true },
        };
        EXPECT_EQ(eventRows(*m_db), expected);
        EXPECT_EQ(sessionNames(*m_db), (QStringList { "Morning", "Evening" }));
        EXPECT_EQ(links(*m_db), (QList<QPair<int, int>> { { 1, 1 }, { 2, 1 }, { 3, 2 } }));
    }
}

TEST_F(MeetFileRead, Rv4DateLinesInBothFormsAndWithoutADate)
{
    const struct
    {
        const char *line;
        QDate expected;
    } cases[] = {
        { "061215", QDate(2006, 12, 15) },
        { "20061215", QDate(2006, 12, 15) },
        { "991230", QDate(1999, 12, 30) },
        { "300101", QDate(1930, 1, 1) },
        // No date: the meet is dated today, as an rv6 without one.
        { "", QDate::currentDate() },
        { "061315", QDate::currentDate() },
        { "June", QDate::currentDate() },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        SetUp();
        read(put("meet.rv4", crlfLines(rv4Lines(QLatin1String(c.line)))));
        Meet meet;
        meet.setDB(*m_db);
        EXPECT_EQ(meet.getDate(), c.expected);
    }
}

TEST_F(MeetFileRead, Rv4OfAnotherVersionOrCutShortIsRefusedWithItsLine)
{
    const QStringList whole = rv4Lines();
    struct Case
    {
        const char *what;
        QStringList lines;
        const char *says;
    };
    QStringList otherVersion = whole;
    otherVersion[0] = "Natra 4.1";
    const Case cases[] = {
        { "another version", otherVersion, "line 1" },
        { "cut inside the third event", whole.mid(0, whole.size() - 3), "line 31" },
        { "cut inside the sessions", whole.mid(0, 8), "line 8" },
        { "empty", {}, "line 1" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // An empty list would otherwise become "\r\n", so a truly zero-byte file is written.
        const QString file = put("meet.rv4", c.lines.isEmpty() ? QByteArray() : crlfLines(c.lines));
        try {
            read(file);
            ADD_FAILURE() << "read";
        } catch (const MeetFileError &e) {
            const QString text = QString::fromStdString(e.what());
            // The message names the file in native separators and the line at fault.
            EXPECT_TRUE(text.contains(QDir::toNativeSeparators(file))) << e.what();
            EXPECT_TRUE(text.contains(QLatin1String(c.says))) << e.what();
        }
        expectNothingAdded();
        // A refused rv4 leaves no copy in the folder.
        EXPECT_EQ(files(), QStringList { "meet.rv4" });
    }
}

// ---- .hyv and .hyx -------------------------------------------------------------------------

const QString hyvMeetLine
    = QStringLiteral("Spring Open;06/14/2026;06/15/2026;12/31/2025;LCM;Lakeside");

TEST_F(MeetFileRead, HyvGivesTheMeetItsEventsAndOneSessionAndLeavesACopyBeside)
{
    QByteArray bytes = crlfLines({ hyvMeetLine, "1;P;F;I;0;10;50;1;45.00;35.00",
        "2;F;M;I;11;0;100;6;;", "3;P;F;R;0;12;200;5;2:05.00;0", "123456789;F;M;R;0;0;200;1" });
    // The vendor's files are Windows-1252.
    bytes.replace("Lakeside", "Lakeside \xe9t\xe9");
    read(put("meet.hyv", bytes));

    EXPECT_EQ(meetField("MeetName").toString(), "Spring Open");
    EXPECT_EQ(meetField("MeetLocation").toString(), QString::fromUtf8("Lakeside été"));
    EXPECT_EQ(meetField("CourseKey").toInt(), 2);
    Meet meet;
    meet.setDB(*m_db);
    EXPECT_EQ(meet.getDate(), QDate(2026, 6, 14));
    EXPECT_EQ(meet.endDate(), QDate(2026, 6, 15));
    // The age date is stored with more than the date, so only its first ten characters are
    // compared.
    EXPECT_EQ(meetField("MeetAgeDate").toString().left(10), "2025-12-31");

    const QList<EventRow> expected = {
        { "1", "F", 0, 10, 50, 1, 45.0f, 35.0f, true, 2, true },
        // "F" in the second field: a timed final. Maximum age 0 is 99; stroke 6 is diving.
        { "2", "M", 11, 99, 100, 8, 0, 0, false, 2, true },
        { "3", "F", 0, 12, 200, 7, 205.0f, 0, true, 2, true },
        // A number longer than the field is cut to its 8 characters.
        { "12345678", "M", 0, 99, 200, 6, 0, 0, false, 2, true },
    };
    const QList<EventRow> read = eventRows(*m_db);
    EXPECT_EQ(read, expected);
    EXPECT_EQ(sessionNames(*m_db), QStringList { "all" });
    EXPECT_EQ(links(*m_db), (QList<QPair<int, int>> { { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 1 } }));

    // No meet.rv6 stands beside it: the meet is left as "<meet name>.rv6" and the first eight
    // characters of the name as ".rv4", written from the events just read.
    EXPECT_EQ(files(), (QStringList { "Spring O.rv4", "Spring Open.rv6", "meet.hyv" }));
    // A second database reads the rv6 copy to show it holds the same meet, events and location
    // text.
    auto again = newMeetDatabase(path("again.sqlite"));
    Meet copy;
    copy.setDB(*again);
    copy.readMeet(path("Spring Open.rv6"));
    QList<EventRow> copied = eventRows(*again);
    ASSERT_EQ(copied.size(), expected.size());
    for (int i = 0; i < copied.size(); ++i) {
        SCOPED_TRACE(i);
        EventRow want = expected[i];
        want.number = QString::number(i == 3 ? 12345678 : i + 1);
        EXPECT_EQ(copied[i], want);
    }
    Meet copiedMeet;
    copiedMeet.setDB(*again);
    EXPECT_EQ(copiedMeet.getDate(), QDate(2026, 6, 14));
    EXPECT_EQ(again->scalar("SELECT MeetLocation FROM Meet").toString(),
        QString::fromUtf8("Lakeside été"));
}

TEST_F(MeetFileRead, HyxEventsAreTimedFinalsInOneSession)
{
    // Hyx lines are comma separated and have no P/F field. Every event is a timed final, and YDS
    // gives course key 1.
    read(put("meet.hyx",
        crlfLines(
            { "Dual,06/14/2026,,,YDS,Pool", "1,F,I,0,10,50,1,45.00,35.00", "2,M,R,0,0,200,1,," })));
    const QList<EventRow> expected = {
        { "1", "F", 0, 10, 50, 1, 45.0f, 35.0f, false, 1, true },
        { "2", "M", 0, 99, 200, 6, 0, 0, false, 1, true },
    };
    EXPECT_EQ(eventRows(*m_db), expected);
    // An empty end-date field leaves MeetEndDate null.
    EXPECT_TRUE(meetField("MeetEndDate").isNull());
    EXPECT_EQ(sessionNames(*m_db), QStringList { "all" });
    EXPECT_EQ(links(*m_db), (QList<QPair<int, int>> { { 1, 1 }, { 2, 1 } }));
}

TEST_F(MeetFileRead, EventFileWithOnlyItsMeetLineGivesAnEmptySession)
{
    // The three inputs cover a CRLF ending, no ending at all, and an LF ending with a start date
    // that is not a date.
    for (const char *bytes : { "Winter;01/10/2027;;;SCM;Hall\r\n", "Winter;01/10/2027;;;SCM;Hall",
             "Winter;not a date;;;SCM;Hall\n" }) {
        SCOPED_TRACE(bytes);
        SetUp();
        read(put("winter.hyv", bytes));
        EXPECT_EQ(meetField("MeetName").toString(), "Winter");
        EXPECT_EQ(meetField("CourseKey").toInt(), 3);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Events"), 0);
        EXPECT_EQ(sessionNames(*m_db), QStringList { "all" });
        EXPECT_EQ(count("SELECT COUNT(*) FROM EvSessions"), 0);
    }
    // A start date that is no date leaves the meet without one.
    EXPECT_TRUE(meetField("MeetDate").isNull());
}

TEST_F(MeetFileRead, EventLineErrorsShowTheFormatBoxAndMakeNoMeet)
{
    const QString good = QStringLiteral("1;P;F;I;0;10;50;1;45.00;35.00");
    struct Case
    {
        QStringList eventLines;
        const char *message;
        int line;
    };
    const Case cases[] = {
        { { "1;P;m;I;0;10;50;1;;" }, "Illegal sex", 2 },
        { { "1;P;W;I;0;10;50;1;;" }, "Illegal sex", 2 },
        { { "1;P;F;R;0;10;200;2;;" }, "Illegal relay type: 2", 2 },
        { { "1;P;F;I;0;10;50;9;;" }, "Illegal stroke number:  9", 2 },
        { { "1;P;F;I;0;10;50;0;;" }, "Illegal stroke number:  0", 2 },
        { { "1;P;F;i;0;10;50;1;;" }, "Stroke type is not R or I", 2 },
        // The last error found in the line is the one shown.
        { { "1;P;X;Q;0;10;50;1;;" }, "Stroke type is not R or I", 2 },
        { { "1;P;X;R;0;10;50;3;;" }, "Illegal relay type: 3", 2 },
        // The fifth event line is line 6; the four before it are not kept either.
        { { good, good, good, good, "5;P;N;I;0;10;50;1;;" }, "Illegal sex", 6 },
        // An empty line before the end is an event line without sex or type.
        { { good, "", good }, "Stroke type is not R or I", 3 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        SetUp();
        // The prompter outlives SetUp, so messages from earlier cases are cleared first.
        prompter.messages.clear();
        const QString file = put("meet.hyv", crlfLines(QStringList { hyvMeetLine } + c.eventLines));
        // With a prompter, the refusal is shown as a message box and then raised as
        // ReportedFailure.
        EXPECT_THROW(read(file), ReportedFailure);
        ASSERT_EQ(prompter.messages.size(), 1u);
        EXPECT_EQ(prompter.messages[0].title, "File format error");
        // The box text is the message, a blank line, then "Line N of <native path>".
        EXPECT_EQ(prompter.messages[0].text,
            QStringLiteral("%1\n\nLine %2 of %3")
                .arg(QLatin1String(c.message))
                .arg(c.line)
                .arg(QDir::toNativeSeparators(file)));
        expectNothingAdded();
        // A refused file leaves no rv6 or rv4 copy behind.
        EXPECT_EQ(files(), QStringList { "meet.hyv" });
    }

    // Without a prompter the same refusal comes as the exception alone.
    SetUp();
    Meet quiet;
    quiet.setDB(*m_db);
    // The sex "m" is lowercase, which the hyv cases above show is refused.
    EXPECT_THROW(quiet.readMeet(put("meet.hyx", crlfLines({ "M,,,,,", "1,m,I,0,0,50,1,," }))),
        MeetFileError);
    expectNothingAdded();
}

// ---- Which reader ---------------------------------------------------------------------------

TEST_F(MeetFileRead, TheKindIsTheTextAfterTheLastPoint)
{
    const QByteArray hyv = crlfLines({ hyvMeetLine, "1;P;F;I;0;10;50;1;;" });
    struct Case
    {
        const char *name;
        QByteArray bytes;
        bool read;
    };
    // Only the text after the last dot counts, without regard to case. "St. Mary's.hyv" and
    // "a.b.rv6" read; "meet.hyv.bak" and a name without a dot are refused.
    const Case cases[] = {
        { "St. Mary's.hyv", hyv, true },
        { "meet.HYV", hyv, true },
        { "a.b.rv6", rv6File("AgeGroup"), true },
        { "notes.txt", hyv, false },
        { "meet", hyv, false },
        { "meet.hyv.bak", hyv, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const QString file = put(QLatin1String(c.name), c.bytes);
        if (c.read) {
            read(file);
            EXPECT_EQ(meetField("MeetName").toString(), "Spring Open");
        } else {
            EXPECT_THROW(read(file), MeetFileError);
            expectNothingAdded();
        }
    }

    // The rv6 beside "St. Mary's.hyv" is "St. Mary's.rv6": when it is there, no copy is made.
    SetUp();
    put("St. Mary's.rv6", rv6File("AgeGroup"));
    read(put("St. Mary's.hyv", hyv));
    EXPECT_EQ(files(), (QStringList { "St. Mary's.hyv", "St. Mary's.rv6" }));

    // Missing, too large for a meet file, or no file at all.
    SetUp();
    QByteArray large = hyv;
    // The good hyv followed by 4 MiB of spaces is the "too large" case.
    large.append(QByteArray(4 * 1024 * 1024, ' '));
    put("large.hyv", large);
    // A directory carries the rv6 suffix but is not a file.
    ASSERT_TRUE(QDir(m_dir->path()).mkdir("folder.rv6"));
    for (const char *name : { "missing.hyv", "large.hyv", "folder.rv6" }) {
        SCOPED_TRACE(name);
        // All three names are read in one folder, and each refusal must leave the tables empty.
        EXPECT_THROW(read(path(QLatin1String(name))), MeetFileError);
        expectNothingAdded();
    }
}

// Every reader, fed truncated and randomly damaged copies of a good file, either reads it or
// refuses it with a MeetFileError having added nothing; none crashes or hangs.
TEST_F(MeetFileRead, DamagedAndTruncatedFilesAreReadOrRefusedWhole)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
    } seeds[] = {
        { "fuzz.rv6", rv6File("AgeGroup") },
        { "fuzz.rv4", crlfLines(rv4Lines()) },
        { "fuzz.hyv",
            crlfLines({ hyvMeetLine, "1;P;F;I;0;10;50;1;45.00;35.00", "2;F;M;R;0;0;200;5;;" }) },
        { "fuzz.hyx", crlfLines({ "Dual,06/14/2026,,,YDS,Pool", "1,F,I,0,10,50,1,45.00,35.00" }) },
    };
    // A fixed seed makes the same damaged variants on every run, so a failure can be repeated.
    QRandomGenerator random(20261214);
    // The noise holds each format's separators, digits and letters, plus two high bytes. sizeof
    // noise - 1 leaves out the terminating NUL.
    const char noise[] = "\r\n;,=[] 0123456789FMRI.:-\x81\xff";
    // This counter hides the fixture's read(), so the test reads through a Meet directly below.
    int read = 0;
    int refused = 0;
    for (const auto &seed : seeds) {
        // A folder of its own, so that no rv6 of another seed stands beside the file.
        const QString folder
            = path(QString::fromLatin1(seed.name).replace(QLatin1Char('.'), QLatin1Char('_')));
        ASSERT_TRUE(QDir().mkpath(folder));
        QList<QByteArray> variants;
        // Truncations every three bytes, from the empty file up to one byte short of the whole.
        for (qsizetype n = 0; n < seed.bytes.size(); n += 3)
            variants.append(seed.bytes.left(n));
        for (int i = 0; i < 150; ++i) {
            QByteArray damaged = seed.bytes;
            // Each damaged copy changes 1 to 4 positions, which may repeat.
            const int changes = 1 + random.bounded(4);
            for (int k = 0; k < changes; ++k) {
                const int at = random.bounded(int(damaged.size()));
                // One time in three the byte is arbitrary; otherwise it is taken from the noise
                // characters.
                damaged[at] = random.bounded(3) == 0 ? char(random.bounded(256))
                                                     : noise[random.bounded(int(sizeof noise - 1))];
            }
            variants.append(damaged);
        }
        for (int v = 0; v < variants.size(); ++v) {
            // A name of its own per variant: a settings file rewritten in place within one
            // clock tick could be read from the settings layer's cache.
            const QString file = QDir(folder).filePath(
                QStringLiteral("v%1.%2").arg(v).arg(QFileInfo(QLatin1String(seed.name)).suffix()));
            putFile(file, variants[v]);
            // Each variant on an empty meet: what a read adds is rolled back afterwards.
            Transaction outer(*m_db);
            Meet meet;
            meet.setDB(*m_db);
            try {
                meet.readMeet(file);
                // A successful read leaves exactly one Meet row.
                EXPECT_EQ(count("SELECT COUNT(*) FROM Meet"), 1) << seed.name << ' ' << v;
                ++read;
            } catch (const MeetFileError &) {
                // A refusal must leave all four tables empty together.
                EXPECT_EQ(count("SELECT COUNT(*) FROM Meet") + count("SELECT COUNT(*) FROM Events")
                        + count("SELECT COUNT(*) FROM Sessions")
                        + count("SELECT COUNT(*) FROM EvSessions"),
                    0)
                    << seed.name << ' ' << v;
                ++refused;
            }
        }
    }
    // Both outcomes were exercised.
    EXPECT_GT(read, 0);
    EXPECT_GT(refused, 0);
}

// ---- Writing ---------------------------------------------------------------------------------

// The fixture meet ("Fixture Championship", "Fixture Pool", 12 June 2026, yards) with three
// events.
class MeetFileWrite : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_db.reset();
        m_dir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_dir->isValid());
        // MeetFixture::createMeet makes the meet database; the loop below adds the three events.
        m_db = MeetFixture::createMeet(m_dir->filePath(QStringLiteral("meet.sqlite")));
        Events events;
        events.setDB(db());
        // openTable comes before the first AddNew; each row is then filled by setters and stored
        // by update.
        events.openTable();
        const struct
        {
            const char *number;
            const char *sex;
            int minage, maxage, distance, strokeKey;
            float slowcut;
            bool final;
        } rows[] = {
            { "1", "F", 0, 10, 50, 1, 45.5f, false },
            { "2", "M", 0, 99, 100, 2, 105.32f, true },
            { "12A", "N", 11, 12, 200, 6, 0, false },
        };
        for (const auto &r : rows) {
            events.AddNew();
            events.setEventNumber(QLatin1String(r.number));
            events.setSex(QLatin1String(r.sex));
            events.setMinage(r.minage);
            events.setMaxage(r.maxage);
            events.setDistance(r.distance);
            events.setStrokeKey(r.strokeKey);
            events.setSlowcut(r.slowcut);
            // The fast cut is half the slow cut: 45.5 gives 22.75 and 105.32 gives 52.66.
            events.setFastcut(r.slowcut / 2);
            events.setFinal(r.final);
            events.setSeedCourseKey(1);
            events.setScoring(true);
            events.update();
        }
    }
    void TearDown() override { m_db.reset(); }

    Database &db() { return *m_db; }
    QString folder() const { return m_dir->path(); }
    // As the events editor saves: a fresh Meet object, loadEvents, saveMeet.
    void save()
    {
        Meet meet;
        meet.setDB(db());
        meet.loadEvents();
        meet.saveMeet();
    }
    QStringList files() const { return meetFiles(folder()); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Database> m_db;
};

TEST_F(MeetFileWrite, WritesBothFilesInTheirExactForm)
{
    save();
    // Numeric values are written after "= " ("Distance= 50"). "12A" is written as Number=12.
    // Stroke key 6 is written as "Free Relay". An event with ages 0 to 99 gets AgeClass=Senior.
    // One session "all" covers events up to 3.
    const QByteArray rv6 = crlfLines({
        "[Meet]",
        "Name=Fixture Championship",
        "Date=06/12/2026",
        "Location=Fixture Pool",
        "SeedCourse=YDS",
        "MeetType=AgeGroup",
        "EventCount= 3",
        "Numsessions=1",
        "[Session 1]",
        "Name=all",
        "Sex=N",
        "LastEvent= 3",
        "[Event 1]",
        "Number=1",
        "Sex=F",
        "Distance= 50",
        "Stroke=Free",
        "AgeClass=AgeGroup",
        "Minage= 0",
        "Maxage= 10",
        "SlowCut= 45.5",
        "FastCut= 22.75",
        "Finals=false",
        "Name=1",
        "SlowCut YDS= 45.5",
        "FastCut YDS= 22.75",
        "[Event 2]",
        "Number=2",
        "Sex=M",
        "Distance= 100",
        "Stroke=Back",
        "AgeClass=Senior",
        "Minage= 0",
        "Maxage= 99",
        "SlowCut= 105.32",
        "FastCut= 52.66",
        "Finals=true",
        "Name=2",
        "SlowCut YDS= 105.32",
        "FastCut YDS= 52.66",
        "[Event 3]",
        "Number=12",
        "Sex=N",
        "Distance= 200",
        "Stroke=Free Relay",
        "AgeClass=AgeGroup",
        "Minage= 11",
        "Maxage= 12",
        "SlowCut= 0",
        "FastCut= 0",
        "Finals=false",
        "Name=12",
        "SlowCut YDS= 0",
        "FastCut YDS= 0",
    });
    EXPECT_EQ(fileBytes(QDir(folder()).filePath("Fixture Championship.rv6")), rv6);

    // The date is written as YYMMDD (260612). The course is YDS. Events are numbered 1 to 3 by
    // position, and the final flag is the ninth line of a block.
    const QByteArray rv4 = crlfLines({
        "Natra 4.0", "Fixture Championship", "Fixture Pool", "260612", "YDS", "Sessions: 0", //
        " 1 ", "F", " 0 ", " 10 ", " 50 ", "Free", " 45.5 ", " 22.75 ", " 0 ", " 0 ", //
        " 2 ", "M", " 0 ", " 99 ", " 100 ", "Back", " 105.32 ", " 52.66 ", " 1 ", " 0 ", //
        " 3 ", "N", " 11 ", " 12 ", " 200 ", "Free Relay", " 0 ", " 0 ", " 0 ", " 0 ", //
    });
    // The rv4 name is the meet name's first eight characters, "Fixture " with its trailing space.
    EXPECT_EQ(fileBytes(QDir(folder()).filePath("Fixture .rv4")), rv4);
}

TEST_F(MeetFileWrite, WhatIsWrittenReadsBackAsTheSameMeet)
{
    save();
    auto again = newMeetDatabase(QDir(folder()).filePath("again.sqlite"));
    Meet reader;
    reader.setDB(*again);
    reader.readMeet(QDir(folder()).filePath("Fixture Championship.rv6"));

    QList<EventRow> expected = eventRows(db());
    expected[2].number = "12"; // the event list holds the label's number
    EXPECT_EQ(eventRows(*again), expected);
    EXPECT_EQ(sessionNames(*again), QStringList { "all" });
    EXPECT_EQ(links(*again), (QList<QPair<int, int>> { { 1, 1 }, { 2, 1 }, { 3, 1 } }));
    EXPECT_EQ(again->scalar("SELECT MeetName FROM Meet").toString(), "Fixture Championship");
    EXPECT_EQ(again->scalar("SELECT MeetLocation FROM Meet").toString(), "Fixture Pool");
    Meet readBack;
    readBack.setDB(*again);
    EXPECT_EQ(readBack.getDate(), QDate(2026, 6, 12));

    // The rv4 written beside it reads back the same way.
    auto fromRv4 = newMeetDatabase(QDir(folder()).filePath("rv4.sqlite"));
    Meet rv4Reader;
    rv4Reader.setDB(*fromRv4);
    rv4Reader.readMeet(QDir(folder()).filePath("Fixture .rv4"));
    QList<EventRow> fromRows = eventRows(*fromRv4);
    for (int i = 0; i < expected.size(); ++i)
        expected[i].number = QString::number(i + 1); // rv4 events are numbered by position
    EXPECT_EQ(fromRows, expected);
}

TEST_F(MeetFileWrite, TheMeetNameNamesOneFileInTheMeetsFolder)
{
    const struct
    {
        const char *meetName;
        const char *rv6;
        const char *rv4;
    } cases[] = {
        { "a/../b", "a-..-b.rv6", "a-..-b.rv4" },
        { "../../escape", "-..-escape.rv6", "-..-esca.rv4" },
        { "back\\slash", "back-slash.rv6", "back-sla.rv4" },
        // A leading colon is Qt's resource prefix; the copies still go into the folder.
        { ":Spring", "-Spring.rv6", "-Spring.rv4" },
        // Control characters a set-up file's name may carry become "-" as well.
        { "Tab\tCr\rLf\nBel\aEsc\x1b", "Tab-Cr-Lf-Bel-Esc-.rv6", "Tab-Cr-L.rv4" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.meetName);
        SetUp();
        Meet meet;
        meet.setDB(db());
        meet.openTable();
        meet.setMeetname(QLatin1String(c.meetName));
        save();
        EXPECT_TRUE(QFile::exists(folder() + QLatin1Char('/') + QLatin1String(c.rv6)));
        EXPECT_TRUE(QFile::exists(folder() + QLatin1Char('/') + QLatin1String(c.rv4)));
        // Exactly two meet files in the folder shows that nothing was written into a subfolder or
        // under another name.
        EXPECT_EQ(files().size(), 2) << files().join(' ').toStdString();
        // Nothing appears in the process's current folder either.
        EXPECT_FALSE(QFile::exists(QDir::currentPath() + QLatin1Char('/') + QLatin1String(c.rv6)));
    }
    // No name at all: the folder's name stands for it.
    SetUp();
    Meet meet;
    meet.setDB(db());
    meet.openTable();
    // ".." as a name stands for no name.
    meet.setMeetname("..");
    save();
    const QString folderName = QDir(folder()).dirName();
    EXPECT_TRUE(QFile::exists(QDir(folder()).filePath(folderName + ".rv6")));
}

TEST_F(MeetFileWrite, AFileThatCannotBeWrittenIsReportedAndLeavesNone)
{
    // A folder where the rv6 should go: no rename can put a file there.
    ASSERT_TRUE(QDir(folder()).mkdir("Fixture Championship.rv6"));
    // The rv6 cannot be put in place, so save throws.
    EXPECT_THROW(save(), MeetFileError);
    // The rv4 is not written either.
    EXPECT_FALSE(QFile::exists(QDir(folder()).filePath("Fixture .rv4")));
    // The directory is removed so the second part starts from an empty folder.
    ASSERT_TRUE(QDir(folder()).rmdir("Fixture Championship.rv6"));

    // Owner read and search only, with no write, so no file can be created in the folder.
    QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Where the permission change does not make the folder unwritable, this check is skipped.
    if (!QFileInfo(folder()).isWritable()) {
        try {
            save();
            ADD_FAILURE() << "written";
        } catch (const MeetFileError &e) {
            EXPECT_TRUE(QString::fromStdString(e.what()).contains("Fixture Championship.rv6"));
        }
    }
    // Write permission is restored so the temporary folder can be removed.
    QFile::setPermissions(
        folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Neither failure left an rv6 or rv4 file behind.
    for (const QString &name : files())
        EXPECT_FALSE(name.endsWith(".rv6") || name.endsWith(".rv4")) << name.toStdString();
}

} // namespace
