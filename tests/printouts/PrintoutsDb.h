/*
 * Builds each test's meet in a fresh temporary directory, with helpers that insert rows and read
 * back what the recording printers captured. SetUp clears the meet file and the profile cache,
 * installs the two printers, points the label profile at the second, and only then creates the
 * database, so every helper that touches db must run after SetUp. Each add helper inserts one row
 * and returns its new row id, which the next helper takes as a key: team into swimmer, swimmer and
 * event into entry, entry into swim. TearDown drops the database first, then the printers, then
 * clears the file and cache again so no test starts with another's settings.
 */
#pragma once

// A small meet for the printout tests: every table made by the program's own classes, then
// clubs, swimmers, events, sessions and swims added row by row with exactly the times, flags,
// heats and lanes a test needs. Two recording printers are installed: "Office" (current, the
// page printer) and "Labeller", the label printer of the meet settings, on tractor stock so
// every label is a page of its own.

#include "foundation/SetupData.h"
#include "meet/Events.h"
#include "platform/db/Database.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinter.h"
#include "platform/profile/IniFile.h"
#include "support/MeetFixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

inline std::ostream &operator<<(std::ostream &os, const QString &s)
{
    // Quotes the text so that empty or space-padded strings stay visible in assertion messages.
    return os << '"' << s.toStdString() << '"';
}
// gtest calls PrintTo to show a value in a failed assertion; this routes QString through the
// quoting operator above.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << s;
}
// A list prints as {"a"; "b"; }, with a separator after every item, the last included.
inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '{';
    for (const QString &s : list)
        *os << s << "; ";
    *os << '}';
}

class PrintoutsDb : public ::testing::Test
{
protected:
    struct Swim
    {
        int entryKey = 0;
        int resultKey = 0;
    };

    void SetUp() override
    {
        // The file is removed before the cache is cleared, so the next SetupData reads neither
        // stale file contents nor cached values.
        QFile::remove(SetupData().meetFile());
        IniFile::clearCache();
        auto office = std::make_unique<RecordingPrinter>(
            QStringLiteral("Office"), QStringLiteral("winspool"), QStringLiteral("LPT1:"));
        auto labels = std::make_unique<RecordingPrinter>(
            QStringLiteral("Labeller"), QStringLiteral("zebra"), QStringLiteral("USB1:"));
        labels->setPaperBins({ 1, 8 });
        // These raw pointers are kept before the unique_ptrs are moved into the list, because the
        // moves leave office and labels empty.
        paper = office.get();
        labeller = labels.get();
        std::vector<std::unique_ptr<PrinterSurface>> list;
        list.push_back(std::move(office));
        list.push_back(std::move(labels));
        Printers::install(std::move(list), 0);
        SetupData s;
        s.putProfile("Labels", "Printername", "Labeller");
        s.putProfile("Labels", "Driver", "zebra");
        s.putProfile("Labels", "Type", "5160");
        s.setLanes(6);

        db = MeetFixture::createMeet(dir.filePath(QStringLiteral("meet.sqlite")));
        // The PDF test looks for this meet name in the printed page.
        db->exec(QStringLiteral("UPDATE Meet SET MeetName = 'Summer Open'"));
    }
    void TearDown() override
    {
        db.reset();
        Printers::reset();
        QFile::remove(SetupData().meetFile());
        IniFile::clearCache();
    }

    int addTeam(const QString &code)
    {
        db->exec(QStringLiteral("INSERT INTO Teams (TeamCode, TeamName) VALUES (?, ?)"),
            { code, code + QStringLiteral(" Swim Club") });
        return int(db->lastInsertRowId());
    }

    int addSwimmer(const QString &first, const QString &last, int teamKey, int age = 12)
    {
        db->exec(QStringLiteral("INSERT INTO Swimmer (Frname, Lname, Sex, AgeClass, TeamKey) "
                                "VALUES (?, ?, 'F', ?, ?)"),
            { first, last, age, teamKey });
        return int(db->lastInsertRowId());
    }

