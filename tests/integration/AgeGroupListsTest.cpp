// The commands that list by age group read the meet's age group lists ("agegrps.dat",
// "relagegrps.dat" beside the meet database), which the program never writes. Where a list a
// command needs is missing or holds no group, the command says so (which file, where, what it
// holds) and prints or writes nothing, instead of an empty list.

#include "printouts/PrintoutsDb.h"

#include "platform/prompts/ScriptedPrompter.h"
#include "print/clsPrinters.h"
#include "printouts/WebExport.h"
#include "printouts/dialogs/printSheets.h"
#include "scoring/Scoring.h"
#include "scoring/dialogs/ScoreEvent.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace {

class AgeGroupLists : public PrintoutsDb
{
protected:
    void SetUp() override
    {
        PrintoutsDb::SetUp();
        // The lists are read beside the recorded meet; the record is put back after.
        before = SetupData().getDataPath();
        SetupData().setDataPath(dir.filePath(QStringLiteral("meet.sqlite")));
        const int team = addTeam(QStringLiteral("AAA"));
        individual = addEvent();
        relay = addEvent(6);
        int lane = 0;
        for (const int age : { 10, 12 }) {
            const int s
                = addSwimmer(QStringLiteral("Ann"), QStringLiteral("Age%1").arg(age), team, age);
            addSwim(addEntry(s, individual, 40.0f).entryKey, 1, 30.0f + float(age), 1, ++lane);
        }
        const int teamRow = addSwimmer(QStringLiteral("AAA"), QStringLiteral("A"), team, 12);
        addSwim(addEntry(teamRow, relay, 150.0f).entryKey, 1, 140.0f, 1, 1);
        addSession(QStringLiteral("Sat"), { individual, relay });
    }
    void TearDown() override
    {
        SetupData().setDataPath(before);
        PrintoutsDb::TearDown();
    }

    template<class T>
    static T *child(QWidget &dialog, const char *name)
    {
        T *w = dialog.findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }

