// The meet's web site: event pages, indexes and framesets, written into the web folder only.

#include "PrintoutsDb.h"
#include "TieCases.h"

#include "foundation/HtmlText.h"
#include "meet/splits.h"
#include "platform/files/Scratch.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "printouts/WebExport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList linesOf(const QByteArray &bytes)
{
    QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.last(), QString()) << "every line ends with CR LF";
    lines.removeLast();
    return lines;
}

class WebExportTest : public PrintoutsDb
{
protected:
    void SetUp() override
    {
        PrintoutsDb::SetUp();
        web.setDB(*db);
        options.meetDir = dir.filePath(QStringLiteral("site"));
        options.subDir = QStringLiteral("summer");
    }
    QString folder() const { return options.meetDir + QStringLiteral("/summer"); }

    WebExport web;
    WebExport::Options options;
    ScriptedPrompter prompter;
};

TEST_F(WebExportTest, ColourTextAndWebFolder)
{
    const struct
    {
        qint64 colour;
        const char *text;
    } colours[]
        = { { 16777215, "FFFFFF" }, { 255, "FF0000" }, { 0x00FF0000, "0000FF" }, { 0, "000000" } };
    for (const auto &c : colours) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WebExport::HexCol(c.colour), QLatin1String(c.text));
    }
    EXPECT_EQ(WebExport::webFolder("/srv/Web", "meet"), "/srv/Web/meet");
    EXPECT_EQ(WebExport::webFolder("/srv/Web/", "meet"), "/srv/Web/meet");
}

// Entry lines: numbers across the three lists, the club's column, "B" and the course letter,
// no age for 0; long names move the time to column 65.
TEST_F(WebExportTest, EntryPageLines)
{
    const int team = addTeam("AAA");
    db->exec("UPDATE Teams SET TeamShort = 'Aqua Long Name Club', LSC = 'PC'");
    const int e = addEvent(1, false, "7A");
    addEntry(addSwimmer("Ann", "Lee", team), e, 31.5f);
    const int young = addSwimmer("Bo", "Kim", team, 0);
    addEntry(young, e, 32.0f);
    db->exec("INSERT INTO Entry (SwimmerKey, EventKey, SeedTime, SeedCourse, Bonus, Points) "
             "VALUES (?, ?, 40.0, 2, -1, 0)",
        { addSwimmer("Cy", "Orr", team), e });
    for (int entry : { 1, 2, 3 })
        addSwim(entry, 1, 0);
    db->exec("UPDATE Swimmer SET Attached = -1");

    const QStringList lines = linesOf(web.entryPage(e));
    const qsizetype pre = lines.indexOf("<pre>");
    ASSERT_GT(pre, 0);
    EXPECT_EQ(lines.mid(pre + 1, 3),
        (QStringList { "1 Ann Lee" + QString(20, ' ') + " 12  AAA" + QString(7, ' ') + "31.50",
            "2 Bo Kim" + QString(26, ' ') + "AAA" + QString(7, ' ') + "32.00",
            "3 Cy Orr" + QString(21, ' ') + " 12  AAA" + QString(7, ' ') + "40.00BL" }));
    EXPECT_EQ(lines.at(3), "Entries in Event 7A --  " + headingOf(e) + "</h2>");

    WebExport::Options longNames;
    longNames.longNames = true;
    longNames.useLSC = true;
    web.setOptions(longNames);
    const QStringList wide = linesOf(web.entryPage(e));
    const QString first = wide.at(wide.indexOf("<pre>") + 1);
    EXPECT_EQ(first.indexOf("PC-Aqua Long Name Club"), 34);
    EXPECT_EQ(first.indexOf("31.50"), 64);
}

