#include "PrintoutsDb.h"

#include "platform/paths/AppPaths.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "print/Labels.h"
#include "print/clsPrinters.h"
#include "printouts/Reminders.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace {

class RemindersTest : public PrintoutsDb
{
protected:
    int swimIn(int swimmer, int event, int heat, int lane, bool scratch = false)
    {
        return addSwim(addEntry(swimmer, event, 30).entryKey, 1, 10000, heat, lane, false, scratch);
    }
};

} // namespace

// Per club a separator label, then per swimmer one label with the swims in event key order;
// relays, diving and scratched swims left out; an unseeded swim shows H 0 L 0.
TEST_F(RemindersTest, LabelsPerClubAndSwimmer)
{
    const int aaa = addTeam(QStringLiteral("AAA"));
    const int bbb = addTeam(QStringLiteral("BBB"));
    const int free = addEvent(1);
    const int back = addEvent(2);
    const int fly = addEvent(4);
    const int relay = addEvent(6);
    const int diving = addEvent(8);
    const int elsewhere = addEvent(1);
    const int session = addSession(QStringLiteral("Sat"), { free, back, fly, relay, diving });
    addSession(QStringLiteral("Sun"), { elsewhere });
    const int bob = addSwimmer(QStringLiteral("Bob"), QStringLiteral("Ray"), bbb);
    const int ann = addSwimmer(QStringLiteral("Ann"), QStringLiteral("Lee"), aaa);
    const int team = addSwimmer(QStringLiteral("AAA"), QStringLiteral("Relay A"), aaa);
    swimIn(ann, fly, 1, 1);
    swimIn(ann, free, 2, 4);
    swimIn(ann, back, 1, 3);
    swimIn(ann, diving, 1, 5);
    swimIn(ann, elsewhere, 1, 1);
    swimIn(team, relay, 1, 2);
    swimIn(bob, free, 0, 0);
    swimIn(bob, back, 1, 1, true);

    {
        Labels labels;
        Reminders::printReminderLabels(*db, labels, session);
    }
    EXPECT_EQ(labels(),
        (QList<QStringList> { { "AAA", "AAA", "AAA", "AAA" },
            { "Ann Lee  --  AAA", " 1 " + headingOf(free) + " -- H 2  L 4",
                " 2 " + headingOf(back) + " -- H 1  L 3", " 3 " + headingOf(fly) + " -- H 1  L 1" },
            { "BBB", "BBB", "BBB", "BBB" },
            { "Bob Ray  --  BBB", " 1 " + headingOf(free) + " -- H 0  L 0" } }));
    // After the labels the next report goes to the page printer.
    EXPECT_EQ(Printers::current(), paper);
}

// Eight lanes and three full heats: the head, the lane numbers 1 to 8, then three blocks of
// first names, last names and codes with the heat at the left margin. A lane beyond the count
// stands at its own column; relays are listed by the relay team's names; an unseeded swim has
// no place on the map.
TEST_F(RemindersTest, LaneMapOfAnEvent)
{
    SetupData().setLanes(8);
    const int club = addTeam(QStringLiteral("C"));
    addEvent(); // key 1, not in the session
    const int event = addEvent(1); // key 2
    const int session = addSession(QStringLiteral("Big"), { event });
    QStringList expected { QStringLiteral("Lane map for Big"),
        QStringLiteral(" 2 ") + headingOf(event) };
    for (int lane = 1; lane <= 8; ++lane)
        expected << QStringLiteral(" %1").arg(lane);
    for (int heat = 1; heat <= 3; ++heat) {
        QStringList first, last, codes;
        for (int lane = 1; lane <= 8; ++lane) {
            const QString f = QStringLiteral("F%1%2").arg(heat).arg(lane);
            const QString l = QStringLiteral("L%1%2").arg(heat).arg(lane);
            swimIn(addSwimmer(f, l, club), event, heat, lane);
            first << f;
            last << l;
            codes << QStringLiteral("C");
        }
        expected << first << last << codes << QStringLiteral(" %1").arg(heat);
    }
    swimIn(addSwimmer(QStringLiteral("Un"), QStringLiteral("Seeded"), club), event, 0, 0);
    swimIn(addSwimmer(QStringLiteral("Wide"), QStringLiteral("Lane"), club), event, 9, 9);
    expected << "Wide"
             << "Lane"
             << "C"
             << " 9";

    clsPrinters printer;
    Reminders::printLaneMap(*db, printer, session, QStringLiteral("Big"));
    ASSERT_EQ(paper->documents().size(), 1u);
    QStringList texts;
    for (const auto &page : paper->documents()[0].pages)
        texts << textsOf(page);
    EXPECT_EQ(texts, expected);

    const auto &page = paper->documents()[0].pages.at(0);
    const double margin = page.find(QStringLiteral("F11"))->x - 0.2 * 1440;
    EXPECT_NEAR(page.find(QStringLiteral("F18"))->x - margin, 6.5 * 1440, 1);
    const auto &lastPage = paper->documents()[0].pages.back();
    EXPECT_NEAR(lastPage.find(QStringLiteral("Wide"))->x - margin, 7.4 * 1440, 1);
    EXPECT_NEAR(lastPage.find(QStringLiteral(" 9"))->x, margin, 1);
}

