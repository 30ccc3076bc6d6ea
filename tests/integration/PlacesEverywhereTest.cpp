#include "PlacesReference.h"

#include "entries/Entry.h"
#include "entries/EntryDesk.h"
#include "entries/EntryGridModel.h"
#include "entries/RESULTS.h"
#include "entries/dialogs/SetupMeet.h"
#include "foundation/AgeGroup.h"
#include "foundation/HtmlText.h"
#include "foundation/SetupData.h"
#include "foundation/VbText.h"
#include "interchange/SDIFile.h"
#include "interchange/dialogs/SdiCommands.h"
#include "mainwindow/MeetContext.h"
#include "mainwindow/SwimmerTimes.h"
#include "mainwindow/WindowTestSupport.h"
#include "mainwindow/ui/Rivo6.h"
#include "mainwindow/ui/SwimmerGrid.h"
#include "meet/Events.h"
#include "meet/dialogs/EditMeetEvents.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/paths/AppPaths.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinter.h"
#include "platform/prompts/ScriptedForms.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "print/clsPrinters.h"
#include "printouts/ResultsByTeam.h"
#include "printouts/WebExport.h"
#include "scoring/EventPlacing.h"
#include "scoring/PointsListModel.h"
#include "scoring/ScorePages.h"
#include "scoring/ScoreTotals.h"
#include "scoring/Scoring.h"
#include "scoring/dialogs/EditScoreClasses.h"
#include "scoring/dialogs/ScoreEvent.h"
#include "scoring/dialogs/ScoreWholemeet.h"
#include "seeding/Seeding.h"
#include "seeding/dialogs/EventScratch.h"
#include "seeding/dialogs/seedFinals.h"
#include "support/MeetFixture.h"
#include "support/MeetGenerator.h"
#include "support/ui/DeskAtWork.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
// holds ("Sw K17"); a relay team prints as its club's name and letter ("Sea Sc A"), which a
// club's girls' and boys' team of one letter share.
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

// The stored places of the swims of each printed name, in place order: one place, but two where
// a club's girls' and boys' relay team of one letter swim one relay. Paper tells those two only
// by what their lines show, so their lines are matched to their places as a group: each shown
// place must be one of the name's places no other of its lines took.
using StoredPlaces = std::map<SwimName, QList<int>>;