// Each swim shows the place the placing stored, in the finals (the slower final's after the
// lanes of the faster one) and in the first swims; a disqualified swim (a final with or
// without a time, or with "DQ" typed as its time) and a swim not swum yet are listed after the
// placed ones without a place.
TEST_F(WebExportTest, ResultPageDisqualifiedSwimsTakeNoPlace)
{
    const int team = addTeam("AAA");
    const int e = addEvent(1, true);
    const int a = addEntry(addSwimmer("Ann", "A", team), e, 30.0f).entryKey;
    const int b = addEntry(addSwimmer("Ann", "B", team), e, 30.0f).entryKey;
    const int c = addEntry(addSwimmer("Ann", "C", team), e, 30.0f).entryKey;
    const int d = addEntry(addSwimmer("Ann", "D", team), e, 30.0f).entryKey;
    const int f = addEntry(addSwimmer("Ann", "F", team), e, 30.0f).entryKey;
    const int g = addEntry(addSwimmer("Ann", "G", team), e, 30.0f).entryKey;
    addSwim(a, 2, 31.0f, 1, 1, false, false, 1);
    addSwim(b, 2, 30.0f, 1, 2, true);
    addSwim(c, 2, 32.0f, 1, 3, false, false, 2);
    addSwim(d, 2, 0.0f, 1, 4); // seeded, not swum
    addSwim(f, 2, 33.0f, 1, 5, false, false, 3);
    addSwim(a, 3, 29.5f, 2, 1, false, false, 1);
    addSwim(b, 3, 29.0f, 2, 2, true);
    addSwim(f, 3, 10000.0f, 2, 3, true); // disqualified without a time
    addSwim(g, 2, 34.0f, 1, 6, false, false, 4);
    addSwim(g, 3, 20000.0f, 2, 4); // "DQ" typed as its time
    addSwim(c, 3, 28.0f, 1, 1, false, false, 7);
    QStringList rows;
    const QStringList lines = linesOf(web.resultPage(e));
    for (const QString &l : lines) {
        if (l.contains("Ann"))
            rows << l.left(10).trimmed();
    }
    EXPECT_EQ(rows,
        (QStringList { "1 Ann A", "Ann G", "Ann B", "Ann F", "7 Ann C", "1 Ann A", "2 Ann C",
            "3 Ann F", "4 Ann G", "Ann D", "Ann B" }));
    EXPECT_TRUE(lines.filter("Ann G").first().endsWith("DQ"));
}

TEST_F(WebExportTest, ResultPageTiesUnswumFinalsSplitsAndDiving)
{
    const int team = addTeam("AAA");
    const int e = addEvent(1, true);
    QList<int> entries;
    for (const char *name : { "A", "B", "C", "D" })
        entries << addEntry(addSwimmer("Ann", name, team), e, 30.0f).entryKey;
    for (int entry : entries)
        addSwim(entry, 2, 31.0f, 1, entries.indexOf(entry) + 1);
    const int winner = addSwim(entries[0], 3, 29.0f, 1, 1, false, false, 1);
    addSwim(entries[1], 3, 29.0f, 1, 2, false, false, 1);
    addSwim(entries[2], 3, 0.0f, 1, 3); // not swum yet
    addSwim(entries[3], 3, 29.5f, 1, 4, false, false, 3);
    splits sp;
    sp.setDB(*db);
    for (int i = 1; i <= 6; ++i)
        sp.addSplit(winner, float(i * 5), i);

    WebExport::Options o;
    o.includeSplits = true;
    web.setOptions(o);
    const QStringList lines = linesOf(web.resultPage(e));
    // A shared place shows "Tie"; the unswum final (result 0) is not listed.
    QStringList places;
    for (const QString &l : lines) {
        if (l.contains("Ann") && places.size() < 3)
            places << l.left(10) + "|" + l.mid(54);
    }
    EXPECT_EQ(places, (QStringList { "1 Ann A   |29.00", "Tie  Ann B|29.00", "3 Ann D   |29.50" }));
    const qsizetype split = lines.indexOf("       5.00 10.00 15.00 20.00 ");
    ASSERT_GT(split, 0);
    EXPECT_EQ(lines.at(split + 1), "       25.00 30.00 ");
    EXPECT_TRUE(lines.contains("<b><i>Prelims</i></b>"));

    const int diving = addEvent(8);
    const int diver = addEntry(addSwimmer("Dee", "Ver", team), diving, 0).entryKey;
    addSwim(diver, 1, 245.5f, 1, 1);
    addSwim(addEntry(addSwimmer("Dan", "Queue", team), diving, 0).entryKey, 1, 250.0f, 1, 2, true);
    const QStringList dive = linesOf(web.resultPage(diving));
    EXPECT_TRUE(dive.contains("<b><i>Timed Finals</i></b>"));
    // Points as the printed results show them, and a disqualified dive as "DQ".
    EXPECT_EQ(dive.filter("Dee Ver").first().mid(44), "245.50");
    EXPECT_EQ(dive.filter("Dan Queue").first().mid(44), "DQ");
}

