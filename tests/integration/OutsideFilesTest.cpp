// Every reader of a file from outside the program, given something that is not the file it
// expects: a named pipe (which blocked the program forever when opened as an ordinary file), a
// folder, an empty file, a file over the reader's bound and binary garbage. Each is refused at
// once, says why where the reader has a way to say it, and leaves the meet as it was.

#include "entries/team.h"
#include "foundation/AgeGroupList.h"
#include "meet/records.h"
#include "platform/db/Database.h"
#include "platform/profile/IniFile.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "scoring/Scoring.h"
#include "support/MeetFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <random>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

enum class Kind { Pipe, Folder, Empty, OverBound, Garbage };

const char *nameOf(Kind kind)
{
    switch (kind) {
    case Kind::Pipe:
        return "named pipe";
    case Kind::Folder:
        return "folder";
    case Kind::Empty:
        return "empty";
    case Kind::OverBound:
        return "over the bound";
    case Kind::Garbage:
        return "binary garbage";
    }
    return "";
}

QByteArray garbage()
{
    std::mt19937 gen(1302);
    QByteArray bytes(4096, '\0');
    for (char &c : bytes)
        c = char(gen() & 0xFF);
    bytes[100] = '\0'; // whatever the draw, it holds a zero byte
    return bytes;
}

// A comment line of a kilobyte: a settings file over its bound is read as far as the bound,
// and parsing eight megabytes of short lines alone would take most of the second.
QByteArray padding()
{
    return "; " + QByteArray(1024, 'x') + "\r\n";
}

// Puts the thing of the given kind at path. `line` is a line the reader would accept, `bound`
// the reader's size bound: the file over the bound repeats the line past it, then ends in
// `tail`.
void make(Kind kind, const QString &path, const QByteArray &line, qint64 bound,
    const QByteArray &tail = {})
{
    QFile::remove(path);
    switch (kind) {
    case Kind::Pipe:
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        return;
    case Kind::Folder:
        ASSERT_TRUE(QDir().mkpath(path));
        return;
    default:
        break;
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    if (kind == Kind::Garbage) {
        file.write(garbage());
    } else if (kind == Kind::OverBound) {
        QByteArray block;
        while (block.size() < 65536)
            block += line;
        for (qint64 written = 0; written <= bound; written += block.size())
            file.write(block);
        file.write(tail);
    }
}

// A refusal takes milliseconds; a reader that blocks never returns. The bound sits well apart
// from both, so a test run on a busy machine (ctest -j, two cores, the sanitizer build) still
// tells the two apart instead of failing now and then.
#if defined(__SANITIZE_ADDRESS__)
constexpr std::chrono::milliseconds Bound(15000);
#else
constexpr std::chrono::milliseconds Bound(5000);
#endif

// Runs the read on a thread of its own and fails the test (instead of hanging it) when it
// takes longer than the bound. A read blocked on the pipe is set free by opening the pipe's
// other end, so the thread can be joined.
void refusedWithinBound(const QString &pipePath, const std::function<void()> &read,
    std::chrono::milliseconds bound = Bound)
{
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    QElapsedTimer clock;
    clock.start();
    std::thread reader([&] {
        read();
        done.set_value();
    });
    if (finished.wait_for(bound) != std::future_status::ready) {
        ADD_FAILURE() << "the read did not return within " << bound.count() << " ms";
        const int fd = ::open(QFile::encodeName(pipePath).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    reader.join();
    EXPECT_LT(clock.elapsed(), bound.count());
}

// The reader said once why it refused the file, naming it.
void expectOneMessage(const ScriptedPrompter &prompter, const char *fileName, const char *phrase)
{
    ASSERT_EQ(prompter.messages.size(), 1u);
    const QString &text = prompter.messages[0].text;
    EXPECT_TRUE(text.contains(QLatin1String(fileName))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String(phrase))) << text.toStdString();
}

class OutsideFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(meetDir.isValid());
        db = MeetFixture::createMeet(meetDir.filePath(QStringLiteral("meet.sqlite")));
        db->exec(QStringLiteral("INSERT INTO Teams (TeamCode, TeamName) VALUES ('KEEP', 'Kept')"));
        db->exec(QStringLiteral("INSERT INTO RecordNames (RName) VALUES ('Pool')"));
        db->exec(QStringLiteral("INSERT INTO Records (RNameKey, EventKey, Holder, RecordTime) "
                                "VALUES (1, 1, 'Kept', 30)"));
        db->exec(QStringLiteral("INSERT INTO Scoring (Points, Place, ScoreType, ScoreNameKey) "
                                "VALUES (9, 1, 1, 1)"));
        before = snapshot();
    }

    QString snapshot()
    {
        QString text;
        for (const char *sql : { "SELECT group_concat(TeamCode || ':' || TeamName) FROM Teams",
                 "SELECT group_concat(RName) FROM RecordNames",
                 "SELECT group_concat(Holder || ':' || RecordTime) FROM Records",
                 "SELECT group_concat(Points || ':' || Place) FROM Scoring" })
            text += db->scalar(QString::fromLatin1(sql)).toString() + QLatin1Char('\n');
        return text;
    }

    QTemporaryDir meetDir;
    std::unique_ptr<Database> db;
    QString before;
};

