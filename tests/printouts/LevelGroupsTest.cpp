// An event with finals at the two levels: every placing command stores the level's group
// places, and the final results, press results and web page show each group under its name.

#include "ProgramsFixture.h"

#include "printouts/ResultsByTeam.h"
#include "printouts/WebExport.h"
#include "scoring/EventPlacing.h"
#include "scoring/Scoring.h"

#include <functional>
#include <map>

namespace {

// Two final heats of four lanes; the faster final has a disqualified swim and its fourth
// swimmer is slower than the slower final's winner. The slow cut (35.00, by seed time) puts
// Grace, Chloe, Dora and Ema in the fast group and the others in the slow one, so the groups
// cross the heats: placed by final heats the swims would hold 1, 2, 3 (Nora), none (Dora),
// 5 (Zoe), 6, 7, 8; placed by groups each group numbers from 1, the faster final's swims
// first, so Nora (31.50 in the faster final) is ahead of Zoe (31.00 in the slower one).
struct Finalist
{
    const char *name;
    float seed;
    float prelim;
    int heat;
    int lane;
    float final;
    bool dq = false;
    int place; // in its group
    float points;
    int prelimPlace; // in its group, by prelim time
};

const Finalist Finalists[] = {
    { "Grace", 31, 31.0f, 2, 1, 30.00f, false, 1, 20, 1 },
    { "Chloe", 32, 31.2f, 2, 2, 30.50f, false, 2, 17, 2 },
    { "Dora", 33, 31.4f, 2, 3, 29.00f, true, 0, 0, 3 },
    { "Nora", 36, 31.6f, 2, 4, 31.50f, false, 1, 20, 1 },
    { "Zoe", 37, 32.0f, 1, 1, 31.00f, false, 2, 17, 2 },
    { "Ema", 34.5f, 32.2f, 1, 2, 31.20f, false, 3, 16, 4 },
    { "Fay", 38, 32.4f, 1, 3, 32.00f, false, 3, 16, 3 },
    { "Gil", 39, 32.6f, 1, 4, 32.50f, false, 4, 15, 4 },
};

class LevelGroups : public ProgramsFixture
{
protected:
    void SetUp() override
    {
        ProgramsFixture::SetUp();
        SetupData setup;
        setup.setLanes(4);
        setup.setFinalheats(2);
        setup.putScoreLevel(QStringLiteral("TwoLevel"));
        setup.putScoreGroupName(1, QStringLiteral("Fast group"));
        setup.putScoreGroupName(2, QStringLiteral("Slow group"));
        scoring.setDB(*db);
        scoring.putIndividualScores({ 20, 17, 16, 15, 14, 13, 12, 11 }, 1);
        event = addEvent(1, true);
        db->exec(QStringLiteral("UPDATE Events SET SlowCut = 35, HeatsAtNight = 2"));
        int lane = 0;
        for (const Finalist &f : Finalists) {
            const int prelim = enter(swimmer(QLatin1String(f.name), QStringLiteral("Lee")), event,
                f.seed, 1 + lane / 4, 1 + lane % 4, f.prelim);
            ++lane;
            entries[f.name] = entryOf(prelim);
            prelims[f.name] = prelim;
            finals[f.name] = addSwim(entryOf(prelim), 3, f.final, f.heat, f.lane, f.dq);
        }
    }
    int place(int resultKey)
    {
        return db
            ->scalar(QStringLiteral("SELECT Place FROM Results WHERE ResultKey = ?"), { resultKey })
            .toInt();
    }
    float points(int entryKey)
    {
        return float(
            db->scalar(QStringLiteral("SELECT Points FROM Entry WHERE Entrykey = ?"), { entryKey })
                .toDouble());
    }

    Scoring scoring;
    int event = 0;
    std::map<const char *, int> entries;
    std::map<const char *, int> prelims;
    std::map<const char *, int> finals;
};

} // namespace

