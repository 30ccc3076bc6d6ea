/*
 * Test fixture that builds a fresh meet database in a temporary folder, sets its name and
 * location, deletes the file SetupData names as the meet file, and installs one recording printer
 * so reports draw into memory. The add helpers write rows straight into the tables with SQL and
 * return the new row key, which the next helper takes as its link (club to swimmer, swimmer and
 * event to entry). The reader helpers pull drawn texts back out of the recorded documents. SetUp
 * must run before any helper, since it sets db and paper; TearDown resets the printers and deletes
 * the meet file again.
 */
#pragma once

#include "foundation/SetupData.h"
#include "platform/db/Database.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinter.h"
#include "platform/profile/IniFile.h"
#include "support/MeetFixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

// Wraps the text in quotes, so gtest failure messages show where a string starts and ends,
// including empty and space-padded ones.
inline std::ostream &operator<<(std::ostream &os, const QString &s)
{
    return os << '"' << s.toStdString() << '"';
}
// gtest calls PrintTo for QString values; it reuses the quoting operator above.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << s;
}

// An empty yards meet of 12 June 2026 at "Lakeside Pool" with one recording printer installed,
// and small builders for clubs, swimmers, events, sessions and entries written straight into
// the tables (booleans -1/0, as the program stores them).
class EntryReportsDb : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An invalid temporary folder stops SetUp here, and gtest then skips the test body.
        ASSERT_TRUE(m_dir.isValid());
        db = MeetFixture::createMeet(m_dir.filePath(QStringLiteral("meet.sqlite")));
        db->exec(QStringLiteral("UPDATE Meet SET MeetName = ?, MeetLocation = ?"),
            { QStringLiteral("Summer Open"), QStringLiteral("Lakeside Pool") });
        // The meet file is deleted and the ini cache cleared, so settings written by an earlier
        // test cannot reach this one.
        QFile::remove(SetupData().meetFile());
        IniFile::clearCache();
        auto recorder = std::make_unique<RecordingPrinter>();
        // The raw pointer is taken before the move, because the unique_ptr is empty once moved
        // into the list.
        paper = recorder.get();
        std::vector<std::unique_ptr<PrinterSurface>> list;
        list.push_back(std::move(recorder));
        Printers::install(std::move(list), 0);
    }
    void TearDown() override
    {
        Printers::reset();
        QFile::remove(SetupData().meetFile());
        IniFile::clearCache();
    }

    int addClub(const QString &code, const QString &name = QStringLiteral("Harbor Swim Club"))
    {
        db->exec(QStringLiteral("INSERT INTO Teams (TeamCode, TeamName, Address, Address2, "
                                "Mailtown, MailState, Zip, Phone) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            { code, name, QStringLiteral("1 Dock St"), QStringLiteral("Suite 2"),
                QStringLiteral("Portland"), QStringLiteral("ME"), QStringLiteral("04101"),
                QStringLiteral("207-555-0100") });
        // The new row's key, narrowed to int, links swimmers to this club.
        return int(db->lastInsertRowId());
    }
    struct Kid
    {
        QString first = QStringLiteral("Ann");
        QString last = QStringLiteral("Harper");
        QString sex = QStringLiteral("F");
        int age = 12;
        bool attached = true;
        bool relayOnly = false;
        bool relayTeam = false;
        QString id = {};
    };
    int addSwimmer(int club, const Kid &k)
    {
        db->exec(
            QStringLiteral("INSERT INTO Swimmer (Frname, Lname, Sex, AgeClass, Attached, "
                           "RelayOnly, RelayTeam, TeamKey, ID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            { k.first, k.last, k.sex, k.age, k.attached ? -1 : 0, k.relayOnly ? -1 : 0,
                k.relayTeam ? -1 : 0, club, k.id });
        return int(db->lastInsertRowId());
    }
    struct Ev
    {
        QString sex = QStringLiteral("F");
        int minage = 11;
        int maxage = 12;
        int distance = 100;
        int stroke = 1;
        float price = 0;
        float slowCut = 0;
        float fastCut = 0;
        QString number = {};
    };
    int addEvent(const Ev &e)
    {
        db->exec(QStringLiteral("INSERT INTO Events (EventNumber, Sex, Minage, Maxage, Distance, "
                                "strokeKey, SeedCourseKey, Price, SlowCut, FastCut) "
                                "VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?, ?)"),
            { e.number, e.sex, e.minage, e.maxage, e.distance, e.stroke, double(e.price),
                double(e.slowCut), double(e.fastCut) });
        const int key = int(db->lastInsertRowId());
        // An event added without a number gets its own key as its number, so the event with key 3
        // reads "3".
        if (e.number.isEmpty())
            db->exec(QStringLiteral("UPDATE Events SET EventNumber = ? WHERE EventKey = ?"),
                { QString::number(key), key });
        return key;
    }
    int addSession(const QString &name, const QList<int> &events)
    {
        db->exec(QStringLiteral("INSERT INTO Sessions (SessionName, RaceTypeKey) VALUES (?, 1)"),
            { name });
        const int key = int(db->lastInsertRowId());
        // Each listed event gets one EvSessions row; listing an event twice links it twice.
        for (int e : events)
            link(e, key);
        return key;
    }
    void link(int event, int session)
    {
        db->exec(QStringLiteral("INSERT INTO EvSessions (EventKey, SessionKey) VALUES (?, ?)"),
            { event, session });
    }
    struct Seed
    {
        float time = 10000;
        int course = 1;
        bool bonus = false;
        bool scratch = false;
        int raceType = 1;
    };
    int enter(int swimmer, int event) { return enter(swimmer, event, Seed()); }
    int enter(int swimmer, int event, const Seed &s)
    {
        db->exec(QStringLiteral("INSERT INTO Entry (SwimmerKey, EventKey, SeedTime, SeedCourse, "
                                "Bonus, Points, EventIndex) VALUES (?, ?, ?, ?, ?, 0, 0)"),
            { swimmer, event, double(s.time), s.course, s.bonus ? -1 : 0 });
        const int entry = int(db->lastInsertRowId());
        // A raceType of 0 or less leaves the entry without a Results row; otherwise one row
        // follows, carrying the entry's course, scratch flag (-1/0) and race type.
        if (s.raceType > 0)
            db->exec(QStringLiteral("INSERT INTO Results (Entrykey, Result, Backup, CourseKey, "
                                    "Scratch, DQ, raceType) VALUES (?, 10000, 10000, ?, ?, 0, ?)"),
                { entry, s.course, s.scratch ? -1 : 0, s.raceType });
        return entry;
    }

    // Every text of every ended document, without empty texts and page numbers.
    static QStringList textsOf(const RecordingPrinter::Document &doc)
    {
        // Anchored at both ends, so "Page 7" is dropped but "Page 7 of 9" is kept.
        static const QRegularExpression pageNumber(QStringLiteral("^Page \\d+$"));
        QStringList out;
        for (const RecordingPrinter::Page &page : doc.pages)
            for (const RecordingPrinter::Text &t : page.texts)
                if (!t.text.isEmpty() && !pageNumber.match(t.text).hasMatch())
                    out << t.text;
        return out;
    }
    QStringList texts(size_t document = 0) const
    {
        // An index past the last recorded document gives an empty list instead of failing.
        return document < paper->documents().size() ? textsOf(paper->documents()[document])
                                                    : QStringList();
    }
    // The texts drawn on the same line as the first text equal to `anchor` on the document's
    // first page, left to right.
    QStringList lineOf(const QString &anchor, size_t document = 0) const
    {
        // Callers must only pass a document that was recorded and has at least one page.
        const RecordingPrinter::Page &page = paper->documents()[document].pages.front();
        const RecordingPrinter::Text *a = page.find(anchor);
        if (!a)
            return {};
        std::vector<RecordingPrinter::Text> line;
        for (const RecordingPrinter::Text &t : page.texts)
            if (std::abs(t.y - a->y) < 1 && !t.text.isEmpty())
                line.push_back(t);
        // A stable sort keeps texts that share an x position in the order they were drawn.
        std::stable_sort(
            line.begin(), line.end(), [](const auto &x, const auto &y) { return x.x < y.x; });
        QStringList out;
        for (const auto &t : line)
            out << t.text;
        return out;
    }

    // Owns the folder that holds meet.sqlite for this test.
    QTemporaryDir m_dir;
    std::unique_ptr<Database> db;
    // Does not own the recorder; Printers holds it after install.
    RecordingPrinter *paper = nullptr;
};
