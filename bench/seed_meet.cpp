// Times the seed dialog's "Seed/Print" of an entire session (seeder::seedIt) on the
// championship meet, cut into ten sessions of 15 events: one transaction per session, and for
// each event in it, as seeder::seedOneEvent does, the event found in the session's rows with
// its status line, Seeding::reseedEvent in a savepoint of its own (the event leaves its
// combined group, its first swims are walked once into the connection's TEMP table, from which
// their seeding starts afresh and the seed order is written, which is then placed: circle
// seeding for events with finals, straight fill for timed finals), and the seed order read back
// for the grid (SeedDialogBench.h). Every session is seeded in turn; listing a session is not
// timed.
//
// The baseline does the same work through bare sqlite3 prepared statements, on a connection
// with the program's settings (WAL, synchronous FULL, 64 MiB page cache, temp_store MEMORY)
// and in the same transaction shape (BEGIN IMMEDIATE per session, a SAVEPOINT and RELEASE per
// event, COMMIT): the same reads and writes with the same fill in between. Each side seeds its
// own copy of the meet, so each keeps its page cache between rounds as the program does, and
// the two must end with the same seats.

#include "SeedDialogBench.h"

#include "foundation/SetupData.h"
#include "meet/Events.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "seeding/HeatFill.h"
#include "seeding/Seeding.h"
#include "support/MeetFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

struct Bare
{
    sqlite3 *db = nullptr;
    sqlite3_stmt *begin = nullptr, *commit = nullptr, *savepoint = nullptr, *release = nullptr,
                 *readEvent = nullptr, *readGroup = nullptr, *readCourse = nullptr,
                 *hasSwims = nullptr, *clearSwims = nullptr, *walkSwims = nullptr,
                 *deleteSeeding = nullptr, *addMissing = nullptr, *clearTmp = nullptr,
                 *addOrder = nullptr, *writeFill = nullptr, *copyBack = nullptr,
                 *cursorKeys = nullptr, *grid = nullptr;