// A diving event with finals lists its final under "Prelims   Finals": one list by score, the
// highest first whatever final heat it was dived in, with each diver's prelim score beside
// the final's. The winner of the final (295.35) leads it, not only the prelims as 7th.
TEST_F(WebExportTest, ResultPageListsADivingFinal)
{
    const int team = addTeam("AAA");
    const int e = addEvent(8, true);
    const struct
    {
        const char *name;
        float prelim;
        int prelimPlace;
        float final;
        int finalPlace;
        int heat;
    } divers[] = {
        { "Ada", 280.0f, 1, 270.1f, 2, 2 },
        { "Bea", 230.0f, 7, 295.35f, 1, 1 },
        { "Cy", 260.0f, 3, 240.0f, 3, 2 },
    };
    int lane = 0;
    for (const auto &d : divers) {
        const int entry = addEntry(addSwimmer(d.name, "D", team), e, 0).entryKey;
        addSwim(entry, 2, d.prelim, 1, ++lane, false, false, d.prelimPlace);
        addSwim(entry, 3, d.final, d.heat, lane, false, false, d.finalPlace);
    }
    const QStringList lines = linesOf(web.resultPage(e));
    const qsizetype head = lines.indexOf(
        QStringLiteral("                                            <b>Prelims   Finals</b>"));
    ASSERT_GE(head, 0) << lines.join('\n').toStdString();
    const QStringList final = lines.mid(head + 1, 3);
    QStringList shown;
    for (const QString &l : final)
        shown << l.left(8).trimmed() + '|' + l.mid(44).simplified();
    EXPECT_EQ(shown,
        (QStringList { "1 Bea D|230.00 295.35", "2 Ada D|280.00 270.10", "3 Cy D|260.00 240.00" }));
    EXPECT_EQ(lines.at(head + 4), QString());
    EXPECT_EQ(lines.at(head + 5), QStringLiteral("<b><i>Prelims</i></b>"));
}

// A line shows "Tie" only where both its place and its result are those of the line before.
TEST_F(WebExportTest, ResultPageTieOnlyForTheSamePlaceAndResult)
{
    const int team = addTeam("AAA");
    for (const TieCases::Case &c : TieCases::cases()) {
        SCOPED_TRACE(c.name);
        const int e = addEvent();
        int lane = 0;
        for (const TieCases::Swim &s : c.swims) {
            ++lane;
            const int entry
                = addEntry(addSwimmer("Lane", QString::number(lane), team), e, 30.0f).entryKey;
            addSwim(entry, 1, s.result, 1, lane, false, false, s.place);
        }
        QStringList places;
        for (const QString &l : linesOf(web.resultPage(e))) {
            if (l.contains("Lane "))
                places << l.section(' ', 0, 0);
        }
        EXPECT_EQ(places, c.places);
    }
}