// Whichever command places the finals, each swim holds its group's place and points; placing
// the prelims again gives them their group places and leaves the final's points. Rescore
// entire meet places the prelims too.
TEST_F(LevelGroups, EveryCommandStoresTheGroupPlaces)
{
    EventPlacing window;
    window.setDB(*db, scoring);
    const struct
    {
        const char *name;
        std::function<void()> place;
        bool placesPrelims = false;
    } commands[] = {
        { "Save times, printing cancelled", [&] { scoring.doScoring(event, true); } },
        { "Save times, the finals printed",
            [&] {
                paper->clear();
                scoring.printFinalResults(event, 1, false);
                // Each group under its name, its winner first with place 1.
                const QStringList texts = textsOf(paper->allPages().front());
                const qsizetype fast = texts.indexOf(QStringLiteral("Fast group"));
                const qsizetype slow = texts.indexOf(QStringLiteral("Slow group"));
                EXPECT_GE(fast, 0);
                EXPECT_EQ(texts.value(fast + 1), QStringLiteral("1 "));
                EXPECT_EQ(texts.value(fast + 2), QStringLiteral("Grace Lee"));
                EXPECT_GT(slow, fast);
                EXPECT_EQ(texts.value(slow + 1), QStringLiteral("1 "));
                EXPECT_EQ(texts.value(slow + 2), QStringLiteral("Nora Lee"));
            } },
        { "Rescore entire meet", [&] { scoring.rescoreEvents({ event }); }, true },
        { "Place and score, two levels",
            [&] { window.placeTwoLevel(event, EventPlacing::Basis::Seed); } },
    };
    for (const auto &command : commands) {
        SCOPED_TRACE(command.name);
        db->exec(QStringLiteral("UPDATE Results SET Place = 99"));
        db->exec(QStringLiteral("UPDATE Entry SET Points = 99"));
        command.place();
        for (const Finalist &f : Finalists) {
            SCOPED_TRACE(f.name);
            EXPECT_EQ(place(finals[f.name]), f.place);
            EXPECT_EQ(points(entries[f.name]), f.points);
            if (command.placesPrelims)
                EXPECT_EQ(place(prelims[f.name]), f.prelimPlace);
            else
                EXPECT_EQ(place(prelims[f.name]), 99) << "a finals placing leaves the prelims";
        }
    }
    for (const bool printed : { false, true }) {
        SCOPED_TRACE(printed ? "prelims printed" : "prelims saved");
        if (printed)
            scoring.printPrelimResults(event, 1, false, false);
        else
            scoring.doScoring(event, false);
        // By prelim time: the fast group Grace, Chloe, Dora, Ema; the slow Nora, Zoe, Fay, Gil.
        for (const Finalist &f : Finalists) {
            EXPECT_EQ(place(prelims[f.name]), f.prelimPlace) << f.name;
            EXPECT_EQ(points(entries[f.name]), f.points) << f.name;
        }
    }
}