StoredPlaces storedPlaces(Database &db)
{
    StoredPlaces out;
    auto q = db.prepareFresh(QStringLiteral(
        "SELECT Swimmer.Frname || ' ' || Swimmer.Lname, Events.EventNumber, Results.raceType, "
        "IFNULL(Results.Place, 0) FROM ((Results JOIN Entry ON Entry.Entrykey = "
        "Results.Entrykey) JOIN Swimmer ON Swimmer.SwimmerKey = Entry.SwimmerKey) JOIN Events "
        "ON Events.EventKey = Entry.EventKey"));
    while (q->step())
        out[{ q->textValue(0), q->textValue(1), q->intValue(2) }] << q->intValue(3);
    for (auto &[name, places] : out)
        std::sort(places.begin(), places.end());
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
    static const QRegularExpression name(QStringLiteral("(Sw K\\d+|[A-Za-z]+ S[Cc] [A-Z])\\b"));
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
QList<ShownPlace> placesByTeam(const QStringList &lines, const StoredPlaces &stored)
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

QString placesText(const QList<int> &places)
{
    QStringList out;
    for (const int place : places)
        out << QString::number(place);
    return out.join(QStringLiteral(" and "));
}

// Places of totals as a list prints them (place, total as printed): equal totals share a place,
// and totals are equal when they print alike; each place is 1 and the count of totals printed
// higher. The first line that breaks this, or empty.
QString placesOfPrintedTotals(const QList<std::pair<int, QString>> &lines)
{
    for (const auto &[place, total] : lines) {
        int rank = 1;
        for (const auto &other : lines)
            rank += other.second.trimmed() != total.trimmed()
                    && other.second.toDouble() > total.toDouble()
                ? 1
                : 0;
        if (place != rank)
            return QStringLiteral("a total of %1 placed %2, its rank is %3")
                .arg(total.trimmed())
                .arg(place)
                .arg(rank);
    }
    return {};
}

QString placesDifference(const StoredPlaces &before, const StoredPlaces &after)
{
    for (const auto &[swim, places] : before) {
        const auto it = after.find(swim);
        const QList<int> now = it == after.end() ? QList<int> {} : it->second;
        if (now != places)
            return QStringLiteral("%1: place %2 before, %3 now")
                .arg(swim.text(), placesText(places), now.isEmpty() ? "-1" : placesText(now));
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

QString firstWrongPlace(const QList<ShownPlace> &shown, const StoredPlaces &stored)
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
    // The places of each name no line took yet.
    StoredPlaces left = stored;
    for (const ShownPlace &s : shown) {
        // A name that holds no swim of its kind in the event is a relay's leg.
        const auto it = left.find(s.swim);
        if (it == left.end())
            continue;
        if (!it->second.removeOne(s.place) && stored.at(s.swim).contains(s.place))
            return QStringLiteral("%1 shows %2 on more lines than it has swims (line \"%3\")")
                .arg(s.swim.text())
                .arg(s.place)
                .arg(s.line);
        if (!stored.at(s.swim).contains(s.place))
            return QStringLiteral("%1 shows %2, stored %3 (line \"%4\")")
                .arg(s.swim.text())
                .arg(s.place)
                .arg(placesText(stored.at(s.swim)), s.line);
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
            db->exec(QStringLiteral("PRAGMA synchronous=OFF"));
            // The desk keeps its choices in the settings beside the meet.
            ASSERT_TRUE(SetupData().setDataPath(meetPath));
            DeskAtWork desk(*db);
            const MeetGenerator::Meet generated = MeetGenerator::build(*db, seed, desk);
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
            StoredPlaces places;

            // Every placing command, then each again: none may move a place another stored.
            const QList<PlacingMeet::Command> commands = meet.placingCommands(level);
            for (const PlacingMeet::Command &c : commands)
                c.run();
            places = storedPlaces(*db);
            for (const PlacingMeet::Command &c : commands) {
                c.run();
                const StoredPlaces now = storedPlaces(*db);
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
            const auto checkLists = [&](const QString &suffix, const StoredPlaces &expected) {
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
                const StoredPlaces now = storedPlaces(*db);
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
                writer.setPrelimCourse(generated.prelimCourse);
                writer.setFinalCourse(generated.finalCourse);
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
                const QStringList written = MeetDump::rows(*db, MeetDump::Carried::ResultsFile);
                const QSet<QString> shared = MeetDump::relaysOfOneLetter(written);
                const auto [others, sharing] = MeetDump::leftOut(written, shared);
                const auto [freshOthers, freshSharing] = MeetDump::leftOut(
                    MeetDump::rows(*fresh, MeetDump::Carried::ResultsFile, false), shared);
                note(QStringLiteral("results file"),
                    MeetDump::firstDifference(placesOnly(others), placesOnly(freshOthers)));
                // The E0s of two teams of one letter in one relay name the club, the letter and
                // the event's sex, not the team's: a fresh meet takes them for one team, whose
                // swims are each one of theirs, with its place.
                QStringList left = placesOnly(sharing);
                for (const QString &row : placesOnly(freshSharing)) {
                    if (!left.removeOne(row)) {
                        note(QStringLiteral("results file, relays of two teams of one letter"),
                            QStringLiteral("\"%1\" is none of the swims written").arg(row));
                        break;
                    }
                }
            }
            // A meet whose swims hold no place (times typed in the swimmers' tab, a meet of an
            // older version, a file without places): each list shows the place the placing
            // stores.
            {
                const StoredPlaces placed = storedPlaces(*db);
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

// ---- The places check against a reference ------------------------------------------------------

namespace {

namespace PR = PlacesReference;

const QString Prelims = QStringLiteral("Prelims");
const QStringList FinalHeatNames { QStringLiteral("Final heat 1"), QStringLiteral("Final heat 2"),
    QStringLiteral("Final heat 3") };

QString roundName(int raceType)
{
    switch (raceType) {
    case 1:
        return QStringLiteral("timed finals");
    case 2:
        return QStringLiteral("prelims");
    case 3:
        return QStringLiteral("finals");
    case 4:
        return QStringLiteral("swim-off");
    case 6:
        return QStringLiteral("semifinals");
    }
    return QStringLiteral("race type %1").arg(raceType);
}

QString stripTags(const QString &line)
{
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    return QString(line).remove(tags).trimmed();
}

// A stored time ("1:05.20" is stored 105.2) in seconds, and seconds as typed on the Swimmers tab.
double inSeconds(float stored)
{
    const double minutes = std::floor(double(stored) / 100.0);
    return minutes * 60.0 + (double(stored) - minutes * 100.0);
}
QString typedTime(double seconds)
{
    const int minutes = int(seconds / 60.0);
    const double rest = seconds - minutes * 60.0;
    return minutes > 0 ? QStringLiteral("%1:%2").arg(minutes).arg(rest, 5, 'f', 2, QLatin1Char('0'))
                       : QString::number(rest, 'f', 2);
}

// One swim as a list shows it.
struct Shown
{
    int resultKey = 0; // 0: no swim of the round the list is at
    int swimmer = 0;
    int raceType = 0;
    int place = 0;
    QString heading; // the nearest group or heat name above it, "" for none
    QString line;
    // Where the line's name stands for more than one swim of the round (a relay of two teams
    // of one club and letter), those swims: compare() matches the line to one of them.
    QList<int> namesakes;
};

// One club's girls' and boys' relay teams of one letter swim one mixed relay under one printed
// name ("Sea Sc A", the club's name and the letter): paper cannot tell their lines apart. The
// lines of such a name in a round are matched to its swims as a group, each line to a swim no
// line took yet that fits what the line shows (its place, its group): what is compared of them
// is their count, places and groups as a multiset, and everything else as for any swim. Of
// `swims`, the first free one that fits, else the first free one, else the first (a line too
// many then shows as a swim listed twice).
int firstFitting(const QList<int> &swims, const std::function<bool(int)> &free,
    const std::function<bool(int)> &fits)
{
    for (const int rk : swims)
        if (free(rk) && fits(rk))
            return rk;
    for (const int rk : swims)
        if (free(rk))
            return rk;
    return swims.value(0);
}

// What one list must show of one round: every required swim once, perhaps the optional ones
// (swims without a place the list's query may leave out), each with its reference place; the
// swims that take a place under `heading` where it names one, their places rising within
// each heading's block (or across the round where `byHeading` is off).
struct Expectation
{
    int raceType = 0;
    QSet<int> required;
    QSet<int> optional;
    QHash<int, QString> heading;
    bool byHeading = false;
};

// One generated meet taken through the placing commands at changing types of places, each
// stored place, list, page, label, score and file compared with the reference.
class ReferenceRun
{
public:
    ReferenceRun(unsigned seed, int index)
        : m_seed(seed)
        , m_index(index)
    { }
    ~ReferenceRun()
    {
        m_meetWindow.reset();
        m_scoring.reset();
        m_db.reset();
        Printers::reset();
        AppPaths::setCurrentFolder({});
    }

    void run();
    QStringList failures() const;

private:
    // ---- The meet and the reference
    void build();
    void refresh();
    QString describe(int resultKey) const;
    QString eventText(int eventKey) const;
    void note(const QString &what, const QString &difference);

    // ---- Commands
    void saveTimes();
    void rescore();
    void resultPrintouts();
    void placeAndScore();
    void typeOnSwimmersTab();
    void saveAndClose(const PR::Type &type);
    void setTypeDirectly(const PR::Type &type);

    // ---- Edits after placing, and two flights
    void editAfterPlacing();
    void editCut(MeetContext &meet);
    void editSeedTime(MeetContext &meet);
    void scratchWinner(MeetContext &meet);
    void changeLanesAndFinalHeats(MeetContext &meet);
    void changeLanesWithoutRescore();
    int otherLaneCount() const;
    void typeInSetup(const QList<std::pair<QString, QString>> &boxes);
    void twoFlights();

    // ---- What else writes or feeds places and points
    QString writeResultsFile(const QString &name);
    void readResultsFile(const QString &path, const QString &what);
    void changePointsAndMaximum();
    void changeRelayPointsAndMaximum();
    void equalTotalsByOtherSums();
    void deleteFinalists();
    void printWithRowPending();
    QString storedSnapshot() const;
    void labelsWriteNothing(ScoreEvent &window);
    QList<int> groupedEvents() const;

    // ---- Checks
    void checkStored();
    void checkLists();
    void checkResultsFile(const QString &written = {});
    QString compare(const QList<Shown> &shown, const Expectation &expected) const;
    QList<Shown> walk(const QStringList &lines, int eventKey, int raceType,
        const std::function<int(const QString &)> &section) const;
    int swimmerIn(const QString &line, const PR::Event &e, qsizetype *at = nullptr) const;
    QList<int> relaySwims(const QString &line, int eventKey, int raceType) const;
    QSet<QString> headings() const;
    QStringList printed();
    Expectation roundInGroups(int eventKey, int raceType) const;
    QString checkPress(const QStringList &items, int eventKey) const;
    QString checkResultsByTeam(const QStringList &lines) const;
    QString checkLabels(const QList<QStringList> &labels) const;
    QString checkTeamTotals(const QMap<QString, float> &shown, int which) const;

    // ---- Shapes and lists beyond the commands' own: results at a cut, a second score plan,
    // the lists by age group, the score pages and the results' pages
    void addShapes();
    void addDivingFinal();
    void checkMoreLists();
    QString checkAgeGroupList(const QStringList &lines, int eventKey, int raceType,
        bool unswumListed, const std::function<QString(const AgeGroup &)> &heading) const;
    void checkScorePages();
    QString checkPaging(const RecordingPrinter &paper, const QStringList &headers) const;
    QList<AgeGroup> m_ageGroups[2]; // individual, relay

    // ---- The finals seeded by the program's own finals seeding, and a command run with a row
    // pending on the Swimmers tab
    void seedFinalsInTheDialog();
    void exportWithRowPending();
    void withRowPending(const QString &what, const QString &action,
        const std::function<void(QWidget *dialog, const PR::Swim &winner)> &answer,
        const std::function<void(const PR::Swim &winner)> &afterwards);
    // The finals "Scratch and seed finals" seeded, by event: the pool's lanes and the final
    // heats the check had set when it pressed Seed/Print; never read from the meet. The other
    // finals are written by the generator, without the finals seeding: no record of seats.
    QHash<int, PR::Facts::FinalsSeeded> m_seededFinals;

    unsigned m_seed;
    int m_index;
    QTemporaryDir m_dir;
    RecordingPrinter *m_paper = nullptr;
    std::unique_ptr<Database> m_db;
    MeetGenerator::Meet m_generated;
    MeetShapes::Added m_shapes;
    std::unique_ptr<Scoring> m_scoring; // the main window's, for Save times and the printouts
    ScriptedPrompter m_prompter;
    clsPrinters m_windowPrinter;
    std::unique_ptr<ScoreWholemeet> m_meetWindow;
    // A relay team is named by its club and letter ("SEA SC A"); the desk may enter a girls',
    // boys' or mixed team of one name in a relay of another sex, so the name alone can stand
    // for several teams of a meet, and only the event tells which one swam.
    QMultiHash<QString, int> m_relayTeams; // "SEA SC A" -> swimmer keys
    QHash<int, QString> m_relayTeamName; // swimmer key -> "SEA SC A"
    int relayTeam(const QString &name, int eventKey) const;
    QHash<QString, QString> m_clubOfShort; // "SEA SC" -> "SEA"
    QHash<int, QString> m_clubCodes; // club key -> code
    QHash<int, QList<int>> m_legs; // result key -> legs' swimmer keys, in leg order
    PR::Type m_type;
    PR::Facts m_facts;
    PR::Expected m_expected;
    QString m_step;
    QHash<QString, int> m_noted; // what differs at a step -> its failure
    QStringList m_failures;
    QList<int> m_differing; // per failure, the events or rounds that differ
};

// The first difference of each list or check at each step, and how many of its events (or
// rounds) differ there: a later event's difference is named once the first one is mended.
void ReferenceRun::note(const QString &what, const QString &difference)
{
    if (difference.isEmpty())
        return;
    const QString key = m_type.text() + QLatin1Char('|') + m_step + QLatin1Char('|') + what;
    const auto seen = m_noted.constFind(key);
    if (seen != m_noted.cend()) {
        ++m_differing[*seen];
        return;
    }
    m_noted.insert(key, int(m_failures.size()));
    m_differing << 1;
    m_failures << QStringLiteral("seed %1, %2, %3, %4:\n   %5")
                      .arg(m_seed)
                      .arg(m_type.text(), m_step, what, difference);
}

QStringList ReferenceRun::failures() const
{
    QStringList out;
    for (qsizetype i = 0; i < m_failures.size(); ++i)
        out << m_failures.at(i)
                + (m_differing.at(i) > 1
                        ? QStringLiteral("\n   (%1 of its events or rounds differ here)")
                              .arg(m_differing.at(i))
                        : QString());
    return out;
}

QString ReferenceRun::eventText(int eventKey) const
{
    return QStringLiteral("ev %1").arg(m_facts.events.value(eventKey).number);
}

QString ReferenceRun::describe(int resultKey) const
{
    const PR::Swim &s = m_facts.swims[resultKey];
    const PR::Event &e = m_facts.events[s.eventKey];
    QString who = QStringLiteral("Sw K%1").arg(s.swimmerKey);
    if (s.relayTeam)
        who = m_relayTeamName.value(s.swimmerKey);
    QString text = QStringLiteral("%1 %2 %3 (").arg(eventText(e.key), roundName(s.raceType), who);
    if (s.heat > 0)
        text += QStringLiteral("heat %1 lane %2, ").arg(s.heat).arg(s.lane);
    text += s.dq ? QStringLiteral("DQ ") : QString();
    text += QStringLiteral("result %1, seed %2").arg(s.result, 0, 'f', 2).arg(s.seed, 0, 'f', 2);
    if (s.unofficial)
        text += QStringLiteral(", exhibition");
    if (s.scratch)
        text += QStringLiteral(", scratched");
    const QString group = m_expected.groupName(resultKey, m_facts);
    if (!group.isEmpty())
        text += QStringLiteral(", ") + group;
    return text + QLatin1Char(')');
}

void ReferenceRun::refresh()
{
    m_facts = PR::Facts::read(*m_db);
    m_facts.finalsSeeded = m_seededFinals;
    m_expected = PR::compute(m_facts, m_type);
    m_legs.clear();
    auto q = m_db->prepareFresh(QStringLiteral(
        "SELECT ResultKey, swimmerKey FROM RelayNames ORDER BY ResultKey, \"Order\", "
        "relayNameKey"));
    while (q->step())
        m_legs[q->intValue(0)] << q->intValue(1);
}

// ---- Building the meet ----------------------------------------------------------------------

void ReferenceRun::build()
{
    ASSERT_TRUE(m_dir.isValid());
    AppPaths::setCurrentFolder(m_dir.path());
    auto office = std::make_unique<RecordingPrinter>(QStringLiteral("Office"));
    auto labels = std::make_unique<RecordingPrinter>(
        QStringLiteral("Labeller"), QStringLiteral("zebra"), QStringLiteral("USB1:"));
    labels->setPaperBins({ 1, 8 });
    m_paper = office.get();
    std::vector<std::unique_ptr<PrinterSurface>> printers;
    printers.push_back(std::move(office));
    printers.push_back(std::move(labels));
    Printers::install(std::move(printers), 0);

    const QString meetPath = m_dir.filePath(QStringLiteral("meet.sqlite"));
    m_db = MeetFixture::createMeet(meetPath);
    // Nothing here needs to outlive a power cut.
    m_db->exec(QStringLiteral("PRAGMA synchronous=OFF"));
    {
        // The desk keeps its choices in the settings beside the meet.
        ASSERT_TRUE(SetupData().setDataPath(meetPath));
        DeskAtWork desk(*m_db);
        m_generated = MeetGenerator::build(*m_db, m_seed, desk);
    }
    m_shapes = MeetShapes::addRoundsUnderWay(*m_db, m_generated);
    // The generator writes the finals as a file or an older meet holds them, without the
    // finals seeding and its record of the seats; one event's finals are seeded again in
    // "Scratch and seed finals" (seedFinalsInTheDialog).
    nameSwimmersApart(*m_db);
    // The cuts of two and three levels at seeds of the event, so seeds equal to a cut test the
    // split (addShapes puts others at results). In one meet of three one event has no cuts: it
    // is placed as one group at every level.
    const int withoutCuts = m_index % 3 == 0 ? m_generated.eventKeys.value(m_index % 5) : 0;
    QList<int> cutEvents = m_generated.eventKeys;
    cutEvents.removeAll(withoutCuts);
    setCuts(*m_db, cutEvents);
    // The girls' individual timed final does not count for the team scores: placed as one
    // group it earns no points.
    m_db->exec(QStringLiteral("UPDATE Events SET Scoring = 0 WHERE EventKey = ?"),
        { m_generated.eventKeys.value(1) });
    // One session of every event, for the place-and-score window.
    m_db->exec(QStringLiteral("INSERT INTO Sessions (SessionName, RaceTypeKey) VALUES ('All', 1)"));
    const int session = int(m_db->lastInsertRowId());
    for (int e : m_generated.eventKeys)
        m_db->exec(QStringLiteral("INSERT INTO EvSessions (EventKey, SessionKey) VALUES (?, ?)"),
            { e, session });

    SetupData setup;
    ASSERT_TRUE(setup.setDataPath(meetPath));
    ASSERT_TRUE(setup.setLanes(m_generated.lanes));
    ASSERT_TRUE(setup.setFinalheats(m_generated.finalHeats));
    for (int h = 1; h <= 3; ++h)
        ASSERT_TRUE(setup.setFinalHeatName(h, FinalHeatNames.at(h - 1)));
    // A team maximum in two meets of three.
    ASSERT_TRUE(setup.setMaxIndScore(QList<int> { 0, 3, 2 }.at(m_index % 3)));
    ASSERT_TRUE(setup.setMaxRelayScore(QList<int> { 0, 1, 0 }.at(m_index % 3)));
    setup.putProfile(
        QStringLiteral("Labels"), QStringLiteral("Printername"), QStringLiteral("Labeller"));
    setup.putProfile(QStringLiteral("Labels"), QStringLiteral("Driver"), QStringLiteral("zebra"));
    setup.putProfile(QStringLiteral("Labels"), QStringLiteral("Type"), QStringLiteral("5160"));
    m_scoring = std::make_unique<Scoring>();
    m_scoring->setDB(*m_db);
    m_scoring->putIndividualScores({ 20, 17, 16, 15, 14, 13, 12, 11, 9, 7, 6, 5 }, 1);
    m_scoring->putRelayScores({ 40, 34, 32, 30, 28, 26, 24, 22 }, 1);
    m_meetWindow = std::make_unique<ScoreWholemeet>(*m_db, m_windowPrinter, m_prompter);
    addShapes();

    auto q = m_db->prepareFresh(QStringLiteral(
        "SELECT Swimmer.SwimmerKey, Swimmer.Frname || ' ' || Swimmer.Lname, Swimmer.Sex, "
        "Teams.TeamCode, Teams.TeamShort FROM Swimmer JOIN Teams ON Teams.TeamKey = "
        "Swimmer.TeamKey WHERE Swimmer.RelayTeam <> 0"));
    while (q->step()) {
        // The desk stores a name typed in capitals capitalised ("Sea Sc"); lists print the
        // club's short name: the letters' case does not tell teams apart.
        m_relayTeams.insert(q->textValue(1).toUpper(), q->intValue(0));
        m_relayTeamName.insert(q->intValue(0), q->textValue(1));
        m_clubOfShort.insert(q->textValue(4), q->textValue(3));
    }
    auto clubs = m_db->prepareFresh(QStringLiteral("SELECT TeamKey, TeamCode FROM Teams"));
    while (clubs->step())
        m_clubCodes.insert(clubs->intValue(0), clubs->textValue(1));
}

// ---- Commands -------------------------------------------------------------------------------

// Save times with the results printout cancelled, round by round as the Results tab places
// them: the first swims (scored for a timed final), then the finals.
void ReferenceRun::saveTimes()
{
    for (int e : m_generated.eventKeys) {
        const PR::Event &event = m_facts.events[e];
        m_scoring->doScoring(e, !event.final && event.scoring);
        if (event.final)
            m_scoring->doScoring(e, true);
    }
}

void ReferenceRun::rescore()
{
    m_meetWindow->findChild<QAction *>(QStringLiteral("mnu_REscorit"))->trigger();
}

QStringList ReferenceRun::printed()
{
    QStringList lines = printedLines(*m_paper);
    m_paper->clear();
    return lines;
}

// The results printouts that place as they print (prelims or timed finals, finals, swim-offs)
// and the semifinal results, each compared with the reference as it prints.
void ReferenceRun::resultPrintouts()
{
    m_paper->clear();
    for (int e : m_generated.eventKeys) {
        // A copy: each printout reads the meet again.
        const PR::Event event = m_facts.events[e];
        const int first = event.final ? 2 : 1;
        m_scoring->printPrelimResults(e, 1, false, false);
        refresh();
        note(QStringLiteral("prelim and timed-final results printout"),
            compare(walk(printed(), e, first, {}), roundInGroups(e, first)));
        if (event.final) {
            m_scoring->printFinalResults(e, 1, false);
            refresh();
            Expectation finals = roundInGroups(e, 3);
            if (m_expected.round(e, 3).names.isEmpty() && !event.diving()) {
                // At the single level each final heat prints under its name.
                for (const int rk : finals.required)
                    finals.heading.insert(rk, FinalHeatNames.value(m_facts.swims[rk].heat - 1));
                finals.byHeading = false;
            }
            note(QStringLiteral("final results printout"),
                compare(walk(printed(), e, 3, {}), finals));
        }
        if (!m_expected.round(e, 4).groups.front().isEmpty()) {
            m_scoring->printSwimoff(e, 1);
            refresh();
            note(QStringLiteral("swim-off results printout"),
                compare(walk(printed(), e, 4, {}), roundInGroups(e, 4)));
        }
        if (!m_expected.round(e, 6).groups.front().isEmpty()) {
            m_scoring->printSemiResults(e, 1, false);
            note(QStringLiteral("semifinal results printout"),
                compare(walk(printed(), e, 6, {}), roundInGroups(e, 6)));
        }
    }
}

// The place-and-score window at the meet's type of places: "Print places" for each event, each
// printout compared as it prints, then "Print labels" for every event.
void ReferenceRun::placeAndScore()
{
    ScoreEvent window(*m_db, m_windowPrinter, m_prompter, {});
    const char *level[] = { "singleLevel", "TwoLevel", "ThreeLevel" };
    window.findChild<QRadioButton *>(QLatin1String(level[int(m_type.level)]))->click();
    const QString basis
        = m_type.byResults ? QStringLiteral("based_results") : QStringLiteral("based_seed");
    window.findChild<QRadioButton *>(QStringLiteral("two_") + basis)->setChecked(true);
    window.findChild<QRadioButton *>(QStringLiteral("three_") + basis)->setChecked(true);
    for (int i = 0; i < 3; ++i) {
        if (auto *box = window.findChild<QLineEdit *>(QStringLiteral("tx2grp(%1)").arg(i)))
            box->setText(m_type.names.value(i));
        window.findChild<QLineEdit *>(QStringLiteral("tx3grp(%1)").arg(i))
            ->setText(m_type.names.value(i));
    }
    window.findChild<QListWidget *>(QStringLiteral("lsSessions"))->setCurrentRow(0);
    auto *events = window.findChild<QListWidget *>(QStringLiteral("lsEvents"));
    auto *print = window.findChild<QPushButton *>(QStringLiteral("Printit"));
    m_paper->clear();
    for (int row = 0; row < events->count(); ++row) {
        events->setCurrentRow(row);
        const int e = events->item(row)->data(Qt::UserRole).toInt();
        print->click();
        refresh();
        const int raceType = m_facts.events[e].final ? 3 : 1;
        note(QStringLiteral("place-and-score printout"),
            compare(walk(printed(), e, raceType, {}), roundInGroups(e, raceType)));
    }
    for (int row = 0; row < events->count(); ++row)
        events->item(row)->setSelected(true);
    window.findChild<QLineEdit *>(QStringLiteral("txNumLabels"))->setText(QStringLiteral("999"));
    window.findChild<QPushButton *>(QStringLiteral("Print_labels"))->click();
    refresh();
    note(QStringLiteral("award labels"), checkLabels(window.printedLabels()));
    labelsWriteNothing(window);
    window.findChild<QPushButton *>(QStringLiteral("Cancel"))->click();
}

// Every stored place and points, "R<result key> <place>" and "E<entry key> <points>".
QString ReferenceRun::storedSnapshot() const
{
    QStringList out;
    auto q = m_db->prepareFresh(
        QStringLiteral("SELECT 'R' || ResultKey || ' ' || IFNULL(Place, 0) FROM Results UNION ALL "
                       "SELECT 'E' || Entrykey || ' ' || IFNULL(Points, 0) FROM Entry"));
    while (q->step())
        out << q->textValue(0);
    out.sort();
    return out.join(QLatin1Char('\n'));
}

// No printout writes places or points: award labels printed again over places and points that
// are not the placing's (as a meet of an older version may hold) leave every one of them as it
// was. The meet's own are put back after.
void ReferenceRun::labelsWriteNothing(ScoreEvent &window)
{
    QList<std::pair<int, int>> places;
    QList<std::pair<int, double>> points;
    {
        auto q = m_db->prepareFresh(QStringLiteral("SELECT ResultKey, Place FROM Results"));
        while (q->step())
            places.push_back({ q->intValue(0), q->intValue(1) });
        auto p = m_db->prepareFresh(QStringLiteral("SELECT Entrykey, Points FROM Entry"));
        while (p->step())
            points.push_back({ p->intValue(0), p->doubleValue(1) });
    }
    m_db->exec(QStringLiteral("UPDATE Results SET Place = Place + 50 WHERE Place > 0"));
    m_db->exec(QStringLiteral("UPDATE Entry SET Points = Points + 50 WHERE Points > 0"));
    const QString before = storedSnapshot();
    window.findChild<QPushButton *>(QStringLiteral("Print_labels"))->click();
    const QString after = storedSnapshot();
    if (after != before) {
        const QStringList was = before.split(QLatin1Char('\n'));
        const QStringList now = after.split(QLatin1Char('\n'));
        note(QStringLiteral("award labels over places and points not the placing's"),
            QStringLiteral("with every stored place and points shifted by 50, the labels wrote "
                           "over them: %1")
                .arg(MeetDump::firstDifference(was, now)));
    }
    Transaction tx(*m_db);
    for (const auto &[key, place] : places)
        m_db->exec(
            QStringLiteral("UPDATE Results SET Place = ? WHERE ResultKey = ?"), { place, key });
    for (const auto &[key, value] : points)
        m_db->exec(
            QStringLiteral("UPDATE Entry SET Points = ? WHERE Entrykey = ?"), { value, key });
    tx.commit();
    m_paper->clear();
}

// "Save and Close" of the place-and-score window with the type of places chosen in it.
void ReferenceRun::saveAndClose(const PR::Type &type)
{
    ScoreEvent window(*m_db, m_windowPrinter, m_prompter, {});
    const char *level[] = { "singleLevel", "TwoLevel", "ThreeLevel" };
    window.findChild<QRadioButton *>(QLatin1String(level[int(type.level)]))->click();
    const QString basis
        = type.byResults ? QStringLiteral("based_results") : QStringLiteral("based_seed");
    window.findChild<QRadioButton *>(QStringLiteral("two_") + basis)->setChecked(true);
    window.findChild<QRadioButton *>(QStringLiteral("three_") + basis)->setChecked(true);
    for (int i = 0; i < 3; ++i) {
        if (auto *box = window.findChild<QLineEdit *>(QStringLiteral("tx2grp(%1)").arg(i)))
            box->setText(type.names.value(i));
        window.findChild<QLineEdit *>(QStringLiteral("tx3grp(%1)").arg(i))
            ->setText(type.names.value(i));
    }
    window.findChild<QPushButton *>(QStringLiteral("Closit"))->click();
    m_type = type;
    refresh();
}

// The type of places the meet was set up with.
void ReferenceRun::setTypeDirectly(const PR::Type &type)
{
    SetupData setup;
    const char *levels[] = { "Single", "TwoLevel", "ThreeLevel" };
    setup.putScoreLevel(QLatin1String(levels[int(type.level)]));
    for (int i = 0; i < 3; ++i)
        setup.putScoreGroupName(i + 1, type.names.value(i));
    setup.putScoreBase(type.byResults ? QStringLiteral("Results") : QStringLiteral("Seed"));
    m_type = type;
    refresh();
}

// Results typed into placed rounds on the Swimmers tab: "DQ" for a timed-final swimmer who
// holds a place, a winning time for a swim without one, and a time for a swimmer of the
// slowest final heat that beats every finalist.
void ReferenceRun::typeOnSwimmersTab()
{
    Database *db = m_db.get();
    // The tab writes through the open meet's own objects, as the window hands them over.
    ScriptedForms forms;
    MeetContext meet(*db, m_prompter, forms);
    meet.handOver(nullptr);
    SwimmerGrid grid(m_prompter, [&meet] { return &meet; });
    const auto type = [&](int resultKey, bool final, const QString &text) {
        const PR::Swim &s = m_facts.swims[resultKey];
        grid.fill(db, s.swimmerKey,
            final ? SwimmerTimes::Show::FinalsTimes : SwimmerTimes::Show::ResultTimes);
        grid.setEditing(true);
        for (int row = 0; row < grid.rowCount(); ++row) {
            const QModelIndex cell = grid.index(row, final ? 5 : 4);
            if (grid.data(grid.index(row, 0), Qt::DisplayRole).toString().trimmed()
                != m_facts.events[s.eventKey].number)
                continue;
            EXPECT_TRUE(grid.setData(cell, text, Qt::EditRole)) << text.toStdString();
            grid.writeRow(row);
        }
        m_step += QStringLiteral(" %1 for %2;").arg(text, describe(resultKey));
    };
    m_step = QStringLiteral("after results typed on the Swimmers tab:");
    QList<int> swims = m_facts.swims.keys();
    std::sort(swims.begin(), swims.end());
    QList<int> individualTimedFinals;
    for (int e : m_generated.eventKeys) {
        const PR::Event &event = m_facts.events[e];
        if (!event.final && event.stroke <= 5)
            individualTimedFinals << e;
    }
    // The winner of the first group of an event, disqualified.
    for (int e : individualTimedFinals) {
        const QList<int> &group = m_expected.round(e, 1).groups.front();
        if (!group.isEmpty() && m_expected.place.value(group.first()) == 1) {
            type(group.first(), false, QStringLiteral("DQ"));
            break;
        }
    }
    // A swim without a time given the best time of its event.
    for (int e : individualTimedFinals) {
        float best = 10000;
        int noTime = 0;
        for (const int rk : swims) {
            const PR::Swim &s = m_facts.swims[rk];
            if (s.eventKey != e || s.raceType != 1 || s.scratch || s.unofficial)
                continue;
            if (PR::takesPlace(s))
                best = std::min(best, s.result);
            else if (s.result == 10000.0f && !s.dq)
                noTime = s.resultKey;
        }
        if (noTime && best < 10000) {
            type(noTime, false, typedTime(inSeconds(best) - 0.3));
            break;
        }
    }
    // A swimmer of the slowest final heat beats every finalist.
    for (int e : m_generated.finalsEventKeys) {
        const PR::Event &event = m_facts.events[e];
        if (event.diving() || e == m_shapes.unswumFinalEvent)
            continue;
        float best = 10000;
        int slowest = 0;
        for (const int rk : swims) {
            const PR::Swim &s = m_facts.swims[rk];
            if (s.eventKey != e || s.raceType != 3 || s.heat <= 0 || !PR::takesPlace(s))
                continue;
            best = std::min(best, s.result);
            if (s.heat == 1 && !slowest)
                slowest = s.resultKey;
        }
        if (slowest) {
            type(slowest, true, typedTime(inSeconds(best) - 0.4));
            break;
        }
    }
    m_step.chop(1);
    refresh();
}

// ---- Edits after placing, and two flights ---------------------------------------------------

// Edits of a placed round's inputs, each made through the dialog or desk that makes it in the
// program, with the meet open as the workspace holds it: each places its round again, so after
// each the stored places are the reference's for the meet as it now is, and after them all
// every list is.
void ReferenceRun::editAfterPlacing()
{
    ScriptedForms forms;
    MeetContext meet(*m_db, m_prompter, forms);
    meet.handOver(nullptr);
    const struct
    {
        const char *name;
        void (ReferenceRun::*edit)(MeetContext &);
    } edits[] = { { "a slow cut raised in the events grid", &ReferenceRun::editCut },
        { "a seed time corrected at the entry desk", &ReferenceRun::editSeedTime },
        { "a winner scratched by event", &ReferenceRun::scratchWinner },
        { "the lane count, total lanes and final heats typed in the meet set-up",
            &ReferenceRun::changeLanesAndFinalHeats } };
    for (const auto &edit : edits) {
        m_step = QStringLiteral("after %1:").arg(QLatin1String(edit.name));
        (this->*edit.edit)(meet);
        refresh();
        checkStored();
    }
    m_step = QStringLiteral("after the edits after placing");
    checkLists();
}

// The events placed in two or more groups at the type of places now, swimming events only (a
// diver's cut is typed as points), from one that differs from meet to meet on.
QList<int> ReferenceRun::groupedEvents() const
{
    QList<int> out;
    const QList<int> &events = m_generated.eventKeys;
    for (qsizetype i = 0; i < events.size(); ++i) {
        const int e = events.at((i + m_seed) % events.size());
        const PR::Event &event = m_facts.events[e];
        if (!event.diving() && m_expected.round(e, event.final ? 2 : 1).groups.size() > 1)
            out << e;
    }
    return out;
}

// The slow cut of an event raised in the events grid past the fastest time above it (a seed
// time, or with "Based on result times" a result), whose swimmer moves to the faster group.
// The cut equals no result and no seed.
void ReferenceRun::editCut(MeetContext &)
{
    for (const int e : groupedEvents()) {
        const PR::Event &event = m_facts.events[e];
        QList<float> seeds; // the times that split the event, above the cut
        QList<float> taken; // every seed and result of the event
        for (const PR::Swim &s : m_facts.swims) {
            if (s.eventKey != e)
                continue;
            taken << s.result << s.seed;
            const float time = m_type.byResults ? s.result : s.seed;
            if (s.raceType <= 2 && time > event.slowCut && time < 10000)
                seeds << time;
        }
        std::sort(seeds.begin(), seeds.end());
        for (qsizetype i = 0; i + 1 < seeds.size(); ++i) {
            const float cut = seeds.at(i) + 0.01f;
            const double seconds = inSeconds(seeds.at(i));
            if (seeds.at(i + 1) - seeds.at(i) < 0.019f || std::fmod(seconds, 60.0) > 59.98)
                continue;
            if (std::any_of(taken.cbegin(), taken.cend(),
                    [cut](float t) { return std::abs(t - cut) < 0.001f; }))
                continue;
            EditMeetEvents dialog(*m_db, m_prompter);
            QAbstractItemModel *grid
                = dialog.findChild<QTableView *>(QStringLiteral("evGrid"))->model();
            for (int row = 0; row < grid->rowCount(); ++row) {
                if (grid->index(row, EditMeetEvents::NumColumn).data().toString().trimmed()
                    != event.number)
                    continue;
                const QString typed = typedTime(seconds + 0.01);
                EXPECT_TRUE(grid->setData(grid->index(row, EditMeetEvents::SlowcutColumn), typed))
                    << typed.toStdString();
                m_step
                    += QStringLiteral(" %1 typed as the slow cut of %2").arg(typed, eventText(e));
                return;
            }
        }
    }
}

// The seed time of a swimmer of an event's slowest group corrected at the entry desk to just
// under the slow cut: the swimmer belongs to the group above (by seed times).
void ReferenceRun::editSeedTime(MeetContext &)
{
    EntryDesk::DeskEvents desk;
    desk.load(*m_db);
    for (const int e : groupedEvents()) {
        const PR::Event &event = m_facts.events[e];
        const float seed = event.slowCut - 0.01f;
        if (seed <= event.fastCut + 0.01f || std::fmod(inSeconds(event.slowCut), 60.0) < 0.01)
            continue;
        for (const PR::Swim &s : m_facts.swims) {
            if (s.eventKey != e || s.raceType > 2 || s.scratch || s.seed <= event.slowCut
                || s.seed >= 10000 || s.result == seed)
                continue;
            EntryGridModel grid(*m_db, s.swimmerKey, desk);
            for (int row = 0; row < grid.rowCount(); ++row) {
                if (grid.eventKey(row) != e)
                    continue;
                const QString typed = typedTime(inSeconds(event.slowCut) - 0.01);
                EXPECT_TRUE(grid.setData(grid.index(row, EntryGridModel::Time), typed));
                m_step += QStringLiteral(" %1 typed as the seed of %2")
                              .arg(typed, describe(s.resultKey));
                return;
            }
        }
    }
}

// Seed > Scratch by event: the winner of an individual timed final's first group scratched.
void ReferenceRun::scratchWinner(MeetContext &)
{
    for (const int e : m_generated.eventKeys) {
        const PR::Event &event = m_facts.events[e];
        if (event.final || event.relay() || event.diving())
            continue;
        const QList<int> &group = m_expected.round(e, 1).groups.front();
        if (group.isEmpty() || m_expected.place.value(group.first()) != 1
            || m_facts.swims[group.first()].seed <= 0)
            continue;
        const PR::Swim &winner = m_facts.swims[group.first()];
        EventScratch dialog(*m_db, m_prompter);
        auto choose = [&dialog](const char *list, const QString &text) {
            auto *lw = dialog.findChild<QListWidget *>(QLatin1String(list));
            const auto found = lw->findItems(text, Qt::MatchStartsWith);
            if (found.isEmpty())
                return false;
            lw->setCurrentItem(found.first());
            emit lw->itemClicked(found.first());
            return true;
        };
        if (!choose("lsSessions", QStringLiteral("All"))
            || !choose("lsEvents", event.number + QLatin1Char(' ')))
            continue;
        auto *grid = dialog.findChild<QTableView *>(QStringLiteral("evGrid"));
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            if (grid->model()->index(row, 1).data().toString()
                != QStringLiteral("K%1").arg(winner.swimmerKey))
                continue;
            emit grid->clicked(grid->model()->index(row, 4));
            m_step += QStringLiteral(" %1").arg(describe(winner.resultKey));
            return;
        }
    }
}

// Numbers typed in boxes of the meet set-up (by name), and OK pressed, with the meet open as the
// workspace holds it; nothing placed after it.
void ReferenceRun::typeInSetup(const QList<std::pair<QString, QString>> &boxes)
{
    SetupMeet dialog(*m_db, m_prompter, OmegaHooks { [] {}, [] {} });
    QStringList typed;
    for (const auto &[box, value] : boxes) {
        dialog.findChild<QLineEdit *>(box)->setText(value);
        typed << QStringLiteral("%1 %2").arg(box, value);
    }
    m_prompter.messages.clear();
    dialog.show();
    dialog.findChild<QPushButton *>(QStringLiteral("OK"))->click();
    if (dialog.result() != QDialog::Accepted)
        note(QStringLiteral("Meet set-up"),
            QStringLiteral("OK refused %1: %2")
                .arg(typed.join(QStringLiteral(", ")),
                    m_prompter.messages.empty() ? QString() : m_prompter.messages.back().text));
}

// The pool's lane count, the total lanes and the final-heats setting typed in the meet set-up
// after the finals were seeded, with no Rescore after it: a final seeded in the program is
// placed by the heats and lanes it was seeded in, one seeded without a record of its seats by
// the lanes typed, at once.
void ReferenceRun::changeLanesAndFinalHeats(MeetContext &)
{
    const int lanes = otherLaneCount();
    const int total = std::min(10, lanes + 1);
    const int finals = m_generated.finalHeats >= 3 ? 2 : m_generated.finalHeats + 1;
    // A heat added gets its name typed, as the lists head it.
    QList<std::pair<QString, QString>> boxes { { QStringLiteral("Lanes"), QString::number(lanes) },
        { QStringLiteral("txTotalLanes"), QString::number(total) },
        { QStringLiteral("Finalheats"), QString::number(finals) } };
    for (int heat = 1; heat <= finals; ++heat)
        boxes.append(
            { QStringLiteral("fheatName(%1)").arg(heat - 1), FinalHeatNames.at(heat - 1) });
    typeInSetup(boxes);
    m_step += QStringLiteral(" %1 lanes, %2 total lanes, %3 final heats typed in the meet set-up")
                  .arg(lanes)
                  .arg(total)
                  .arg(finals);
}

// A lane count other than the pool's now, within the 10 lanes a pool has at most: two more, or
// two fewer in a pool of 9 or 10.
int ReferenceRun::otherLaneCount() const
{
    const int now = SetupData().getLanes();
    return now <= 8 ? now + 2 : now - 2;
}

// At the single level, where the final heats of finals seeded without a record of their seats
// are placed by the pool's lanes: the lane count and the total lanes typed in the meet set-up
// with no Rescore after it, the lists printed at once; then the lanes written back by another
// program sharing the settings file while the meet was closed, and the meet opened again.
void ReferenceRun::changeLanesWithoutRescore()
{
    {
        ScriptedForms forms;
        MeetContext meet(*m_db, m_prompter, forms);
        meet.handOver(nullptr);
        const int lanes = otherLaneCount();
        const int total = std::min(10, lanes + 1);
        m_step = QStringLiteral("after %1 lanes and %2 total lanes typed in the meet set-up, no "
                                "Rescore")
                     .arg(lanes)
                     .arg(total);
        typeInSetup({ { QStringLiteral("Lanes"), QString::number(lanes) },
            { QStringLiteral("txTotalLanes"), QString::number(total) } });
        refresh();
        checkStored();
        checkLists();
    }
    SetupData setup;
    setup.setLanes(m_generated.lanes);
    setup.setTotalLanes(m_generated.lanes);
    m_step = QStringLiteral("after %1 lanes written by another program, the meet opened again")
                 .arg(m_generated.lanes);
    {
        ScriptedForms forms;
        MeetContext meet(*m_db, m_prompter, forms);
        meet.handOver(nullptr);
    }
    refresh();
    checkStored();
}

// Two flights after the levels: Save and Close places the meet again at the single level's
// places and points, which every list shows beside the team scores, and no placing command at
// two flights changes them.
void ReferenceRun::twoFlights()
{
    {
        ScoreEvent window(*m_db, m_windowPrinter, m_prompter, {});
        window.findChild<QRadioButton *>(QStringLiteral("TwoFlights"))->click();
        window.findChild<QPushButton *>(QStringLiteral("Closit"))->click();
    }
    m_type = PR::Type();
    refresh();
    m_step = QStringLiteral("after Save and Close set two flights");
    checkStored();
    checkLists();
    for (const auto &[name, command] : { std::pair { "Save times", &ReferenceRun::saveTimes },
             std::pair { "Rescore entire meet", &ReferenceRun::rescore } }) {
        m_step = QStringLiteral("at two flights, after %1").arg(QLatin1String(name));
        (this->*command)();
        refresh();
        checkStored();
    }
}

// ---- What else writes or feeds places and points ----------------------------------------------

// "SDI Result file" with the meet open: the file read into the meet through the import command,
// its rounds then holding the places of the meet's own type; every place, points and list
// compared after.
void ReferenceRun::readResultsFile(const QString &path, const QString &what)
{
    {
        ScriptedForms forms;
        MeetContext meet(*m_db, m_prompter, forms);
        meet.handOver(nullptr);
        SDIFile sdi;
        m_prompter.fileNames.push_back(path);
        const bool read = SdiCommands::importResultsFile(sdi, *m_db, nullptr, m_prompter, false);
        m_step = what;
        if (!read)
            note(QStringLiteral("results import"), QStringLiteral("the file was not read"));
    }
    refresh();
    checkStored();
    checkLists();
}

// The meet set-up's scoring tab, each change on its own OK: 1st place of the individual list of
// the first plan raised by 5, then the individual team maximum changed. Each scores again every
// round it scores.
void ReferenceRun::changePointsAndMaximum()
{
    ScriptedForms forms;
    MeetContext meet(*m_db, m_prompter, forms);
    meet.handOver(nullptr);
    const auto setUp = [&](const std::function<QString(SetupMeet &)> &edit) {
        SetupMeet dialog(*m_db, m_prompter, OmegaHooks { [] {}, [] {} });
        m_step = edit(dialog);
        dialog.show();
        dialog.findChild<QPushButton *>(QStringLiteral("OK"))->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << "the meet set-up refused OK";
        refresh();
        checkStored();
    };
    setUp([](SetupMeet &dialog) {
        PointsListModel *list = dialog.scoreModel();
        const QString typed = QString::number(double(list->points().value(0)) + 5);
        EXPECT_TRUE(list->setData(list->index(0, 1), typed));
        return QStringLiteral("after 1st place's points typed as %1 in the meet set-up").arg(typed);
    });
    setUp([this](SetupMeet &dialog) {
        const int maximum = QList<int> { 2, 0, 1 }.at(m_index % 3);
        dialog.findChild<QLineEdit *>(QStringLiteral("txIndMax"))
            ->setText(QString::number(maximum));
        return QStringLiteral("after the individual team maximum typed as %1 in the meet set-up")
            .arg(maximum);
    });
}

// The same for the relays: 1st place of the relay list of the first plan raised by 3, then the
// relay team maximum changed, each on its own OK of the meet set-up.
void ReferenceRun::changeRelayPointsAndMaximum()
{
    ScriptedForms forms;
    MeetContext meet(*m_db, m_prompter, forms);
    meet.handOver(nullptr);
    const auto setUp = [&](const std::function<QString(SetupMeet &)> &edit) {
        SetupMeet dialog(*m_db, m_prompter, OmegaHooks { [] {}, [] {} });
        m_step = edit(dialog);
        dialog.show();
        dialog.findChild<QPushButton *>(QStringLiteral("OK"))->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << "the meet set-up refused OK";
        refresh();
        checkStored();
    };
    setUp([](SetupMeet &dialog) {
        dialog.findChild<QRadioButton *>(QStringLiteral("Relay"))->click();
        PointsListModel *list = dialog.scoreModel();
        const QString typed = QString::number(double(list->points().value(0)) + 3);
        EXPECT_TRUE(list->setData(list->index(0, 1), typed));
        return QStringLiteral("after 1st place's relay points typed as %1 in the meet set-up")
            .arg(typed);
    });
    setUp([this](SetupMeet &dialog) {
        const int maximum = QList<int> { 1, 0, 2 }.at(m_index % 3);
        dialog.findChild<QLineEdit *>(QStringLiteral("txRelayMax"))
            ->setText(QString::number(maximum));
        return QStringLiteral("after the relay team maximum typed as %1 in the meet set-up")
            .arg(maximum);
    });
}

// Two totals equal on paper, reached by different sums, as a director makes them: a points list
// typed for a new score plan in the meet set-up; two girls' events added in the events window
// (Senior, timed finals) and given their plans in the score types window, one "Dual meet" (9,
// 7, 6, 5, ...), one the new plan (14, 12, 11, 10, ...); two clubs added in the club window, a
// girl each, entered at the desk with a girl of each of two clubs of the meet; the events
// seeded, the times typed on the Swimmers tab, and Rescore entire meet. In each event three
// girls tie for first and share the sum of three places' points, a third: the new clubs' girls
// total 22/3 + 10 and 5 + 37/3, both 17.33333 on paper and apart in the last bit, and so do
// their clubs. The score pages and the press results' team scores then place them alike. No
// club swims twice in either event, so no team maximum passes a turn.
void ReferenceRun::equalTotalsByOtherSums()
{
    ScriptedForms forms;
    MeetContext meet(*m_db, m_prompter, forms);
    meet.handOver(nullptr);
    const QString name = QStringLiteral("Thirds");
    const QList<int> thirds { 14, 12, 11, 10, 8, 6, 4, 2 };
    {
        SetupMeet dialog(*m_db, m_prompter, OmegaHooks { [] {}, [] {} });
        dialog.show();
        m_prompter.inputs.push_back(name);
        dialog.findChild<QPushButton *>(QStringLiteral("AddScoreName"))->click();
        auto *plans = dialog.findChild<QListWidget *>(QStringLiteral("lsScorePlan"));
        plans->setCurrentRow(plans->count() - 1);
        dialog.findChild<QRadioButton *>(QStringLiteral("Indiv"))->click();
        PointsListModel *list = dialog.scoreModel();
        for (qsizetype i = 0; i < thirds.size(); ++i)
            EXPECT_TRUE(list->setData(list->index(int(i), 1), QString::number(thirds.at(i))));
        dialog.findChild<QPushButton *>(QStringLiteral("OK"))->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << "the meet set-up refused OK";
    }
    const int dualPlan = m_db->scalar(QStringLiteral("SELECT ScoreNameKey FROM ScoreNames WHERE "
                                                     "ScoreName = 'Dual meet'"))
                             .toInt();
    const int thirdsPlan
        = m_db->scalar(QStringLiteral("SELECT ScoreNameKey FROM ScoreNames WHERE ScoreName = ?"),
                  { name })
              .toInt();

    // The events: 100 free and 100 back of the girls, Senior.
    QList<int> events;
    {
        EditMeetEvents dialog(*m_db, m_prompter);
        auto *ages = dialog.findChild<QListWidget *>(QStringLiteral("lsAges"));
        for (int row = 0; row < ages->count(); ++row) {
            AgeGroup g;
            if (g.setAgeString(ages->item(row)->text()) && g.minage() == 0 && g.maxage() == 99)
                ages->setCurrentRow(row);
        }
        if (ages->currentRow() < 0) {
            note(QStringLiteral("equal totals by other sums"),
                QStringLiteral("the events window lists no Senior age group"));
            return;
        }
        dialog.findChild<QRadioButton *>(QStringLiteral("opSex(0)"))->click();
        if (dialog.findChild<QCheckBox *>(QStringLiteral("Addboth"))->isChecked())
            dialog.findChild<QCheckBox *>(QStringLiteral("Addboth"))->click();
        dialog.findChild<QRadioButton *>(QStringLiteral("opEvent(0)"))->click();
        dialog.findChild<QLineEdit *>(QStringLiteral("txDist"))->setText(QStringLiteral("100"));
        for (const char *stroke : { "opfree", "opback" }) {
            dialog.findChild<QRadioButton *>(QLatin1String(stroke))->click();
            dialog.findChild<QPushButton *>(QStringLiteral("AddEvent"))->click();
            events << m_db->scalar(QStringLiteral("SELECT MAX(EventKey) FROM Events")).toInt();
        }
    }
    const int session
        = m_db->scalar(QStringLiteral("SELECT MIN(SessionKey) FROM Sessions")).toInt();
    for (const int e : events)
        m_db->exec(QStringLiteral("INSERT INTO EvSessions (EventKey, SessionKey) VALUES (?, ?)"),
            { e, session });
    {
        EditScoreClasses dialog(*m_db, m_prompter);
        QAbstractItemModel *grid
            = dialog.findChild<QTableView *>(QStringLiteral("evGrid"))->model();
        for (int row = 0; row < grid->rowCount(); ++row) {
            const int key = grid->index(row, 0).data().toInt();
            const int plan = key == events.value(0) ? dualPlan
                : key == events.value(1)            ? thirdsPlan
                                                    : 0;
            if (plan) {
                EXPECT_TRUE(grid->setData(grid->index(row, 8), QString::number(plan)));
            }
        }
    }
    QStringList numbers;
    for (const int e : events)
        numbers << eventNumber(*m_db, e).trimmed();

    // The girls: A and B of the new clubs, then one of each of two clubs of the meet.
    QList<std::pair<int, int>> girls; // (club, swimmer)
    QList<std::pair<int, int>> ofTheMeet;
    {
        auto q = m_db->prepareFresh(QStringLiteral(
            "SELECT TeamKey, MIN(SwimmerKey) FROM Swimmer WHERE RelayTeam = 0 AND "
            "IFNULL(RelayOnly, 0) = 0 AND Sex = 'F' GROUP BY TeamKey ORDER BY TeamKey LIMIT 2"));
        while (q->step())
            ofTheMeet.append({ q->intValue(0), q->intValue(1) });
    }
    if (ofTheMeet.size() < 2) {
        note(QStringLiteral("equal totals by other sums"),
            QStringLiteral("no two clubs of the meet have a girl"));
        return;
    }
    {
        DeskAtWork desk(*m_db);
        for (const QString &code : { QStringLiteral("TRN"), QStringLiteral("PUF") }) {
            const int club = desk.addClub({ code, code + QStringLiteral(" Swim Club"),
                code + QStringLiteral(" SC"), QStringLiteral("PC"), QStringLiteral("Pat Coach"),
                QStringLiteral("Lee Contact"), QStringLiteral("1 Pool Road"),
                QStringLiteral("Town"), QStringLiteral("CA"), QStringLiteral("94001") });
            MeetGenerator::Desk::Typed girl;
            girl.first = QStringLiteral("Sw");
            girl.last = QStringLiteral("New ") + code;
            girl.sex = QStringLiteral("F");
            girl.age = 12;
            girls.append({ club, desk.addSwimmer(club, girl) });
            m_generated.clubKeys << club;
            m_clubCodes.insert(club, code);
            m_clubOfShort.insert(
                m_db->scalar(
                        QStringLiteral("SELECT TeamShort FROM Teams WHERE TeamKey = ?"), { club })
                    .toString(),
                code);
        }
        girls << ofTheMeet;
        for (const auto &[club, swimmer] : girls)
            for (const QString &number : numbers)
                desk.enterByNumber(club, swimmer, false, number, QStringLiteral("1:15.00"));
    }
    nameSwimmersApart(*m_db);
    {
        Seeding seeding;
        seeding.setDB(*m_db);
        for (const int e : events)
            seeding.reseedEvent(e, {});
    }

    // The times: A and the two others tied first in the free, B fourth; B and the two others
    // tied first in the back, A fourth.
    const int a = girls.at(0).second;
    const int b = girls.at(1).second;
    SwimmerGrid grid(m_prompter, [&meet] { return &meet; });
    const auto type = [&](int swimmer, const QString &number, const QString &text) {
        grid.fill(m_db.get(), swimmer, SwimmerTimes::Show::ResultTimes);
        grid.setEditing(true);
        for (int row = 0; row < grid.rowCount(); ++row) {
            if (grid.data(grid.index(row, 0), Qt::DisplayRole).toString().trimmed() != number)
                continue;
            EXPECT_TRUE(grid.setData(grid.index(row, 4), text, Qt::EditRole)) << text.toStdString();
            grid.writeRow(row);
        }
    };
    for (const auto &[club, swimmer] : girls) {
        type(swimmer, numbers.at(0),
            swimmer == b ? QStringLiteral("1:06.00") : QStringLiteral("1:05.00"));
        type(swimmer, numbers.at(1),
            swimmer == a ? QStringLiteral("1:12.00") : QStringLiteral("1:10.00"));
    }
    m_generated.eventKeys << events;
    // The new events placed: Rescore entire meet.
    rescore();
    refresh();
    m_step = QStringLiteral("after a points list typed for plan \"%1\", ev %2 (Dual meet) and "
                            "ev %3 (%1) added, Sw K%4 of a new club tied first in ev %2 and 4th "
                            "in ev %3, Sw K%5 of another 4th and tied first")
                 .arg(name, numbers.at(0), numbers.at(1))
                 .arg(a)
                 .arg(b);
    // The shape holds: the two totals print alike and differ.
    const float ta = m_expected.swimmerTotals.value(a);
    const float tb = m_expected.swimmerTotals.value(b);
    if (ta == tb || QString::number(ta, 'g', 7) != QString::number(tb, 'g', 7))
        note(QStringLiteral("equal totals by other sums"),
            QStringLiteral("the totals are %1 and %2, not two that print alike and differ")
                .arg(double(ta), 0, 'g', 9)
                .arg(double(tb), 0, 'g', 9));
    checkStored();
}

// One finalist deleted from each final heat of a swimming event's finals, her entry going as the
// entry desk's "Delete event" takes it (Entry::deleteEntry, with the meet open), then Rescore
// entire meet: the slower finals keep the places after the seats the faster ones were seeded
// into.
void ReferenceRun::deleteFinalists()
{
    int event = 0;
    for (const int e : m_generated.finalsEventKeys) {
        const PR::Event &ev = m_facts.events[e];
        if (!ev.diving() && !ev.relay() && e != m_shapes.unswumFinalEvent
            && e != m_shapes.semifinalEvent) {
            event = e;
            break;
        }
    }
    if (!event)
        return;
    // Of each final heat, the swimmer seated in its lowest lane, one without a swim-off (whose
    // places only its printout stores).
    QMap<int, std::pair<int, int>> byHeat; // heat -> (lane, swimmer)
    for (const PR::Swim &s : m_facts.swims) {
        if (s.eventKey != event || s.raceType != 3 || s.heat <= 0 || s.lane < 1 || s.lane > 10
            || m_facts.resultKey(event, 4, s.swimmerKey))
            continue;
        const auto it = byHeat.constFind(s.heat);
        if (it == byHeat.cend() || s.lane < it->first)
            byHeat.insert(s.heat, { s.lane, s.swimmerKey });
    }
    m_step = QStringLiteral("after a finalist deleted from each final heat, then Rescore:");
    {
        ScriptedForms forms;
        MeetContext meet(*m_db, m_prompter, forms);
        meet.handOver(nullptr);
        Entry entry;
        entry.setDB(*m_db);
        for (auto it = byHeat.cbegin(); it != byHeat.cend(); ++it) {
            m_step += QStringLiteral(" %1;").arg(describe(m_facts.resultKey(event, 3, it->second)));
            entry.deleteEntry(it->second, event);
        }
    }
    m_step.chop(1);
    refresh();
    checkStored();
    rescore();
    refresh();
    checkStored();
    checkLists();
}

// "DQ" typed on the Swimmers tab for the winner of an individual timed final and Enter
// pressed, the row not left, then the menu command `action` run in the main window, `answer`
// working the dialog it opens: the command sees the meet with the disqualification, as the row
// is then written. `afterwards` gets the winner's swim once the row has been left and the meet
// read again.
void ReferenceRun::withRowPending(const QString &what, const QString &action,
    const std::function<void(QWidget *dialog, const PR::Swim &winner)> &answer,
    const std::function<void(const PR::Swim &winner)> &afterwards)
{
    int winner = 0;
    for (const int e : m_generated.eventKeys) {
        const PR::Event &event = m_facts.events[e];
        if (event.final || event.stroke > 5)
            continue;
        const QList<int> &group = m_expected.round(e, 1).groups.front();
        if (!group.isEmpty() && m_expected.place.value(group.first()) == 1) {
            winner = group.first();
            break;
        }
    }
    if (!winner)
        return;
    const PR::Swim swim = m_facts.swims[winner];
    const PR::Event event = m_facts.events[swim.eventKey];
    m_step = QStringLiteral("after \"DQ\" left pending on the Swimmers tab for %1 and %2")
                 .arg(describe(winner), what);
    forgetMeetToReopen();
    AppPaths::setCurrentFolder(m_dir.path());
    ScriptedForms forms;
    auto window = std::make_unique<Rivo6>(m_prompter, forms);
    window->openMeetDatabase(m_db->path());
    const auto control = [&](const QString &name) {
        QWidget *w = window->findChild<QWidget *>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    };
    // The item of the list that holds the key (a club's, a swimmer's), clicked.
    const auto click = [&](const char *list, int key) {
        auto *lw = static_cast<QListWidget *>(control(QLatin1String(list)));
        for (int row = 0; lw && row < lw->count(); ++row) {
            if (lw->item(row)->data(Qt::UserRole).toInt() == key) {
                lw->setCurrentRow(row);
                emit lw->itemClicked(lw->item(row));
                return true;
            }
        }
        return false;
    };
    auto *tabs = static_cast<QTabWidget *>(control(QStringLiteral("SSTab1")));
    auto *view = static_cast<QTableView *>(control(QStringLiteral("evtGrid")));
    if (!tabs || !view)
        return;
    tabs->setCurrentIndex(tabs->indexOf(view->parentWidget()));
    static_cast<QRadioButton *>(
        control(QStringLiteral("opSex(%1)").arg(swim.sex == QLatin1String("M") ? 1 : 0)))
        ->click();
    const int club
        = m_db->scalar(QStringLiteral("SELECT TeamKey FROM Swimmer WHERE SwimmerKey = ?"),
                  { swim.swimmerKey })
              .toInt();
    if (!click("lsTeams", club) || !click("lsTeamkids", swim.swimmerKey)) {
        note(
            QStringLiteral("Swimmers tab"), QStringLiteral("cannot pick %1").arg(describe(winner)));
        return;
    }
    static_cast<QRadioButton *>(control(QStringLiteral("opTimes(1)")))->click();
    auto *edit = static_cast<QPushButton *>(control(QStringLiteral("Edit")));
    if (edit->text() == QStringLiteral("Edit"))
        edit->click();
    QAbstractItemModel *grid = view->model();
    int row = 0;
    while (
        row < grid->rowCount() && grid->index(row, 0).data().toString().trimmed() != event.number)
        ++row;
    if (row >= grid->rowCount()) {
        note(QStringLiteral("Swimmers tab"), QStringLiteral("no row of %1").arg(describe(winner)));
        return;
    }
    const QModelIndex cell = grid->index(row, 4);
    view->setCurrentIndex(cell);
    EXPECT_TRUE(grid->setData(cell, QStringLiteral("DQ"), Qt::EditRole));

    // The command's dialog, as it opens over the meet.
    m_paper->clear();
    QTimer::singleShot(0, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog) {
            ADD_FAILURE() << action.toStdString() << " opened no dialog";
            return;
        }
        const auto finish = qScopeGuard([dialog] { dialog->close(); });
        answer(dialog, swim);
    });
    window->findChild<QAction *>(action)->trigger();
    // The row left: whatever was pending is written now.
    static_cast<QRadioButton *>(control(QStringLiteral("opTimes(0)")))->click();
    if (edit->text() == QStringLiteral("Lock"))
        edit->click();
    window.reset();
    AppPaths::setCurrentFolder(m_dir.path());
    refresh();
    checkStored();
    afterwards(swim);
}

// Print > Programs and results > Final results of the winner's event, with her "DQ" pending:
// the printout shows the meet with the disqualification.
void ReferenceRun::printWithRowPending()
{
    withRowPending(
        QStringLiteral("Final results printed from the menu"), QStringLiteral("mnuPrintheat"),
        [this](QWidget *dialog, const PR::Swim &winner) {
            const QString number = m_facts.events[winner.eventKey].number;
            dialog->findChild<QRadioButton *>(QStringLiteral("opFinalResults"))->click();
            dialog->findChild<QCheckBox *>(QStringLiteral("ckTwoCols"))->setChecked(false);
            auto *events = dialog->findChild<QListWidget *>(QStringLiteral("lsEvents"));
            auto *sessions = dialog->findChild<QListWidget *>(QStringLiteral("lsSessions"));
            for (int i = 0; i < sessions->count(); ++i) {
                if (sessions->item(i)->text().startsWith(QLatin1String("All"))) {
                    sessions->setCurrentRow(i);
                    emit sessions->itemClicked(sessions->item(i));
                    break;
                }
            }
            for (int i = 0; i < events->count(); ++i)
                events->item(i)->setSelected(
                    events->item(i)->text().section(QLatin1Char(' '), 0, 0).trimmed() == number);
            dialog->findChild<QPushButton *>(QStringLiteral("Printit"))->click();
        },
        [this](const PR::Swim &winner) {
            const QStringList lines = printed();
            Expectation x = roundInGroups(winner.eventKey, 1);
            x.required.clear();
            for (const PR::Swim &s : m_facts.swims)
                if (s.eventKey == winner.eventKey && s.raceType == 1 && !s.scratch)
                    x.required.insert(s.resultKey);
            note(QStringLiteral("Final results printout"),
                compare(walk(lines, winner.eventKey, 1,
                            [](const QString &text) {
                                return text == QLatin1String("Swimoff") ? 4 : 0;
                            }),
                    x));
            checkLists();
        });
}

// File > Export > Meet results file, every club, with the winner's "DQ" pending: the file
// holds the meet with the disqualification, every place the reference's.
void ReferenceRun::exportWithRowPending()
{
    const QString path = m_dir.filePath(QStringLiteral("exported.sd3"));
    withRowPending(
        QStringLiteral("the meet results file exported from the menu"),
        QStringLiteral("mnuExpresults"),
        [this, path](QWidget *dialog, const PR::Swim &) {
            dialog->findChild<QCheckBox *>(QStringLiteral("Exportall"))->click();
            m_prompter.fileNames.push_back(path);
            dialog->findChild<QPushButton *>(QStringLiteral("Export"))->click();
        },
        [this, path](const PR::Swim &) {
            if (!QFile::exists(path)) {
                note(QStringLiteral("results export"), QStringLiteral("no file was written"));
                return;
            }
            checkResultsFile(path);
        });
}

// "Scratch and seed finals" as a meet director works it, in one individual swimming event
// whose finals have alternates: Seed/Print (the program's own finals seeding, which records
// the seats it fills), then the fastest finalist of the top final scratched (Scr) and the
// first alternate's lane typed as hers, two rows in one lane; then the finals swum, every
// final swim without a result given one on the Swimmers tab, and the meet rescored. The
// reference knows the seats from what the check set before Seed/Print: the pool's lanes and
// the final heats.
void ReferenceRun::seedFinalsInTheDialog()
{
    ScriptedForms forms;
    MeetContext meet(*m_db, m_prompter, forms);
    meet.handOver(nullptr);
    m_step = QStringLiteral("after");
    for (const int e : m_generated.finalsEventKeys) {
        const PR::Event &event = m_facts.events[e];
        if (event.diving() || event.relay() || e == m_shapes.unswumFinalEvent
            || e == m_shapes.semifinalEvent)
            continue;
        m_prompter.messages.clear();
        seedFinals dialog(Seeding::LaterRound::Finals, *m_db, m_prompter, m_windowPrinter,
            [](int, const QString &) {});
        auto *sessions = dialog.findChild<QListWidget *>(QStringLiteral("lsSessions"));
        auto *events = dialog.findChild<QListWidget *>(QStringLiteral("lsEvents"));
        auto *view = dialog.findChild<QTableView *>(QStringLiteral("seedGrid"));
        const auto pick = [](QListWidget *list, const std::function<bool(QListWidgetItem *)> &is) {
            for (int i = 0; i < list->count(); ++i) {
                if (is(list->item(i))) {
                    list->setCurrentRow(i);
                    emit list->itemClicked(list->item(i));
                    return true;
                }
            }
            return false;
        };
        if (!pick(sessions, [](QListWidgetItem *it) { return it->text().startsWith("All"); })
            || !pick(
                events, [e](QListWidgetItem *it) { return it->data(Qt::UserRole).toInt() == e; }))
            continue;
        dialog.findChild<QCheckBox *>(QStringLiteral("ckPrintsheets"))->setChecked(false);
        dialog.findChild<QCheckBox *>(QStringLiteral("ckTimerSheets"))->setChecked(false);
        dialog.findChild<QCheckBox *>(QStringLiteral("ckScoreFiles"))->setChecked(false);
        // Seeded in two final heats at least and in fewer lanes than the swimmers who swam
        // the prelims, so that alternates are left; the pool's lanes and the final heats are
        // the meet's again after.
        const int swum = m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM Results JOIN Entry ON "
                                                     "Entry.Entrykey = Results.Entrykey WHERE "
                                                     "Entry.EventKey = ? AND Results.raceType = 2 "
                                                     "AND Results.Scratch = 0 AND Results.DQ = 0 "
                                                     "AND Results.Result > 0 AND Results.Result "
                                                     "< 10000"),
                                 { e })
                             .toInt();
        const int heats = std::max(2, m_generated.finalHeats);
        const int lanes = std::min(m_generated.lanes, (swum - 1) / heats);
        if (lanes < 2)
            continue;
        SetupData setup;
        setup.setLanes(lanes);
        setup.setFinalheats(heats);
        dialog.findChild<QPushButton *>(QStringLiteral("Seedit"))->click();
        setup.setLanes(m_generated.lanes);
        setup.setFinalheats(m_generated.finalHeats);
        if (!m_prompter.messages.empty()) {
            note(QStringLiteral("Scratch and seed finals"), m_prompter.messages.front().text);
            return;
        }
        m_seededFinals.insert(e, { lanes, heats });
        m_step += QStringLiteral(" ev %1 seeded in \"Scratch and seed finals\" in %2 final heats "
                                 "of %3 lanes")
                      .arg(event.number)
                      .arg(heats)
                      .arg(lanes);
        QAbstractItemModel *grid = view->model();
        bool scratched = false;
        int alternate = -1;
        for (int row = 0; row < grid->rowCount() && alternate < 0; ++row)
            if (grid->index(row, 6).data().toString() == QLatin1String("Alt"))
                alternate = row;
        if (alternate > 0 && grid->index(0, 4).data(Qt::CheckStateRole).toInt() == Qt::Unchecked
            && grid->index(0, 5).data().toInt() == heats) {
            emit view->clicked(grid->index(0, 4));
            scratched = true;
            grid->setData(grid->index(alternate, 6), grid->index(0, 6).data());
            m_step += QStringLiteral(", %1 %2 scratched and the first alternate, %3 %4, typed "
                                     "into her lane %5")
                          .arg(grid->index(0, 0).data().toString(),
                              grid->index(0, 1).data().toString(),
                              grid->index(alternate, 0).data().toString(),
                              grid->index(alternate, 1).data().toString(),
                              grid->index(0, 6).data().toString());
        }
        // The next alternate typed into a spare lane of a slower final (the middle one of
        // three): that final holds a swimmer more than its seats, and the finals below it start
        // after her.
        int spare = -1;
        for (int row = alternate + 1; alternate >= 0 && row < grid->rowCount() && spare < 0; ++row)
            if (grid->index(row, 6).data().toString() == QLatin1String("Alt"))
                spare = row;
        if (spare > 0 && lanes < 10) {
            const int heat = heats > 2 ? 2 : 1;
            grid->setData(grid->index(spare, 5), QString::number(heat));
            grid->setData(grid->index(spare, 6), QString::number(lanes + 1));
            m_step += QStringLiteral(", the next alternate, %1 %2, typed into spare lane %3 of "
                                     "final heat %4")
                          .arg(grid->index(spare, 0).data().toString(),
                              grid->index(spare, 1).data().toString())
                          .arg(lanes + 1)
                          .arg(heat);
        }
        // The finals swum: each final swim in a lane without a result gets her first swim's
        // time, typed on the Swimmers tab.
        SwimmerGrid times(m_prompter, [&meet] { return &meet; });
        auto q = m_db->prepareFresh(QStringLiteral(
            "SELECT Entry.SwimmerKey, Results.PrelimSeed FROM Results JOIN Entry ON "
            "Entry.Entrykey = Results.Entrykey JOIN Seeding ON Seeding.ResultKey = "
            "Results.ResultKey WHERE Entry.EventKey = ? AND Results.raceType = 3 AND "
            "Results.Result = 0 AND Results.Scratch = 0 AND Seeding.Heat > 0 AND Seeding.Lane "
            "BETWEEN 1 AND 10"));
        q->bindAll({ e });
        QList<std::pair<int, float>> unswum;
        while (q->step())
            unswum.append({ q->intValue(0), float(q->doubleValue(1)) });
        q.reset();
        for (const auto &[swimmer, prelim] : unswum) {
            times.fill(m_db.get(), swimmer, SwimmerTimes::Show::FinalsTimes);
            times.setEditing(true);
            for (int row = 0; row < times.rowCount(); ++row) {
                if (times.data(times.index(row, 0), Qt::DisplayRole).toString().trimmed()
                    != event.number)
                    continue;
                EXPECT_TRUE(times.setData(
                    times.index(row, 5), typedTime(inSeconds(prelim) - 0.25), Qt::EditRole));
                times.writeRow(row);
            }
        }
        m_step += QStringLiteral(", its finals swum (%1 times typed);").arg(unswum.size());
        // Seeded until one event had an alternate to type into a scratched finalist's lane.
        if (scratched)
            break;
    }
    m_step.chop(1);
}

// ---- Checks ---------------------------------------------------------------------------------

void ReferenceRun::checkStored()
{
    struct Wrong
    {
        int eventKey, raceType, place, resultKey;
        QString text;
    };
    QList<Wrong> places;
    auto q = m_db->prepareFresh(QStringLiteral("SELECT ResultKey, IFNULL(Place, 0) FROM Results"));
    while (q->step()) {
        const int rk = q->intValue(0);
        const int stored = q->intValue(1);
        const PR::Swim &s = m_facts.swims[rk];
        const int expected = m_expected.place.value(rk);
        // A swim-off is placed only by its printout, and no command stores a semifinal's places:
        // either holds none or its own.
        const bool laterRound = s.raceType == 4 || s.raceType == 6;
        if (stored == expected || (laterRound && stored == 0))
            continue;
        places << Wrong { s.eventKey, s.raceType, expected, rk,
            QStringLiteral("%1: stored place %2, reference %3")
                .arg(describe(rk))
                .arg(stored)
                .arg(expected) };
    }
    std::sort(places.begin(), places.end(), [](const Wrong &a, const Wrong &b) {
        return std::tie(a.eventKey, a.raceType, a.place, a.resultKey)
            < std::tie(b.eventKey, b.raceType, b.place, b.resultKey);
    });
    if (!places.isEmpty())
        note(QStringLiteral("stored places"),
            places.first().text + QStringLiteral(" (%1 swims differ)").arg(places.size()));

    // The entry's swim that earns its points, for the message.
    QHash<int, int> swimOfEntry;
    for (const PR::Swim &s : m_facts.swims) {
        const bool counts = s.raceType == (m_facts.events[s.eventKey].final ? 3 : 1);
        if (counts || !swimOfEntry.contains(s.entryKey))
            swimOfEntry[s.entryKey] = s.resultKey;
    }
    QList<Wrong> points;
    auto p = m_db->prepareFresh(QStringLiteral("SELECT Entrykey, IFNULL(Points, 0) FROM Entry"));
    while (p->step()) {
        const int entry = p->intValue(0);
        const float stored = float(p->doubleValue(1));
        const float expected = m_expected.points.value(entry);
        if (std::abs(stored - expected) < 0.01f)
            continue;
        const int rk = swimOfEntry.value(entry);
        if (!rk)
            continue;
        const PR::Swim &s = m_facts.swims[rk];
        points << Wrong { s.eventKey, s.raceType, m_expected.place.value(rk), rk,
            QStringLiteral("%1 place %2: stored points %3, reference %4")
                .arg(describe(rk))
                .arg(m_expected.place.value(rk))
                .arg(stored)
                .arg(expected) };
    }
    std::sort(points.begin(), points.end(), [](const Wrong &a, const Wrong &b) {
        return std::tie(a.eventKey, a.raceType, a.place, a.resultKey)
            < std::tie(b.eventKey, b.raceType, b.place, b.resultKey);
    });
    if (!points.isEmpty())
        note(QStringLiteral("stored points"),
            points.first().text + QStringLiteral(" (%1 entries differ)").arg(points.size()));
}

QSet<QString> ReferenceRun::headings() const
{
    QSet<QString> out { QStringLiteral("Fast group"), QStringLiteral("Middle group"),
        QStringLiteral("Slow group"), QStringLiteral("Gold"), QStringLiteral("Silver"),
        QStringLiteral("Bronze") };
    for (const QString &name : FinalHeatNames)
        out.insert(name);
    for (const QString &name : m_type.names)
        if (!name.trimmed().isEmpty())
            out.insert(name.trimmed());
    return out;
}

// The swimmer a line names (an individual swimmer in an individual event, a relay team in a
// relay event; a relay's legs are no swims of it), 0 for none; `at` gets where the name starts.
int ReferenceRun::swimmerIn(const QString &line, const PR::Event &e, qsizetype *at) const
{
    static const QRegularExpression individual(QStringLiteral("\\bSw K(\\d+)\\b"));
    static const QRegularExpression relay(QStringLiteral("\\b([A-Za-z]+ S[Cc]) ([A-Z])\\b"));
    const QRegularExpressionMatch m = (e.relay() ? relay : individual).match(line);
    if (!m.hasMatch())
        return 0;
    if (at)
        *at = m.capturedStart();
    if (!e.relay())
        return m.captured(1).toInt();
    return relayTeam(m.captured(1) + QLatin1Char(' ') + m.captured(2), e.key);
}

// A relay team of that name with a swim in the event, 0 for none. One club's girls' and boys'
// team of a letter may both swim a mixed relay: relaySwims gives every swim the name may stand
// for.
int ReferenceRun::relayTeam(const QString &name, int eventKey) const
{
    QList<int> teams = m_relayTeams.values(name.toUpper());
    std::sort(teams.begin(), teams.end());
    for (const int team : std::as_const(teams)) {
        for (const int raceType : { 1, 2, 3 })
            if (m_facts.resultKey(eventKey, raceType, team))
                return team;
    }
    return 0;
}

// The swims of the round of every relay team the line's name stands for, by key.
QList<int> ReferenceRun::relaySwims(const QString &line, int eventKey, int raceType) const
{
    static const QRegularExpression relay(QStringLiteral("\\b([A-Za-z]+ S[Cc]) ([A-Z])\\b"));
    const QRegularExpressionMatch m = relay.match(line);
    if (!m.hasMatch())
        return {};
    QList<int> out;
    const QString name = (m.captured(1) + QLatin1Char(' ') + m.captured(2)).toUpper();
    for (const int team : m_relayTeams.values(name))
        if (const int rk = m_facts.resultKey(eventKey, raceType, team))
            out << rk;
    std::sort(out.begin(), out.end());
    return out;
}

// The swims a list's lines show: a line naming a swim shows the place it begins with ("Tie"
// for the place of the line before; nothing for none). A line that is a group's or a final
// heat's name heads the lines below it; `section` gives the round a heading line starts (0 for
// none).
QList<Shown> ReferenceRun::walk(const QStringList &lines, int eventKey, int raceType,
    const std::function<int(const QString &)> &section) const
{
    static const QRegularExpression lead(QStringLiteral("(\\d+|Tie)[\\s.|*]*$"));
    const PR::Event &e = m_facts.events[eventKey];
    const QSet<QString> names = headings();
    QList<Shown> out;
    QString heading;
    int previous = 0;
    for (const QString &raw : lines) {
        const QString text = stripTags(raw);
        if (const int round = section ? section(text) : 0) {
            raceType = round;
            heading.clear();
            previous = 0;
            continue;
        }
        if (names.contains(text)) {
            heading = text;
            previous = 0;
            continue;
        }
        qsizetype at = 0;
        const int swimmer = swimmerIn(text, e, &at);
        if (!swimmer)
            continue;
        Shown s;
        s.swimmer = swimmer;
        s.raceType = raceType;
        s.resultKey = m_facts.resultKey(eventKey, raceType, swimmer);
        // A relay's name: the swim of the round of the team (or teams) of that name.
        if (const QList<int> swims
            = e.relay() ? relaySwims(text, eventKey, raceType) : QList<int>();
            !swims.isEmpty()) {
            s.resultKey = swims.first();
            s.swimmer = m_facts.swims[s.resultKey].swimmerKey;
            if (swims.size() > 1)
                s.namesakes = swims;
        }
        s.heading = heading;
        s.line = raw;
        const QRegularExpressionMatch m = lead.match(text.left(at));
        if (m.hasMatch())
            s.place = m.captured(1) == QLatin1String("Tie") ? previous : m.captured(1).toInt();
        if (s.place > 0)
            previous = s.place;
        out << s;
    }
    return out;
}

// Every swim of the round's groups, each placed one under its group's name.
Expectation ReferenceRun::roundInGroups(int eventKey, int raceType) const
{
    Expectation x;
    x.raceType = raceType;
    const PR::Round &round = m_expected.round(eventKey, raceType);
    x.byHeading = !round.names.isEmpty();
    for (std::size_t g = 0; g < round.groups.size(); ++g) {
        for (const int rk : round.groups[g]) {
            x.required.insert(rk);
            if (x.byHeading)
                x.heading.insert(rk, round.names.value(int(g)));
        }
    }
    return x;
}

QString ReferenceRun::compare(const QList<Shown> &all, const Expectation &x) const
{
    QList<Shown> shown;
    for (const Shown &s : all)
        if (s.raceType == x.raceType)
            shown << s;
    // The lines of a name that stands for several swims, matched to them as a group (see
    // firstFitting): each to a swim of the round no line took, of its place and its group.
    QSet<int> taken;
    for (const Shown &s : shown)
        if (s.namesakes.isEmpty())
            taken.insert(s.resultKey);
    for (Shown &s : shown) {
        if (s.namesakes.isEmpty())
            continue;
        s.resultKey = firstFitting(
            s.namesakes, [&](int rk) { return !taken.contains(rk); },
            [&](int rk) {
                const auto heading = x.heading.constFind(rk);
                return (x.required.contains(rk) || x.optional.contains(rk))
                    && m_expected.place.value(rk) == s.place
                    && (s.place == 0 || heading == x.heading.cend() || *heading == s.heading);
            });
        s.swimmer = m_facts.swims[s.resultKey].swimmerKey;
        taken.insert(s.resultKey);
    }
    QSet<int> seen;
    for (const Shown &s : shown) {
        if (!s.resultKey || !(x.required.contains(s.resultKey) || x.optional.contains(s.resultKey)))
            return s.resultKey
                ? QStringLiteral("lists %1, which is not one of its swims (line \"%2\")")
                      .arg(describe(s.resultKey), s.line)
                : QStringLiteral("lists Sw K%1, who has no swim of its %2 (line \"%3\")")
                      .arg(s.swimmer)
                      .arg(roundName(x.raceType), s.line);
        if (seen.contains(s.resultKey))
            return QStringLiteral("lists %1 twice (line \"%2\")")
                .arg(describe(s.resultKey), s.line);
        seen.insert(s.resultKey);
    }
    // The first swim missing, in the reference's order.
    QList<int> missing;
    for (const int rk : x.required)
        if (!seen.contains(rk))
            missing << rk;
    if (!missing.isEmpty()) {
        std::sort(missing.begin(), missing.end(), [&](int a, int b) {
            return std::make_pair(m_expected.place.value(a) == 0, m_expected.place.value(a))
                < std::make_pair(m_expected.place.value(b) == 0, m_expected.place.value(b));
        });
        return QStringLiteral("leaves out %1, place %2 (%3 of its swims missing)")
            .arg(describe(missing.first()))
            .arg(m_expected.place.value(missing.first()))
            .arg(missing.size());
    }
    for (const Shown &s : shown) {
        const int expected = m_expected.place.value(s.resultKey);
        if (s.place != expected)
            return QStringLiteral("%1 shows %2, reference %3 (line \"%4\")")
                .arg(describe(s.resultKey),
                    s.place ? QString::number(s.place) : QStringLiteral("no place"))
                .arg(expected ? QString::number(expected) : QStringLiteral("no place"), s.line);
    }
    for (const Shown &s : shown) {
        const auto it = x.heading.constFind(s.resultKey);
        if (it != x.heading.cend() && s.place > 0 && s.heading != *it)
            return QStringLiteral("%1 place %2 is headed \"%3\", its group is \"%4\" (line \"%5\")")
                .arg(describe(s.resultKey))
                .arg(s.place)
                .arg(s.heading, *it, s.line);
    }
    int previous = 0;
    QString block;
    for (const Shown &s : shown) {
        if (x.byHeading && s.heading != block) {
            block = s.heading;
            previous = 0;
        }
        if (s.place > 0 && s.place < previous)
            return QStringLiteral("%1 shows place %2 after place %3 (line \"%4\")")
                .arg(describe(s.resultKey))
                .arg(s.place)
                .arg(previous)
                .arg(s.line);
        if (s.place > 0)
            previous = s.place;
    }
    return {};
}

// The press results of one event, as items ("1. Sw K3, SEA SC, 30.12", a group's name): each
// group's first places (as many as the pool's lanes) with their reference places, a relay
// found by its club, legs and time; a disqualified swim without a number, and listed wherever
// every swim of its group fits in the lanes; each group's places under its name.
QString ReferenceRun::checkPress(const QStringList &items, int eventKey) const
{
    static const QRegularExpression placeText(QStringLiteral("^(\\d+)\\.\\s"));
    static const QRegularExpression legText(QStringLiteral("\\bK(\\d+)"));
    const PR::Event &e = m_facts.events[eventKey];
    const int raceType = e.final ? 3 : 1;
    const PR::Round &round = m_expected.round(eventKey, raceType);
    const QSet<QString> names = headings();
    // The swims of the press results' rows.
    QSet<int> rows;
    for (const PR::Swim &s : m_facts.swims) {
        if (s.eventKey != eventKey || s.raceType != raceType || s.scratch)
            continue;
        if (e.final
            && (s.heat <= 0 || s.lane < 1 || s.lane > 10
                || !(s.result < 10000 || s.dq || s.result == 20000)
                || !m_facts.resultKey(eventKey, 2, s.swimmerKey)))
            continue;
        rows.insert(s.resultKey);
    }
    QList<Shown> shown;
    QSet<int> used;
    QString heading;
    for (const QString &raw : items) {
        const QString item = raw.trimmed();
        if (item.isEmpty())
            continue;
        if (names.contains(item)) {
            heading = item;
            continue;
        }
        Shown s;
        s.line = item;
        s.raceType = raceType;
        s.heading = heading;
        const QRegularExpressionMatch p = placeText.match(item);
        s.place = p.hasMatch() ? p.captured(1).toInt() : 0;
        const QString rest = p.hasMatch() ? item.mid(p.capturedLength()) : item;
        if (!e.relay()) {
            s.swimmer = swimmerIn(rest, e);
            if (!s.swimmer)
                continue;
            s.resultKey = m_facts.resultKey(eventKey, raceType, s.swimmer);
        } else {
            const qsizetype comma = rest.indexOf(QStringLiteral(", "));
            if (comma < 0)
                continue;
            const QString club = m_clubOfShort.value(rest.left(comma));
            if (club.isEmpty())
                continue;
            QList<int> legs;
            for (const QRegularExpressionMatch &m : legText.globalMatch(rest))
                legs << m.captured(1).toInt();
            std::sort(legs.begin(), legs.end());
            const QString time = rest.mid(comma + 2).section(QLatin1Char(' '), 0, 0);
            QList<int> candidates;
            for (const int rk : rows) {
                const PR::Swim &r = m_facts.swims[rk];
                // The four legs who swam: an alternate named after them is not listed.
                QList<int> own = m_legs.value(rk).mid(0, 4);
                std::sort(own.begin(), own.end());
                if (r.team == club && own == legs && !used.contains(rk))
                    candidates << rk;
            }
            std::sort(candidates.begin(), candidates.end());
            // Among relays of one club with the same legs (an exhibition relay and a
            // disqualified one may both have none named): the one of that time, "DQ" for a
            // disqualified one, and place.
            const auto sameTime = [&](int rk) {
                const PR::Swim &r = m_facts.swims[rk];
                if ((time == QLatin1String("DQ")) != (r.dq || r.result == 20000))
                    return false;
                return time == QLatin1String("DQ") || typedTime(inSeconds(r.result)) == time
                    || QString::number(inSeconds(r.result), 'f', 2) == time;
            };
            // One club's relays of the same legs and time may stand in two groups: the one of
            // the group whose heading it stands under first.
            const auto underHeading = [&](int rk) {
                return !heading.isEmpty() && m_expected.groupName(rk, m_facts) == heading;
            };
            int chosen = 0;
            for (const int rk : candidates)
                if (!chosen && underHeading(rk) && sameTime(rk)
                    && m_expected.place.value(rk) == s.place)
                    chosen = rk;
            for (const int rk : candidates)
                if (!chosen && sameTime(rk) && m_expected.place.value(rk) == s.place)
                    chosen = rk;
            for (const int rk : candidates)
                if (!chosen && sameTime(rk))
                    chosen = rk;
            if (!chosen && !candidates.isEmpty())
                chosen = candidates.first();
            if (!chosen)
                return QStringLiteral("lists a relay of %1 that is no swim of its %2 (item \"%3\")")
                    .arg(club, roundName(raceType), item);
            s.resultKey = chosen;
            s.swimmer = m_facts.swims[chosen].swimmerKey;
            used.insert(chosen);
        }
        shown << s;
    }

    // Membership, places, headings and order as every list; which placed swims must be there
    // is worked out per group below.
    Expectation x;
    x.raceType = raceType;
    x.byHeading = !round.names.isEmpty();
    x.optional = rows;
    for (std::size_t g = 0; g < round.groups.size(); ++g)
        for (const int rk : round.groups[g])
            if (x.byHeading && m_expected.place.value(rk) > 0)
                x.heading.insert(rk, round.names.value(int(g)));
    if (const QString wrong = compare(shown, x); !wrong.isEmpty())
        return wrong;
    QSet<int> listed;
    for (const Shown &s : shown)
        listed.insert(s.resultKey);
    int ungrouped = 0;
    for (const int rk : rows)
        if (m_expected.group.value(rk) < 0)
            ++ungrouped;
    for (std::size_t g = 0; g < round.groups.size(); ++g) {
        QList<int> placed;
        QList<int> unplaced;
        for (const int rk : round.groups[g]) {
            if (!rows.contains(rk))
                continue;
            (m_expected.place.value(rk) > 0 ? placed : unplaced) << rk;
        }
        const int lanes = m_facts.lanes;
        const qsizetype first = std::min<qsizetype>(lanes, placed.size());
        if (first > 0) {
            const int boundary = m_expected.place.value(placed.at(first - 1));
            int count = 0;
            for (const int rk : placed) {
                const int place = m_expected.place.value(rk);
                if (place < boundary && !listed.contains(rk))
                    return QStringLiteral("leaves out %1, place %2, among the first %3 places")
                        .arg(describe(rk))
                        .arg(place)
                        .arg(lanes);
                count += listed.contains(rk) ? 1 : 0;
            }
            if (count != first)
                return QStringLiteral("lists %1 places of %2 where the first %3 are %4")
                    .arg(count)
                    .arg(round.names.isEmpty() ? QStringLiteral("the event")
                                               : round.names.value(int(g)))
                    .arg(lanes)
                    .arg(first);
        }
        if (placed.size() + unplaced.size() + ungrouped <= lanes) {
            for (const int rk : unplaced) {
                const PR::Swim &s = m_facts.swims[rk];
                if ((s.dq || s.result == 20000) && !listed.contains(rk))
                    return QStringLiteral("leaves out disqualified %1, though every swim of its "
                                          "group fits in the %2 places")
                        .arg(describe(rk))
                        .arg(lanes);
            }
        }
    }
    return {};
}

// Results by team: a line for each swimmer's individual swimming event with a first swim with
// a time or disqualified (by its flag, or by "DQ" typed as its time: it shows "DQ" and no
// number, as in every other list), showing the place of the final where she swam one, else of
// the first swim; at the two and three levels the line names the group of that place.
QString ReferenceRun::checkResultsByTeam(const QStringList &lines) const
{
    static const QRegularExpression eventLine(QStringLiteral("^([^|.]+)\\. "));
    static const QRegularExpression swimmerLine(QStringLiteral("^Sw K(\\d+)\\b"));
    static const QRegularExpression number(QStringLiteral("(?:^|\\s)(\\d+)(?=\\s|$)"));
    QHash<QString, int> eventOf;
    for (const PR::Event &e : m_facts.events)
        eventOf.insert(e.number, e.key);
    QSet<QPair<int, int>> required;
    for (const PR::Swim &s : m_facts.swims) {
        const PR::Event &e = m_facts.events[s.eventKey];
        if (e.stroke <= 5 && (s.raceType == 1 || s.raceType == 2) && !s.scratch
            && (s.result < 10000 || s.dq || s.result == 20000))
            required.insert({ s.swimmerKey, s.eventKey });
    }
    QSet<QPair<int, int>> seen;
    int swimmer = 0;
    for (const QString &line : lines) {
        const QRegularExpressionMatch ev = eventLine.match(line);
        if (!ev.hasMatch()) {
            const QRegularExpressionMatch who = swimmerLine.match(line);
            if (who.hasMatch())
                swimmer = who.captured(1).toInt();
            continue;
        }
        const int eventKey = eventOf.value(ev.captured(1).trimmed());
        const QPair<int, int> key(swimmer, eventKey);
        if (!required.contains(key))
            return QStringLiteral("lists Sw K%1 in %2, no swim of hers to list (line \"%3\")")
                .arg(swimmer)
                .arg(eventText(eventKey), line);
        if (seen.contains(key))
            return QStringLiteral("lists Sw K%1 in %2 twice").arg(swimmer).arg(eventText(eventKey));
        seen.insert(key);
        const PR::Event &e = m_facts.events[eventKey];
        const PR::Swim &firstSwim
            = m_facts.swims[m_facts.resultKey(eventKey, e.final ? 2 : 1, swimmer)];
        int counted = firstSwim.resultKey;
        const int final = e.final ? m_facts.resultKey(eventKey, 3, swimmer) : 0;
        if (final) {
            const PR::Swim &f = m_facts.swims[final];
            if (!f.scratch && f.lane >= 1 && f.lane <= 10
                && (f.result < 10000 || f.dq || f.result == 20000))
                counted = final;
        }
        const QStringList texts = line.split(QLatin1Char('|'));
        if ((texts.value(1) == QLatin1String("DQ")) != (firstSwim.dq || firstSwim.result == 20000))
            return QStringLiteral("%1 shows \"%2\" as its result (line \"%3\")")
                .arg(describe(firstSwim.resultKey), texts.value(1), line);
        int place = 0;
        QString after;
        for (qsizetype i = 0; i < texts.size(); ++i) {
            if (texts.at(i).startsWith(QLatin1Char('('))) {
                after = texts.mid(i + 1).join(QLatin1Char(' '));
                break;
            }
        }
        const QRegularExpressionMatch p = number.match(after);
        if (p.hasMatch())
            place = p.captured(1).toInt();
        const int expected = m_expected.place.value(counted);
        if (place != expected)
            return QStringLiteral("%1 shows %2, reference %3 (line \"%4\")")
                .arg(describe(counted), place ? QString::number(place) : QStringLiteral("no place"))
                .arg(expected ? QString::number(expected) : QStringLiteral("no place"), line);
        const PR::Round &round = m_expected.round(eventKey, m_facts.swims[counted].raceType);
        const QString group = m_expected.groupName(counted, m_facts);
        // The group's name may stand anywhere on the line after the event's text.
        const QString rest = line.mid(ev.capturedLength()).section(QLatin1Char('|'), 1);
        if (expected > 0 && !round.names.isEmpty()) {
            if (!rest.contains(group))
                return QStringLiteral("%1 shows place %2 without its group \"%3\" (line \"%4\")")
                    .arg(describe(counted))
                    .arg(place)
                    .arg(group, line);
            for (const QString &other : round.names)
                if (other != group && rest.contains(other))
                    return QStringLiteral("%1 shows place %2 under group \"%3\", its group is "
                                          "\"%4\" (line \"%5\")")
                        .arg(describe(counted))
                        .arg(place)
                        .arg(other, group, line);
        }
    }
    for (const auto &key : required)
        if (!seen.contains(key))
            return QStringLiteral("leaves out %1")
                .arg(describe(m_facts.resultKey(
                    key.second, m_facts.events[key.second].final ? 2 : 1, key.first)));
    return {};
}

// The award labels of every event: a label for each swim that takes a place in the round the
// window places (the finals of an event with finals), four for a relay, each with its place
// and its group's name (none at the single level).
QString ReferenceRun::checkLabels(const QList<QStringList> &labels) const
{
    static const QRegularExpression eventLine(QStringLiteral("^Event\\s*(\\S+):"));
    static const QRegularExpression first(QStringLiteral("^(\\d+)\\s\\s"));
    QHash<QString, int> eventOf;
    for (const PR::Event &e : m_facts.events)
        eventOf.insert(e.number, e.key);
    QHash<int, int> count;
    for (const QStringList &label : labels) {
        int eventKey = 0;
        for (const QString &line : label) {
            const QRegularExpressionMatch m = eventLine.match(line.trimmed());
            if (m.hasMatch())
                eventKey = eventOf.value(m.captured(1));
        }
        const PR::Event &e = m_facts.events[eventKey];
        const int raceType = e.final ? 3 : 1;
        const QString top = label.value(0);
        const QRegularExpressionMatch p = first.match(top);
        const int place = p.hasMatch() ? p.captured(1).toInt() : 0;
        int rk = m_facts.resultKey(eventKey, raceType, swimmerIn(top, e));
        // A relay's labels (four) under a name two teams share: those of a team of their place
        // and group that has fewer than four yet.
        if (const QList<int> swims = e.relay() ? relaySwims(top, eventKey, raceType) : QList<int>();
            !swims.isEmpty())
            rk = firstFitting(
                swims, [&](int k) { return count.value(k) < 4; },
                [&](int k) {
                    const QString group = m_expected.groupName(k, m_facts);
                    return m_expected.place.value(k) == place
                        && (group.isEmpty() || top.trimmed().endsWith(QLatin1Char(' ') + group));
                });
        if (!rk)
            return QStringLiteral("a label of no swim of %1's %2: \"%3\"")
                .arg(eventText(eventKey), roundName(raceType), label.join(QStringLiteral(" / ")));
        const int expected = m_expected.place.value(rk);
        if (place != expected)
            return QStringLiteral("%1 labelled %2, reference %3 (\"%4\")")
                .arg(describe(rk))
                .arg(place)
                .arg(expected ? QString::number(expected) : QStringLiteral("no place"),
                    label.join(QStringLiteral(" / ")));
        const QString group = m_expected.groupName(rk, m_facts);
        const QString title = e.relay()
            ? (top.trimmed().endsWith(QLatin1Char(' ') + group) ? group : QStringLiteral("?"))
            : label.value(1).section(QStringLiteral(" -- "), 1).trimmed();
        if (!group.isEmpty() && title != group)
            return QStringLiteral("%1 place %2 labelled with group \"%3\", its group is \"%4\" "
                                  "(\"%5\")")
                .arg(describe(rk))
                .arg(place)
                .arg(title, group, label.join(QStringLiteral(" / ")));
        ++count[rk];
    }
    for (const int e : m_facts.eventKeys) {
        const PR::Event &event = m_facts.events[e];
        const PR::Round &round = m_expected.round(e, event.final ? 3 : 1);
        for (const QList<int> &group : round.groups) {
            for (const int rk : group) {
                const int expected = m_expected.place.value(rk) > 0 ? (event.relay() ? 4 : 1) : 0;
                if (count.value(rk) != expected)
                    return QStringLiteral("%1 has %2 labels, should have %3")
                        .arg(describe(rk))
                        .arg(count.value(rk))
                        .arg(expected);
            }
        }
    }
    return {};
}

QString ReferenceRun::checkTeamTotals(const QMap<QString, float> &shown, int which) const
{
    const QMap<QString, float> &expected = m_expected.teamTotals[which];
    QStringList teams = expected.keys() + shown.keys();
    teams.removeDuplicates();
    teams.sort();
    for (const QString &team : teams) {
        const float a = shown.value(team);
        const float b = expected.value(team);
        if (std::abs(a - b) > 0.01f)
            return QStringLiteral("%1 totals %2, reference %3").arg(team).arg(a).arg(b);
    }
    return {};
}

void ReferenceRun::checkLists()
{
    RESULTS results;
    results.setDB(*m_db);
    // One column a page: a page's lines read in order.
    results.setColumns(1);
    clsPrinters printer;
    m_paper->clear();
    // The swims of a round a list shows: those `listed` keeps, perhaps (with `others`) the
    // other unscratched swims of the round, which take no place.
    const auto listing = [&](int e, int raceType,
                             const std::function<bool(const PR::Swim &)> &listed, bool others) {
        Expectation x = roundInGroups(e, raceType);
        x.required.clear();
        for (const PR::Swim &s : m_facts.swims) {
            if (s.eventKey != e || s.raceType != raceType)
                continue;
            if (listed(s))
                x.required.insert(s.resultKey);
            else if (others && !s.scratch && m_expected.place.value(s.resultKey) == 0)
                x.optional.insert(s.resultKey);
        }
        return x;
    };
    const auto seated = [&](const PR::Swim &s) {
        return !s.scratch && s.heat > 0 && s.lane >= 1 && s.lane <= 10
            && (s.result < 10000 || s.dq || s.result == 20000)
            && m_facts.resultKey(s.eventKey, 2, s.swimmerKey);
    };
    const auto timed = [](const PR::Swim &s) {
        return !s.scratch && s.result < 10000 && s.heat > 0 && s.lane > 0;
    };
    const auto unscratched = [](const PR::Swim &s) { return !s.scratch; };

    const QStringList press = results.pressResultLines(m_generated.eventKeys, {}, {});
    static const QRegularExpression itemEnds(QStringLiteral(";|: |:$|\\|"));
    for (qsizetype i = 0; i < m_generated.eventKeys.size(); ++i) {
        const int e = m_generated.eventKeys.at(i);
        const PR::Event &event = m_facts.events[e];
        const int first = event.final ? 2 : 1;

        // The results list: the finals, then "Prelims"; or the timed finals, then "Swimoff".
        results.printResults(printer, { e }, {}, {}, 1, false);
        const QList<Shown> list = walk(printed(), e, event.final ? 3 : 1, [&](const QString &text) {
            if (event.final && text == Prelims)
                return 2;
            if (!event.final && text == QLatin1String("Swimoff"))
                return 4;
            return 0;
        });
        if (event.final) {
            note(QStringLiteral("results list"), compare(list, listing(e, 3, seated, false)));
            note(QStringLiteral("results list"), compare(list, listing(e, 2, timed, true)));
        } else {
            note(QStringLiteral("results list"), compare(list, listing(e, 1, unscratched, false)));
            note(QStringLiteral("results list"), compare(list, listing(e, 4, unscratched, false)));
        }

        // The web result page.
        {
            WebExport web;
            web.setDB(*m_db);
            const QStringList lines
                = QString::fromLatin1(web.resultPage(e)).split(QStringLiteral("\r\n"));
            const QList<Shown> page = walk(lines, e, event.final ? 3 : 1, [](const QString &text) {
                if (text == QLatin1String("Prelims   Finals"))
                    return 3;
                if (text == Prelims)
                    return 2;
                if (text == QLatin1String("Timed Finals"))
                    return 1;
                return 0;
            });
            if (event.final)
                note(QStringLiteral("web result page"),
                    compare(page,
                        listing(
                            e, 3, [&](const PR::Swim &s) { return seated(s) && s.result != 0; },
                            false)));
            note(QStringLiteral("web result page"), compare(page, listing(e, first, timed, true)));
        }

        // The press results, in the file and on paper.
        note(QStringLiteral("press results file"),
            checkPress(press.value(4 + i).split(itemEnds), e));
        results.printPressResults(printer, { e }, {}, {});
        QStringList items;
        for (const QString &line : printed())
            if (!line.contains(QStringLiteral("Team Scores:")))
                items << line.split(itemEnds);
        note(QStringLiteral("press results on paper"), checkPress(items, e));
    }

    // Results by team, every club.
    QStringList codes = m_clubCodes.values();
    codes.sort();
    ResultsByTeam::print(*m_db, printer, codes);
    note(QStringLiteral("results by team"), checkResultsByTeam(printed()));

    // Team scores: the press results' line, and the whole-meet score window's lists.
    {
        static const QRegularExpression team(
            QStringLiteral("(\\d+|Tie)\\.\\s([^,;]+),\\s*(-?[0-9.]+(?:[eE][-+]?[0-9]+)?);"));
        QMap<QString, float> shown;
        // Each club's place: "Tie" for the place of the club before.
        QList<std::pair<int, QString>> places;
        for (const QRegularExpressionMatch &m : team.globalMatch(press.value(3))) {
            shown[m_clubOfShort.value(m.captured(2).trimmed(), m.captured(2).trimmed())]
                += m.captured(3).toFloat();
            const int place = m.captured(1) == QLatin1String("Tie")
                ? (places.isEmpty() ? 0 : places.last().first)
                : m.captured(1).toInt();
            places << std::pair<int, QString>(place, m.captured(3));
        }
        note(QStringLiteral("press results' team scores"), checkTeamTotals(shown, 2));
        note(QStringLiteral("press results' team places"), placesOfPrintedTotals(places));
    }
    {
        ScoreWholemeet &window = *m_meetWindow;
        window.findChild<QCheckBox *>(QStringLiteral("ckAllages"))->setChecked(true);
        window.findChild<QCheckBox *>(QStringLiteral("ckAllevents"))->setChecked(true);
        window.findChild<QRadioButton *>(QStringLiteral("opTeams"))->setChecked(true);
        window.findChild<QPushButton *>(QStringLiteral("Scoreit"))->click();
        auto *scores = window.findChild<QListWidget *>(QStringLiteral("lsScores"));
        QMap<QString, float> shown[3];
        int which = -1;
        for (int row = 0; row < scores->count(); ++row) {
            const QString text = scores->item(row)->text();
            const int caption = QStringList { QStringLiteral("Girls"), QStringLiteral("Boys"),
                QStringLiteral("Combined") }
                                    .indexOf(text);
            if (caption >= 0)
                which = caption;
            else if (which >= 0 && text.contains(QLatin1Char('\t')))
                shown[which][text.section(QLatin1Char('\t'), 0, 0)]
                    += text.section(QLatin1Char('\t'), -1).trimmed().toFloat();
        }
        const char *const captions[] = { "girls", "boys", "combined" };
        for (int s = 0; s < 3; ++s)
            note(QStringLiteral("score window's team scores, ") + QLatin1String(captions[s]),
                checkTeamTotals(shown[s], s));

        window.findChild<QRadioButton *>(QStringLiteral("opIndiv"))->setChecked(true);
        window.findChild<QPushButton *>(QStringLiteral("Scoreit"))->click();
        static const QRegularExpression swimmer(QStringLiteral("^Sw K(\\d+)\\b"));
        QHash<int, float> totals;
        for (int row = 0; row < scores->count(); ++row) {
            const QString text = scores->item(row)->text();
            const QRegularExpressionMatch m = swimmer.match(text);
            if (m.hasMatch())
                totals[m.captured(1).toInt()]
                    += text.section(QLatin1Char('\t'), -1).trimmed().toFloat();
        }
        QList<int> keys = totals.keys() + m_expected.swimmerTotals.keys();
        std::sort(keys.begin(), keys.end());
        for (const int key : keys) {
            if (std::abs(totals.value(key) - m_expected.swimmerTotals.value(key)) > 0.01f) {
                note(QStringLiteral("score window's individual scores"),
                    QStringLiteral("Sw K%1 totals %2, reference %3")
                        .arg(key)
                        .arg(totals.value(key))
                        .arg(m_expected.swimmerTotals.value(key)));
                break;
            }
        }
    }
    checkMoreLists();
}

// The results file's places (D0 columns 133-135 prelims, 136-138 finals or timed final; E0
// columns 90-92 and 93-95), then the same file read into a fresh meet.
// The meet's results file, every club's results, as the export writes it; its path.
QString ReferenceRun::writeResultsFile(const QString &name)
{
    SDIFile writer;
    writer.setDB(*m_db);
    writer.setSwimOrg(1);
    writer.setAllowNTs(true);
    writer.setPrelimCourse(m_generated.prelimCourse);
    writer.setFinalCourse(m_generated.finalCourse);
    writer.setSplitDist(m_generated.exportSplitDistance, QStringLiteral("C"));
    const QString path = writer.createFile(QDir(m_dir.path()).filePath(name));
    writer.writeHeader("Contact", "555-1212", true, "1", {}, {}, {}, {}, {});
    for (int club : m_generated.clubKeys) {
        writer.writeTeamHeader(club, {});
        writer.writeTeamResults(club);
    }
    EXPECT_TRUE(writer.writeEndSDI(true)) << name.toStdString();
    return path;
}

void ReferenceRun::checkResultsFile(const QString &written)
{
    const QString path = written.isEmpty() ? writeResultsFile(QStringLiteral("results")) : written;
    if (path.isEmpty())
        return;

    QHash<int, int> eventOf;
    for (const PR::Event &e : m_facts.events)
        eventOf.insert(e.number.toInt(), e.key);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    static const QRegularExpression individual(QStringLiteral("^K(\\d+), Sw\\b"));
    QSet<int> written;
    QString wrong;
    const auto compareColumn
        = [&](int rk, const QString &columns, const QString &record, const char *which) {
              const int shown = columns.trimmed().toInt();
              const int expected = rk ? m_expected.place.value(rk) : 0;
              if (rk)
                  written.insert(rk);
              if (wrong.isEmpty() && shown != expected)
                  wrong = QStringLiteral("%1: %2 place %3, reference %4 (record \"%5\")")
                              .arg(rk ? describe(rk) : QStringLiteral("a swim of no round"),
                                  QLatin1String(which))
                              .arg(shown)
                              .arg(expected)
                              .arg(record.trimmed());
          };
    const QStringList records = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'));
    for (const QString &record : records) {
        if (record.startsWith(QLatin1String("D0"))) {
            const QRegularExpressionMatch m = individual.match(record.mid(11, 28));
            if (!m.hasMatch())
                continue;
            const int swimmer = m.captured(1).toInt();
            const int e = eventOf.value(record.mid(72, 4).trimmed().toInt());
            if (m_facts.events[e].final) {
                compareColumn(
                    m_facts.resultKey(e, 2, swimmer), record.mid(132, 3), record, "prelim");
                compareColumn(
                    m_facts.resultKey(e, 3, swimmer), record.mid(135, 3), record, "final");
            } else {
                compareColumn(
                    m_facts.resultKey(e, 1, swimmer), record.mid(135, 3), record, "timed-final");
            }
        } else if (record.startsWith(QLatin1String("E0"))) {
            const QString code = record.mid(12, 6).trimmed();
            const int e = eventOf.value(record.mid(26, 4).trimmed().toInt());
            QString club;
            for (const QString &c : m_clubCodes)
                if (code.endsWith(c))
                    club = c;
            const QString name = club + QStringLiteral(" SC ") + record.mid(11, 1);
            int team = relayTeam(name, e);
            // An E0 gives the club, the letter and the event's sex, not the team's: the E0s of
            // two teams of one letter in one relay are matched to their swims by their places.
            const bool final = m_facts.events[e].final;
            const int firstPlace = record.mid(final ? 89 : 92, 3).trimmed().toInt();
            const int finalPlace = final ? record.mid(92, 3).trimmed().toInt() : 0;
            const auto fits = [&](int rk) {
                const int later = final ? m_facts.resultKey(e, 3, m_facts.swims[rk].swimmerKey) : 0;
                return m_expected.place.value(rk) == firstPlace
                    && m_expected.place.value(later) == finalPlace;
            };
            if (const QList<int> swims = relaySwims(name, e, final ? 2 : 1); !swims.isEmpty())
                team = m_facts
                           .swims[firstFitting(
                               swims, [&](int rk) { return !written.contains(rk); }, fits)]
                           .swimmerKey;
            if (final) {
                compareColumn(m_facts.resultKey(e, 2, team), record.mid(89, 3), record, "prelim");
                compareColumn(m_facts.resultKey(e, 3, team), record.mid(92, 3), record, "final");
            } else {
                compareColumn(
                    m_facts.resultKey(e, 1, team), record.mid(92, 3), record, "timed-final");
            }
        }
    }
    // Every placed swim of a swimming event is in the file with its place.
    if (wrong.isEmpty()) {
        for (const PR::Swim &s : m_facts.swims) {
            if (s.raceType <= 3 && !m_facts.events[s.eventKey].diving()
                && m_expected.place.value(s.resultKey) > 0 && !written.contains(s.resultKey)) {
                wrong = QStringLiteral("%1, place %2, is not in the file")
                            .arg(describe(s.resultKey))
                            .arg(m_expected.place.value(s.resultKey));
                break;
            }
        }
    }
    note(QStringLiteral("results file"), wrong);

    auto fresh = MeetFixture::createMeet(
        m_dir.filePath(QStringLiteral("fresh-%1.sqlite").arg(QFileInfo(path).completeBaseName())));
    fresh->exec(QStringLiteral("PRAGMA synchronous=OFF"));
    MeetDump::copyEvents(*m_db, *fresh);
    SDIFile reader;
    reader.setDB(*fresh);
    reader.importResults(path, false);
    auto q = fresh->prepareFresh(QStringLiteral(
        "SELECT Swimmer.Frname, Swimmer.Lname, IFNULL(Swimmer.RelayTeam, 0), Teams.TeamCode, "
        "Events.EventNumber, Results.raceType, IFNULL(Results.Place, 0) FROM Results "
        "JOIN Entry ON Entry.Entrykey = Results.Entrykey JOIN Swimmer ON Swimmer.SwimmerKey = "
        "Entry.SwimmerKey JOIN Events ON Events.EventKey = Entry.EventKey LEFT JOIN Teams ON "
        "Teams.TeamKey = Swimmer.TeamKey ORDER BY Events.EventKey, Results.raceType, "
        "Results.Place"));
    static const QRegularExpression key(QStringLiteral("^K(\\d+)$"));
    QSet<int> matched;
    while (q->step()) {
        const int e = eventOf.value(q->textValue(4).trimmed().toInt());
        const int shown = q->intValue(6);
        int rk = 0;
        if (q->intValue(2) != 0) {
            const QString name
                = q->textValue(3) + QStringLiteral(" SC ") + q->textValue(1).trimmed();
            rk = m_facts.resultKey(e, q->intValue(5), relayTeam(name, e));
            // Two teams of one letter in one relay: their swims, as a group (a fresh meet takes
            // the E0s of one club, letter and relay for one team).
            if (const QList<int> swims = relaySwims(name, e, q->intValue(5)); !swims.isEmpty())
                rk = firstFitting(
                    swims, [&](int k) { return !matched.contains(k); },
                    [&](int k) { return m_expected.place.value(k) == shown; });
            matched.insert(rk);
        } else {
            const QRegularExpressionMatch m = key.match(q->textValue(1).trimmed());
            rk = m_facts.resultKey(e, q->intValue(5), m.hasMatch() ? m.captured(1).toInt() : 0);
        }
        if (!rk || shown != m_expected.place.value(rk)) {
            note(QStringLiteral("results file read into a fresh meet"),
                QStringLiteral("%1 holds place %2, reference %3")
                    .arg(rk ? describe(rk)
                            : QStringLiteral("%1 %2 of no swim")
                                  .arg(q->textValue(0), q->textValue(1)))
                    .arg(shown)
                    .arg(rk ? m_expected.place.value(rk) : 0));
            break;
        }
    }
    q.reset();

    // The same file read a second time: no swim without a time, or disqualified, holds a place
    // or points.
    reader.importResults(path, false);
    auto held = fresh->prepareFresh(QStringLiteral(
        "SELECT Swimmer.Frname || ' ' || Swimmer.Lname, Events.EventNumber, Results.raceType, "
        "Results.Result, IFNULL(Results.Place, 0), IFNULL(Entry.Points, 0) FROM Results "
        "JOIN Entry ON Entry.Entrykey = Results.Entrykey JOIN Swimmer ON Swimmer.SwimmerKey = "
        "Entry.SwimmerKey JOIN Events ON Events.EventKey = Entry.EventKey "
        "WHERE (Results.Result <= 0 OR Results.Result >= 10000 OR IFNULL(Results.DQ, 0) <> 0) "
        "AND (IFNULL(Results.Place, 0) <> 0 OR (IFNULL(Entry.Points, 0) <> 0 AND NOT EXISTS "
        "(SELECT 1 FROM Results r WHERE r.Entrykey = Entry.Entrykey AND r.Result > 0 AND "
        "r.Result < 10000 AND IFNULL(r.DQ, 0) = 0))) ORDER BY Results.ResultKey"));
    if (held->step())
        note(QStringLiteral("results file read twice into a fresh meet"),
            QStringLiteral("%1 ev %2 %3, result %4, holds place %5 and %6 points")
                .arg(held->textValue(0), held->textValue(1).trimmed(), roundName(held->intValue(2)))
                .arg(held->doubleValue(3), 0, 'f', 2)
                .arg(held->intValue(4))
                .arg(held->doubleValue(5)));
}

// ---- Shapes and lists beyond the commands' own ------------------------------------------------

// What the meets hold beyond the generator's draw: in about half the events with cuts the cuts
// exactly at results (the slow cut at the middle result of the round the levels score, the
// final where the event has one, the fast cut at the first quarter's), so results at a cut
// test the split by result times; a second score plan for every third event; the meet's lists
// of age groups, overlapping, for the lists by age group.
void ReferenceRun::addShapes()
{
    const QList<int> withCuts = [&] {
        QList<int> out;
        auto q = m_db->prepareFresh(
            QStringLiteral("SELECT EventKey FROM Events WHERE SlowCut > 0 ORDER BY EventKey"));
        while (q->step())
            out << q->intValue(0);
        return out;
    }();
    for (qsizetype i = 0; i < withCuts.size(); ++i) {
        if ((i + m_index) % 2 != 0)
            continue;
        const int e = withCuts.at(i);
        auto q = m_db->prepareFresh(QStringLiteral(
            "SELECT Results.Result FROM Results JOIN Entry ON Entry.Entrykey = Results.Entrykey "
            "WHERE Entry.EventKey = ? AND Results.raceType = ? AND Results.Scratch = 0 AND "
            "Results.DQ = 0 AND Results.Result > 0 AND Results.Result < 10000 ORDER BY "
            "Results.Result"));
        q->bindAll({ e, m_generated.finalsEventKeys.contains(e) ? 3 : 1 });
        QList<double> results;
        while (q->step())
            results << q->doubleValue(0);
        if (results.size() < 4 || results.at(results.size() / 4) >= results.at(results.size() / 2))
            continue;
        m_db->exec(QStringLiteral("UPDATE Events SET FastCut = ?, SlowCut = ? WHERE EventKey = ?"),
            { results.at(results.size() / 4), results.at(results.size() / 2), e });
    }

    addDivingFinal();

    const int plan = m_scoring->AddScoreName(QStringLiteral("Dual meet"));
    m_scoring->putIndividualScores({ 9, 7, 6, 5, 4, 3, 2, 1 }, plan);
    m_scoring->putRelayScores({ 18, 14, 12, 10, 8, 6, 4, 2 }, plan);
    for (qsizetype i = 0; i < m_generated.eventKeys.size(); ++i) {
        if ((i + m_index) % 3 == 2)
            m_db->exec(QStringLiteral("UPDATE Events SET ScoreNameKey = ? WHERE EventKey = ?"),
                { plan, m_generated.eventKeys.at(i) });
    }

    const auto ages = [](std::initializer_list<std::pair<int, int>> ranges) {
        QList<AgeGroup> out;
        for (const auto &[min, max] : ranges) {
            AgeGroup g;
            g.setMinage(min);
            g.setMaxage(max);
            out << g;
        }
        return out;
    };
    m_ageGroups[0] = ages({ { 0, 10 }, { 11, 12 }, { 13, 14 }, { 15, 99 }, { 0, 99 } });
    m_ageGroups[1] = ages({ { 0, 12 }, { 0, 99 } });
    const char *const files[] = { "agegrps.dat", "relagegrps.dat" };
    for (int k = 0; k < 2; ++k) {
        QFile file(m_dir.filePath(QLatin1String(files[k])));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const AgeGroup &g : m_ageGroups[k])
            file.write(QStringLiteral("%1,%2\r\n").arg(g.minage()).arg(g.maxage()).toLatin1());
    }
}

// A diving event with finals dived in two final heats, as a meet with more divers than boards
// holds it: the best prelim divers in the top heat, the next in the lower one, whose best
// outscores the top heat's last (in two meets of three by a tie, the same score in both heats);
// in one meet of three a disqualified finalist. Its divers are girls of the meet.
void ReferenceRun::addDivingFinal()
{
    // The divers: the first of one club, the others of another (in one meet of three the first
    // is disqualified in the final, and her club still counts among the final's teams: the
    // other club's team maximum applies).
    const int club
        = m_db->scalar(QStringLiteral("SELECT TeamKey FROM Swimmer WHERE RelayTeam = 0 AND "
                                      "Sex = 'F' GROUP BY TeamKey ORDER BY COUNT(*) "
                                      "DESC, TeamKey LIMIT 1"))
              .toInt();
    QList<int> divers;
    auto q = m_db->prepareFresh(QStringLiteral(
        "SELECT SwimmerKey FROM (SELECT SwimmerKey, 0 AS k FROM Swimmer WHERE RelayTeam = 0 AND "
        "Sex = 'F' AND TeamKey <> ?1 ORDER BY SwimmerKey LIMIT 1) UNION ALL SELECT SwimmerKey FROM "
        "(SELECT SwimmerKey FROM Swimmer WHERE RelayTeam = 0 AND Sex = 'F' AND TeamKey = ?1 "
        "ORDER BY SwimmerKey LIMIT ?2)"));
    q->bindAll({ club, 2 * m_generated.lanes + 1 });
    while (q->step())
        divers << q->intValue(0);
    if (divers.size() < 4)
        return;
    const int number = m_db->scalar(QStringLiteral("SELECT MAX(CAST(EventNumber AS INTEGER)) + 1 "
                                                   "FROM Events"))
                           .toInt();
    m_db->exec(
        QStringLiteral("INSERT INTO Events (EventNumber, strokeKey, Distance, Minage, Maxage, "
                       "Sex, SeedCourseKey, SlowCut, FastCut, Final, Price, TimeTrial, "
                       "Scoring, HeatsAtNight, ScoreNameKey) VALUES (?, 8, 1, 0, 18, 'F', 1, "
                       "0, 0, -1, 0, 0, -1, 2, 1)"),
        { QString::number(number) });
    const int event = int(m_db->lastInsertRowId());
    const int lanes = m_generated.lanes;
    const int finalists = std::min<int>(int(divers.size()) - 2, 2 * lanes);
    QList<int> finals;
    QList<float> scores;
    for (int i = 0; i < divers.size(); ++i) {
        const float prelim = 300.0f - 7.0f * float(i);
        m_db->exec(QStringLiteral("INSERT INTO Entry (SwimmerKey, EventKey, SeedTime, SeedCourse, "
                                  "Points, Unofficial) VALUES (?, ?, ?, 1, 0, 0)"),
            { divers.at(i), event, prelim });
        const int entry = int(m_db->lastInsertRowId());
        const auto swim = [&](int raceType, float result, int heat, int lane) {
            m_db->exec(QStringLiteral("INSERT INTO Results (Entrykey, Result, PrelimSeed, Backup, "
                                      "CourseKey, Place, Judges, DQ, Scratch, raceType) VALUES "
                                      "(?, ?, ?, ?, 1, 0, 0, 0, 0, ?)"),
                { entry, result, prelim, result, raceType });
            const int rk = int(m_db->lastInsertRowId());
            m_db->exec(
                QStringLiteral("INSERT INTO Seeding (ResultKey, Heat, Lane) VALUES (?, ?, ?)"),
                { rk, heat, lane });
            return rk;
        };
        swim(2, prelim, 1 + i / lanes, 1 + i % lanes);
        if (i < finalists) {
            const int top = (finalists + 1) / 2;
            const float score = prelim + float((m_seed * 7 + unsigned(i) * 13) % 9) - 4.0f;
            finals << swim(3, score, i < top ? 2 : 1, 1 + (i < top ? i : i - top));
            scores << score;
        }
    }
    // The lower heat's best beats, or ties, the top heat's last.
    const int top = (finalists + 1) / 2;
    const float over = m_index % 3 == 0 ? 0.0f : 3.0f;
    m_db->exec(QStringLiteral("UPDATE Results SET Result = ?, Backup = ? WHERE ResultKey = ?"),
        { scores.at(top - 1) + over, scores.at(top - 1) + over, finals.at(top) });
    if (m_index % 3 == 1)
        m_db->exec(
            QStringLiteral("UPDATE Results SET DQ = -1 WHERE ResultKey = ?"), { finals.at(0) });
    const int session
        = m_db->scalar(QStringLiteral("SELECT MIN(SessionKey) FROM Sessions")).toInt();
    m_db->exec(QStringLiteral("INSERT INTO EvSessions (EventKey, SessionKey) VALUES (?, ?)"),
        { event, session });
    m_generated.eventKeys << event;
    m_generated.finalsEventKeys << event;
    m_generated.divingEventKeys << event;
}

// One round's list by age group (a timed final, the prelims, the final): for girls, then boys,
// then mixed relay teams, each age group of the list that has a swim under its heading, each
// of its swims once with its number within the group (the reference's ageGroupPlaces), the
// numbered ones first by number; a swim not swum yet is listed only where `unswumListed`.
QString ReferenceRun::checkAgeGroupList(const QStringList &lines, int eventKey, int raceType,
    bool unswumListed, const std::function<QString(const AgeGroup &)> &heading) const
{
    static const QRegularExpression lead(QStringLiteral("(\\d+|Tie)[\\s.|*]*$"));
    const PR::Event &e = m_facts.events[eventKey];
    struct Block
    {
        QString heading;
        QHash<int, int> places; // by result key
    };
    QList<Block> blocks;
    for (const QString &sex : { QStringLiteral("F"), QStringLiteral("M"), QStringLiteral("N") }) {
        for (const AgeGroup &g : m_ageGroups[e.relay() ? 1 : 0]) {
            const QHash<int, int> places
                = PR::ageGroupPlaces(m_facts, eventKey, raceType, sex, g.minage(), g.maxage());
            if (!places.isEmpty())
                blocks << Block { heading(g), places };
        }
    }
    qsizetype b = -1;
    int previous = 0;
    bool unnumbered = false;
    QSet<int> seen;
    const auto blockText = [&](qsizetype k) {
        return QStringLiteral("age group \"%1\" (block %2)")
            .arg(blocks.value(k).heading)
            .arg(k + 1);
    };
    const auto missing = [&](qsizetype k) -> QString {
        if (k < 0)
            return {};
        for (auto it = blocks[k].places.cbegin(); it != blocks[k].places.cend(); ++it) {
            const PR::Swim &s = m_facts.swims[it.key()];
            if (!seen.contains(it.key()) && (unswumListed || s.result != 0))
                return QStringLiteral("%1 leaves out %2, number %3")
                    .arg(blockText(k), describe(it.key()))
                    .arg(it.value());
        }
        return {};
    };
    for (const QString &raw : lines) {
        const QString text = stripTags(raw);
        if (b + 1 < blocks.size() && text == blocks[b + 1].heading) {
            if (const QString wrong = missing(b); !wrong.isEmpty())
                return wrong;
            ++b;
            seen.clear();
            previous = 0;
            unnumbered = false;
            continue;
        }
        qsizetype at = 0;
        const int swimmer = swimmerIn(text, e, &at);
        if (!swimmer)
            continue;
        const QRegularExpressionMatch m = lead.match(text.left(at));
        int place = 0;
        if (m.hasMatch())
            place = m.captured(1) == QLatin1String("Tie") ? previous : m.captured(1).toInt();
        int rk = m_facts.resultKey(eventKey, raceType, swimmer);
        // A name two relay teams share: the one of the block not listed yet, of that number.
        if (const QList<int> swims = e.relay() ? relaySwims(text, eventKey, raceType) : QList<int>();
            !swims.isEmpty() && b >= 0)
            rk = firstFitting(
                swims, [&](int k) { return !seen.contains(k) && blocks[b].places.contains(k); },
                [&](int k) { return blocks[b].places.value(k) == place; });
        if (b < 0 || !blocks[b].places.contains(rk))
            return QStringLiteral("%1 lists %2, no swim of it (line \"%3\")")
                .arg(b < 0 ? QStringLiteral("the heading") : blockText(b),
                    rk ? describe(rk) : QStringLiteral("Sw K%1").arg(swimmer), text);
        if (seen.contains(rk))
            return QStringLiteral("%1 lists %2 twice").arg(blockText(b), describe(rk));
        seen.insert(rk);
        const int expected = blocks[b].places.value(rk);
        if (place != expected)
            return QStringLiteral("%1 shows %2 as %3, reference %4 (line \"%5\")")
                .arg(blockText(b), describe(rk),
                    place ? QString::number(place) : QStringLiteral("no number"),
                    expected ? QString::number(expected) : QStringLiteral("no number"), text);
        if (place > 0 && (place < previous || unnumbered))
            return QStringLiteral("%1 shows %2 as %3 after %4 (line \"%5\")")
                .arg(blockText(b), describe(rk))
                .arg(place)
                .arg(unnumbered ? QStringLiteral("a swim without a number")
                                : QString::number(previous),
                    text);
        if (place > 0)
            previous = place;
        else
            unnumbered = true;
    }
    if (const QString wrong = missing(b); !wrong.isEmpty())
        return wrong;
    if (b + 1 < blocks.size())
        return QStringLiteral("has no %1").arg(blockText(b + 1));
    return {};
}

// The score pages (team totals for all ages and by the events' age groups, individual totals
// by the events' age groups): each cell's totals the reference's, each line's place its rank.
void ReferenceRun::checkScorePages()
{
    ScoreTotals totals;
    totals.setDB(*m_db);
    ScorePages::Head head;
    head.limit = m_facts.eventKeys.isEmpty() ? 0 : m_facts.eventKeys.last();
    QList<AgeGroup> ages;
    QList<QPair<int, int>> ranges;
    for (const PR::Event &e : m_facts.events) {
        const QPair<int, int> range(e.minAge, e.maxAge);
        if (ranges.contains(range))
            continue;
        ranges << range;
        AgeGroup g;
        g.setMinage(e.minAge);
        g.setMaxage(e.maxAge);
        ages << g;
    }
    QHash<int, QString> sexOf;
    for (const PR::Swim &s : m_facts.swims)
        sexOf.insert(s.swimmerKey, s.sex);

    // The lines of each cell (between <pre> and </pre>), in page order.
    const auto cells = [](const QByteArray &page) {
        QList<QStringList> out;
        bool in = false;
        for (const QString &line : QString::fromLatin1(page).split(QStringLiteral("\r\n"))) {
            if (line == QLatin1String("<pre>")) {
                out << QStringList();
                in = true;
            } else if (line == QLatin1String("</pre>")) {
                in = false;
            } else if (in) {
                out.last() << line;
            }
        }
        return out;
    };
    // A cell's lines against the totals expected (by name): the same names, each its total,
    // each place the rank of its total.
    const auto compareCell = [](const QStringList &lines, const QRegularExpression &line,
                                 const QMap<QString, float> &expected) -> QString {
        QMap<QString, float> shown;
        QList<std::pair<int, QString>> ranks;
        for (const QString &text : lines) {
            const QRegularExpressionMatch m = line.match(text);
            if (!m.hasMatch())
                return QStringLiteral("a line of no total: \"%1\"").arg(text);
            shown[m.captured(2)] += m.captured(3).toFloat();
            ranks << std::pair<int, QString>(m.captured(1).toInt(), m.captured(3));
        }
        if (const QString wrong = placesOfPrintedTotals(ranks); !wrong.isEmpty())
            return wrong;
        QStringList names = expected.keys() + shown.keys();
        names.removeDuplicates();
        names.sort();
        for (const QString &name : names) {
            if (std::abs(shown.value(name) - expected.value(name)) > 0.01f)
                return QStringLiteral("%1 totals %2, reference %3")
                    .arg(name)
                    .arg(shown.value(name))
                    .arg(expected.value(name));
        }
        return {};
    };
    static const QRegularExpression teamLine(QStringLiteral("^\\s*(\\d+) (\\S+) +(-?[0-9.]+) "));
    static const QRegularExpression swimmerLine(
        QStringLiteral("^\\s*(\\d+) Sw (K\\d+)\\b.* (-?[0-9.]+)\\s*$"));
    const char *const sexes[] = { "girls", "boys", "combined" };
    const auto positive = [](const QMap<QString, float> &totals) {
        QMap<QString, float> out;
        for (auto it = totals.cbegin(); it != totals.cend(); ++it)
            if (it.value() > 0)
                out.insert(it.key(), it.value());
        return out;
    };

    const QList<QStringList> all = cells(ScorePages::writeTeamPage(totals, head, true, {}));
    for (int k = 0; k < 3; ++k)
        note(QStringLiteral("team score page, all ages, %1").arg(QLatin1String(sexes[k])),
            compareCell(all.value(k), teamLine, positive(m_expected.teamTotals[k])));
    const QList<QStringList> byAges = cells(ScorePages::writeTeamPage(totals, head, false, ages));
    const QList<QStringList> swimmers = cells(ScorePages::writeIndivPage(totals, head, ages));
    for (qsizetype g = 0; g < ages.size(); ++g) {
        const QString group = ages.at(g).AgeString();
        for (int k = 0; k < 3; ++k)
            note(QStringLiteral("team score page, %1, %2").arg(group, QLatin1String(sexes[k])),
                compareCell(byAges.value(3 * g + k), teamLine,
                    positive(m_expected.teamTotalsOfAges.value(ranges.at(g))[k])));
        for (int k = 0; k < 2; ++k) {
            QMap<QString, float> expected;
            const QHash<int, float> totalsOfAges
                = m_expected.swimmerTotalsOfAges.value(ranges.at(g));
            for (auto it = totalsOfAges.cbegin(); it != totalsOfAges.cend(); ++it)
                if (it.value() > 0 && sexOf.value(it.key()) == QLatin1String(k == 0 ? "F" : "M"))
                    expected.insert(QStringLiteral("K%1").arg(it.key()), it.value());
            note(
                QStringLiteral("individual score page, %1, %2").arg(group, QLatin1String(sexes[k])),
                compareCell(swimmers.value(k * ages.size() + g), swimmerLine, expected));
        }
    }
}

// The pages of one printout: none holds nothing but its header block (`headers`), page number
// and footer.
QString ReferenceRun::checkPaging(const RecordingPrinter &paper, const QStringList &headers) const
{
    static const QRegularExpression pageNumber(QStringLiteral("^Page\\s*\\d+$"));
    const std::vector<RecordingPrinter::Page> pages = paper.allPages();
    for (std::size_t p = 0; p < pages.size(); ++p) {
        bool content = false;
        for (const RecordingPrinter::Text &t : pages[p].texts) {
            const QString text = t.text.trimmed();
            if (!text.isEmpty() && !headers.contains(text) && !pageNumber.match(text).hasMatch()
                && !text.startsWith(QLatin1String("QVR ")))
                content = true;
        }
        if (!content)
            return QStringLiteral("page %1 of %2 holds nothing but its header and footer")
                .arg(p + 1)
                .arg(pages.size());
    }
    return {};
}

void ReferenceRun::checkMoreLists()
{
    RESULTS results;
    results.setDB(*m_db);
    // One column a page: a page's lines read in order.
    results.setColumns(1);
    clsPrinters printer;
    // The lists by age group of every event, of the swims that decide its places (the timed
    // finals, or the final): printed and the web page; and the results printout by age of its
    // first swims (the timed finals, or the prelims).
    for (const int e : m_generated.eventKeys) {
        const PR::Event &event = m_facts.events[e];
        const int decides = event.final ? 3 : 1;
        m_paper->clear();
        results.printResultsByAge(printer, { e }, {}, {}, 1, false);
        note(QStringLiteral("results by age group"),
            checkAgeGroupList(printed(), e, decides, true,
                [](const AgeGroup &g) { return g.AgeString().trimmed(); }));
        m_scoring->printPrelimResults(e, 1, false, true);
        note(QStringLiteral("results printout by age group"),
            checkAgeGroupList(printed(), e, event.final ? 2 : 1, true, [](const AgeGroup &g) {
                return (Str(g.minage()) + QStringLiteral(" - ") + Str(g.maxage())).trimmed();
            }));
        WebExport web;
        web.setDB(*m_db);
        note(QStringLiteral("web result page by age group"),
            checkAgeGroupList(
                QString::fromLatin1(web.ageGroupResultPage(e)).split(QStringLiteral("\r\n")), e,
                decides, false,
                [](const AgeGroup &g) { return HtmlText::escape(g.AgeString()).trimmed(); }));
    }

    // Every event's results in one printout: no page without a line of its own, and no
    // "Prelims" without a prelim swim under it.
    const QStringList headers { QStringLiteral("Championship results"), QStringLiteral("Final") };
    // Under a header and without, in two columns a page as the meet's results print, then in
    // one, which reads in order below.
    for (const auto &[withHeader, columns] :
        { std::pair { true, 2 }, { false, 2 }, { false, 1 } }) {
        results.setColumns(columns);
        m_paper->clear();
        results.printResults(printer, m_generated.eventKeys, withHeader ? headers.at(0) : QString(),
            withHeader ? headers.at(1) : QString(), 1, false);
        note(QStringLiteral("results list of every event, its pages%1, %2 column(s)")
                 .arg(withHeader ? QStringLiteral(" under a header") : QString())
                 .arg(columns),
            checkPaging(*m_paper, headers));
    }
    const QStringList lines = printed();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i) != Prelims)
            continue;
        bool swim = false;
        for (qsizetype j = i + 1;
             j < lines.size() && !lines.at(j).startsWith(QLatin1String("Event")); ++j)
            swim = swim || nameInLine().match(lines.at(j)).hasMatch();
        if (!swim) {
            note(QStringLiteral("results list of every event"),
                QStringLiteral("\"Prelims\" with no prelim swim under it (next line \"%1\")")
                    .arg(lines.value(i + 1)));
            break;
        }
    }
    m_paper->clear();
    checkScorePages();
}