    sqlite3_stmt *prepare(const QByteArray &sql)
    {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n%s\n", sqlite3_errmsg(db), sql.constData());
            std::exit(1);
        }
        return stmt;
    }

    explicit Bare(const QString &path)
    {
        sqlite3_open(path.toUtf8().constData(), &db);
        sqlite3_busy_timeout(db, 5000);
        // The program's connection settings (Database::open).
        sqlite3_exec(db,
            "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA cache_size=-65536; "
            "PRAGMA temp_store=MEMORY",
            nullptr, nullptr, nullptr);
        begin = prepare("BEGIN IMMEDIATE");
        commit = prepare("COMMIT");
        savepoint = prepare("SAVEPOINT pw_1");
        release = prepare("RELEASE pw_1");
        readEvent = prepare("SELECT * FROM Events WHERE EventKey = ?1");
        readGroup = prepare("SELECT * FROM Combined WHERE eventKey = ?1 ORDER BY combKey");
        readCourse = prepare("SELECT CourseKey FROM Meet ORDER BY rowid LIMIT 1");
        // The program makes its table at its first reseed on the connection (the untimed
        // first round), and looks for it at every reseed.
        sqlite3_exec(db,
            "CREATE TEMP TABLE seedFirstSwims (ResultKey INTEGER, Scratch BOOLEAN, raceType "
            "SMALLINT, EventKey INTEGER, Entrykey INTEGER, SeedTime FLOAT, Bonus BOOLEAN, "
            "SeedCourse SMALLINT, Frname VARCHAR(25) COLLATE NOCASE, Lname VARCHAR(30) COLLATE "
            "NOCASE, AgeClass SMALLINT, TeamCode VARCHAR(10) COLLATE NOCASE, TeamKey INTEGER)",
            nullptr, nullptr, nullptr);
        hasSwims = prepare(
            "SELECT 1 FROM sqlite_temp_master WHERE type = 'table' AND name = 'seedFirstSwims'");
        clearSwims = prepare("DELETE FROM temp.seedFirstSwims");
        walkSwims = prepare(
            "INSERT INTO temp.seedFirstSwims SELECT Results.ResultKey, Results.Scratch, "
            "Results.raceType, Entry.EventKey, Entry.Entrykey, Entry.SeedTime, Entry.Bonus, "
            "Entry.SeedCourse, Swimmer.Frname, Swimmer.Lname, Swimmer.AgeClass, Teams.TeamCode, "
            "Teams.TeamKey FROM (Entry INNER JOIN Results ON Entry.Entrykey = Results.Entrykey) "
            "LEFT JOIN Swimmer ON Swimmer.SwimmerKey = Entry.SwimmerKey LEFT JOIN Teams ON "
            "Teams.TeamKey = Swimmer.TeamKey WHERE Entry.EventKey = ?1 AND (Results.raceType = 1 "
            "OR Results.raceType = 2)");
        deleteSeeding = prepare("DELETE FROM Seeding WHERE ResultKey IN (SELECT ResultKey FROM "
                                "temp.seedFirstSwims)");
        addMissing = prepare(
            "INSERT INTO Seeding (ResultKey, Heat, Lane) SELECT ResultKey, 0, 0 FROM "
            "temp.seedFirstSwims WHERE Scratch = 0 AND TeamKey IS NOT NULL ORDER BY SeedTime, "
            "Bonus DESC, Entrykey");
        clearTmp = prepare("DELETE FROM tmpSeed");
        addOrder = prepare(
            "INSERT INTO tmpSeed (EventKey, Frname, Lname, AgeClass, TeamCode, seedTime, "
            "SeedCourse, Bonus, Scratch, raceType, Heat, Lane, SeedKey) SELECT Swims.EventKey, "
            "Swims.Frname, Swims.Lname, Swims.AgeClass, Swims.TeamCode, Swims.SeedTime, "
            "Swims.SeedCourse, Swims.Bonus, Swims.Scratch, Swims.raceType, Seeding.Heat, "
            "Seeding.Lane, Seeding.SeedKey FROM temp.seedFirstSwims AS Swims INNER JOIN Seeding "
            "ON Swims.ResultKey = Seeding.ResultKey WHERE Swims.SeedCourse IN (?1, ?2, ?3) AND "
            "Swims.Scratch = 0 AND Swims.TeamKey IS NOT NULL ORDER BY (CASE WHEN Swims.Bonus <> 0 "
            "THEN 1 ELSE 0 END), (CASE Swims.SeedCourse WHEN ?1 THEN 0 WHEN ?2 THEN 1 ELSE 2 "
            "END), Swims.SeedTime, Swims.Entrykey");
        writeFill = prepare(
            "UPDATE tmpSeed SET Heat = Heats.value, Lane = json_extract(?2, Heats.fullkey), "
            "Scratch = (CASE WHEN Heats.value <= 0 THEN -1 ELSE 0 END) FROM json_each(?1) AS "
            "Heats WHERE tmpSeed.rowid = (SELECT MIN(rowid) FROM tmpSeed) + Heats.key");
        copyBack = prepare("UPDATE Seeding SET Heat = tmpSeed.Heat, Lane = tmpSeed.Lane FROM "
                           "tmpSeed WHERE Seeding.SeedKey = tmpSeed.SeedKey");
        cursorKeys = prepare("SELECT rowid FROM tmpSeed ORDER BY rowid");
        grid = prepare(SeedDialogBench::GridSql);
    }
    ~Bare()
    {
        for (sqlite3_stmt *s : { begin, commit, savepoint, release, readEvent, readGroup,
                 readCourse, hasSwims, clearSwims, walkSwims, deleteSeeding, addMissing, clearTmp,
                 addOrder, writeFill, copyBack, cursorKeys, grid })
            sqlite3_finalize(s);
        sqlite3_close(db);
    }

    void run(sqlite3_stmt *s)
    {
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(s); ++c)
                (void)sqlite3_column_value(s, c);
        }
        if (rc != SQLITE_DONE) {
            std::fprintf(stderr, "%s\n%s\n", sqlite3_errmsg(db), sqlite3_sql(s));
            std::exit(1);
        }
        sqlite3_reset(s);
    }

    // One event as the dialog seeds it, inside the command's transaction.
    void seed(int eventKey, bool circle, const QList<int> &laneOrder)
    {
        sqlite3_bind_int(readEvent, 1, eventKey);
        run(readEvent);

        run(savepoint);
        sqlite3_bind_int(readGroup, 1, eventKey);
        run(readGroup);
        run(readCourse);
        run(hasSwims);
        run(clearSwims);
        sqlite3_bind_int(walkSwims, 1, eventKey);
        run(walkSwims);
        run(deleteSeeding);
        run(addMissing);
        run(clearTmp);
        for (int course : { 1, 2, 3 })
            sqlite3_bind_int(addOrder, course, course);
        run(addOrder);
        const int ordered = sqlite3_changes(db);
        if (ordered > 0) {
            QList<HeatLane> fill(ordered);
            if (circle)
                HeatFill::circle(fill, laneOrder);
            else
                HeatFill::straight(fill, laneOrder, false, 0);
            QByteArray heats = "[", lanes = "[";
            for (const HeatLane &seat : std::as_const(fill)) {
                if (heats.size() > 1) {
                    heats += ',';
                    lanes += ',';
                }
                heats += QByteArray::number(seat.heat);
                lanes += QByteArray::number(seat.lane);
            }
            heats += ']';
            lanes += ']';
            sqlite3_bind_text(writeFill, 1, heats.constData(), int(heats.size()), SQLITE_STATIC);
            sqlite3_bind_text(writeFill, 2, lanes.constData(), int(lanes.size()), SQLITE_STATIC);
            run(writeFill);
            run(copyBack);
        }
        run(release);
        run(cursorKeys);
        run(grid);
    }
};

