#include "support/MeetGenerator.h"

#include "entries/Swimmer.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/text/CodePage.h"
#include "support/MeetFixture.h"

#include <QDate>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

namespace {

const QDate ZeroDate(1899, 12, 30);
const QDate MeetDate(2026, 6, 12);
constexpr float NoTime = 10000.0f;

class Draw
{
public:
    explicit Draw(unsigned seed)
        : m_gen(seed)
    { }
    int below(int n) { return n <= 0 ? 0 : int(m_gen() % unsigned(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    bool percent(int p) { return below(100) < p; }
    double unit() { return double(m_gen()) / double(m_gen.max()); }
    template<typename T>
    const T &pick(const QList<T> &list)
    {
        return list.at(below(int(list.size())));
    }

private:
    std::mt19937 m_gen;
};

struct Name
{
    QString last;
    QString first; // the preferred name, stored in Frname
    QString legal; // empty: the first name is the legal one
    QString initial;
};

const QList<QString> Girls { "Mary", "Anna", "Grace", "Chloé", "Zoë", "Nora", "Isla", "Ruby",
    "Hannah", "Ava" };
const QList<QString> Boys { "James", "Liam", "Noah", "José", "Oliver", "Lucas", "Owen", "Jack",
    "Henry", "Leo" };
const QList<QString> GirlsTwoWord { "Mary Ann", "Anna Sofia", "Mary Kate", "Lou Ann", "Ruby Mae" };
const QList<QString> BoysTwoWord { "Jean Luc", "John Paul", "Juan Carlos", "Mark Anthony" };
const QList<QString> Lasts { "Smith", "Nguyen", "O'Brien", "Garcia", "Lee", "MacLeod", "Ng",
    "Wilson", "Smith-Jones", "Perez", "Van Dyke", "De la Cruz" };
// Accents in either case, as clubs type them.
const QList<Name> Accented { { "Muñoz", "José", {}, {} }, { "MUÑOZ", "JOSÉ", {}, {} },
    { "Bélanger", "Élodie", {}, {} }, { "BÉLANGER", "ÉLODIE", {}, "M" },
    { "Åberg", "Märta", {}, {} }, { "Ó Súilleabháin", "Aoife", {}, {} },
    { "Müller", "Jürgen", {}, "K" } };
// Letters that Windows-1252 lacks: a file writes "?" for each.
const QList<Name> OutsideCodePage { { "Ng", "Łucja", {}, {} }, { "Dvořák", "Jiří", {}, {} },
    { "Şahin", "Elif", {}, "A" }, { "Kowalczyk", "Małgorzata", {}, {} },
    { "Nowak", "Paweł", {}, {} } };
// Preferred names beside legal ones.
const QList<Name> Preferred { { "Smith", "Kate", "Katherine", {} },
    { "Hughes", "Beth", "Elizabeth", "R" }, { "Ivanova", "Sasha", "Alexandra", {} },
    { "Turner", "Will", "William", {} }, { "Cole", "Mia", "Maria Isabel", {} } };
const QString LongLast = QStringLiteral("Featherstonehaugh-Montgomeryss"); // Lname holds 30

bool isGirlName(const QString &first)
{
    return Girls.contains(first) || GirlsTwoWord.contains(first)
        || QStringList { "Élodie", "ÉLODIE", "Märta", "Aoife", "Łucja", "Elif", "Małgorzata",
               "Kate", "Beth", "Sasha", "Mia", "Christina", "Alexandria" }
               .contains(first);
}

// The name a record's 28 columns carry: "Last, First I" (the legal first name) in the file's
// code page, cut.
QString columnsName(const QString &last, const QString &first, const QString &initial)
{
    const QString text = last + QStringLiteral(", ") + first + QLatin1Char(' ') + initial;
    return CodePage::fromWindows1252(CodePage::toWindows1252(text)).left(28).trimmed();
}

QString inFile(const QString &text, int width)
{
    return CodePage::fromWindows1252(CodePage::toWindows1252(text)).left(width).trimmed();
}

struct SwimmerRow
{
    Name name;
    QString sex;
    int age = 0;
    QDate birthday; // ZeroDate: none stored
    QString id;
    bool relayOnly = false;
    int key = 0;
};

struct EventRow
{
    int key = 0;
    QString sex;
    int distance = 0;
    int stroke = 0;
    bool final = false;
};

float packTime(double seconds)
{
    return MeetFixture::packTime(seconds);
}

double seconds(float packed)
{
    const double minutes = std::floor(packed / 100.0);
    return minutes * 60.0 + (packed - minutes * 100.0);
}

} // namespace

MeetGenerator::Meet MeetGenerator::build(Database &db, unsigned seed)
{
    Meet meet;
    meet.seed = seed;
    Draw draw(seed);
    meet.finalHeats = draw.between(1, 3);
    meet.exportSplitDistance = draw.pick(QList<int> { 25, 50, 100 });
    meet.splitDistance = meet.exportSplitDistance > 25 && draw.percent(35)
        ? meet.exportSplitDistance / 2
        : meet.exportSplitDistance;

    Transaction tx(db);
    auto insert = [&](const QString &sql, const QVariantList &values) {
        db.exec(sql, values);
        return int(db.lastInsertRowId());
    };

    // Clubs.
    const int clubCount = draw.between(2, 3);
    const QStringList codes { "SEA", "RVR", "LAKE" };
    for (int c = 0; c < clubCount; ++c)
        meet.clubKeys << insert(
            "INSERT INTO Teams (TeamCode, TeamShort, TeamName, LSC, Address, TeamTown, TeamState, "
            "Zip) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
            { codes.at(c), codes.at(c) + " SC", codes.at(c) + " Swim Club", "PC",
                QStringLiteral("%1 Pool Road").arg(c + 1), "Town", "CA",
                QStringLiteral("9400%1").arg(c) });

    // Events: individual ones of both sexes, some with finals, one diving event, relays.
    QList<EventRow> events;
    int number = 100 + draw.below(50);
    auto addEvent = [&](const QString &sex, int distance, int stroke, bool final) {
        EventRow e { 0, sex, distance, stroke, final };
        e.key = insert("INSERT INTO Events (EventNumber, strokeKey, Distance, Minage, Maxage, Sex, "
                       "SeedCourseKey, SlowCut, FastCut, Final, Price, TimeTrial, Scoring, "
                       "HeatsAtNight, ScoreNameKey) VALUES (?, ?, ?, 0, 18, ?, 1, 0, 0, ?, 0, 0, "
                       "-1, 0, 1)",
            { QString::number(number), stroke, distance, sex, final ? -1 : 0 });
        number += 1 + draw.below(3);
        events << e;
        meet.eventKeys << e.key;
        if (final)
            meet.finalsEventKeys << e.key;
        if (stroke >= 6 && stroke <= 7)
            meet.relayEventKeys << e.key;
        if (stroke == 8)
            meet.divingEventKeys << e.key;
    };
    for (const QString &sex : { QStringLiteral("F"), QStringLiteral("M") }) {
        addEvent(sex, 50, 1, true);
        addEvent(sex, draw.pick(QList<int> { 100, 200 }), 1 + draw.below(5), false);
        addEvent(sex, 100, 2 + draw.below(3), draw.percent(50));
    }
    addEvent(draw.percent(50) ? "F" : "M", 1, 8, draw.percent(50));
    addEvent("F", 200, 6, false);
    addEvent("M", 200, 7, false);
    addEvent(draw.percent(50) ? "F" : "M", 400, 6, true);

    // Swimmers of each club.
    QHash<int, QList<SwimmerRow>> clubSwimmers;
    QSet<QString> ids;
    auto newId = [&](const QDate &born) {
        for (;;) {
            QString id = born.toString("MMddyy");
            for (int i = 0; i < 8; ++i)
                id += QChar(i == 7 && draw.percent(30) ? u'*' : char16_t(u'A' + draw.below(26)));
            if (!ids.contains(id)) {
                ids.insert(id);
                return id;
            }
        }
    };
    for (int club : meet.clubKeys) {
        QList<SwimmerRow> &kids = clubSwimmers[club];
        auto person = [&](const Name &name, const QString &sex, bool withId, bool withBirthday,
                          bool relayOnly = false) {
            SwimmerRow s;
            s.name = name;
            s.sex = sex;
            s.age = draw.between(9, 18);
            const QDate born = MeetDate.addYears(-s.age).addDays(-1 - draw.below(360));
            s.birthday = withBirthday ? born : ZeroDate;
            if (withId)
                s.id = newId(born);
            s.relayOnly = relayOnly;
            kids << s;
        };
        auto initial
            = [&]() { return draw.percent(50) ? QString(QChar(u'A' + draw.below(26))) : ""; };
        auto sexOf = [&](const QString &first) { return isGirlName(first) ? "F" : "M"; };
        const int plain = draw.between(5, 8);
        for (int i = 0; i < plain; ++i) {
            const bool girl = draw.percent(50);
            const QString first = draw.percent(25) ? draw.pick(girl ? GirlsTwoWord : BoysTwoWord)
                                                   : draw.pick(girl ? Girls : Boys);
            person({ draw.pick(Lasts), first, {}, initial() }, girl ? "F" : "M", draw.percent(85),
                draw.percent(80));
        }
        // Names the 28 columns cut, at any position from the last name to the initial.
        for (int i = 0, n = draw.between(2, 4); i < n; ++i) {
            const bool girl = draw.percent(50);
            const QString first = draw.percent(40) ? draw.pick(girl ? GirlsTwoWord : BoysTwoWord)
                                                   : draw.pick(girl ? Girls : Boys);
            const QString init = initial();
            const int tail = 2 + int(first.size()) + (init.isEmpty() ? 0 : 2);
            const int over = draw.between(-1, tail + 3);
            const int lastLength = std::clamp(28 + over - tail, 8, int(LongLast.size()));
            QString last = LongLast.left(lastLength);
            if (last.endsWith(u'-'))
                last.chop(1);
            person({ last, first, {}, init }, girl ? "F" : "M", true, draw.percent(70));
        }
        if (draw.percent(70)) {
            const Name n = draw.pick(Accented);
            person(n, sexOf(n.first), draw.percent(80), true);
        }
        if (draw.percent(70)) {
            const Name n = draw.pick(OutsideCodePage);
            person(n, sexOf(n.first), true, draw.percent(60));
        }
        if (draw.percent(70)) {
            const Name n = draw.pick(Preferred);
            person(n, sexOf(n.first), draw.percent(80), true);
        }
        // Siblings whose names the 28 columns make equal: Christopher with an ID, Christina
        // with or without one.
        if (draw.percent(60)) {
            person({ "Featherstonehaugh-Smith", "Christopher", {}, {} }, "M", true, true);
            person({ "Featherstonehaugh-Smith", "Christina", {}, {} }, "F", draw.percent(50),
                draw.percent(50));
        }
        // Namesakes: one with an ID (and maybe a birth date), one without an ID.
        if (draw.percent(70)) {
            const bool girl = draw.percent(50);
            const Name n { draw.pick(Lasts), draw.pick(girl ? Girls : Boys), {}, initial() };
            person(n, girl ? "F" : "M", true, draw.percent(60));
            person(n, girl ? "F" : "M", false, draw.percent(40));
        }
        // Relay-only swimmers, whose "Last, First" passes 28 columns.
        for (int i = 0, n = draw.below(3); i < n; ++i) {
            const bool girl = draw.percent(50);
            person({ LongLast.left(draw.between(20, int(LongLast.size()))),
                       girl ? "Alexandria" : "Maximilian", {}, {} },
                girl ? "F" : "M", true, draw.percent(50), true);
        }

        // A club file cannot tell apart two swimmers of one written name without IDs: the later
        // one gets an ID.
        QSet<QString> withoutId;
        for (SwimmerRow &s : kids) {
            if (!s.id.isEmpty())
                continue;
            const QString written = columnsName(
                s.name.last, s.name.legal.isEmpty() ? s.name.first : s.name.legal, s.name.initial)
                                        .toLower();
            if (withoutId.contains(written))
                s.id = newId(MeetDate.addYears(-s.age).addDays(-1 - draw.below(360)));
            else
                withoutId.insert(written);
        }
        for (SwimmerRow &s : kids) {
            s.key = insert("INSERT INTO Swimmer (Frname, Lname, LegalName, Sex, Initial, Birthday, "
                           "ID, AgeClass, RelayOnly, RelayTeam, TeamKey, Attached) VALUES (?, ?, "
                           "?, ?, ?, ?, ?, ?, ?, 0, ?, ?)",
                { s.name.first, s.name.last, s.name.legal, s.sex, s.name.initial,
                    s.birthday.startOfDay(), s.id, s.age, s.relayOnly ? -1 : 0, club,
                    draw.percent(90) ? -1 : 0 });
        }
    }

    // Entries and first swims.
    auto addSwim = [&](int entry, int raceType, float result, bool dq, bool scratch, int heat,
                       int lane) {
        const int rk = insert("INSERT INTO Results (Entrykey, Result, PrelimSeed, Backup, "
                              "CourseKey, Place, Judges, DQ, Scratch, raceType) VALUES (?, ?, 0, "
                              "?, 1, 0, 0, ?, ?, ?)",
            { entry, result, result, dq ? -1 : 0, scratch ? -1 : 0, raceType });
        insert("INSERT INTO Seeding (ResultKey, Heat, Lane) VALUES (?, ?, ?)", { rk, heat, lane });
        return rk;
    };
    auto addSplits = [&](int resultKey, int distance, float result) {
        const int count = distance / meet.splitDistance;
        if (count < 1 || result >= NoTime || !draw.percent(50))
            return;
        const double total = seconds(result);
        for (int k = 1; k <= count; ++k) {
            // Blank slots: a split not taken.
            if (count > 1 && draw.percent(15))
                continue;
            const double at = k == count ? total : total * k / count * (0.97 + 0.02 * draw.unit());
            insert("INSERT INTO Splits (ResultKey, Time, Sequence) VALUES (?, ?, ?)",
                { resultKey, packTime(at), k });
        }
    };
    static const double per50[] = { 0, 28, 32, 36, 31, 34, 27, 30 };
    auto seedFor = [&](const EventRow &e, int age) -> float {
        if (e.stroke == 8) // points; whole digits past 59 on purpose
            return float(std::round((150.0 + draw.unit() * 300.0) * 100.0) / 100.0);
        return packTime(per50[e.stroke] * (e.distance / 50.0) * (1.0 + (18 - age) * 0.03)
            * (1.0 + draw.unit() * 0.2));
    };

    // Every swimmer but the relay-only ones enters two or three events of the right sex
    // (divers among them); every swimmer without an ID swims at least one race.
    struct FirstSwim
    {
        int entry = 0;
        int resultKey = 0;
        float result = 0;
        bool dq = false;
        bool scratch = false;
    };
    QHash<int, QList<FirstSwim>> swimsOfEvent;
    QHash<int, int> entryOfResult;
    for (int club : meet.clubKeys) {
        for (const SwimmerRow &s : clubSwimmers.value(club)) {
            if (s.relayOnly)
                continue;
            QList<EventRow> open;
            for (const EventRow &e : events)
                if (e.sex == s.sex && e.stroke < 6)
                    open << e;
            const int n = std::min<int>(draw.between(2, 3), int(open.size()));
            for (int i = 0; i < n; ++i) {
                int at = draw.below(int(open.size()));
                if (i == 0)
                    while (open.at(at).stroke == 8)
                        at = draw.below(int(open.size()));
                const EventRow e = open.takeAt(at);
                int course = 1;
                if (draw.percent(12))
                    course = 2 + draw.below(2);
                const float seed = draw.percent(6) ? NoTime : seedFor(e, s.age);
                const int entry
                    = insert("INSERT INTO Entry (SwimmerKey, EventKey, SeedTime, Bonus, "
                             "SeedCourse, Points, Unofficial) VALUES (?, ?, ?, 0, ?, "
                             "0, 0)",
                        { s.key, e.key, seed, course });
                swimsOfEvent[e.key] << FirstSwim { entry };
            }
        }
    }

    // Relay teams (one or two letters per club and relay event), each with 0 to 5 legs of its
    // club's swimmers of the event's sex, relay-only ones among them.
    QHash<int, QList<int>> legsOfSwim; // result key -> swimmer keys in leg order
    QHash<int, int> finalOf; // a relay's first swim -> its final
    QHash<int, int> teamOfEntry;
    QHash<QString, int> relayTeams;
    for (const EventRow &e : events) {
        if (e.stroke < 6 || e.stroke > 7)
            continue;
        for (int club : meet.clubKeys) {
            const int letters = draw.between(1, 2);
            for (int l = 0; l < letters; ++l) {
                // One relay team per club, letter and sex swims every relay event of its sex.
                const QString teamName = QStringLiteral("%1 %2 %3").arg(club).arg(l).arg(e.sex);
                int team = relayTeams.value(teamName);
                if (team == 0)
                    team = relayTeams[teamName] = insert("INSERT INTO Swimmer (Frname, Lname, "
                                                         "LegalName, Sex, Initial, Birthday, ID, "
                                                         "AgeClass, RelayOnly, RelayTeam, TeamKey, "
                                                         "Attached) VALUES (?, ?, '', ?, '', "
                                                         "?, '', 0, 0, -1, ?, -1)",
                        { codes.at(meet.clubKeys.indexOf(club)) + " SC", QString(QChar(u'A' + l)),
                            e.sex, ZeroDate.startOfDay(), club });
                const int entry
                    = insert("INSERT INTO Entry (SwimmerKey, EventKey, SeedTime, Bonus, "
                             "SeedCourse, Points, Unofficial) VALUES (?, ?, ?, 0, 1, "
                             "0, 0)",
                        { team, e.key, packTime(seconds(seedFor(e, 16)) * 0.97) });
                swimsOfEvent[e.key] << FirstSwim { entry };
                teamOfEntry.insert(entry, club);
            }
        }
    }

    // First swims: heats in seed order, slowest heat first; results near the seed.
    for (const EventRow &e : events) {
        QList<FirstSwim> &swims = swimsOfEvent[e.key];
        const bool relay = e.stroke == 6 || e.stroke == 7;
        const bool diving = e.stroke == 8;
        int lane = 0;
        int heat = 1;
        QList<float> earlier;
        for (FirstSwim &f : swims) {
            const float seed = float(
                db.scalar("SELECT SeedTime FROM Entry WHERE Entrykey = ?", { f.entry }).toDouble());
            f.scratch = !relay && draw.percent(5);
            float result = NoTime;
            if (!f.scratch && (relay || !draw.percent(4))) {
                if (diving) {
                    result = float(std::round((150.0 + draw.unit() * 300.0) * 100.0) / 100.0);
                } else {
                    const double base = seed < NoTime ? seconds(seed)
                                                      : per50[e.stroke] * (e.distance / 50.0) * 1.2;
                    result = packTime(std::round(base * (0.97 + 0.06 * draw.unit()) * 10) / 10);
                }
                // Ties: the time of an earlier swim of the event.
                if (!earlier.isEmpty() && draw.percent(12))
                    result = draw.pick(earlier);
                earlier << result;
                f.dq = draw.percent(6);
            }
            f.result = result;
            if (!f.scratch && ++lane > meet.lanes) {
                lane = 1;
                ++heat;
            }
            f.resultKey = addSwim(f.entry, e.final ? 2 : 1, result, f.dq, f.scratch,
                f.scratch ? 0 : heat, f.scratch ? 0 : lane);
            entryOfResult.insert(f.resultKey, f.entry);
            if (!diving)
                addSplits(f.resultKey, e.distance, result);
        }

        // Swim-offs of tied first swims (of a timed final or a prelim), one tie per event at
        // most. The ties in time order, so the same seed makes the same swim-offs.
        std::map<float, QList<FirstSwim>> byTime;
        for (const FirstSwim &f : swims)
            if (!f.dq && !f.scratch && f.result < NoTime)
                byTime[f.result] << f;
        for (const auto &[time, tied] : byTime) {
            if (tied.size() < 2 || diving || !draw.percent(60))
                continue;
            int offLane = 0;
            for (const FirstSwim &f : tied) {
                ++offLane;
                addSwim(
                    f.entry, 4, packTime(seconds(time) - 0.1 * offLane), false, false, 1, offLane);
            }
            break;
        }

        // Finals: the fastest first swims, fastest final heat numbered highest.
        if (e.final) {
            QList<FirstSwim> ranked;
            for (const FirstSwim &f : swims)
                if (!f.dq && !f.scratch && f.result < NoTime)
                    ranked << f;
            std::stable_sort(
                ranked.begin(), ranked.end(), [&](const FirstSwim &a, const FirstSwim &b) {
                    return diving ? a.result > b.result : a.result < b.result;
                });
            const int finalists = std::min<int>(
                int(ranked.size()), meet.lanes * meet.finalHeats - draw.below(meet.lanes / 2));
            QList<float> finalTimes;
            for (int i = 0; i < finalists; ++i) {
                const FirstSwim &f = ranked.at(i);
                float time = packTime(
                    std::round(seconds(f.result) * (0.97 + 0.05 * draw.unit()) * 10) / 10);
                if (!finalTimes.isEmpty() && draw.percent(12))
                    time = draw.pick(finalTimes);
                finalTimes << time;
                const int rk = addSwim(f.entry, 3, time, draw.percent(8), false,
                    meet.finalHeats - i / meet.lanes, 1 + i % meet.lanes);
                entryOfResult.insert(rk, f.entry);
                addSplits(rk, e.distance, time);
                if (relay)
                    finalOf.insert(f.resultKey, rk);
            }
        }
    }

    // Legs.
    auto clubKidsOfSex = [&](int club, const QString &sex) {
        QList<int> out;
        for (const SwimmerRow &s : clubSwimmers.value(club))
            if (s.sex == sex)
                out << s.key;
        return out;
    };
    for (const EventRow &e : events) {
        if (e.stroke < 6 || e.stroke > 7)
            continue;
        for (const FirstSwim &f : swimsOfEvent.value(e.key)) {
            QList<int> pool = clubKidsOfSex(teamOfEntry.value(f.entry), e.sex);
            const int count = std::min<int>(
                int(pool.size()), draw.pick(QList<int> { 0, 1, 2, 3, 4, 4, 4, 4, 5 }));
            QList<int> legs;
            for (int k = 0; k < count; ++k)
                legs << pool.takeAt(draw.below(int(pool.size())));
            legsOfSwim[f.resultKey] = legs;
            if (!finalOf.contains(f.resultKey))
                continue;
            // The final's legs: the prelim's, one of them maybe swapped for a swimmer who swims
            // only the final, the first two maybe changing places.
            QList<int> finalLegs = legs;
            if (!finalLegs.isEmpty() && !pool.isEmpty() && draw.percent(50))
                finalLegs[draw.below(int(finalLegs.size()))]
                    = pool.takeAt(draw.below(int(pool.size())));
            if (finalLegs.size() >= 2 && draw.percent(30))
                std::swap(finalLegs[0], finalLegs[1]);
            legsOfSwim[finalOf.value(f.resultKey)] = finalLegs;
        }
    }
    for (auto it = legsOfSwim.constBegin(); it != legsOfSwim.constEnd(); ++it)
        for (int k = 0; k < it->size(); ++k)
            insert("INSERT INTO RelayNames (ResultKey, swimmerKey, \"Order\") VALUES (?, ?, ?)",
                { it.key(), it->at(k), k + 1 });
    tx.commit();
    return meet;
}

// ---- The dump ----------------------------------------------------------------------------------

namespace MeetDump {

namespace {

QString timeText(double t)
{
    return QString::number(t, 'f', 2);
}

struct Who
{
    QString key; // the swimmer as the rows name it
    QString details; // the S row's fields
    bool relayTeam = false;
};

} // namespace

QStringList rows(Database &db, Carried carried, bool onlyCarried)
{
    const bool everything = carried == Carried::Everything;
    const bool results = carried == Carried::ResultsFile;

    // Which swims a file carries: a results file leaves out divers' swims and relays without a
    // time; its finals are the swims in a final lane.
    auto carriedSwim = [&](int stroke, int raceType, float result, int lane) {
        if (everything || !onlyCarried)
            return true;
        if (carried == Carried::ClubEntryFile)
            return raceType == 1 || raceType == 2;
        if (stroke == 8 || raceType == 4 || raceType == 6)
            return false;
        if (stroke >= 6 && stroke <= 7 && (raceType == 1 || raceType == 2)
            && (!(result > 0) || result == NoTime))
            return false;
        return raceType != 3 || (lane >= 1 && lane <= 10);
    };

    // Swims (all of them; filtered per kind below).
    struct Swim
    {
        int resultKey, entryKey, swimmerKey, eventKey, stroke, raceType, heat, lane, place;
        float result, seed;
        int seedCourse;
        bool dq, scratch, relayTeam;
        QString eventNumber;
    };
    QList<Swim> swims;
    {
        auto q = db.prepareFresh(
            "SELECT Results.ResultKey, Entry.Entrykey, Entry.SwimmerKey, Events.EventKey, "
            "Events.strokeKey, Results.raceType, IFNULL(Seeding.Heat, 0), IFNULL(Seeding.Lane, 0), "
            "IFNULL(Results.Place, 0), Results.Result, Entry.SeedTime, IFNULL(Entry.SeedCourse, "
            "0), "
            "IFNULL(Results.DQ, 0), IFNULL(Results.Scratch, 0), IFNULL(Swimmer.RelayTeam, 0), "
            "Events.EventNumber FROM ((Results JOIN Entry ON Entry.Entrykey = Results.Entrykey) "
            "JOIN Events ON Events.EventKey = Entry.EventKey) JOIN Swimmer ON Swimmer.SwimmerKey "
            "= Entry.SwimmerKey LEFT JOIN Seeding ON Seeding.SeedKey = (SELECT MIN(SeedKey) FROM "
            "Seeding s WHERE s.ResultKey = Results.ResultKey)");
        while (q->step())
            swims << Swim { q->intValue(0), q->intValue(1), q->intValue(2), q->intValue(3),
                q->intValue(4), q->intValue(5), q->intValue(6), q->intValue(7), q->intValue(8),
                float(q->doubleValue(9)), float(q->doubleValue(10)), q->intValue(11),
                q->intValue(12) != 0, q->intValue(13) != 0, q->intValue(14) != 0,
                q->textValue(15) };
    }
    QHash<int, QList<std::pair<int, int>>> legs; // result key -> (order, swimmer key)
    {
        auto q = db.prepareFresh(
            "SELECT ResultKey, \"Order\", swimmerKey FROM RelayNames ORDER BY ResultKey, "
            "\"Order\", relayNameKey");
        while (q->step())
            legs[q->intValue(0)].append({ q->intValue(1), q->intValue(2) });
    }

    // The swims a file carries, and the swimmers it carries: a D0 for an individual swim (then
    // its name is "Last, Legal I"), an F0 for a leg only (then "Last, First").
    QSet<int> keptSwims;
    QSet<int> withD0;
    QSet<int> asLeg;
    for (const Swim &s : swims) {
        if (!carriedSwim(s.stroke, s.raceType, s.result, s.lane))
            continue;
        if (results && s.raceType == 3) {
            // A results file carries the first final of a swimmer in the event only.
            bool first = true;
            for (const Swim &o : swims)
                if (o.entryKey == s.entryKey && o.raceType == 3 && o.resultKey < s.resultKey
                    && o.lane >= 1 && o.lane <= 10)
                    first = false;
            if (!first)
                continue;
        }
        keptSwims.insert(s.resultKey);
        if (!s.relayTeam)
            withD0.insert(s.swimmerKey);
        for (const auto &leg : legs.value(s.resultKey))
            asLeg.insert(leg.second);
    }

    // Swimmers.
    QHash<int, Who> who;
    const int idYear = Swimmer::idYear(db);
    {
        auto q = db.prepareFresh(
            "SELECT Swimmer.SwimmerKey, IFNULL(Teams.TeamCode, ''), Swimmer.Lname, Swimmer.Frname, "
            "IFNULL(Swimmer.LegalName, ''), IFNULL(Swimmer.Initial, ''), Swimmer.Sex, "
            "IFNULL(Swimmer.ID, ''), Swimmer.Birthday, Swimmer.AgeClass, "
            "IFNULL(Swimmer.Attached, 0), IFNULL(Swimmer.RelayOnly, 0), "
            "IFNULL(Swimmer.RelayTeam, 0) FROM Swimmer LEFT JOIN Teams ON Teams.TeamKey = "
            "Swimmer.TeamKey");
        while (q->step()) {
            const int key = q->intValue(0);
            const QString club = q->textValue(1);
            const QString last = q->textValue(2);
            const QString first = q->textValue(3);
            const QString legal = q->textValue(4);
            const QString initial = q->textValue(5);
            const QString sex = q->textValue(6);
            const QString id = q->textValue(7);
            const QDate stored = QDate::fromString(q->textValue(8).left(10), "yyyy-MM-dd");
            const int age = q->intValue(9);
            const bool attached = q->intValue(10) != 0;
            Who w;
            w.relayTeam = q->intValue(12) != 0;
            if (w.relayTeam) {
                QString letter = last.trimmed();
                w.key = club + " relay " + letter.left(1) + " " + sex;
                who.insert(key, w);
                continue;
            }
            const QString birthday
                = Swimmer::fBirthday(stored, id, legal, first, [idYear] { return idYear; });
            const QDate born = QDate::fromString(birthday, "MMddyyyy");
            const QString shown = born.isValid() && born.year() >= 1901 ? birthday : QString();
            if (everything) {
                // No legal name stored means the first name is the legal one. A first name
                // read again from a file is stored capitalised when the file gives it in
                // capitals, as every swimmer a file adds: its letters' case is not compared.
                w.key = club + " " + last + ", " + first.toLower() + " ("
                    + (legal.isEmpty() ? first : legal).toLower() + ") " + initial + " #" + id
                    + " b" + stored.toString("yyyy-MM-dd");
                w.details = QStringList { sex, QString::number(age), attached ? "A" : "U",
                    q->intValue(11) != 0 ? "relay only" : "" }
                                .join('|');
            } else {
                const bool d0 = !onlyCarried ? !asLeg.contains(key) || withD0.contains(key)
                                             : withD0.contains(key);
                // A swimmer read from a leg only has no initial nor legal name: the F0's
                // "Last, First" then reads back as its own name.
                // A swimmer a file adds has her names capitalised when the file gives them in
                // capitals: the case of a name's letters is not compared.
                const QString name
                    = (d0 ? columnsName(last, legal.isEmpty() ? first : legal, initial)
                          : inFile(last + ", " + first, 28))
                          .toLower();
                w.key = club + " " + (id.isEmpty() ? name + " b" + shown : "#" + id.toUpper());
                w.details = QStringList { name, d0 ? inFile(first, 15).toLower() : QString(), sex,
                    QString::number(age), shown, attached || !d0 ? "A" : "U" }
                                .join('|');
            }
            who.insert(key, w);
        }
    }

    QStringList out;
    // Every swimmer of a meet read from files; of the meet written, those its file carries.
    for (auto it = who.constBegin(); it != who.constEnd(); ++it) {
        if (it->relayTeam)
            continue;
        if (onlyCarried && !everything && !withD0.contains(it.key()) && !asLeg.contains(it.key()))
            continue;
        out << "S|" + it->key + "|" + it->details;
    }

    QSet<int> entriesDone;
    for (const Swim &s : swims) {
        if (!keptSwims.contains(s.resultKey) && onlyCarried)
            continue;
        const QString swimmer = who.value(s.swimmerKey).key;
        const QString event = "ev " + s.eventNumber;
        if (!entriesDone.contains(s.entryKey)) {
            entriesDone.insert(s.entryKey);
            // A results file gives every seed in the meet's course, a relay's too.
            // A no-time seed has no course.
            const bool course = everything
                || (carried == Carried::ClubEntryFile && !s.relayTeam && s.seed < NoTime
                    && s.seed > 0);
            out << "E|" + swimmer + "|" + event + "|seed "
                    + (s.seed >= NoTime || s.seed <= 0 ? QString("NT") : timeText(s.seed))
                    + (course ? "|course " + QString::number(s.seedCourse) : QString());
        }
        if (carried == Carried::ClubEntryFile && !everything) {
            for (const auto &[order, kid] : legs.value(s.resultKey))
                out << "L|" + swimmer + "|" + event + "|leg " + QString::number(order) + "|"
                        + who.value(kid).key;
            continue;
        }
        const QString swim = "|" + event + "|rt " + QString::number(s.raceType);
        QString result;
        if (everything) {
            result = timeText(s.result) + (s.dq ? "|DQ" : "|") + (s.scratch ? "|SCR" : "|");
        } else {
            // A file writes a disqualified or scratched swim's code in place of its time.
            result = s.scratch                            ? QString("SCR")
                : s.dq                                    ? QString("DQ")
                : s.result >= NoTime || s.result <= 11.0f ? QString("NT")
                                                          : timeText(s.result);
        }
        out << "R|" + swimmer + swim + "|" + result + "|h" + QString::number(s.heat) + " l"
                + QString::number(s.lane) + "|place " + QString::number(s.place);
        for (const auto &[order, kid] : legs.value(s.resultKey))
            out << "L|" + swimmer + swim + "|leg " + QString::number(order) + "|"
                    + who.value(kid).key;
    }
    {
        auto q = db.prepareFresh(
            "SELECT ResultKey, Sequence, Time FROM Splits ORDER BY ResultKey, Sequence, SplitKey");
        QHash<int, const Swim *> byKey;
        for (const Swim &s : swims)
            byKey.insert(s.resultKey, &s);
        while (q->step()) {
            const Swim *s = byKey.value(q->intValue(0));
            if (!s) {
                out << "P|split of no swim " + q->textValue(1) + "|" + timeText(q->doubleValue(2));
                continue;
            }
            if (onlyCarried && !keptSwims.contains(s->resultKey))
                continue;
            if (carried == Carried::ClubEntryFile)
                continue;
            // A split of 11.00 or less travels as a blank slot.
            if (!everything && q->doubleValue(2) <= 11.0)
                continue;
            out << "P|" + who.value(s->swimmerKey).key + "|ev " + s->eventNumber + "|rt "
                    + QString::number(s->raceType) + "|split " + q->textValue(1) + "|"
                    + timeText(q->doubleValue(2));
        }
    }
    out.sort();
    return out;
}

QString firstDifference(const QStringList &expected, const QStringList &found)
{
    // A merge of the two sorted lists: the first row one holds and the other lacks, and the
    // first row of the other side that is not in the first (a row that changed shows as both).
    QStringList a = expected;
    QStringList b = found;
    a.sort();
    b.sort();
    QString missing;
    QString added;
    qsizetype i = 0;
    qsizetype k = 0;
    while ((i < a.size() || k < b.size()) && (missing.isEmpty() || added.isEmpty())) {
        if (k >= b.size() || (i < a.size() && a.at(i) < b.at(k))) {
            if (missing.isEmpty())
                missing = a.at(i);
            ++i;
        } else if (i >= a.size() || b.at(k) < a.at(i)) {
            if (added.isEmpty())
                added = b.at(k);
            ++k;
        } else {
            ++i;
            ++k;
        }
    }
    if (missing.isEmpty() && added.isEmpty())
        return {};
    return QStringLiteral("first row lost: %1\n   first row added: %2")
        .arg(missing.isEmpty() ? QStringLiteral("none") : missing,
            added.isEmpty() ? QStringLiteral("none") : added);
}

QString tableCounts(Database &db)
{
    QString out;
    for (const char *table :
        { "Teams", "Swimmer", "Entry", "Results", "Seeding", "Splits", "RelayNames", "Events" })
        out += QString("%1 %2 ").arg(table).arg(
            db.scalar(QString("SELECT COUNT(*) FROM %1").arg(table)).toInt());
    return out.trimmed();
}

void copyEvents(Database &from, Database &to)
{
    auto rows = from.prepareFresh("SELECT * FROM Events ORDER BY EventKey DESC");
    Transaction tx(to);
    while (rows->step()) {
        QStringList names;
        QStringList marks;
        QVariantList values;
        for (int c = 0; c < rows->columnCount(); ++c) {
            if (rows->columnName(c).compare("EventKey", Qt::CaseInsensitive) == 0)
                continue;
            names << '"' + rows->columnName(c) + '"';
            marks << "?";
            values << rows->value(c);
        }
        to.exec("INSERT INTO Events (" + names.join(',') + ") VALUES (" + marks.join(',') + ")",
            values);
    }
    tx.commit();
}

} // namespace MeetDump

// ---- Shapes of a championship under way -------------------------------------------------------

namespace MeetShapes {

Added addRoundsUnderWay(Database &db, const MeetGenerator::Meet &meet)
{
    Added added;
    // A draw of its own, so the meets that build made stay as they were.
    Draw draw(meet.seed * 2654435761u + 97u);
    Transaction tx(db);
    auto keys = [&](const QString &sql, const QVariantList &values = {}) {
        QList<int> out;
        auto q = db.prepareFresh(sql);
        q->bindAll(values);
        while (q->step())
            out << q->intValue(0);
        return out;
    };
    auto strokeOf = [&](int event) {
        return db.scalar("SELECT strokeKey FROM Events WHERE EventKey = ?", { event }).toInt();
    };

    // A time trial: an individual swimming event without finals.
    QList<int> timed;
    for (int e : meet.eventKeys)
        if (!meet.finalsEventKeys.contains(e) && strokeOf(e) <= 5)
            timed << e;
    if (!timed.isEmpty()) {
        added.timeTrialEvent = draw.pick(timed);
        db.exec("UPDATE Events SET TimeTrial = -1 WHERE EventKey = ?", { added.timeTrialEvent });
    }

    // Semifinals: the best prelim swims (not disqualified, with a time) of one event, two heats
    // of the pool's lanes, the faster heat numbered 2; results near the prelim's.
    QList<int> swimmingFinals;
    for (int e : meet.finalsEventKeys)
        if (strokeOf(e) <= 5)
            swimmingFinals << e;
    if (!swimmingFinals.isEmpty()) {
        const int e = draw.pick(swimmingFinals);
        added.semifinalEvent = e;
        auto q = db.prepareFresh(
            "SELECT Results.Entrykey, Results.Result FROM Results JOIN Entry ON Entry.Entrykey = "
            "Results.Entrykey WHERE Entry.EventKey = ? AND Results.raceType = 2 AND "
            "Results.DQ = 0 AND Results.Scratch = 0 AND Results.Result > 0 AND Results.Result < "
            "10000 ORDER BY Results.Result, Results.ResultKey LIMIT ?");
        q->bindAll({ e, 2 * meet.lanes });
        QList<std::pair<int, float>> best;
        while (q->step())
            best << std::pair<int, float>(q->intValue(0), float(q->doubleValue(1)));
        QList<float> times;
        for (qsizetype i = 0; i < best.size(); ++i) {
            float time = packTime(
                std::round(seconds(best.at(i).second) * (0.98 + 0.04 * draw.unit()) * 10) / 10);
            if (!times.isEmpty() && draw.percent(12))
                time = draw.pick(times);
            times << time;
            db.exec("INSERT INTO Results (Entrykey, Result, PrelimSeed, Backup, CourseKey, Place, "
                    "Judges, DQ, Scratch, raceType) VALUES (?, ?, ?, ?, 1, 0, 0, ?, 0, 6)",
                { best.at(i).first, time, best.at(i).second, time, draw.percent(8) ? -1 : 0 });
            const int rk = int(db.lastInsertRowId());
            db.exec("INSERT INTO Seeding (ResultKey, Heat, Lane) VALUES (?, ?, ?)",
                { rk, 2 - int(i % 2), 1 + int(i / 2) });
        }
    }

    // The top final heat of one swimming event not swum yet.
    if (!swimmingFinals.isEmpty() && draw.percent(40)) {
        const int e = draw.pick(swimmingFinals);
        const QList<int> top = keys(
            "SELECT Results.ResultKey FROM Results JOIN Entry ON Entry.Entrykey = "
            "Results.Entrykey JOIN Seeding ON Seeding.ResultKey = Results.ResultKey WHERE "
            "Entry.EventKey = ? AND Results.raceType = 3 AND Seeding.Heat = (SELECT MAX(s.Heat) "
            "FROM Seeding s JOIN Results r ON r.ResultKey = s.ResultKey JOIN Entry n ON "
            "n.Entrykey = r.Entrykey WHERE n.EventKey = ? AND r.raceType = 3)",
            { e, e });
        if (!top.isEmpty())
            added.unswumFinalEvent = e;
        for (int rk : top) {
            db.exec(
                "UPDATE Results SET Result = 0, Backup = 0, DQ = 0 WHERE ResultKey = ?", { rk });
            db.exec("DELETE FROM Splits WHERE ResultKey = ?", { rk });
        }
    }

    // A swimmer of a slower final heat beats one of the heat above, as a B final's winner often
    // does: the best seeded of the slower heat beats the worst seeded of the faster one (the
    // two nearest in seed, so the two levels' groups most often hold both).
    for (int e : swimmingFinals) {
        if (e == added.unswumFinalEvent)
            continue;
        for (int heat = 1; heat < meet.finalHeats; ++heat) {
            if (!draw.percent(80))
                continue;
            auto bySeed = [&](int h, const char *order) {
                return keys(
                    QStringLiteral(
                        "SELECT Results.ResultKey FROM Results JOIN Entry ON Entry.Entrykey = "
                        "Results.Entrykey JOIN Seeding ON Seeding.ResultKey = Results.ResultKey "
                        "WHERE "
                        "Entry.EventKey = ? AND Results.raceType = 3 AND Seeding.Heat = ? AND "
                        "Results.DQ = 0 AND Results.Result > 0 AND Results.Result < 10000 AND "
                        "Entry.SeedTime < 10000 ORDER BY Entry.SeedTime %1, Results.ResultKey")
                        .arg(QLatin1String(order)),
                    { e, h });
            };
            const QList<int> slower = bySeed(heat, "ASC");
            const QList<int> faster = bySeed(heat + 1, "DESC");
            if (slower.isEmpty() || faster.isEmpty())
                continue;
            auto resultOf = [&](int rk) {
                return float(
                    db.scalar("SELECT Result FROM Results WHERE ResultKey = ?", { rk }).toDouble());
            };
            const float time = packTime(seconds(resultOf(faster.first())) - 0.2);
            if (time >= resultOf(slower.first()))
                continue;
            db.exec("UPDATE Results SET Result = ?, Backup = ? WHERE ResultKey = ?",
                { time, time, slower.first() });
            db.exec("DELETE FROM Splits WHERE ResultKey = ?", { slower.first() });
        }
    }

    // Exhibition swims: entries that swam no later round.
    const QList<int> firstOnly
        = keys("SELECT Entry.Entrykey FROM Entry WHERE NOT EXISTS (SELECT 1 FROM Results WHERE "
               "Results.Entrykey = Entry.Entrykey AND Results.raceType NOT IN (1, 2)) ORDER BY "
               "Entry.Entrykey");
    for (int entry : firstOnly) {
        if (draw.percent(7)) {
            db.exec("UPDATE Entry SET Unofficial = -1 WHERE Entrykey = ?", { entry });
            added.exhibitionEntries << entry;
        }
    }
    tx.commit();
    return added;
}

} // namespace MeetShapes