// Each list shows the finals and the prelims group by group, each group under its name with
// its own places, the disqualified final after its group's placed swims without a place: the
// places stored, and before any placing has run the same places, as the placing would store
// them (the lists writing none).
TEST_F(LevelGroups, ListsShowEachGroupUnderItsName)
{
    const QStringList fastFinals { "Grace", "Chloe", "Ema", "Dora" };
    const QStringList slowFinals { "Nora", "Zoe", "Fay", "Gil" };
    const QStringList fastPrelims { "Grace", "Chloe", "Dora", "Ema" };
    const QStringList slowPrelims { "Nora", "Zoe", "Fay", "Gil" };

    // The group names and the "<place> <name>" of each line, in order.
    auto shown = [](const QStringList &lines, const QRegularExpression &line) {
        QStringList out;
        for (const QString &l : lines) {
            if (l.contains(QStringLiteral("Fast group")) || l.contains(QStringLiteral("Slow group"))
                || (l.contains(QStringLiteral("Prelims"))
                    && !l.contains(QStringLiteral("Finals")))) {
                out << (l.contains(QStringLiteral("Fast"))   ? QStringLiteral("Fast group")
                        : l.contains(QStringLiteral("Slow")) ? QStringLiteral("Slow group")
                                                             : QStringLiteral("Prelims"));
                continue;
            }
            const QRegularExpressionMatch m = line.match(l);
            if (m.hasMatch())
                out << (m.captured(1) + QLatin1Char(' ') + m.captured(2)).trimmed();
        }
        return out;
    };
    auto numbered = [](const QStringList &names, int unplaced) {
        QStringList out;
        for (qsizetype i = 0; i < names.size(); ++i)
            out << (i == unplaced ? names.at(i) : QString::number(i + 1) + ' ' + names.at(i));
        return out;
    };
    const QStringList expected = QStringList { "Fast group" } + numbered(fastFinals, 3)
        + QStringList { "Slow group" } + numbered(slowFinals, -1) + QStringList { "Prelims" }
        + QStringList { "Fast group" } + numbered(fastPrelims, -1) + QStringList { "Slow group" }
        + numbered(slowPrelims, -1);
    const auto storedPlaces = [this] {
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM Results WHERE Place <> 0")).toInt();
    };
    for (const bool placed : { false, true }) {
        SCOPED_TRACE(placed ? "placed" : "never placed");
        if (placed) {
            scoring.doScoring(event, false);
            scoring.doScoring(event, true);
        }
        {
            SCOPED_TRACE("final results");
            paper->clear();
            results.printResults(*printer, { event }, {}, {}, 1, false);
            static const QRegularExpression line(
                QStringLiteral("^(?:@1 +(\\d+) )?@4 .*@5 (\\w+) Lee"));
            EXPECT_EQ(shown(lines(), line), expected) << lines().join('\n');
        }
        {
            SCOPED_TRACE("web page");
            WebExport web;
            web.setDB(*db);
            static const QRegularExpression line(QStringLiteral("^(?:(\\d+) )?(\\w+) Lee"));
            const QStringList page
                = QString::fromUtf8(web.resultPage(event)).split(QStringLiteral("\r\n"));
            EXPECT_EQ(shown(page, line), expected) << page.join('\n');
        }
        {
            SCOPED_TRACE("press results");
            const QStringList file = results.pressResultLines({ event }, {}, {});
            ASSERT_EQ(file.size(), 5);
            EXPECT_TRUE(file.at(4).endsWith(QStringLiteral(
                ": Fast group:  1. Grace Lee, ABC, 30.00;  2. Chloe Lee, ABC, 30.50; "
                " 3. Ema Lee, ABC, 31.20; Dora Lee, ABC, DQ; Slow group:  1. Nora Lee, ABC, 31.50; "
                " 2. Zoe Lee, ABC, 31.00;  3. Fay Lee, ABC, 32.00; "
                " 4. Gil Lee, ABC, 32.50; ")))
                << file.at(4);
        }
        if (!placed) {
            EXPECT_EQ(storedPlaces(), 0);
        }
    }
}

