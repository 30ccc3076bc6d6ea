#include "ProgramsFixture.h"

#include "meet/Comments.h"
#include "platform/paths/AppPaths.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/prompts/ScriptedPrompter.h"

#include <QProcess>

namespace {

using Programs = ProgramsFixture;

QString heading(const QString &text)
{
    return QStringLiteral("# @0 ") + text;
}

} // namespace

// Five main, one other-course and two bonus entries are numbered 1 to 8 under one heading
// headed by the event number; one column a page moves only the main list's columns. An
// unattached swimmer is "un" + code in the main and other-course lists, the plain code in the
// bonus list. A record without a time is left out; with no comment the heading is followed
// by "Timed finals" directly.
TEST_F(Programs, PsychSheetNumbersItsThreeListsOnAndOn)
{
    addEvent();
    addEvent();
    const int event = addEvent(1, false, QStringLiteral("12A"));
    ASSERT_EQ(event, 3);
    addRecord(event, QStringLiteral("Pool"), QStringLiteral("Old Holder"), 0);
    for (int i = 0; i < 5; ++i)
        enter(swimmer(QStringLiteral("Amy"), QStringLiteral("Main%1").arg(i), 12, i != 1), event,
            30 + i);
    enter(swimmer(QStringLiteral("Ola"), QStringLiteral("Other"), 11, false), event, 29.5f, 0, 0, 0,
        3);
    enter(swimmer(QStringLiteral("Bea"), QStringLiteral("Bonus"), 12, false), event, 31, 0, 0, 0, 1,
        true);
    enter(swimmer(QStringLiteral("Bo"), QStringLiteral("Bonus"), 12), event, 33, 0, 0, 0, 2, true);
    const QString title = heading(QStringLiteral("Event 12A - ") + headingOf(event));

    for (int columns : { 1, 2 }) {
        SCOPED_TRACE(columns);
        paper->clear();
        results.setColumns(columns);
        results.printHeatSheets(*printer, { event }, {}, {}, 1, false);
        const QList<int> c
            = columns == 1 ? QList<int> { 5, 12, 32, 37, 46 } : QList<int> { 1, 5, 25, 28, 35 };
        auto main = [&](int n, const QString &name, const QString &club, const QString &seed) {
            return QStringLiteral("@%1 %2 @%3 %4 @%5 12 @%6 %7 @%8 %9")
                .arg(c[0])
                .arg(Str(n))
                .arg(c[1])
                .arg(name)
                .arg(c[2])
                .arg(c[3])
                .arg(club)
                .arg(c[4])
                .arg(seed);
        };
        EXPECT_EQ(lines(),
            (QStringList { title, QStringLiteral("@0 Timed finals"),
                main(
                    1, QStringLiteral("Amy Main0"), QStringLiteral("ABC"), QStringLiteral("30.00")),
                main(2, QStringLiteral("Amy Main1"), QStringLiteral("unABC"),
                    QStringLiteral("31.00")),
                main(
                    3, QStringLiteral("Amy Main2"), QStringLiteral("ABC"), QStringLiteral("32.00")),
                main(
                    4, QStringLiteral("Amy Main3"), QStringLiteral("ABC"), QStringLiteral("33.00")),
                main(
                    5, QStringLiteral("Amy Main4"), QStringLiteral("ABC"), QStringLiteral("34.00")),
                QStringLiteral("@1  6 @5 Ola Other @25 11 @28 unABC @35 29.50 @42 S"),
                QStringLiteral("@1  7 @5 Bea Bonus @25 12 @28 ABC @35 31.00 @42 B"),
                QStringLiteral("@1  8 @5 Bo Bonus @25 12 @28 ABC @35 33.00 @42 B") }));
    }
}