    // strokeKey 1..5 individual, 6/7 relay, 8 diving. The event number defaults to the key's
    // text as the next key would be.
    int addEvent(int strokeKey = 1, bool finals = false, const QString &number = {})
    {
        // The number is computed before the insert, so it equals the key the insert receives when
        // no higher key has been deleted. For example, with keys 1 and 2 present the result is 3;
        // with an empty table COALESCE turns NULL into 0, giving 1.
        const int next = db->scalar(QStringLiteral("SELECT COALESCE(MAX(EventKey), 0) + 1 "
                                                   "FROM Events"))
                             .toInt();
        // Stroke keys 6 and above get distance 200, the others 50; a true Final is stored as -1
        // and a false one as 0.
        db->exec(QStringLiteral("INSERT INTO Events (EventNumber, Sex, Minage, Maxage, Distance, "
                                "strokeKey, SeedCourseKey, Final, Scoring) "
                                "VALUES (?, 'F', 11, 12, ?, ?, 1, ?, -1)"),
            { number.isEmpty() ? QString::number(next) : number, strokeKey >= 6 ? 200 : 50,
                strokeKey, finals ? -1 : 0 });
        return int(db->lastInsertRowId());
    }

    int addSession(const QString &name, const QList<int> &eventKeys)
    {
        db->exec(QStringLiteral("INSERT INTO Sessions (SessionName, RaceTypeKey) VALUES (?, 1)"),
            { name });
        const int key = int(db->lastInsertRowId());
        for (int e : eventKeys)
            db->exec(QStringLiteral("INSERT INTO EvSessions (EventKey, SessionKey) VALUES (?, ?)"),
                { e, key });
        return key;
    }

    Swim addEntry(int swimmerKey, int eventKey, float seedTime)
    {
        Swim s;
        db->exec(QStringLiteral("INSERT INTO Entry (SwimmerKey, EventKey, SeedTime, SeedCourse, "
                                "Bonus, Points) VALUES (?, ?, ?, 1, 0, 0)"),
            { swimmerKey, eventKey, seedTime });
        s.entryKey = int(db->lastInsertRowId());
        return s;
    }

    // A swim of the entry: its Results row and its Seeding row.
    int addSwim(int entryKey, int raceType, float result, int heat = 0, int lane = 0,
        bool dq = false, bool scratch = false, int place = 0)
    {
        // Backup is given the same time as Result, and the scratch and DQ flags are stored as -1
        // or 0.
        db->exec(QStringLiteral("INSERT INTO Results (Entrykey, Result, Backup, Scratch, DQ, "
                                "CourseKey, raceType, Place) VALUES (?, ?, ?, ?, ?, 1, ?, ?)"),
            { entryKey, result, result, scratch ? -1 : 0, dq ? -1 : 0, raceType, place });
        const int resultKey = int(db->lastInsertRowId());
        // A Seeding row is added even for heat 0 and lane 0, so every swim made here has one.
        db->exec(QStringLiteral("INSERT INTO Seeding (ResultKey, Heat, Lane) VALUES (?, ?, ?)"),
            { resultKey, heat, lane });
        return resultKey;
    }

    QString headingOf(int eventKey)
    {
        Events events;
        events.setDB(*db);
        events.setEventKey(eventKey);
        // The heading comes from the program's own Events class, so tests compare against whatever
        // that class produces rather than a fixed string.
        return events.getEventString(0);
    }

    // The label printer's labels, one a page, over every job.
    QList<QStringList> labels() const
    {
        QList<QStringList> out;
        // Pages from every job are flattened into one list, each page giving one entry of strings.
        for (const auto &doc : labeller->documents())
            for (const auto &page : doc.pages)
                out << page.strings();
        return out;
    }

    static QStringList textsOf(const RecordingPrinter::Page &page)
    {
        // Compiled once for all calls; empty texts and lines that are exactly "Page " plus digits
        // are dropped, so page numbering does not change the expected lists.
        static const QRegularExpression pageNumber(QStringLiteral("^Page \\d+$"));
        QStringList out;
        for (const RecordingPrinter::Text &t : page.texts) {
            if (!t.text.isEmpty() && !pageNumber.match(t.text).hasMatch())
                out << t.text;
        }
        return out;
    }

    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    RecordingPrinter *paper = nullptr;
    RecordingPrinter *labeller = nullptr;
};
