#pragma once

// The programs and printed results read back from the recording printer, one text line per
// printed line: every text as "@<column> <text>", the column counted in widths of "9" from the
// left margin, and "# " in front of a heading line (the subhead font is the bold one here).
// Blank lines, the footer and page numbers are left out. One column a page, so every line
// starts at the margin.

#include "PrintoutsDb.h"

#include "entries/RESULTS.h"
#include "foundation/VbText.h"
#include "print/clsPrinters.h"

#include <QRegularExpression>

class ProgramsFixture : public PrintoutsDb
{
protected:
    void SetUp() override
    {
        PrintoutsDb::SetUp();
        // The same face for every kind, so one width of "9" measures every column; the
        // heading kind is the bold one.
        printer = std::make_unique<clsPrinters>();
        printer->letHeaderFont({ QStringLiteral("Courier New"), 12, true, false });
        printer->letSubHeadFont({ QStringLiteral("Courier New"), 10, true, false });
        printer->letPageFont({ QStringLiteral("Courier New"), 10, false, false });
        results.setDB(*db);
        results.setColumns(1);
        club = addTeam(QStringLiteral("ABC"));
    }
    void TearDown() override
    {
        printer.reset();
        resultsObject.reset(); // its cursors go before the database
        PrintoutsDb::TearDown();
    }

    QStringList lines() const
    {
        printer->setPageFont();
        const double nine = printer->textWidth(QStringLiteral("9"));
        static const QRegularExpression pageNumber(QStringLiteral("^Page \\d+$"));
        QStringList out;
        for (const RecordingPrinter::Page &page : paper->allPages()) {
            QString line;
            double y = -1;
            for (const RecordingPrinter::Text &t : page.texts) {
                if (t.text.isEmpty() || pageNumber.match(t.text).hasMatch()
                    || t.text.startsWith(QStringLiteral("QVR ")))
                    continue;
                if (t.y != y && !line.isEmpty()) {
                    out << line;
                    line.clear();
                }
                if (line.isEmpty() && t.font.bold)
                    line = QStringLiteral("#");
                y = t.y;
                const int column = qRound((t.x - 720) / nine);
                line += (line.isEmpty() ? QString() : QStringLiteral(" "))
                    + QStringLiteral("@%1 ").arg(column) + t.text;
            }
            if (!line.isEmpty())
                out << line;
        }
        return out;
    }

    int swimmer(const QString &first, const QString &last, int age = 12, bool attached = true,
        const QString &sex = QStringLiteral("F"))
    {
        const int key = addSwimmer(first, last, club, age);
        db->exec(QStringLiteral("UPDATE Swimmer SET Attached = ?, Sex = ? WHERE SwimmerKey = ?"),
            { attached, sex, key });
        return key;
    }

    // An entry of the swimmer; its first swim (race type 1, or 2 for an event with finals)
    // seeded in heat and lane.
    int enter(int swimmerKey, int eventKey, float seed, int heat = 0, int lane = 0,
        float result = 0, int seedCourse = 1, bool bonus = false)
    {
        const int entry = addEntry(swimmerKey, eventKey, seed).entryKey;
        db->exec(QStringLiteral("UPDATE Entry SET SeedCourse = ?, Bonus = ? WHERE Entrykey = ?"),
            { seedCourse, bonus, entry });
        const bool finals
            = db->scalar(
                    QStringLiteral("SELECT Final FROM Events WHERE EventKey = ?"), { eventKey })
                  .toInt()
            != 0;
        return addSwim(entry, finals ? 2 : 1, result, heat, lane);
    }
    int entryOf(int resultKey)
    {
        return db
            ->scalar(
                QStringLiteral("SELECT Entrykey FROM Results WHERE ResultKey = ?"), { resultKey })
            .toInt();
    }
    void setFinalHeats(int eventKey, int heats)
    {
        db->exec(QStringLiteral("UPDATE Events SET HeatsAtNight = ? WHERE EventKey = ?"),
            { heats, eventKey });
    }
    void addLegs(int resultKey, const QList<int> &swimmers)
    {
        for (qsizetype i = 0; i < swimmers.size(); ++i)
            db->exec(QStringLiteral("INSERT INTO RelayNames (ResultKey, swimmerKey, \"Order\") "
                                    "VALUES (?, ?, ?)"),
                { resultKey, swimmers.at(i), int(i + 1) });
    }
    void addRecord(int eventKey, const QString &name, const QString &holder, float time)
    {
        db->exec(QStringLiteral("INSERT INTO RecordNames (RName) VALUES (?)"), { name });
        const int nameKey = int(db->lastInsertRowId());
        db->exec(QStringLiteral("INSERT INTO Records (RNameKey, EventKey, Holder, RecordTime) "
                                "VALUES (?, ?, ?, ?)"),
            { nameKey, eventKey, holder, time });
    }
    qint64 changes() { return db->scalar(QStringLiteral("SELECT total_changes()")).toLongLong(); }

    std::unique_ptr<RESULTS> resultsObject = std::make_unique<RESULTS>();
    RESULTS &results = *resultsObject;
    std::unique_ptr<clsPrinters> printer;
    int club = 0;
};