void ReferenceRun::run()
{
    build();
    if (::testing::Test::HasFatalFailure())
        return;
    // Each level once, the meets starting at different ones; one pass of two or three levels
    // places by result times, and one leaves the group names empty.
    using L = PR::Level;
    const L orders[3][3] = { { L::Two, L::Three, L::Single }, { L::Three, L::Single, L::Two },
        { L::Single, L::Two, L::Three } };
    QList<PR::Type> types;
    int levels = 0;
    for (const L level : orders[m_index % 3]) {
        PR::Type t;
        t.level = level;
        if (level != L::Single) {
            t.byResults = levels == m_index % 2;
            if (levels != (m_index / 2) % 2)
                t.names = QStringList { QStringLiteral("Gold"), QStringLiteral("Silver"),
                    QStringLiteral("Bronze") };
            else
                t.names = QStringList { QString(), QString(), QString() };
            ++levels;
        }
        types << t;
    }

    struct Command
    {
        const char *name;
        void (ReferenceRun::*run)();
    };
    const Command commands[] = { { "Save times", &ReferenceRun::saveTimes },
        { "the results printouts", &ReferenceRun::resultPrintouts },
        { "Place and score", &ReferenceRun::placeAndScore },
        { "Rescore entire meet", &ReferenceRun::rescore } };
    const auto place = [&](const QList<int> &order) {
        for (const int c : order) {
            m_step = QStringLiteral("after ") + QLatin1String(commands[c].name);
            (this->*commands[c].run)();
            refresh();
            checkStored();
        }
        m_step = QStringLiteral("after every placing command");
        checkLists();
    };

    // Finalists deleted, and the lanes changed, at the first type that places final heats by
    // their seats.
    bool deleted = false;
    const auto deleteAtSingleLevel = [&] {
        if (!deleted && m_type.level == PR::Level::Single) {
            deleteFinalists();
            changeLanesWithoutRescore();
            deleted = true;
        }
    };

    setTypeDirectly(types.at(0));
    place({ 0, 1, 2, 3 });
    seedFinalsInTheDialog();
    refresh();
    checkStored();
    rescore();
    refresh();
    checkStored();
    checkLists();
    typeOnSwimmersTab();
    checkStored();
    checkLists();
    printWithRowPending();
    exportWithRowPending();
    deleteAtSingleLevel();
    // The edits after placing at the first type that places in groups.
    bool edited = false;
    if (m_type.level != PR::Level::Single) {
        editAfterPlacing();
        edited = true;
    }
    const QList<int> orderOfPass[] = { { 3, 2, 0, 1 }, { 1, 0, 3, 2 } };
    for (int pass = 1; pass < 3; ++pass) {
        // The meet's own results file, written at the type of places it had.
        const QString before = m_type.text();
        const QString own = pass == 1 ? writeResultsFile(QStringLiteral("own results")) : QString();
        saveAndClose(types.at(pass));
        m_step = QStringLiteral("after Save and Close in the place-and-score window set it, "
                                "before any placing");
        checkStored();
        checkLists();
        if (!own.isEmpty()) {
            readResultsFile(own,
                QStringLiteral("after its own results file, written at %1, read back").arg(before));
            readResultsFile(own, QStringLiteral("after the same results file read again"));
        }
        place(orderOfPass[pass - 1]);
        deleteAtSingleLevel();
        if (!edited && m_type.level != PR::Level::Single) {
            editAfterPlacing();
            edited = true;
        }
    }
    // A points list and a team maximum changed; the award labels and every list after.
    changePointsAndMaximum();
    changeRelayPointsAndMaximum();
    // In every other meet, two clubs and two swimmers whose totals print alike, reached by
    // different sums.
    if (m_index % 2 == 0)
        equalTotalsByOtherSums();
    m_step = QStringLiteral("after the points changed, Place and score with its labels");
    placeAndScore();
    refresh();
    checkStored();
    m_step = QStringLiteral("after the points changed");
    checkLists();
    m_step = QStringLiteral("after every placing command");
    checkResultsFile();
    twoFlights();
    // A meet whose swims hold no place (times typed on the Swimmers tab of a meet never
    // placed, a meet of an older version, a file without places): every list shows the places
    // of the reference all the same.
    m_db->exec(QStringLiteral("UPDATE Results SET Place = 0"));
    refresh();
    m_step = QStringLiteral("with every stored place cleared");
    checkLists();
}