// Hostile text from the meet shows as text on every page; nothing is written outside the web
// folder and the working directory stays where it was.
TEST_F(WebExportTest, RunsWriteEscapedPagesIntoTheWebFolderOnly)
{
    const int team = addTeam("A<B");
    db->exec(QString::fromUtf8("UPDATE Meet SET MeetName = 'Caf\xC3\xA9 Open \xD0\x96'"));
    const int e1 = addEvent(1);
    const int e2 = addEvent(6);
    db->exec("DELETE FROM Events WHERE EventKey = ?", { e1 });
    const int e3 = addEvent(1);
    // A time trial numbered apart from its key: the indexes name it by its number.
    db->exec("UPDATE Events SET TimeTrial = -1, EventNumber = '12A' WHERE EventKey = ?", { e3 });
    addSession("Friday <PM>", { e2, e3 });
    // An escape sequence in a name would reach the page raw; it shows as a blank.
    const int kid = addSwimmer("<script>x</script> &", "O'Brien\x1B[2J", team);
    addSwim(addEntry(kid, e2, 100.0f).entryKey, 1, 99.0f, 1, 1);
    addSwim(addEntry(kid, e3, 100.0f).entryKey, 1, 98.0f, 1, 1);

    const QString cwd = QDir::currentPath();
    options.rulebookOrder = false;
    web.setOptions(options);
    ASSERT_TRUE(web.makeEntryPages(prompter));
    EXPECT_EQ(prompter.status1, "Entry web pages saved in " + folder());
    ASSERT_TRUE(web.makeResultPages(prompter));
    EXPECT_EQ(prompter.status1, "Result web pages saved in " + folder());
    options.rulebookOrder = true;
    web.setOptions(options);
    ASSERT_TRUE(web.makeResultPages(prompter));
    EXPECT_EQ(QDir::currentPath(), cwd);

    QStringList names = QDir(folder()).entryList(QDir::Files);
    names.sort();
    EXPECT_EQ(names,
        (QStringList { "FINDEX.HTM", "FRINDEX.HTM", "FRSET.HTM", "FSET.HTM", "INDEX.HTM",
            "RINDEX.HTM", QString("event%1.htm").arg(e2), QString("event%1.htm").arg(e3),
            QString("reslt%1.htm").arg(e2), QString("reslt%1.htm").arg(e3) }));
    EXPECT_EQ(QDir(options.meetDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
        QStringList { "summer" });

    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray bytes = readAll(QDir(folder()).filePath(name));
        EXPECT_FALSE(bytes.contains("<script>"));
        EXPECT_FALSE(bytes.contains("A<B"));
        EXPECT_FALSE(bytes.contains("<PM>"));
        EXPECT_FALSE(bytes.contains('\x1B'));
        EXPECT_TRUE(bytes.contains("Caf\xE9 Open &#1046;"));
        if (name.startsWith("event")) {
            EXPECT_TRUE(bytes.contains("&lt;script&gt;x&lt;/script&gt; &amp; O&#39;Brien [2J"));
        }
        // Every link and frame leads to a page of this folder; the footer names the program
        // and links nowhere.
        const QRegularExpression target(QStringLiteral(R"((?:href|src)\s*=\s*"?([^"\s>]+))"),
            QRegularExpression::CaseInsensitiveOption);
        for (auto it = target.globalMatch(QString::fromLatin1(bytes)); it.hasNext();) {
            const QString linked = it.next().captured(1);
            EXPECT_TRUE(names.contains(linked)) << linked.toStdString();
        }
        if (!name.endsWith("SET.HTM")) { // a frameset has no footer
            EXPECT_TRUE(bytes.contains("<center>\r\nQVR Poolwick 6.6\r\n</center>"));
        }
    }

    // The framesets open the lowest event's page (key 1 is gone) and link the one spelling.
    EXPECT_EQ(linesOf(readAll(QDir(folder()).filePath("FSET.HTM"))),
        (QStringList { "<html><Head>", "<title>", QString::fromLatin1("Caf\xE9 Open &#1046;"),
            "</title>", "</head>", "<Frameset cols = 300,*>",
            "<Frame src=\"FINDEX.HTM\"name=\"INDEX\">",
            QString("<Frame src=\"event%1.htm\"marginheight=\"1\"name=\"main\">").arg(e2),
            "</frameset>", "</html>" }));
    const QStringList frset = linesOf(readAll(QDir(folder()).filePath("FRSET.HTM")));
    EXPECT_EQ(frset.at(6), "<Frame src=\"FRINDEX.HTM\"name=\"index\">");
    EXPECT_EQ(
        frset.at(7), QString("<Frame src=\"reslt%1.htm\"marginheight=\"1\"name=\"main\">").arg(e2));

    const QStringList findex = linesOf(readAll(QDir(folder()).filePath("FINDEX.HTM")));
    EXPECT_EQ(findex.mid(1, 4),
        (QStringList { "<center>", "<h2><Font color=000000>",
            QString::fromLatin1("Caf\xE9 Open &#1046;"), "</h2>" }));
    EXPECT_TRUE(findex.contains("<h2>Friday &lt;PM&gt;</h2>"));
    EXPECT_TRUE(findex.contains(QString("<br><a href=\"event%1.htm\"target=\"main\">").arg(e3)));
    EXPECT_EQ(findex.last(), "</body></html>");
    const QStringList index = linesOf(readAll(QDir(folder()).filePath("INDEX.HTM")));
    EXPECT_EQ(index.at(index.indexOf(QString("<br><a href=\"event%1.htm\">").arg(e3)) + 1),
        "12A. " + headingOf(e3));

    // The rulebook index: girls under 18, and the time trial only under "Time trials".
    const QStringList rindex = linesOf(readAll(QDir(folder()).filePath("RINDEX.HTM")));
    EXPECT_TRUE(rindex.contains("<Font color=000000><h2> 11- 12 Girls</h2></font>"));
    EXPECT_TRUE(rindex.contains("<Font color=000000><h2> 11- 12 Swimmers</h2></font>"));
    EXPECT_EQ(rindex.count(QString("<br><a href=\"reslt%1.htm\"target=\"main\">").arg(e3)), 1);
    EXPECT_EQ(rindex.at(rindex.indexOf("<Font color=000000><h2>Time trials</h2>") + 2),
        QString("12A.   11- 12 "));
}

TEST_F(WebExportTest, FailuresAreReportedAndStopTheRun)
{
    addEvent(1);
    // The web folder's place is taken by a file.
    QDir().mkpath(options.meetDir);
    QFile blocker(folder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    web.setOptions(options);
    EXPECT_FALSE(web.makeEntryPages(prompter));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages.back().text.contains(folder()));

    // A subfolder name that is not one folder name.
    options.subDir = "../elsewhere";
    web.setOptions(options);
    EXPECT_FALSE(web.makeResultPages(prompter));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("elsewhere")));

    // A logo that is no picture is not copied, and the run says why.
    options.subDir = "ok";
    options.logoPath = dir.filePath("logo.gif");
    QFile logo(options.logoPath);
    ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
    logo.write("not a picture");
    logo.close();
    web.setOptions(options);
    EXPECT_FALSE(web.makeEntryPages(prompter));
    EXPECT_FALSE(QFileInfo::exists(options.meetDir + "/ok/logo.gif"));

    QFile gif(options.logoPath);
    ASSERT_TRUE(gif.open(QIODevice::WriteOnly));
    gif.write("GIF89a....");
    gif.close();
    EXPECT_TRUE(web.makeEntryPages(prompter));
    EXPECT_TRUE(QFileInfo::exists(options.meetDir + "/ok/logo.gif"));
    EXPECT_TRUE(readAll(options.meetDir + "/ok/FINDEX.HTM")
                    .contains("<img src=\"logo.gif\" height=100 width=200>\r\n"));
}

