#include "entries/RESULTS.h"
#include "foundation/SetupData.h"
#include "interchange/SDIFile.h"
#include "meet/Events.h"
#include "platform/db/Database.h"
#include "platform/paths/AppPaths.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinter.h"
#include "print/clsPrinters.h"
#include "printouts/ResultsByTeam.h"
#include "printouts/WebExport.h"
#include "scoring/EventPlacing.h"
#include "scoring/Scoring.h"
#include "support/MeetFixture.h"
#include "support/MeetGenerator.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

const char *const Levels[] = { "Single", "TwoLevel", "ThreeLevel" };

// A swim as the lists name it: the swimmer's printed name, the event's number and the race type.
struct SwimName
{
    QString who;
    QString event;
    int raceType = 0;
    friend bool operator<(const SwimName &a, const SwimName &b)
    {
        return std::tie(a.event, a.raceType, a.who) < std::tie(b.event, b.raceType, b.who);
    }
    QString text() const { return QStringLiteral("%1 ev %2 rt %3").arg(who, event).arg(raceType); }
};

// Every swimmer of the generated meet gets a printed name that no line of another swimmer
// holds ("Sw K17"); a relay team prints as its club's short name and letter ("SEA SC A").
void nameSwimmersApart(Database &db)
{
    db.exec(QStringLiteral("UPDATE Swimmer SET Frname = 'Sw', LegalName = '', Lname = 'K' || "
                           "SwimmerKey WHERE RelayTeam = 0"));
}

// The event cuts that split its swims into the groups of two and three levels: the slow cut at
// the middle seed, the fast cut at the first quarter.
void setCuts(Database &db, const QList<int> &events)
{
    for (int e : events) {
        auto q = db.prepareFresh(QStringLiteral(
            "SELECT SeedTime FROM Entry WHERE EventKey = ? AND SeedTime < 10000 ORDER BY "
            "SeedTime"));
        q->bindAll({ e });
        QList<double> seeds;
        while (q->step())
            seeds << q->doubleValue(0);
        if (seeds.isEmpty())
            continue;
        db.exec(QStringLiteral("UPDATE Events SET FastCut = ?, SlowCut = ? WHERE EventKey = ?"),
            { seeds.at(seeds.size() / 4), seeds.at(seeds.size() / 2), e });
    }
}

// What each swim's stored place is, by its printed name.
std::map<SwimName, int> storedPlaces(Database &db)
{
    std::map<SwimName, int> out;
    auto q = db.prepareFresh(QStringLiteral(
        "SELECT Swimmer.Frname || ' ' || Swimmer.Lname, Events.EventNumber, Results.raceType, "
        "IFNULL(Results.Place, 0) FROM ((Results JOIN Entry ON Entry.Entrykey = "
        "Results.Entrykey) JOIN Swimmer ON Swimmer.SwimmerKey = Entry.SwimmerKey) JOIN Events "
        "ON Events.EventKey = Entry.EventKey"));
    while (q->step())
        out[{ q->textValue(0), q->textValue(1), q->intValue(2) }] = q->intValue(3);
    return out;
}

QString eventNumber(Database &db, int eventKey)
{
    return db
        .scalar(QStringLiteral("SELECT EventNumber FROM Events WHERE EventKey = ?"), { eventKey })
        .toString();
}

// The lines of the recording printer's pages since `from` pages, each the texts of one height
// joined by "|".
QStringList printedLines(const RecordingPrinter &paper, size_t from = 0)
{
    QStringList out;
    const std::vector<RecordingPrinter::Page> pages = paper.allPages();
    for (size_t p = from; p < pages.size(); ++p) {
        std::map<double, QStringList> byHeight;
        for (const RecordingPrinter::Text &t : pages[p].texts)
            if (!t.text.trimmed().isEmpty())
                byHeight[t.y] << t.text.trimmed();
        for (const auto &[y, texts] : byHeight)
            out << texts.join(QLatin1Char('|'));
    }
    return out;
}

const QRegularExpression &nameInLine()
{
    static const QRegularExpression name(QStringLiteral("(Sw K\\d+|[A-Z]+ SC [A-Z])\\b"));
    return name;
}