// A copy of the meet file for one side; the meet was checkpointed and closed before.
QString copyOf(const QString &path, const QString &name)
{
    const QString copy = QFileInfo(path).dir().filePath(name);
    if (!QFile::copy(path, copy)) {
        std::fprintf(stderr, "cannot copy the meet\n");
        std::exit(1);
    }
    return copy;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("POOLWICK_HOME", home.path().toLocal8Bit());
    QCoreApplication app(argc, argv);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("championship.sqlite"));
    QList<int> events;
    QSet<int> finals;
    int entries = 0;
    {
        auto db = MeetFixture::createMeet(path);
        const MeetFixture::Contents meet = MeetFixture::build(*db, MeetFixture::championship());
        events = meet.eventKeys;
        finals = QSet<int>(meet.finalsEventKeys.begin(), meet.finalsEventKeys.end());
        entries = meet.individualEntries + meet.relayEntries;
        db->exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    const QString programPath = copyOf(path, QStringLiteral("program.sqlite"));
    const QString barePath = copyOf(path, QStringLiteral("bare.sqlite"));

    SetupData setup;
    setup.setLanes(8);
    setup.setLaneOrder(Seeding::defaultSeedOrder(8));
    const QList<int> laneOrder = HeatFill::laneOrderFor(setup.getLaneOrder(), 8);

    QList<int> sessionKeys;
    QList<QList<int>> sessions;
    {
        auto db = Database::open(programPath);
        Events eventRows;
        eventRows.setDB(*db);
        sessionKeys = SeedDialogBench::makeSessions(*db, events);
        for (int session : std::as_const(sessionKeys))
            sessions << SeedDialogBench::listSession(eventRows, session);
        db->exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    {
        // The baseline's copy gets the same sessions, so both files are alike.
        auto db = Database::open(barePath);
        SeedDialogBench::makeSessions(*db, events);
        db->exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }

    auto db = Database::open(programPath);
    Events eventRows;
    eventRows.setDB(*db);
    Seeding seeding;
    seeding.setDB(*db);
    Bare bare(barePath);

    auto seedAll = [&] {
        qint64 ns = 0;
        QElapsedTimer t;
        for (qsizetype s = 0; s < sessions.size(); ++s) {
            SeedDialogBench::listSession(eventRows, sessionKeys.at(s));
            t.start();
            SeedDialogBench::seedSession(*db, eventRows, seeding, sessions.at(s));
            ns += t.nsecsElapsed();
        }
        return ns / 1e6;
    };
    auto bareAll = [&] {
        QElapsedTimer t;
        t.start();
        for (const QList<int> &session : std::as_const(sessions)) {
            bare.run(bare.begin);
            for (int event : session)
                bare.seed(event, finals.contains(event), laneOrder);
            bare.run(bare.commit);
        }
        return t.nsecsElapsed() / 1e6;
    };

    // The first round seeds the meet as it stands after the entries; the five timed rounds
    // after it reseed it, taking the best of each side.
    const double firstProgram = seedAll();
    const double firstBare = bareAll();
    double program = 1e300, baseline = 1e300;
    for (int round = 0; round < 5; ++round) {
        program = std::min(program, seedAll());
        baseline = std::min(baseline, bareAll());
    }

    // Both sides must have done the same: the same seats for the same swims.
    QByteArray programSeats, bareSeats;
    {
        const char *const seats = "SELECT ResultKey, Heat, Lane FROM Seeding ORDER BY ResultKey";
        Statement &read = db->prepare(QString::fromLatin1(seats));
        while (read.step())
            programSeats += QByteArray::number(read.intValue(0)) + ' '
                + QByteArray::number(read.intValue(1)) + ' ' + QByteArray::number(read.intValue(2))
                + '\n';
        read.reset();
        sqlite3_stmt *bareRead = bare.prepare(seats);
        while (sqlite3_step(bareRead) == SQLITE_ROW)
            bareSeats += QByteArray::number(sqlite3_column_int(bareRead, 0)) + ' '
                + QByteArray::number(sqlite3_column_int(bareRead, 1)) + ' '
                + QByteArray::number(sqlite3_column_int(bareRead, 2)) + '\n';
        sqlite3_finalize(bareRead);
    }
    if (programSeats != bareSeats) {
        std::fprintf(stderr, "the baseline seated the meet differently\n");
        return 1;
    }

    const int seated
        = db->scalar(QStringLiteral("SELECT COUNT(*) FROM Seeding WHERE Heat > 0")).toInt();
    std::printf("championship meet: %lld events, %d entries, %d swims seated\n",
        static_cast<long long>(events.size()), entries, seated);
    std::printf("first seeding after the entries: program %.1f ms, bare %.1f ms\n", firstProgram,
        firstBare);
    std::printf("seed dialog, session by session (best of 5): %.1f ms\n", program);
    std::printf("bare sqlite3, same statements:               %.1f ms\n", baseline);
    std::printf("ratio: %.2f\n", program / baseline);
    return 0;
}