    void writeList(const char *name, const QByteArray &bytes)
    {
        QFile file(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QString before;
    int individual = 0;
    int relay = 0;
    ScriptedPrompter prompter;
};

} // namespace

// Each command over each state of the lists: none, lists that hold no group (a heading line
// alone), and lists of groups. `made` counts what the command printed or wrote.
TEST_F(AgeGroupLists, NoCommandListsByAgeGroupWithoutTheGroups)
{
    clsPrinters printer;
    struct Command
    {
        const char *name;
        std::function<int()> made;
    };
    const Command commands[] = {
        { "Programs and results: final results by age group",
            [&] {
                const size_t docs = paper->documents().size();
                printSheets dialog(*db, printer, prompter);
                auto *sessions = child<QListWidget>(dialog, "lsSessions");
                emit sessions->itemClicked(sessions->item(0));
                child<QCheckBox>(dialog, "printAll")->click();
                child<QRadioButton>(dialog, "opFinalResults")->click();
                child<QCheckBox>(dialog, "ckbyAge")->setChecked(true);
                QTest::mouseClick(child<QPushButton>(dialog, "Printit"), Qt::LeftButton);
                return int(paper->documents().size() - docs);
            } },
        { "Save times: results by age group",
            [&] {
                const size_t docs = paper->documents().size();
                Scoring scoring;
                scoring.setDB(*db);
                scoring.setPrompter(&prompter);
                for (int event : { individual, relay })
                    scoring.printPrelimResults(event, 1, false, true);
                return int(paper->documents().size() - docs);
            } },
        { "Score event: award labels by age group",
            [&] {
                ScoreEvent dialog(*db, printer, prompter, {});
                child<QRadioButton>(dialog, "singleLevel")->click();
                child<QListWidget>(dialog, "lsSessions")->setCurrentRow(0);
                auto *events = child<QListWidget>(dialog, "lsEvents");
                for (int i = 0; i < events->count(); ++i)
                    events->item(i)->setSelected(true);
                child<QCheckBox>(dialog, "ckbyAge")->setChecked(true);
                child<QLineEdit>(dialog, "txNumLabels")->setText(QStringLiteral("1"));
                child<QPushButton>(dialog, "Print_labels")->click();
                return int(dialog.printedLabels().size());
            } },
        { "Make web pages: Separate age groups",
            [&] {
                WebExport web;
                web.setDB(*db);
                WebExport::Options options;
                options.meetDir = dir.filePath(QStringLiteral("web"));
                options.subDir = QStringLiteral("meet");
                options.byAgeGroup = true;
                web.setOptions(options);
                web.makeResultPages(prompter);
                return int(QDir(WebExport::webFolder(options.meetDir, options.subDir))
                               .entryList({ QStringLiteral("reslt*.htm") }, QDir::Files)
                               .size());
            } },
    };
    struct State
    {
        const char *name;
        QByteArray individual; // the files' bytes; null: no file
        QByteArray relays;
        const char *said; // in what each message says of both files; null: no message
    };
    const State states[] = {
        { "no lists", {}, {}, "is not in the meet's folder" },
        { "lists without a group", "Age groups\r\n", "9-10\r\n", "holds no age group" },
        { "lists of groups", "0,10\r\n11,12\r\n", "11,12\r\n", nullptr },
    };
    static const QRegularExpression indivFile(QStringLiteral("(^|[ /])agegrps\\.dat"));
    for (const State &state : states) {
        SCOPED_TRACE(state.name);
        for (const char *name : { "agegrps.dat", "relagegrps.dat" })
            QFile::remove(dir.filePath(QLatin1String(name)));
        if (!state.individual.isNull())
            writeList("agegrps.dat", state.individual);
        if (!state.relays.isNull())
            writeList("relagegrps.dat", state.relays);
        for (const Command &command : commands) {
            SCOPED_TRACE(command.name);
            prompter.messages.clear();
            QDir(dir.filePath(QStringLiteral("web"))).removeRecursively();
            const int made = command.made();
            QStringList said;
            for (const auto &m : prompter.messages)
                said << m.text;
            const QString all = said.join(QLatin1Char('\n'));
            if (!state.said) {
                EXPECT_TRUE(said.isEmpty()) << all;
                EXPECT_GT(made, 0);
                continue;
            }
            EXPECT_EQ(made, 0) << "an empty list printed";
            ASSERT_FALSE(said.isEmpty());
            EXPECT_TRUE(all.contains(indivFile)) << all;
            EXPECT_TRUE(all.contains(QLatin1String("relagegrps.dat"))) << all;
            EXPECT_TRUE(all.contains(QLatin1String(state.said))) << all;
            EXPECT_TRUE(all.contains(QLatin1String("one age group a line"))) << all;
        }
    }
}

namespace {

// What a list by age group shows, in its order: "[group]" where a group's block begins, then
// "n name" for each swim ("-" for one without a number). Lines that are neither (headings,
// times, legs) are passed over; a line is taken as a swim where it starts with a number (or
// "Tie") and one of `names`.
QStringList readList(const QStringList &lines, const QStringList &names, const QStringList &groups)
{
    QStringList out;
    for (const QString &raw : lines) {
        QString line = raw;
        line.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        line.replace(QLatin1String("&amp;"), QLatin1String("&"));
        line = line.simplified();
        if (groups.contains(line)) {
            out << QLatin1Char('[') + line + QLatin1Char(']');
            continue;
        }
        for (const QString &name : names) {
            const QRegularExpressionMatch m
                = QRegularExpression(QStringLiteral("^(?:(\\d+|Tie) )?%1( |$)")
                                         .arg(QRegularExpression::escape(name)))
                      .match(line);
            if (m.hasMatch()) {
                out << (m.captured(1).isEmpty() ? QStringLiteral("-") : m.captured(1))
                        + QLatin1Char(' ') + name;
                break;
            }
        }
    }
    return out;
}

// A printout's lines: the texts of one height joined, page by page, from document `first` on.
QStringList printedLines(const RecordingPrinter &paper, size_t first)
{
    QStringList out;
    const auto &docs = paper.documents();
    for (size_t d = first; d < docs.size(); ++d) {
        for (const RecordingPrinter::Page &page : docs[d].pages) {
            QString line;
            double y = -1;
            for (const RecordingPrinter::Text &t : page.texts) {
                if (t.y != y && !line.isEmpty()) {
                    out << line;
                    line.clear();
                }
                y = t.y;
                line += QLatin1Char(' ') + t.text;
            }
            if (!line.isEmpty())
                out << line;
        }
    }
    for (QString &line : out)
        line = line.simplified();
    return out;
}

} // namespace

// A meet of girls', boys' and mixed relays (the mixed one entered with a girls' team and three
// mixed ones) and an event with prelims and finals, both lists written. Every list by age group
// lists every team and swimmer: the girls', the boys', then the mixed teams, group by group;
// an event with finals by its final, the top final heat first (a faster swim of the lower
// heat after it), the swimmer who swam no final nowhere; the results printout of the prelims
// by age its prelims. Each list is cut by event and read against the table.
TEST_F(AgeGroupLists, EveryListCountsEveryTeamOfEveryEvent)
{
    writeList("agegrps.dat", "0,10\r\n11,12\r\n");
    writeList("relagegrps.dat", "0,12\r\n13,14\r\n");
    const int club = db->scalar(QStringLiteral("SELECT MIN(TeamKey) FROM Teams")).toInt();
    const int other = addTeam(QStringLiteral("BBB"));
    const auto member = [&](const char *first, const char *last, int team, int age,
                            const char *sex) {
        const int s = addSwimmer(QLatin1String(first), QLatin1String(last), team, age);
        db->exec(QStringLiteral("UPDATE Swimmer SET Sex = ? WHERE SwimmerKey = ?"),
            { QLatin1String(sex), s });
        return s;
    };
    const auto eventOf = [&](int stroke, bool finals, const char *sex) {
        const int e = addEvent(stroke, finals);
        db->exec(QStringLiteral("UPDATE Events SET Sex = ? WHERE EventKey = ?"),
            { QLatin1String(sex), e });
        db->exec(QStringLiteral("INSERT INTO EvSessions (EventKey, SessionKey) "
                                "SELECT ?, MIN(SessionKey) FROM Sessions"),
            { e });
        return e;
    };
    const auto swim = [&](int swimmer, int event, int raceType, float result, int heat,
                          int lane) {
        const int entry = db->scalar(QStringLiteral("SELECT Entrykey FROM Entry WHERE "
                                                    "SwimmerKey = ? AND EventKey = ?"),
                                { swimmer, event })
                              .toInt();
        addSwim(entry ? entry : addEntry(swimmer, event, result).entryKey, raceType, result, heat,
            lane);
    };
    const int boys = eventOf(6, false, "M");
    swim(member("BBB", "A", other, 12, "M"), boys, 1, 150.0f, 1, 1);
    swim(member("AAA", "B", club, 13, "M"), boys, 1, 145.0f, 1, 2);
    const int mixed = eventOf(6, false, "N");
    swim(member("AAA", "G", club, 12, "F"), mixed, 1, 139.0f, 1, 1);
    swim(member("AAA", "X", club, 12, "N"), mixed, 1, 130.0f, 1, 2);
    swim(member("BBB", "X", other, 12, "N"), mixed, 1, 135.0f, 1, 3);
    swim(member("BBB", "Y", other, 14, "N"), mixed, 1, 138.0f, 1, 4);
    const int finals = eventOf(1, true, "N");
    const int fay = member("Fay", "Lee", club, 10, "F");
    const int gus = member("Gus", "Roe", other, 12, "M");
    const int hal = member("Hal", "Poe", club, 11, "M");
    const int ivy = member("Ivy", "Kim", other, 9, "F");
    swim(fay, finals, 2, 30.0f, 1, 1);
    swim(gus, finals, 2, 31.0f, 1, 2);
    swim(hal, finals, 2, 33.0f, 1, 3);
    swim(ivy, finals, 2, 35.0f, 1, 4);
    swim(fay, finals, 3, 29.5f, 2, 3); // the top final
    swim(gus, finals, 3, 30.5f, 2, 4);
    swim(hal, finals, 3, 29.0f, 1, 3); // faster, in the lower final

    const QStringList names { "Ann Age10", "Ann Age12", "AAA A", "BBB A", "AAA B", "AAA G",
        "AAA X", "BBB X", "BBB Y", "Fay Lee", "Gus Roe", "Hal Poe", "Ivy Kim" };
    const QStringList groups { "10&U", "11- 12", "12&U", "13- 14" };
    const struct
    {
        int event;
        QStringList decides; // the lists of the swims that decide the places
        QStringList firstSwims; // the results printout by age of the first swims
    } table[] = {
        { individual, { "[10&U]", "1 Ann Age10", "[11- 12]", "1 Ann Age12" }, {} },
        { relay, { "[12&U]", "1 AAA A" }, {} },
        { boys, { "[12&U]", "1 BBB A", "[13- 14]", "1 AAA B" }, {} },
        { mixed,
            { "[12&U]", "1 AAA G", "[12&U]", "1 AAA X", "2 BBB X", "[13- 14]", "1 BBB Y" }, {} },
        { finals, { "[10&U]", "1 Fay Lee", "[11- 12]", "1 Gus Roe", "2 Hal Poe" },
            { "[0 - 10]", "1 Fay Lee", "2 Ivy Kim", "[11 - 12]", "1 Gus Roe", "2 Hal Poe" } },
    };

    // Final results by age group, every event of the session at once, cut at each heading.
    clsPrinters printer;
    size_t docs = paper->documents().size();
    {
        printSheets dialog(*db, printer, prompter);
        auto *sessions = child<QListWidget>(dialog, "lsSessions");
        emit sessions->itemClicked(sessions->item(0));
        child<QCheckBox>(dialog, "printAll")->click();
        child<QRadioButton>(dialog, "opFinalResults")->click();
        child<QCheckBox>(dialog, "ckbyAge")->setChecked(true);
        QTest::mouseClick(child<QPushButton>(dialog, "Printit"), Qt::LeftButton);
    }
    QHash<int, QStringList> printed;
    int at = 0;
    for (const QString &line : printedLines(*paper, docs)) {
        const QRegularExpressionMatch m
            = QRegularExpression(QStringLiteral("^Event ?(\\d+) - ")).match(line);
        if (m.hasMatch())
            at = m.captured(1).toInt();
        else
            printed[at] << line;
    }
    // Award labels by age group, every event at once, cut by the event line of each label.
    QHash<int, QStringList> labelled;
    {
        ScoreEvent dialog(*db, printer, prompter, {});
        child<QRadioButton>(dialog, "singleLevel")->click();
        child<QListWidget>(dialog, "lsSessions")->setCurrentRow(0);
        auto *events = child<QListWidget>(dialog, "lsEvents");
        for (int i = 0; i < events->count(); ++i)
            events->item(i)->setSelected(true);
        child<QCheckBox>(dialog, "ckbyAge")->setChecked(true);
        child<QLineEdit>(dialog, "txNumLabels")->setText(QStringLiteral("9"));
        child<QPushButton>(dialog, "Print_labels")->click();
        QString previous;
        static const QRegularExpression first(QStringLiteral("^(\\d+)  (.+?)  \\S+( .*)?$"));
        static const QRegularExpression eventLine(QStringLiteral("^Event ?(\\d+): "));
        for (const QStringList &label : dialog.printedLabels()) {
            // An individual's label: place, name and time; club and group; event; meet. A
            // relay team's (one for each leg): place, name, time and group; event; meet; leg.
            const bool team = label.size() < 4 || eventLine.match(label.at(1)).hasMatch();
            const QRegularExpressionMatch m = first.match(label.value(0));
            const QRegularExpressionMatch e = eventLine.match(label.value(team ? 1 : 2));
            ASSERT_TRUE(m.hasMatch() && e.hasMatch()) << label.join(QLatin1Char('|'));
            const QString group = team
                ? m.captured(3).trimmed()
                : label.value(1).section(QStringLiteral(" -- "), 1).trimmed();
            const QString key = e.captured(1) + QLatin1Char('|') + label.value(0);
            if (key == previous)
                continue; // the same team's label of its next leg
            previous = key;
            QStringList &list = labelled[e.captured(1).toInt()];
            list << group << m.captured(1) + QLatin1Char(' ') + m.captured(2);
        }
    }
    // Web pages with "Separate age groups".
    WebExport web;
    web.setDB(*db);
    WebExport::Options options;
    options.meetDir = dir.filePath(QStringLiteral("web"));
    options.subDir = QStringLiteral("meet");
    options.byAgeGroup = true;
    web.setOptions(options);
    ASSERT_TRUE(web.makeResultPages(prompter));
    const QDir pages(WebExport::webFolder(options.meetDir, options.subDir));

    for (const auto &row : table) {
        SCOPED_TRACE(QStringLiteral("event %1").arg(row.event).toStdString());
        EXPECT_EQ(readList(printed.value(row.event), names, groups), row.decides)
            << "final results by age group";
        // Labels name their group on each label: a group's block begins where it changes.
        QStringList labels;
        QString group;
        const QStringList pairs = labelled.value(row.event);
        for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) {
            if (pairs.at(i) != group || labels.isEmpty()
                || pairs.at(i + 1).startsWith(QLatin1String("1 ")))
                labels << QLatin1Char('[') + pairs.at(i) + QLatin1Char(']');
            group = pairs.at(i);
            labels << pairs.at(i + 1);
        }
        EXPECT_EQ(labels, row.decides) << "award labels by age group";
        QFile page(pages.filePath(QStringLiteral("reslt%1.htm").arg(row.event)));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        EXPECT_EQ(readList(QString::fromLatin1(page.readAll()).split(QStringLiteral("\r\n")),
                      names, groups),
            row.decides)
            << "web page by age group";
        // The results printout of Save times by age group: the first swims.
        docs = paper->documents().size();
        Scoring scoring;
        scoring.setDB(*db);
        scoring.setPrompter(&prompter);
        scoring.printPrelimResults(row.event, 1, false, true);
        const QStringList firstSwims = row.firstSwims.isEmpty() ? row.decides : row.firstSwims;
        QStringList wanted;
        for (const QString &g : firstSwims) {
            // This printout heads a group with its two ages.
            static const QHash<QString, QString> asAges { { "[10&U]", "[0 - 10]" },
                { "[11- 12]", "[11 - 12]" }, { "[12&U]", "[0 - 12]" }, { "[13- 14]", "[13 - 14]" } };
            wanted << asAges.value(g, g);
        }
        EXPECT_EQ(readList(printedLines(*paper, docs), names,
                      { "0 - 10", "11 - 12", "0 - 12", "13 - 14" }),
            wanted)
            << "results printout by age group";
    }
    EXPECT_TRUE(prompter.messages.empty());
}