// The places a list shows, read from its lines: a line naming a swimmer shows the place it
// begins with ("Tie" for the place of the line before; nothing for no place). Heading lines
// switch the race type the lines that follow belong to.
struct ShownPlace
{
    SwimName swim;
    int place = 0;
    QString line;
    bool underHeading = false; // a line without a swimmer stands between it and the swim before
};
QList<ShownPlace> shownPlaces(const QStringList &lines, const QString &event, int raceType,
    const std::function<int(const QString &line, int raceType)> &section)
{
    // The place is the last word before the name, past marks such as a record's "*".
    static const QRegularExpression lead(QStringLiteral("(\\d+|Tie)[\\s.|*]*$"));
    QList<ShownPlace> out;
    int previous = 0;
    bool heading = true;
    for (const QString &line : lines) {
        raceType = section(line, raceType);
        const QRegularExpressionMatch name = nameInLine().match(line);
        if (!name.hasMatch()) {
            heading = true;
            continue;
        }
        int place = 0;
        const QRegularExpressionMatch m = lead.match(line.left(name.capturedStart()));
        if (m.hasMatch())
            place = m.captured(1) == QLatin1String("Tie") ? previous : m.captured(1).toInt();
        if (place > 0)
            previous = place;
        out << ShownPlace { { name.captured(1), event, raceType }, place, line, heading };
        heading = false;
    }
    return out;
}

// The headings of the result lists and pages: "Prelims" starts the first swims of an event
// with finals, "Swimoff" its swim-offs.
std::function<int(const QString &, int)> resultListSection(bool finals)
{
    return [finals](const QString &line, int raceType) {
        static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
        const QString text = QString(line).remove(tags).trimmed();
        if (finals && text == QLatin1String("Prelims"))
            return 2;
        if (text.compare(QLatin1String("Swimoff"), Qt::CaseInsensitive) == 0
            || text.compare(QLatin1String("Swim-off"), Qt::CaseInsensitive) == 0
            || text.compare(QLatin1String("Swimoffs"), Qt::CaseInsensitive) == 0)
            return 4;
        return raceType;
    };
}

// The places the results by team show: under a swimmer's line one line per event, "<number>.
// <event>", the result, the final's, the seed in brackets, then the place of the swim that
// counts (the final where the swimmer swam one).
QList<ShownPlace> placesByTeam(const QStringList &lines, const std::map<SwimName, int> &stored)
{
    static const QRegularExpression eventLine(QStringLiteral("^([^|.]+)\\. "));
    QList<ShownPlace> out;
    QString who;
    for (const QString &line : lines) {
        const QRegularExpressionMatch event = eventLine.match(line);
        if (!event.hasMatch()) {
            const QRegularExpressionMatch name = nameInLine().match(line);
            if (name.hasMatch())
                who = name.captured(1);
            continue;
        }
        const QStringList texts = line.split(QLatin1Char('|'));
        int place = 0;
        for (qsizetype i = 0; i + 1 < texts.size(); ++i) {
            if (texts.at(i).startsWith(QLatin1Char('(')))
                place = texts.at(i + 1).toInt();
        }
        SwimName swim { who, event.captured(1).trimmed(), 3 };
        if (stored.find(swim) == stored.end())
            swim.raceType = stored.find({ who, swim.event, 2 }) != stored.end() ? 2 : 1;
        out << ShownPlace { swim, place, line, false };
    }
    return out;
}

class PlacingMeet
{
public:
    PlacingMeet(Database &db, const MeetGenerator::Meet &meet)
        : m_db(db)
        , m_meet(meet)
    {
        m_scoring.setDB(db);
        m_placing.setDB(db, m_scoring);
    }