TEST_F(OutsideFiles, EveryReaderRefusesWhatIsNotItsFileAtOnce)
{
    const Kind kinds[] = { Kind::Pipe, Kind::Folder, Kind::Empty, Kind::OverBound, Kind::Garbage };
    for (const Kind kind : kinds) {
        SCOPED_TRACE(nameOf(kind));
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());

        {
            SCOPED_TRACE("club list");
            const QString path = dir.filePath(QStringLiteral("teamlist.dat"));
            make(kind, path, "CLUB\r\n", 4 * 1024 * 1024);
            team clubs;
            clubs.setDB(*db);
            ScriptedPrompter prompter;
            clubs.setPrompter(&prompter);
            int added = -1;
            refusedWithinBound(path, [&] { added = clubs.importTeams(dir.path()); });
            EXPECT_EQ(added, 0);
            expectOneMessage(prompter, "teamlist.dat", "No club was added");
        }
        {
            SCOPED_TRACE("age group list");
            const QString path = dir.filePath(QStringLiteral("agegrps.dat"));
            make(kind, path, "9,10\n", AgeGroupList::MaxFileSize);
            AgeGroupList list;
            refusedWithinBound(path, [&] { list.init(dir.path()); });
            EXPECT_TRUE(list.getIndivAges().isEmpty());
            // An empty list file is a list without groups, not a fault.
            if (kind == Kind::Empty) {
                EXPECT_TRUE(list.problems().isEmpty());
            } else {
                ASSERT_EQ(list.problems().size(), 1);
                EXPECT_TRUE(list.problems()[0].contains(QStringLiteral("agegrps.dat")));
            }
        }
        {
            SCOPED_TRACE("records file");
            IniFile::write(dir.filePath(QStringLiteral("rivo5.ini")), QStringLiteral("Meet"),
                QStringLiteral("Record1"), QStringLiteral("Pool"), nullptr);
            const QString path = dir.filePath(QStringLiteral("records.dat"));
            make(kind, path, "28.50 Jane Doe\r\n", 4 * 1024 * 1024);
            records recs;
            recs.setDB(*db);
            ScriptedPrompter prompter;
            bool imported = true;
            refusedWithinBound(path, [&] { imported = recs.import(path, prompter); });
            EXPECT_FALSE(imported);
            expectOneMessage(prompter, "records.dat", "unchanged");
        }
        {
            // A settings file that cannot be read reads as one without the key; over its
            // bound it is read as far as the bound, so the key stands past it here. Reading
            // those eight megabytes is real work, given more time on a busy machine.
            SCOPED_TRACE("settings file");
            const QString path = dir.filePath(QStringLiteral("settings.ini"));
            make(kind, path, padding(), 8 * 1024 * 1024, "[Meet]\r\nName=Past the bound\r\n");
            QString value;
            refusedWithinBound(
                path,
                [&] {
                    value = IniFile::read(path, QStringLiteral("Meet"), QStringLiteral("Name"),
                        QStringLiteral("none"));
                },
                kind == Kind::OverBound ? 3 * Bound : Bound);
            EXPECT_EQ(value, QStringLiteral("none"));
        }
        {
            SCOPED_TRACE("older score list");
            QFile::remove(dir.filePath(QStringLiteral("rivo5.ini")));
            const QString path = dir.filePath(QStringLiteral("Rivo5.ini"));
            make(kind, path, padding(), 8 * 1024 * 1024, "[Score]\r\nScores=10,8,6\r\n");
            Scoring scoring;
            scoring.setDB(*db);
            int added = -1;
            refusedWithinBound(
                path, [&] { added = scoring.import(dir.path()); },
                kind == Kind::OverBound ? 3 * Bound : Bound);
            EXPECT_EQ(added, 0);
        }
        EXPECT_EQ(snapshot(), before);
    }
}

} // namespace
