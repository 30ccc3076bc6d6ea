// Swimmers of a club's entry file that gives no age for them (a school class where the age
// goes, or nothing) have no age: the entry desk's list, the heat sheet, the results printout and
// the interchange files written show none, never "0" or "00". A birth date in the file gives
// the age on the meet date.

#include "Scenario.h"

#include "entries/RESULTS.h"
#include "entries/Swimmers.h"
#include "interchange/SDIFile.h"
#include "platform/paths/AppPaths.h"
#include "platform/printer/Printers.h"
#include "print/clsPrinters.h"
#include "scoring/Scoring.h"
#include "support/MeetFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

using namespace Scenario;

namespace {

// A 160-column record with the given bytes from the given columns (numbered from 1), CR LF.
QByteArray record(std::initializer_list<std::pair<int, QByteArray>> fields)
{
    QByteArray line(160, ' ');
    for (const auto &[first, bytes] : fields)
        line.replace(first - 1, bytes.size(), bytes);
    return line + "\r\n";
}

QByteArray d0(
    const QByteArray &name, const QByteArray &birth, const QByteArray &age, const QByteArray &seed)
{
    return record({ { 1, "D0" }, { 3, "1" }, { 12, name }, { 52, "A" }, { 56, birth }, { 64, age },
        { 66, "F" }, { 67, "F" }, { 68, "50" }, { 72, "1" }, { 73, "1" }, { 77, "UNOV" },
        { 89, seed }, { 97, "Y" } });
}

QByteArray f0(const QByteArray &name)
{
    return record({ { 1, "F0" }, { 3, "1" }, { 16, "PCSSC" }, { 23, name } });
}

// The records of an interchange file, keyed by their type and name columns (D0 12-39, F0
// 23-50).
QMap<QByteArray, QByteArray> recordsByName(const QByteArray &bytes)
{
    QMap<QByteArray, QByteArray> out;
    for (const QByteArray &line : bytes.split('\n')) {
        if (line.startsWith("D0"))
            out.insert("D0 " + line.mid(11, 28).trimmed(), line);
        else if (line.startsWith("F0"))
            out.insert("F0 " + line.mid(22, 28).trimmed(), line);
    }
    return out;
}

class SwimmerAges : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("meet.sqlite"));
        db = MeetFixture::createMeet(path, 1, QDate(2026, 6, 12));
        SetupData setup;
        ASSERT_TRUE(setup.setDataPath(path));
        ASSERT_TRUE(SetupData().setLanes(6));
        AppPaths::setCurrentFolder(dir.path());
        auto recorder = std::make_unique<RecordingPrinter>();
        paper = recorder.get();
        std::vector<std::unique_ptr<PrinterSurface>> list;
        list.push_back(std::move(recorder));
        Printers::install(std::move(list), 0);
    }
    void TearDown() override
    {
        Printers::reset();
        AppPaths::setCurrentFolder({});
    }

    // The non-empty texts printed on the line of the first text that starts with `start`.
    QStringList printedLine(const QString &start) const
    {
        for (const RecordingPrinter::Page &page : paper->allPages()) {
            for (const RecordingPrinter::Text &t : page.texts) {
                if (!t.text.startsWith(start))
                    continue;
                QStringList line;
                for (const RecordingPrinter::Text &u : page.texts) {
                    if (u.y == t.y && !u.text.isEmpty())
                        line << u.text;
                }
                return line;
            }
        }
        return {};
    }

    QByteArray written(bool results, int clubKey)
    {
        SDIFile sdi;
        sdi.setDB(*db);
        sdi.setSwimOrg(1);
        sdi.setPrelimCourse(1);
        sdi.createFile(dir.filePath(results ? QStringLiteral("results") : QStringLiteral("club")));
        sdi.writeHeader(
            QStringLiteral("Jane"), QStringLiteral("555-1212"), results, {}, {}, {}, {}, {}, {});
        sdi.writeTeamHeader(clubKey, {});
        if (results)
            sdi.writeTeamResults(clubKey);
        else
            sdi.writeTeamEntry(clubKey);
        EXPECT_TRUE(sdi.writeEndSDI(results)) << sdi.lastError().toStdString();
        QFile file(sdi.fileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    RecordingPrinter *paper = nullptr;
};

} // namespace