// A meet set to two or three levels keeps empty group names until someone types them: every
// list then heads each group with the name the place-and-score window offers, and results by
// team print each place with its group, so the winners of two groups do not both read "1".
TEST_F(LevelGroups, EveryGroupIsNamedWhereNoNameIsStored)
{
    const struct
    {
        const char *level;
        float fastCut;
        QStringList names;
        // The place column of results by team, by swimmer (Dora is disqualified: none; Nora swam
        // the faster final, so she places above Zoe of the slower one whatever their times).
        std::map<QString, QString> byTeam;
    } levels[] = {
        { "TwoLevel", 0, { "Fast group", "Slow group" },
            { { "Grace", "1 Fast group" }, { "Chloe", "2 Fast group" }, { "Ema", "3 Fast group" },
                { "Nora", "1 Slow group" }, { "Zoe", "2 Slow group" }, { "Fay", "3 Slow group" },
                { "Gil", "4 Slow group" } } },
        // Seeds below 33 fast, up to 35 middle, above slow.
        { "ThreeLevel", 33, { "Fast group", "Middle group", "Slow group" },
            { { "Grace", "1 Fast group" }, { "Chloe", "2 Fast group" }, { "Ema", "1 Middle group" },
                { "Nora", "1 Slow group" }, { "Zoe", "2 Slow group" }, { "Fay", "3 Slow group" },
                { "Gil", "4 Slow group" } } },
    };
    const QStringList offered { "Fast group", "Middle group", "Slow group" };
    // The texts that are a group's name, in order.
    const auto namesIn = [&offered](const QStringList &texts) {
        static const QRegularExpression mark(QStringLiteral("^#?\\s*(?:@\\d+ )?"));
        QStringList out;
        for (QString text : texts) {
            text.remove(mark);
            if (offered.contains(text.trimmed()))
                out << text.trimmed();
        }
        return out;
    };
    const auto pageTexts = [this] {
        QStringList out;
        for (const RecordingPrinter::Page &page : paper->allPages())
            out << textsOf(page);
        return out;
    };
    for (const auto &l : levels) {
        SCOPED_TRACE(l.level);
        SetupData setup;
        setup.putScoreLevel(QLatin1String(l.level));
        for (int g = 1; g <= 3; ++g)
            setup.putScoreGroupName(g, QString());
        db->exec(QStringLiteral("UPDATE Events SET FastCut = ?"), { l.fastCut });
        scoring.doScoring(event, false);
        scoring.doScoring(event, true);

        {
            SCOPED_TRACE("final results: the finals, then the prelims");
            paper->clear();
            results.printResults(*printer, { event }, {}, {}, 1, false);
            EXPECT_EQ(namesIn(lines()), l.names + l.names) << lines().join('\n');
        }
        {
            SCOPED_TRACE("press results");
            const QString line = results.pressResultLines({ event }, {}, {}).value(4);
            // After the event's name, each group's name before its first places.
            static const QRegularExpression heading(QStringLiteral("(?:^|; )([A-Za-z ]*): "));
            QStringList names;
            for (const QRegularExpressionMatch &m :
                heading.globalMatch(line.mid(line.indexOf(QStringLiteral(": ")) + 2)))
                names << m.captured(1);
            EXPECT_EQ(names, l.names) << line;
        }
        {
            SCOPED_TRACE("web page");
            WebExport web;
            web.setDB(*db);
            static const QRegularExpression bold(QStringLiteral("^<b>([^<]*)</b>$"));
            QStringList names;
            for (const QString &text :
                QString::fromUtf8(web.resultPage(event)).split(QStringLiteral("\r\n"))) {
                const QRegularExpressionMatch m = bold.match(text);
                if (m.hasMatch())
                    names << m.captured(1);
            }
            EXPECT_EQ(names, l.names + l.names);
        }
        {
            SCOPED_TRACE("prelim results printout");
            paper->clear();
            scoring.printPrelimResults(event, 1, false, false);
            EXPECT_EQ(namesIn(pageTexts()), l.names);
        }
        {
            SCOPED_TRACE("finals printout");
            paper->clear();
            scoring.printFinalResults(event, 1, false);
            EXPECT_EQ(namesIn(pageTexts()), l.names);
        }
        {
            SCOPED_TRACE("results by team");
            paper->clear();
            clsPrinters byTeam;
            ResultsByTeam::print(*db, byTeam, { QStringLiteral("ABC") });
            std::map<QString, QString> places;
            for (const RecordingPrinter::Page &page : paper->allPages()) {
                const RecordingPrinter::Text *heading = page.find(QStringLiteral("Place"));
                ASSERT_TRUE(heading);
                // The texts of the swimmer's event line from the place column on, but for
                // "*Best*".
                QString name;
                for (const RecordingPrinter::Text &t : page.texts) {
                    if (t.text.endsWith(QStringLiteral(" Lee 12")))
                        name = t.text.section(u' ', 0, 0);
                    else if (&t != heading && t.x >= heading->x && !name.isEmpty()
                        && t.text != QStringLiteral("*Best*"))
                        places[name] += t.text;
                }
            }
            for (auto &[name, place] : places)
                place = place.simplified();
            EXPECT_EQ(places, l.byTeam);
        }
    }
}