    bool isFinal(int e) const { return m_meet.finalsEventKeys.contains(e); }
    bool hasSwimOff(int e)
    {
        return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM Results JOIN Entry ON "
                                          "Entry.Entrykey = Results.Entrykey WHERE "
                                          "Entry.EventKey = ? AND Results.raceType = 4"),
                       { e })
                   .toInt()
            > 0;
    }

    // The commands that place an event, each over every event.
    struct Command
    {
        const char *name;
        std::function<void()> run;
    };
    QList<Command> placingCommands(const QString &level)
    {
        const QList<int> events = m_meet.eventKeys;
        return {
            { "saving times (placing at the meet's level)",
                [this, events] {
                    for (int e : events)
                        m_scoring.doScoring(e, true);
                } },
            { "rescoring the meet", [this, events] { m_scoring.rescoreEvents(events); } },
            { "final results printouts",
                [this, events] {
                    for (int e : events) {
                        m_scoring.printPrelimResults(e, 1, false, false);
                        if (isFinal(e))
                            m_scoring.printFinalResults(e, 1, false);
                    }
                } },
            { "place and score",
                [this, events, level] {
                    for (int e : events) {
                        if (level == QLatin1String("TwoLevel"))
                            m_placing.placeTwoLevel(e, EventPlacing::Basis::Seed);
                        else if (level == QLatin1String("ThreeLevel"))
                            m_placing.placeThreeLevel(e, EventPlacing::Basis::Seed);
                        else
                            m_placing.placeSingle(e);
                    }
                } },
            { "swim-off printout",
                [this, events] {
                    for (int e : events)
                        if (hasSwimOff(e))
                            m_scoring.printSwimoff(e, 1);
                } },
        };
    }

    Scoring &scoring() { return m_scoring; }
    EventPlacing &placing() { return m_placing; }

private:
    Database &m_db;
    const MeetGenerator::Meet &m_meet;
    Scoring m_scoring;
    EventPlacing m_placing;
};

QString placesDifference(
    const std::map<SwimName, int> &before, const std::map<SwimName, int> &after)
{
    for (const auto &[swim, place] : before) {
        const auto it = after.find(swim);
        const int now = it == after.end() ? -1 : it->second;
        if (now != place)
            return QStringLiteral("%1: place %2 before, %3 now")
                .arg(swim.text())
                .arg(place)
                .arg(now);
    }
    return {};
}

// At the single level the places of an event's first swims follow their results: equal results
// share a place (a swim-off decides only who swims the final), a better result holds a better
// place. The first pair of swims that breaks this, or empty.
QString placesAgainstResults(Database &db)
{
    auto q = db.prepareFresh(QStringLiteral(
        "SELECT Events.EventNumber, Events.strokeKey, Swimmer.Frname || ' ' || Swimmer.Lname, "
        "Results.Result, Results.Place FROM ((Results JOIN Entry ON Entry.Entrykey = "
        "Results.Entrykey) JOIN Swimmer ON Swimmer.SwimmerKey = Entry.SwimmerKey) JOIN Events ON "
        "Events.EventKey = Entry.EventKey WHERE Results.raceType IN (1, 2) AND Results.Place > 0 "
        "ORDER BY Events.EventKey, Results.Place"));
    struct Row
    {
        QString event, who;
        bool diving;
        double result;
        int place;
    };
    QList<Row> rows;
    while (q->step())
        rows << Row { q->textValue(0), q->textValue(2), q->intValue(1) == 8, q->doubleValue(3),
            q->intValue(4) };
    for (const Row &a : rows) {
        for (const Row &b : rows) {
            if (a.event != b.event || a.place >= b.place)
                continue;
            const bool better = a.diving ? a.result > b.result : a.result < b.result;
            if (!better)
                return QStringLiteral("ev %1: %2 (%3) place %4, %5 (%6) place %7")
                    .arg(a.event, a.who)
                    .arg(a.result, 0, 'f', 2)
                    .arg(a.place)
                    .arg(b.who)
                    .arg(b.result, 0, 'f', 2)
                    .arg(b.place);
        }
    }
    return {};
}

QString firstWrongPlace(const QList<ShownPlace> &shown, const std::map<SwimName, int> &stored)
{
    // Places run upwards within a list; where a group's places start again from 1, a heading
    // names the group.
    int last = 0;
    for (const ShownPlace &s : shown) {
        if (s.underHeading)
            last = 0;
        if (s.place > 0 && s.place < last)
            return QStringLiteral("%1 shows place %2 after place %3 with no heading between "
                                  "(line \"%4\")")
                .arg(s.swim.text())
                .arg(s.place)
                .arg(last)
                .arg(s.line);
        if (s.place > 0)
            last = s.place;
    }
    for (const ShownPlace &s : shown) {
        // A name that holds no swim of its kind in the event is a relay's leg.
        const auto it = stored.find(s.swim);
        if (it != stored.end() && it->second != s.place)
            return QStringLiteral("%1 shows %2, stored %3 (line \"%4\")")
                .arg(s.swim.text())
                .arg(s.place)
                .arg(it->second)
                .arg(s.line);
    }
    return {};
}

} // namespace