TEST_F(SwimmerAges, NoAgeShowsNowhereAndABirthDateGivesIt)
{
    db->exec(QStringLiteral("INSERT INTO Events (EventNumber, Sex, Minage, Maxage, Distance, "
                            "strokeKey, SeedCourseKey, Final) VALUES ('1', 'F', 0, 99, 50, 1, 1, "
                            "0), ('2', 'F', 0, 99, 200, 6, 1, 0)"));
    const int freeEvent = 1;

    struct Case
    {
        const char *what;
        QByteArray name, birth, ageColumns, seed; // as the file gives them
        QString shown; // "Frname Lname"
        QString age; // the age shown; "" for none
        QByteArray entryAge, resultAge; // columns 64-65 of the files written
    };
    const Case cases[] = {
        { "school class", "Class, Jo", "", "JR", "30.00", "Jo Class", "", "  ", "  " },
        { "no age", "Blank, Amy", "", "", "31.00", "Amy Blank", "", "  ", "  " },
        { "school class and a birth date", "Born, Sue", "03152004", "SR", "32.00", "Sue Born", "22",
            "22", "22" },
        { "birthday after the meet day", "Late, Liv", "07012015", "", "33.00", "Liv Late", "10",
            "10", "10" },
        { "an age", "Aged, Kim", "", "9", "34.00", "Kim Aged", "9", "9 ", "09" },
    };

    QByteArray file = record({ { 1, "A0" }, { 3, "1" }, { 4, "Ver. 3.0" }, { 12, "01" },
                          { 44, "Other Maker" } })
        + record({ { 1, "C1" }, { 3, "1" }, { 12, "PCSSC" }, { 18, "Sea Swim Club" },
            { 48, "Sea SC" } });
    for (const Case &c : cases)
        file += d0(c.name, c.birth, c.ageColumns, c.seed);
    // A relay whose legs are the swimmer of a school class and the one with an age.
    file += record({ { 1, "E0" }, { 3, "1" }, { 12, "A" }, { 21, "F" }, { 22, "200" }, { 26, "6" },
                { 27, "2" }, { 31, "UNOV" }, { 46, "2:00.00" }, { 54, "Y" } })
        + f0("Class, Jo") + f0("Aged, Kim") + record({ { 1, "Z0" }, { 3, "1" }, { 12, "01" } });
    const QString path = dir.filePath(QStringLiteral("club.sd3"));
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(file), file.size());
    }
    SDIFile reader;
    reader.setDB(*db);
    const SdiImportResult read = reader.readteamsd3(path);
    ASSERT_TRUE(read.imported) << read.refused.toStdString();
    const int club = count(*db, QStringLiteral("SELECT TeamKey FROM Teams"));

    // The entry desk's list of the club's swimmers.
    QMap<QString, QString> listed;
    Swimmers swimmers;
    swimmers.setDB(*db);
    for (swimmers.getSwimmersOnTeam(club, {}); !swimmers.eof(); swimmers.moveNext())
        listed.insert(swimmers.getName().section(QLatin1Char(' '), 0, 1), swimmers.getName());

    // The heat sheet of the seeded event.
    Seeding seeding;
    seeding.setDB(*db);
    Events events;
    events.setDB(*db);
    seedLikeTheSeedCommand(seeding, events, freeEvent);
    clsPrinters printer;
    RESULTS results;
    results.setDB(*db);
    results.printPreseeded(printer, { freeEvent }, {}, {}, 1, false);
    QMap<QString, QStringList> heatSheet;
    for (const Case &c : cases)
        heatSheet.insert(c.shown, printedLine(c.shown));

    // The results printout, each swimmer having swum her seed time; the relay swam too.
    db->exec(QStringLiteral("UPDATE Results SET Result = (SELECT SeedTime FROM Entry WHERE "
                            "Entry.Entrykey = Results.Entrykey)"));
    paper->clear();
    Scoring scoring;
    scoring.setDB(*db);
    scoring.printPrelimResults(freeEvent, 1, false, false);
    QMap<QString, QString> resultNames;
    for (const Case &c : cases) {
        for (const QString &text : printedLine(c.shown)) {
            if (text.startsWith(c.shown))
                resultNames.insert(c.shown, text);
        }
    }

    const QMap<QByteArray, QByteArray> entryFile = recordsByName(written(false, club));
    const QMap<QByteArray, QByteArray> resultsFile = recordsByName(written(true, club));

    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString withAge = c.age.isEmpty() ? c.shown : c.shown + QLatin1Char(' ') + c.age;
        EXPECT_EQ(listed.value(c.shown), withAge);
        // Lane, name, age, club and seed time; no age is no column.
        const QStringList sheet = heatSheet.value(c.shown);
        ASSERT_EQ(sheet.size(), c.age.isEmpty() ? 4 : 5) << sheet.join('|').toStdString();
        if (!c.age.isEmpty()) {
            EXPECT_EQ(sheet.at(2), c.age);
        }
        // The name and the age in one text.
        EXPECT_EQ(resultNames.value(c.shown),
            c.shown + QLatin1Char(' ') + (c.age.isEmpty() ? QString() : QLatin1Char(' ') + c.age));
        EXPECT_EQ(entryFile.value("D0 " + c.name).mid(63, 2), c.entryAge);
        EXPECT_EQ(resultsFile.value("D0 " + c.name).mid(63, 2), c.resultAge);
    }
    // The relay legs in the results file.
    EXPECT_EQ(resultsFile.value("F0 Class, Jo").mid(73, 2), "  ");
    EXPECT_EQ(resultsFile.value("F0 Aged, Kim").mid(73, 2), "09");
}