// A run killed part way leaves the page it was writing under a temporary name; the next run
// into that folder removes it, and leaves the pages and anything else there alone.
TEST_F(WebExportTest, TheNextRunRemovesThePartOfAPageAKilledRunLeft)
{
    addEvent(1);
    web.setOptions(options);
    ASSERT_TRUE(web.makeEntryPages(prompter));
    const QString prefix = QString::fromLatin1(Scratch::NamePrefix);
    const QString part = QDir(folder()).filePath(prefix + "0123456789ab");
    QFile partial(part);
    ASSERT_TRUE(partial.open(QIODevice::WriteOnly));
    partial.write("<html><Head>");
    partial.close();
    QFile notes(QDir(folder()).filePath("notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    const QStringList pages = QDir(folder()).entryList(QDir::Files);

    ASSERT_TRUE(web.makeResultPages(prompter));
    EXPECT_FALSE(QFileInfo::exists(part));
    const QStringList after = QDir(folder()).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : pages)
        EXPECT_TRUE(after.contains(name)) << name.toStdString();
    EXPECT_TRUE(
        QDir(folder()).entryList({ prefix + "*" }, QDir::AllEntries | QDir::Hidden).isEmpty());
}

// By age group: a block per age group with swimmers, girls before boys, each numbered from 1;
// the foot carries no "</pre>" of its own.
TEST_F(WebExportTest, ResultPageByAgeGroup)
{
    // The age-group files are read beside the recorded meet; the record is put back after.
    struct DataPath
    {
        QString before = SetupData().getDataPath();
        ~DataPath() { SetupData().setDataPath(before); }
    } restore;
    SetupData().setDataPath(dir.filePath("meet.sqlite"));
    QFile groups(dir.filePath("agegrps.dat"));
    ASSERT_TRUE(groups.open(QIODevice::WriteOnly));
    groups.write("9,10\r\n11,12\r\n13,14\r\n");
    groups.close();
    const int team = addTeam("AAA");
    const int e = addEvent();
    const int young = addSwimmer("Amy", "Young", team, 10);
    const int old = addSwimmer("Bea", "Old", team, 12);
    const int boy = addSwimmer("Cal", "Boy", team, 12);
    db->exec("UPDATE Swimmer SET Sex = 'M', Attached = -1 WHERE SwimmerKey = ?", { boy });
    db->exec("UPDATE Swimmer SET Attached = -1");
    // Seeded and not swum yet: not listed, and the next swimmer of the group is still first.
    addSwim(addEntry(addSwimmer("Uma", "Unswum", team, 10), e, 40.0f).entryKey, 1, 0.0f, 1, 4);
    addSwim(addEntry(young, e, 40.0f).entryKey, 1, 35.0f, 1, 1);
    addSwim(addEntry(old, e, 40.0f).entryKey, 1, 33.0f, 1, 2);
    addSwim(addEntry(boy, e, 40.0f).entryKey, 1, 32.0f, 1, 3);
    const QStringList lines = linesOf(web.ageGroupResultPage(e));
    QStringList blocks;
    for (const QString &l : lines) {
        if (l.startsWith("<B>") || l.startsWith("1 "))
            blocks << l.left(12);
    }
    EXPECT_EQ(blocks,
        (QStringList { "<B> 9- 10</b", "1 Amy Young ", "<B> 11- 12</", "1 Bea Old   ",
            "<B> 11- 12</", "1 Cal Boy   " }));
    EXPECT_EQ(lines.count("<pre>"), 3);
    EXPECT_EQ(lines.count("</pre>"), 3);
    EXPECT_EQ(lines.last(), "</body></html>");
    // A diving event's scores are points.
    const int diving = addEvent(8);
    addSwim(addEntry(young, diving, 0).entryKey, 1, 260.0f, 1, 1);
    const QStringList dive = linesOf(web.ageGroupResultPage(diving)).filter("Amy Young");
    ASSERT_EQ(dive.size(), 1);
    EXPECT_EQ(dive.first().mid(44), "260.00    260.00");
}

} // namespace
