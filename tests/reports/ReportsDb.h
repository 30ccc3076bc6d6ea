#pragma once

// A small meet for the report tests: every table made by the program's own classes, then
// clubs, swimmers, events, sessions and swims added row by row with exactly the flags, race
// types and results a test needs; two recording printers installed (print/PrintFixture.h).

#include "foundation/VbText.h"
#include "platform/db/Database.h"
#include "print/PrintFixture.h"
#include "print/clsPrinters.h"
#include "support/MeetFixture.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>

class ReportsDb : public PrintFixture
{
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        db = MeetFixture::createMeet(dir.filePath(QStringLiteral("meet.sqlite")));
    }
    void TearDown() override
    {
        db.reset();
        PrintFixture::TearDown();
    }

    int addTeam(const QString &code, const QString &name = {}, const QString &town = {},
        const QString &state = {}, const QString &phone = {})
    {
        db->exec(QStringLiteral("INSERT INTO Teams (TeamCode, TeamName, TeamTown, TeamState, "
                                "Phone) VALUES (?, ?, ?, ?, ?)"),
            { code, name.isNull() ? code + QStringLiteral(" Swim Club") : name, town, state,
                phone });
        return int(db->lastInsertRowId());
    }
    int addSwimmer(int team, const QString &last = QStringLiteral("Harper"),
        const QString &first = QStringLiteral("Ann"), int age = 12, bool relayTeam = false)
    {
        db->exec(QStringLiteral("INSERT INTO Swimmer (Frname, Lname, Sex, AgeClass, TeamKey, "
                                "RelayTeam) VALUES (?, ?, 'F', ?, ?, ?)"),
            { first, last, age, team, relayTeam });
        return int(db->lastInsertRowId());
    }
    int addEvent(int stroke = 1, const QString &number = {}, float slowCut = 0, int distance = 100)
    {
        db->exec(QStringLiteral("INSERT INTO Events (EventNumber, Sex, Minage, Maxage, Distance, "
                                "strokeKey, SeedCourseKey, SlowCut) "
                                "VALUES (?, 'F', 0, 99, ?, ?, 1, ?)"),
            { number.isNull() ? QString::number(++events) : number, distance, stroke, slowCut });
        return int(db->lastInsertRowId());
    }
    int addSession(const QString &name, QList<int> linked)
    {
        db->exec(QStringLiteral("INSERT INTO Sessions (SessionName, RaceTypeKey) VALUES (?, 1)"),
            { name });
        const int key = int(db->lastInsertRowId());
        for (int event : linked)
            link(event, key);
        return key;
    }
    void link(int event, int session)
    {
        db->exec(QStringLiteral("INSERT INTO EvSessions (EventKey, SessionKey) VALUES (?, ?)"),
            { event, session });
    }
    // An entry with one swim of the race type; returns the entry key.
    int addEntry(
        int swimmer, int event, int raceType = 1, bool scratched = false, float result = 10000)
    {
        db->exec(QStringLiteral("INSERT INTO Entry (SwimmerKey, EventKey, SeedTime, SeedCourse) "
                                "VALUES (?, ?, 10000, 1)"),
            { swimmer, event });
        const int entry = int(db->lastInsertRowId());
        addSwim(entry, raceType, scratched, result);
        return entry;
    }
    // Another swim of the entry; returns the result key.
    int addSwim(
        int entry, int raceType, bool scratched = false, float result = 10000, int heat = -1)
    {
        db->exec(QStringLiteral("INSERT INTO Results (Entrykey, Result, Backup, Scratch, DQ, "
                                "CourseKey, raceType) VALUES (?, ?, 10000, ?, 0, 1, ?)"),
            { entry, result, scratched, raceType });
        const int result_key = int(db->lastInsertRowId());
        if (heat >= 0) {
            db->exec(QStringLiteral("INSERT INTO Seeding (ResultKey, Heat, Lane) VALUES (?, ?, 1)"),
                { result_key, heat });
        }
        return result_key;
    }
    int resultOf(int entry)
    {
        return db
            ->scalar(
                QStringLiteral("SELECT MIN(ResultKey) FROM Results WHERE Entrykey = ?"), { entry })
            .toInt();
    }
    void addLeg(int resultKey, int swimmer, int order)
    {
        db->exec(QStringLiteral(
                     "INSERT INTO RelayNames (ResultKey, swimmerKey, [Order]) VALUES (?, ?, ?)"),
            { resultKey, swimmer, order });
    }

    struct Text
    {
        double x;
        QString text;
    };
    // The printed lines of every page of every document, each the texts drawn at one height
    // (empty texts and page numbers left out, so empty lines do not show), top to bottom.
    std::vector<std::vector<Text>> printedLines(const RecordingPrinter &printer) const
    {
        static const QRegularExpression pageNumber(QStringLiteral("^Page \\d+$"));
        std::vector<std::vector<Text>> lines;
        for (const RecordingPrinter::Page &page : printer.allPages()) {
            std::map<double, std::vector<Text>> byHeight;
            for (const RecordingPrinter::Text &t : page.texts) {
                if (!t.text.isEmpty() && !pageNumber.match(t.text).hasMatch())
                    byHeight[t.y].push_back({ t.x, t.text });
            }
            for (auto &[y, texts] : byHeight)
                lines.push_back(texts);
        }
        return lines;
    }
    // A line as its non-empty texts ("|" between them).
    static QString joined(const std::vector<Text> &line)
    {
        QStringList parts;
        for (const Text &t : line) {
            if (!t.text.isEmpty())
                parts << t.text;
        }
        return parts.join(QLatin1Char('|'));
    }
    QStringList lineTexts(const RecordingPrinter &printer) const
    {
        QStringList out;
        for (const auto &line : printedLines(printer))
            out << joined(line);
        return out;
    }
    // Where a text printed at tab n of the page font stands, relative to the left margin.
    static double tabOf(int n)
    {
        clsPrinters measure;
        measure.setPageFont();
        measure.Tabbit(n);
        return measure.X();
    }

    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    int events = 0;
};