// Without main entries the heading comes once, before the other-course list. A relay prints no
// ages; its legs follow main-list entries only, and only with the flag: three legs print
// "l1,  l2," then "l3", one leg "l1". Comment and records stand under the heading.
TEST_F(Programs, PsychSheetHeadingNotesAndRelayLegs)
{
    const int relay = addEvent(6, true);
    db->exec(QStringLiteral("INSERT INTO Comments (EventKey, Comment) VALUES (?, 'Bring caps')"),
        { relay });
    results.comments().setCommentLabel(QStringLiteral("Note"));
    addRecord(relay, QStringLiteral("Pool"), QStringLiteral("Fast Club"), 150.5f);
    const int a = swimmer(QStringLiteral("Ann"), QStringLiteral("Leg"), 12);
    const int b = swimmer(QStringLiteral("Bea"), QStringLiteral("Leg"), 13);
    const int c = swimmer(QStringLiteral("Cai"), QStringLiteral("Leg"), 0);
    const int teamA = enter(swimmer(QStringLiteral("ABC"), QStringLiteral("A")), relay, 200);
    const int teamB = enter(swimmer(QStringLiteral("ABC"), QStringLiteral("B")), relay, 210);
    addLegs(teamA, { a, b, c });
    addLegs(teamB, { a });
    const int otherTeam
        = enter(swimmer(QStringLiteral("ABC"), QStringLiteral("C")), relay, 150, 0, 0, 0, 2);
    addLegs(otherTeam, { a, b });

    const QString title = heading(QStringLiteral("Event 1 - ") + headingOf(relay));
    const QStringList notes { QStringLiteral("@3 Note: Bring caps"),
        QStringLiteral("@3 *Pool: Fast Club 1:50.50"), QStringLiteral("@0 Trials") };
    const QString other = QStringLiteral("@1 %1 @5 ABC C @28 ABC @35 1:50.00 @42 L");
    for (bool legs : { false, true }) {
        SCOPED_TRACE(legs);
        paper->clear();
        results.printHeatSheets(*printer, { relay }, {}, {}, 1, legs);
        QStringList expected { title };
        expected << notes << QStringLiteral("@5  1 @12 ABC A @37 ABC @46 2:00.00");
        if (legs)
            expected << QStringLiteral("@6 Ann Leg 12,  Bea Leg 13,")
                     << QStringLiteral("@6 Cai Leg");
        expected << QStringLiteral("@5  2 @12 ABC B @37 ABC @46 2:10.00");
        if (legs)
            expected << QStringLiteral("@6 Ann Leg 12");
        expected << other.arg(Str(3));
        EXPECT_EQ(lines(), expected);
    }

    // The same event without main entries: one heading, then the other-course list.
    db->exec(QStringLiteral("UPDATE Results SET Scratch = -1 WHERE ResultKey IN (?, ?)"),
        { teamA, teamB });
    paper->clear();
    results.printHeatSheets(*printer, { relay }, {}, {}, 1, true);
    QStringList expected { title };
    expected << notes << other.arg(Str(1));
    EXPECT_EQ(lines(), expected);
}

// A name wider than 20 nines prints as initial and last name; a diving event's seeds and
// record are points; an event with no entries at all prints nothing visible.
TEST_F(Programs, PsychSheetLongNamesDivingAndEmptyEvents)
{
    const int diving = addEvent(8);
    const int empty = addEvent();
    addRecord(diving, QStringLiteral("Pool"), QStringLiteral("Old Diver"), 281.35f);
    enter(swimmer(QStringLiteral("Maximiliana"), QStringLiteral("Wolkenstein-Rodenberg")), diving,
        245.5f);
    results.printHeatSheets(*printer, { empty, diving }, {}, {}, 1, false);
    EXPECT_EQ(lines(),
        (QStringList { heading(QStringLiteral("Event 1 - ") + headingOf(diving)),
            QStringLiteral("@3 *Pool: Old Diver 281.35"), QStringLiteral("@0 Timed finals"),
            QStringLiteral("@5  1 @12 M Wolkenstein-Rodenberg @32 12 @37 ABC @46 245.50") }));
}

// Heats 1 to 5 with F heats swum at finals mark the last F heats; heat-0 swims come first,
// with lane 0 and no "Heat" line; a bonus swim of another course shows "B" at 43 and its
// course letter at 44; the club code is the plain one.
TEST_F(Programs, PreseededMarksTheHeatsSwumAtFinals)
{
    const int event = addEvent();
    enter(swimmer(QStringLiteral("Zoe"), QStringLiteral("Late"), 12, false), event, 40);
    for (int heat = 1; heat <= 5; ++heat)
        enter(swimmer(QStringLiteral("Ann"), QStringLiteral("H%1").arg(heat)), event, 40 - heat,
            heat, 3, 0, heat == 5 ? 2 : 1, heat == 5);
    struct Case
    {
        int finalHeats;
        QList<int> marked;
    };
    for (const Case &k : { Case { 2, { 4, 5 } }, Case { 0, {} }, Case { 6, { 1, 2, 3, 4, 5 } } }) {
        SCOPED_TRACE(k.finalHeats);
        setFinalHeats(event, k.finalHeats);
        paper->clear();
        results.printPreseeded(*printer, { event }, {}, {}, 1, false);
        QStringList expected { heading(QStringLiteral("Event 1 - ") + headingOf(event)),
            QStringLiteral("@1 0 @5 Zoe Late @25 12 @28 ABC @35 40.00") };
        for (int heat = 1; heat <= 5; ++heat) {
            expected << QStringLiteral("@3 Heat %1").arg(heat);
            if (k.marked.contains(heat))
                expected << QStringLiteral("@3 Swum at finals");
            expected << QStringLiteral("@1 3 @5 Ann H%1 @25 12 @28 ABC @35 %2.00%3")
                            .arg(heat)
                            .arg(40 - heat)
                            .arg(heat == 5 ? QStringLiteral(" @43 B @44 L") : QString());
        }
        EXPECT_EQ(lines(), expected);
    }
}