// A name or code too long for its lane's column is cut to it, a whole character at a time,
// with a gap before the next lane: neighbours never run into one ("Downey-ChikoWu"). What fits
// prints whole.
TEST_F(RemindersTest, LaneMapNamesStayInTheirColumns)
{
    const int club = addTeam(QStringLiteral("WMWMWMWMWM"));
    const int event = addEvent(1);
    const int session = addSession(QStringLiteral("Sat"), { event });
    struct Swimmer
    {
        QString first;
        QString last;
    };
    const Swimmer lanes[] = { { QStringLiteral("Maximiliana"), QStringLiteral("Downey-Chikowski") },
        { QStringLiteral("Bo"), QStringLiteral("Wu") },
        { QStringLiteral("Wolfgang-Amadeus"), QStringLiteral("Vandenberghe-Oakley") } };
    for (int lane = 1; lane <= 3; ++lane)
        swimIn(addSwimmer(lanes[lane - 1].first, lanes[lane - 1].last, club), event, 1, lane);

    clsPrinters printer;
    Reminders::printLaneMap(*db, printer, session, QStringLiteral("Sat"));
    ASSERT_EQ(paper->documents().size(), 1u);
    const RecordingPrinter::Page &page = paper->documents()[0].pages.at(0);
    const double column = (Reminders::laneColumn(2) - Reminders::laneColumn(1)) * 1440;
    const double room = column - Reminders::LaneGap * 1440;
    const double margin = page.find(QStringLiteral(" 1"))->x - Reminders::laneColumn(1) * 1440;
    for (int lane = 1; lane <= 3; ++lane) {
        for (const QString &name :
            { lanes[lane - 1].first, lanes[lane - 1].last, QStringLiteral("WMWMWMWMWM") }) {
            SCOPED_TRACE(name.toStdString());
            const double x = margin + Reminders::laneColumn(lane) * 1440;
            const RecordingPrinter::Text *printed = nullptr;
            for (const RecordingPrinter::Text &t : page.texts) {
                if (std::abs(t.x - x) < 1 && !t.text.isEmpty() && name.startsWith(t.text)
                    && (!printed || t.text.size() > printed->text.size()))
                    printed = &t;
            }
            ASSERT_NE(printed, nullptr);
            EXPECT_LE(printed->width, room);
            // Whole when it fits, else as much of it as fits: one more character would not.
            EXPECT_EQ(printed->text == name, printer.textWidth(name) <= room);
            if (printed->text != name) {
                EXPECT_GT(printer.textWidth(name.left(printed->text.size() + 1)), room);
            }
        }
    }
}

// By team: only the club's swims, heats 2 and 4, two lines a block (no codes).
TEST_F(RemindersTest, LaneMapByTeam)
{
    const int mine = addTeam(QStringLiteral("MINE"));
    const int other = addTeam(QStringLiteral("OTH"));
    const int event = addEvent(1);
    const int session = addSession(QStringLiteral("Sat"), { event });
    for (int heat = 1; heat <= 4; ++heat)
        swimIn(addSwimmer(QStringLiteral("O%1").arg(heat), QStringLiteral("X"), other), event, heat,
            1);
    swimIn(addSwimmer(QStringLiteral("Ann"), QStringLiteral("Two"), mine), event, 2, 3);
    swimIn(addSwimmer(QStringLiteral("Bea"), QStringLiteral("Four"), mine), event, 4, 5);

    clsPrinters printer;
    Reminders::printLaneMapByTeam(
        *db, printer, session, QStringLiteral("Sat"), QStringLiteral("MINE"));
    ASSERT_EQ(paper->documents().size(), 1u);
    EXPECT_EQ(textsOf(paper->documents()[0].pages.at(0)),
        (QStringList { "Lane map for Sat", "MINE", " 1 " + headingOf(event), " 1", " 2", " 3", " 4",
            " 5", " 6", "Ann", "Two", " 2", "Bea", "Four", " 4" }));
}

// The lane map through the PDF printer: the file written beside the meet reads back with the
// names in their lanes.
TEST_F(RemindersTest, LaneMapToPdf)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const int club = addTeam(QStringLiteral("PDFC"));
    const int event = addEvent(1);
    const int session = addSession(QStringLiteral("Morning"), { event });
    swimIn(addSwimmer(QStringLiteral("Alma"), QStringLiteral("Quist"), club), event, 1, 1);
    swimIn(addSwimmer(QStringLiteral("Bert"), QStringLiteral("Ruiz"), club), event, 1, 2);

    ScriptedPrompter prompter;
    AppPaths::setCurrentFolder(dir.path());
    auto pdf = std::make_unique<PdfPrinter>(&prompter);
    std::vector<std::unique_ptr<PrinterSurface>> list;
    list.push_back(std::move(pdf));
    Printers::install(std::move(list));
    {
        clsPrinters printer;
        Reminders::printLaneMap(*db, printer, session, QStringLiteral("Morning"));
    }
    AppPaths::setCurrentFolder({});
    const QStringList files
        = QDir(dir.path() + QStringLiteral("/printouts")).entryList({ "*.pdf" }, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"),
        { QStringLiteral("-layout"), dir.path() + QStringLiteral("/printouts/") + files[0],
            QStringLiteral("-") });
    ASSERT_TRUE(tool.waitForFinished(30000));
    const QString text = QString::fromUtf8(tool.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Lane map for Morning"))) << text.toStdString();
    const QRegularExpression firsts(QStringLiteral("Alma +Bert"));
    const QRegularExpression lasts(QStringLiteral("Quist +Ruiz"));
    const QRegularExpression codes(QStringLiteral("1 +PDFC +PDFC|PDFC +PDFC"));
    EXPECT_TRUE(firsts.match(text).hasMatch()) << text.toStdString();
    EXPECT_TRUE(lasts.match(text).hasMatch()) << text.toStdString();
    EXPECT_TRUE(codes.match(text).hasMatch()) << text.toStdString();
}