// Over generated meets at each scoring level: every command that places an event stores the
// same places (running them all again changes no stored place; at the single level the first
// swims' places follow their results), and every list shows each swim's stored place: the
// result lists, the results printouts that place as they print, the press results, the web
// result pages, the results by team, the award labels and the results file. A list that
// starts a group's places again from 1 heads the group. With no place stored (an older meet, a
// file without places) the lists show the same swims with the places a placing stores. The
// meets hold ties, swim-offs, disqualified and scratched swims, swims without a time, finals in
// one to three final heats, relays and a diving event.
TEST(PlacesEverywhere, EveryListShowsTheStoredPlaceAtEveryLevel)
{
    const QString openBefore = SetupData().getDataPath();
    const auto reopen = qScopeGuard([&] { SetupData().setDataPath(openBefore); });
    const unsigned seeds[] = { 7, 19, 42, 101, 2026 };
    for (const unsigned seed : seeds) {
        for (const char *levelName : Levels) {
            const QString level = QString::fromLatin1(levelName);
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            AppPaths::setCurrentFolder(dir.path());
            auto office = std::make_unique<RecordingPrinter>(QStringLiteral("Office"));
            RecordingPrinter &paper = *office;
            std::vector<std::unique_ptr<PrinterSurface>> printers;
            printers.push_back(std::move(office));
            Printers::install(std::move(printers), 0);

            const QString meetPath = dir.filePath(QStringLiteral("meet.sqlite"));
            auto db = MeetFixture::createMeet(meetPath);
            const MeetGenerator::Meet generated = MeetGenerator::build(*db, seed);
            nameSwimmersApart(*db);
            setCuts(*db, generated.eventKeys);
            // The meet's settings live beside it, where the program reads them once the meet
            // is the one open; otherwise they would go beside whichever meet was open last.
            SetupData setup;
            ASSERT_TRUE(setup.setDataPath(meetPath));
            ASSERT_TRUE(setup.setLanes(generated.lanes));
            ASSERT_TRUE(setup.setFinalheats(generated.finalHeats));
            ASSERT_TRUE(setup.putScoreLevel(level));
            // The names of the place groups, as a meet of two or three levels sets them.
            ASSERT_TRUE(setup.putScoreGroupName(1, QStringLiteral("Gold")));
            ASSERT_TRUE(setup.putScoreGroupName(2, QStringLiteral("Silver")));
            ASSERT_TRUE(setup.putScoreGroupName(3, QStringLiteral("Bronze")));
            PlacingMeet meet(*db, generated);
            meet.scoring().putIndividualScores({ 20, 17, 16, 15, 14, 13, 12, 11, 9, 7, 6, 5 }, 1);
            meet.scoring().putRelayScores({ 40, 34, 32, 30, 28, 26, 24, 22 }, 1);
            // The first difference each check finds, in the order the checks first fail.
            QStringList checks;
            QHash<QString, QString> firstOf;
            const auto note = [&](const QString &what, const QString &difference) {
                if (difference.isEmpty() || firstOf.contains(what))
                    return;
                checks << what;
                firstOf.insert(what, difference);
            };
            std::map<SwimName, int> places;

            // Every placing command, then each again: none may move a place another stored.
            const QList<PlacingMeet::Command> commands = meet.placingCommands(level);
            for (const PlacingMeet::Command &c : commands)
                c.run();
            places = storedPlaces(*db);
            for (const PlacingMeet::Command &c : commands) {
                c.run();
                const std::map<SwimName, int> now = storedPlaces(*db);
                const QString difference = placesDifference(places, now);
                note(QString::fromLatin1(c.name) + " after the other placings", difference);
                places = now;
            }

            if (level == QLatin1String("Single"))
                note(QStringLiteral("first swims placed by their results"),
                    placesAgainstResults(*db));

            // The lists that show places without placing, against the places each swim should
            // show.
            // What each list showed, by the pass's suffix and the list's name.
            std::map<QString, std::map<QString, QStringList>> seen;
            const auto checkLists = [&](const QString &suffix,
                                        const std::map<SwimName, int> &expected) {
                const auto check = [&](const QString &list, const QList<ShownPlace> &shown) {
                    note(list + suffix, firstWrongPlace(shown, expected));
                    for (const ShownPlace &p : shown)
                        seen[suffix][list] << p.swim.text() + " place " + QString::number(p.place);
                };
                for (int e : generated.eventKeys) {
                    const QString number = eventNumber(*db, e);
                    const int firstRace = meet.isFinal(e) ? 2 : 1;
                    // The results lists: finals first, then "Prelims", then the swim-offs.
                    {
                        RESULTS results;
                        results.setDB(*db);
                        clsPrinters printer;
                        const size_t from = paper.allPages().size();
                        results.printResults(printer, { e }, {}, {}, 1, false);
                        check(QStringLiteral("results list"),
                            shownPlaces(printedLines(paper, from), number,
                                meet.isFinal(e) ? 3 : firstRace,
                                resultListSection(meet.isFinal(e))));
                    }
                    // The press results: the finals of an event with finals, else its first swims.
                    {
                        RESULTS results;
                        results.setDB(*db);
                        const QStringList lines = results.pressResultLines({ e }, {}, {});
                        QStringList items;
                        // One item a place; a text before ": " (the event's, a group's) heads
                        // the places after it.
                        static const QRegularExpression itemEnds(QStringLiteral(";|: "));
                        for (const QString &line : lines.mid(4))
                            items << line.split(itemEnds);
                        check(QStringLiteral("press results"),
                            shownPlaces(items, number, meet.isFinal(e) ? 3 : firstRace,
                                [](const QString &, int raceType) { return raceType; }));
                    }
                    // The web result page.
                    {
                        WebExport web;
                        web.setDB(*db);
                        const QStringList lines
                            = QString::fromLatin1(web.resultPage(e)).split(QStringLiteral("\r\n"));
                        check(QStringLiteral("web result page"),
                            shownPlaces(lines, number, meet.isFinal(e) ? 3 : firstRace,
                                resultListSection(meet.isFinal(e))));
                    }
                }

                // The results by team, every club.
                {
                    QStringList codes;
                    auto q = db->prepareFresh(QStringLiteral("SELECT TeamCode FROM Teams"));
                    while (q->step())
                        codes << q->textValue(0);
                    clsPrinters printer;
                    const size_t from = paper.allPages().size();
                    ResultsByTeam::print(*db, printer, codes);
                    QList<ShownPlace> shown = placesByTeam(printedLines(paper, from), expected);
                    // Each line stands alone: the places of one swimmer's events need not rise.
                    for (ShownPlace &p : shown)
                        p.underHeading = true;
                    check(QStringLiteral("results by team"), shown);
                }
            };

            // The results printouts that place as they print, and what the other lists show.
            for (int e : generated.eventKeys) {
                const QString number = eventNumber(*db, e);
                const int firstRace = meet.isFinal(e) ? 2 : 1;
                // The results printouts that place as they print.
                {
                    size_t from = paper.allPages().size();
                    meet.scoring().printPrelimResults(e, 1, false, false);
                    QString wrong
                        = firstWrongPlace(shownPlaces(printedLines(paper, from), number, firstRace,
                                              resultListSection(meet.isFinal(e))),
                            storedPlaces(*db));
                    note(QStringLiteral("prelim results printout"), wrong);
                    if (meet.isFinal(e)) {
                        from = paper.allPages().size();
                        meet.scoring().printFinalResults(e, 1, false);
                        wrong = firstWrongPlace(shownPlaces(printedLines(paper, from), number, 3,
                                                    resultListSection(meet.isFinal(e))),
                            storedPlaces(*db));
                        note(QStringLiteral("final results printout"), wrong);
                    }
                    const QString moved = placesDifference(places, storedPlaces(*db));
                    note(QStringLiteral("results printouts placing again"), moved);
                    places = storedPlaces(*db);
                }
            }
            checkLists(QString(), storedPlaces(*db));

            // The award labels of the place-and-score window, from the groups it placed.
            for (int e : generated.eventKeys) {
                std::vector<Scoring::PlaceGroup> groups;
                if (level == QLatin1String("TwoLevel"))
                    groups = meet.placing().placeTwoLevel(e, EventPlacing::Basis::Seed);
                else if (level == QLatin1String("ThreeLevel"))
                    groups = meet.placing().placeThreeLevel(e, EventPlacing::Basis::Seed);
                else
                    groups = meet.placing().placeSingle(e);
                EventPlacing::LabelEvent event;
                event.eventNumber = eventNumber(*db, e);
                const QString number = event.eventNumber;
                const int raceType = meet.isFinal(e) ? 3 : 1;
                const std::map<SwimName, int> now = storedPlaces(*db);
                for (const Scoring::PlaceGroup &g : groups) {
                    QStringList firstLines;
                    for (const QStringList &label :
                        EventPlacing::awardLabels(g, event, 1000, QStringLiteral("Award"), {}))
                        firstLines << label.value(0);
                    firstLines.removeDuplicates();
                    const QString wrong
                        = firstWrongPlace(shownPlaces(firstLines, number, raceType,
                                              [](const QString &, int r) { return r; }),
                            now);
                    note(QStringLiteral("award labels"), wrong);
                }
                const QString moved = placesDifference(places, now);
                note(QStringLiteral("place and score for the labels"), moved);
                places = now;
            }

            // The results file, read into a fresh meet, gives every swim its stored place.
            {
                SDIFile writer;
                writer.setDB(*db);
                writer.setSwimOrg(1);
                writer.setAllowNTs(true);
                writer.setPrelimCourse(1);
                writer.setSplitDist(generated.exportSplitDistance, QStringLiteral("C"));
                const QString path
                    = writer.createFile(QDir(dir.path()).filePath(QStringLiteral("results")));
                writer.writeHeader("Contact", "555-1212", true, "1", {}, {}, {}, {}, {});
                for (int club : generated.clubKeys) {
                    writer.writeTeamHeader(club, {});
                    writer.writeTeamResults(club);
                }
                ASSERT_TRUE(writer.writeEndSDI(true));
                auto fresh = MeetFixture::createMeet(dir.filePath(QStringLiteral("fresh.sqlite")));
                MeetDump::copyEvents(*db, *fresh);
                SDIFile reader;
                reader.setDB(*fresh);
                reader.importResults(path, false);
                auto placesOnly = [](QStringList rows) {
                    rows.removeIf(
                        [](const QString &r) { return !r.startsWith(QLatin1String("R|")); });
                    return rows;
                };
                const QString difference = MeetDump::firstDifference(
                    placesOnly(MeetDump::rows(*db, MeetDump::Carried::ResultsFile)),
                    placesOnly(MeetDump::rows(*fresh, MeetDump::Carried::ResultsFile, false)));
                note(QStringLiteral("results file"), difference);
            }
            // A meet whose swims hold no place (times typed in the swimmers' tab, a meet of an
            // older version, a file without places): each list shows the place the placing
            // stores.
            {
                const std::map<SwimName, int> placed = storedPlaces(*db);
                db->exec(QStringLiteral("UPDATE Results SET Place = 0"));
                const QString unplaced = QStringLiteral(" of a meet whose swims hold no place");
                checkLists(unplaced, placed);
                // The same swims, each with the same place, as when the places were stored.
                for (const auto &[list, lines] : seen[QString()])
                    note(list + unplaced + ", swims listed",
                        MeetDump::firstDifference(lines, seen[unplaced][list]));
            }

            for (const QString &what : checks)
                ADD_FAILURE() << QStringLiteral("seed %1, %2 level, %3:\n   %4")
                                     .arg(seed)
                                     .arg(level, what, firstOf.value(what))
                                     .toStdString();
            Printers::reset();
            AppPaths::setCurrentFolder({});
        }
    }
}