// An event whose first swims are all scratched has no seeding rows: it prints as the entry
// list, headed by its number (not its key), with its other-course entries numbered from 1.
TEST_F(Programs, PreseededScratchedEventPrintsAsEntryList)
{
    const int event = addEvent(1, false, QStringLiteral("7"));
    const int gone = enter(swimmer(QStringLiteral("Ann"), QStringLiteral("Gone")), event, 30, 1, 1);
    db->exec(QStringLiteral("UPDATE Results SET Scratch = -1 WHERE ResultKey = ?"), { gone });
    const int otherGone = enter(
        swimmer(QStringLiteral("Ola"), QStringLiteral("Other"), 12, false), event, 31, 0, 0, 0, 3);
    db->exec(QStringLiteral("UPDATE Results SET Scratch = -1 WHERE ResultKey = ?"), { otherGone });
    results.printPreseeded(*printer, { event }, {}, {}, 1, false);
    EXPECT_EQ(lines(),
        (QStringList { heading(QStringLiteral("Event 7 - ") + headingOf(event)),
            QStringLiteral("@0 Timed finals"),
            QStringLiteral("@1  1 @5 Ola Other @25 12 @28 ABC @35 31.00 @42 S") }));
}

// The printouts read only: an event without a comment row gets none, and no row of the meet
// changes.
TEST_F(Programs, PrintoutsWriteNothing)
{
    const int event = addEvent(1, true);
    db->exec(QStringLiteral("DELETE FROM Comments"));
    const int r = enter(swimmer(QStringLiteral("Ann"), QStringLiteral("Lee")), event, 30, 1, 1, 29);
    addSwim(entryOf(r), 3, 28.5f, 1, 4);
    const qint64 before = changes();
    results.printHeatSheets(*printer, { event }, {}, {}, 1, true);
    results.printPreseeded(*printer, { event }, {}, {}, 1, true);
    results.printFinalsProgram(*printer, { event }, {}, {}, 1);
    results.printTfFinalsProgram(*printer, { event }, {}, {}, 1);
    results.printSemisProgram(*printer, { event }, {}, {}, 1);
    results.printResults(*printer, { event }, {}, {}, 1, true);
    results.printResultsByAge(*printer, { event }, {}, {}, 1, true);
    results.printPressResults(*printer, { event }, {}, {});
    EXPECT_EQ(changes(), before);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Comments")).toInt(), 0);
}

// The psych sheet on the built-in PDF printer, read back as text.
TEST_F(Programs, PsychSheetReadBackFromThePdf)
{
    const int event = addEvent();
    enter(swimmer(QStringLiteral("Ann"), QStringLiteral("Lee")), event, 105.32f);
    enter(swimmer(QStringLiteral("Bea"), QStringLiteral("Ray"), 11, false), event, 106);
    AppPaths::setCurrentFolder(dir.path());
    ScriptedPrompter prompter;
    auto owned = std::make_unique<PdfPrinter>(&prompter);
    PdfPrinter *pdf = owned.get();
    std::vector<std::unique_ptr<PrinterSurface>> list;
    list.push_back(std::move(owned));
    Printers::install(std::move(list), 0);
    {
        clsPrinters onPdf;
        results.printHeatSheets(onPdf, { event }, QStringLiteral("Summer Open"), {}, 1, false);
    }
    const QString file = pdf->lastFile();
    AppPaths::setCurrentFolder({});
    ASSERT_FALSE(file.isEmpty());
    QProcess text;
    text.start(
        QStringLiteral("pdftotext"), { QStringLiteral("-layout"), file, QStringLiteral("-") });
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString pdfText = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(pdfText.contains(QStringLiteral("Summer Open"))) << pdfText.toStdString();
    EXPECT_TRUE(pdfText.contains(QStringLiteral("Event 1 - "))) << pdfText.toStdString();
    EXPECT_TRUE(
        pdfText.contains(QRegularExpression(QStringLiteral("1 +Ann Lee +12 +ABC +1:05.32"))))
        << pdfText.toStdString();
    EXPECT_TRUE(
        pdfText.contains(QRegularExpression(QStringLiteral("2 +Bea Ray +11 +unABC +1:06.00"))))
        << pdfText.toStdString();
}
