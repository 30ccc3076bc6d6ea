// Labels and seed cards printed after the club entry reports, as a director prints them on
// meet day: the entry desk's reports turn the page printer to landscape, and the award labels
// and seed cards that follow must still put every label on the paper, upright, and the report
// after them must come out as the printer is set up (portrait).
//
// Labels are counted from what reached the pages (the recording printer's page model): a
// label counts when the one line each label holds once lies wholly inside the printable page
// of its page's orientation, and every line drawn must lie inside it. What is expected is
// counted here from the tables, not from the printouts' own queries.

#include "Scenario.h"

#include "entries/RESULTS.h"
#include "platform/printer/PrinterFonts.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinter.h"
#include "print/clsPrinters.h"
#include "printouts/LabelPrint.h"
#include "reports/clsEntries.h"
#include "seeding/SeedCardPrinter.h"
#include "support/MeetFixture.h"

#include <QFontMetricsF>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace Scenario;

namespace {

class LabelsOnPaper : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Labels.sqlite"));
        db = MeetFixture::createMeet(path);
        ASSERT_TRUE(SetupData().setDataPath(path));
        ASSERT_TRUE(SetupData().setLanes(8));
        MeetFixture::Options options;
        options.clubs = 3;
        options.swimmers = 36;
        options.events = 5;
        options.relayEvents = 1;
        options.individualEntries = 60;
        options.relayEntries = 4;
        options.finalsEvery = 0;
        options.scratchPercent = 5;
        meet = MeetFixture::build(*db, options);
        MeetFixture::swim(*db, meet, 1);
        meetName = db->scalar(QStringLiteral("SELECT MeetName FROM Meet")).toString();
    }
    void TearDown() override { Printers::reset(); }

    int count(const QString &sql) { return db->scalar(sql).toInt(); }

    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    MeetFixture::Contents meet;
    QString meetName;
};

const QSizeF Letter(11440.0, 15040.0); // the printable portrait page, twips

struct OnPaper
{
    int labels = 0; // lines that mark a label, wholly on the page
    QStringList offPaper; // lines drawn outside the page, with their page
    QList<int> orientations;
};

// The documents' pages as they reached the paper; a page is Letter, turned as recorded. `marks`
// tells the one line every label holds once.
OnPaper onPaper(const std::vector<RecordingPrinter::Document> &docs,
    const std::function<bool(const RecordingPrinter::Text &)> &marks)
{
    OnPaper out;
    int pageNumber = 0;
    for (const RecordingPrinter::Document &doc : docs) {
        for (const RecordingPrinter::Page &page : doc.pages) {
            ++pageNumber;
            out.orientations << page.orientation;
            const double width = page.orientation == 2 ? Letter.height() : Letter.width();
            const double height = page.orientation == 2 ? Letter.width() : Letter.height();
            for (const RecordingPrinter::Text &t : page.texts) {
                const double lineHeight = QFontMetricsF(PrinterFonts::resolve(t.font)).height();
                // A line counts by where it starts across (a long heading in the third column
                // of a 5160 sheet runs past the label's edge, as on any sheet) and by its whole
                // height down: a row below the foot of the page is lost.
                const bool inside
                    = t.x >= 0 && t.y >= 0 && t.x < width && t.y + lineHeight <= height + 0.5;
                if (!inside)
                    out.offPaper << QStringLiteral("page %1: \"%2\" at %3, %4")
                                        .arg(pageNumber)
                                        .arg(t.text)
                                        .arg(t.x)
                                        .arg(t.y);
                else if (marks(t))
                    ++out.labels;
            }
        }
    }
    return out;
}

std::vector<RecordingPrinter::Document> since(const RecordingPrinter &p, size_t before)
{
    const auto &all = p.documents();
    return { all.begin() + qsizetype(before), all.end() };
}

} // namespace