// Half `part` (0 or 1) of the meets of the places check, each meet numbered by its place in
// the whole table (which decides the order of its types of places, its team maximums and
// cuts). 25 meets: one to three final heats, diving finals of two and three heats, cuts at
// seeds and at results, team maximums or none; in the meets of even number totals equal on
// paper by different sums. 1709: one club's two relays of the same legs and time in two
// groups. POOLWICK_PLACES_SEEDS ("3,31,77") runs other seeds, in part 0.
void checkReferenceMeets(int part)
{
    const QString openBefore = SetupData().getDataPath();
    const auto reopen = qScopeGuard([&] { SetupData().setDataPath(openBefore); });
    QList<unsigned> seeds { 19, 5, 42, 29, 13, 1709, 3, 7, 11, 17, 23, 31, 37, 41, 47, 53, 59, 61,
        67, 71, 73, 79, 83, 97, 101 };
    qsizetype first = part == 0 ? 0 : (seeds.size() + 1) / 2;
    qsizetype end = part == 0 ? (seeds.size() + 1) / 2 : seeds.size();
    const QString chosen = qEnvironmentVariable("POOLWICK_PLACES_SEEDS");
    if (!chosen.isEmpty()) {
        seeds.clear();
        for (const QString &seed : chosen.split(QLatin1Char(','), Qt::SkipEmptyParts))
            seeds << seed.trimmed().toUInt();
        first = 0;
        end = part == 0 ? seeds.size() : 0;
    }
    for (qsizetype i = first; i < end; ++i) {
        ReferenceRun run(seeds[i], int(i));
        run.run();
        for (const QString &failure : run.failures())
            ADD_FAILURE() << failure.toStdString();
    }
}

} // namespace

// Over generated championships under way (two or three final heats in most, semifinals,
// exhibition swims, a time trial, a final heat not swum yet, ties, disqualified and scratched
// swims, swims without a time, swim-offs, relays and divers), taken through each type of
// places (single, two and three levels, by seed or result times, with named and unnamed
// groups), the level changed between commands in the place-and-score window, and results
// typed on the Swimmers tab into placed rounds: after every placing command each swim's stored
// place and each entry's points are the reference's (PlacesReference, worked out from the
// rules of placing, not by the program), and every list, page, label, score and file shows
// them: every swim of the round once, each with its place (none for a swim that takes none),
// each group's places under its group's name, each team its total.
TEST(PlacesEverywhere, EveryCommandAndListAgreesWithTheReferencePlacing)
{
    checkReferenceMeets(0);
}

// The same on the second half of the meets, a test of its own so that the halves run side by
// side.
TEST(PlacesEverywhere, EveryCommandAndListAgreesWithTheReferencePlacingOnMoreMeets)
{
    checkReferenceMeets(1);
}