// A row per printer set-up: one printer for pages and labels (the "PDF file" printer of a
// machine without printers is such), with either label type and a Y offset that brings the
// tenth row near the foot of the page; and a label printer of its own beside the page printer.
TEST_F(LabelsOnPaper, LabelsAndSeedCardsAfterTheEntryReportsAreAllOnThePaper)
{
    const QString swims = QStringLiteral(
        "FROM Entry INNER JOIN Results ON Results.Entrykey = Entry.Entrykey "
        "INNER JOIN Seeding ON Seeding.ResultKey = Results.ResultKey "
        "INNER JOIN Events ON Events.EventKey = Entry.EventKey WHERE Results.Scratch = 0 ");
    // Award labels: every finished timed-final swim seated in a heat; a relay's four legs.
    const int awards = count(QStringLiteral("SELECT SUM(CASE WHEN Events.StrokeKey IN (6, 7) "
                                            "THEN 4 ELSE 1 END) ")
        + swims
        + QStringLiteral("AND Results.RaceType = 1 AND Results.DQ = 0 AND Results.Result > 0 "
                         "AND Results.Result < 10000 AND Seeding.Heat > 0"));
    const int unseededCards = count(QStringLiteral("SELECT COUNT(*) ") + swims);
    const int seatedCards = count(QStringLiteral("SELECT COUNT(*) ") + swims
        + QStringLiteral("AND Seeding.Heat > 0 AND Seeding.Lane BETWEEN 1 AND 10"));
    ASSERT_GT(awards, 40);
    ASSERT_GT(seatedCards, 40);

    struct Case
    {
        const char *name;
        bool onePrinter;
        const char *type;
        float yOffset; // inches
    };
    const Case cases[] = {
        { "one printer, 5161 sheets", true, "5161", 0.0f },
        { "one printer, 5160 sheets, the tenth row at the foot", true, "5160", 0.45f },
        { "a label printer of its own", false, "5161", 0.0f },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto office = std::make_unique<RecordingPrinter>(
            QStringLiteral("Office"), QStringLiteral("winspool"), QStringLiteral("LPT1:"));
        auto labeller = std::make_unique<RecordingPrinter>(
            QStringLiteral("Labeller"), QStringLiteral("zebra"), QStringLiteral("USB1:"));
        RecordingPrinter *paper = office.get();
        RecordingPrinter *labels = c.onePrinter ? office.get() : labeller.get();
        std::vector<std::unique_ptr<PrinterSurface>> list;
        list.push_back(std::move(office));
        list.push_back(std::move(labeller));
        Printers::install(std::move(list), 0);
        SetupData setup;
        setup.putProfile(
            QStringLiteral("Labels"), QStringLiteral("Printername"), labels->deviceName());
        setup.putProfile(QStringLiteral("Labels"), QStringLiteral("Driver"), labels->driverName());
        setup.putProfile(
            QStringLiteral("Labels"), QStringLiteral("Type"), QString::fromLatin1(c.type));
        setup.setXoff(0.0f);
        setup.setYoff(c.yOffset);

        clsPrinters printer; // the main window's, kept for the run
        // The entry desk's "Print all team entries".
        clsEntries report;
        report.setDB(*db);
        for (int club : std::as_const(meet.clubKeys)) {
            report.setLandscape();
            report.setSwimmerFee(5);
            report.printEntry(printer, club, 0, QString());
        }
        const size_t reports = paper->documents().size();
        ASSERT_EQ(reports, size_t(meet.clubKeys.size()));
        for (const RecordingPrinter::Document &doc : paper->documents()) {
            for (const RecordingPrinter::Page &page : doc.pages)
                EXPECT_EQ(page.orientation, 2) << "an entry report not in landscape";
        }

        struct Step
        {
            const char *printout;
            int expected;
            std::function<void()> print;
            std::function<bool(const RecordingPrinter::Text &)> marks;
        };
        const auto eventLine = [](const RecordingPrinter::Text &t) {
            return t.text.startsWith(QLatin1String("Event:"));
        };
        const Step steps[] = {
            { "award labels", awards,
                [&] {
                    for (int event : std::as_const(meet.eventKeys)) {
                        LabelPrint print;
                        print.setDB(*db);
                        print.printLabelsAllHeats(event);
                    }
                },
                [&](const RecordingPrinter::Text &t) { return t.text.startsWith(meetName); } },
            { "unseeded seed cards", unseededCards,
                [&] { SeedCardPrinter(*db).print(meet.eventKeys, false, false, 0, 0); },
                eventLine },
            { "preseeded seed cards", seatedCards,
                [&] { SeedCardPrinter(*db).print(meet.eventKeys, true, false, 0, 0); }, eventLine },
            // The stroke name stands at 2 inches, once on every card.
            { "Canadian seed cards", seatedCards,
                [&] { SeedCardPrinter(*db).print(meet.eventKeys, true, true, 0, 0); },
                [](const RecordingPrinter::Text &t) { return t.x == 2.0 * 1440.0; } },
        };
        for (const Step &step : steps) {
            SCOPED_TRACE(step.printout);
            const size_t before = labels->documents().size();
            step.print();
            const OnPaper found = onPaper(since(*labels, before), step.marks);
            EXPECT_EQ(found.labels, step.expected);
            EXPECT_TRUE(found.offPaper.isEmpty()) << found.offPaper.join('\n').toStdString();
            EXPECT_FALSE(found.orientations.contains(2)) << "labels printed on a landscape page";
        }

        // The printouts after the labels come out as the printer is set up.
        const size_t before = paper->documents().size();
        RESULTS results;
        results.setDB(*db);
        results.openTable();
        results.printResults(printer, meet.eventKeys, QStringLiteral("Results"), {}, 1, false);
        const std::vector<RecordingPrinter::Document> after = since(*paper, before);
        ASSERT_EQ(after.size(), 1u);
        for (const RecordingPrinter::Page &page : after.front().pages)
            EXPECT_EQ(page.orientation, 1) << "the results in the entry reports' landscape";
        EXPECT_FALSE(printer.isLandscape());
        Printers::reset();
    }
}
