/*
 * Builds meet databases for tests. createMeet makes an empty meet, and build fills it from Options
 * with clubs, events, swimmers, relay teams and entries drawn from a seeded generator. swim then
 * writes results, heats, splits, relay legs and finals on top. build returns the keys it made in
 * Contents, which swim needs, so the order is createMeet, build, then swim, each in its own
 * transaction. The same seed and Options give the same meet, since every random choice goes
 * through one Draw in a fixed order.
 */
#include "support/MeetFixture.h"

#include "entries/Entry.h"
#include "entries/RESULTS.h"
#include "entries/Swimmers.h"
#include "entries/team.h"
#include "foundation/course.h"
#include "foundation/stroke.h"
#include "meet/Combined.h"
#include "meet/Events.h"
#include "meet/Meet.h"
#include "meet/RelayNames.h"
#include "meet/Sessions.h"
#include "meet/splits.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "scoring/Scoring.h"
#include "seeding/Seeding.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

// Passed as the birth date of swimmers drawn without a birthday and of every relay team.
const QDate ZeroDate(1899, 12, 30);

// Both first-name lists hold 18 names. build indexes either one with the size of GirlNames, so the
// two must stay the same length.
const char *const GirlNames[] = { "Mary", "Anna", "Emma", "Olivia", "Sophia", "Ava", "Isla",
    "Grace", "Chloe", "Lily", "Zoe", "Ella", "Ruby", "Maya", "Clara", "Nora", "Alice", "Hannah" };
const char *const BoyNames[] = { "James", "Liam", "Noah", "Oliver", "Elijah", "Lucas", "Mason",
    "Ethan", "Logan", "Jacob", "Owen", "Henry", "Jack", "Leo", "Samuel", "Ryan", "Adam", "Daniel" };
const char *const LastNames[] = { "O'Brien", "Smith", "McDonald", "Smith-Jones", "Garcia", "Nguyen",
    "Miller", "Davis", "Lopez", "Wilson", "Anderson", "Thomas", "MacLeod", "Moore", "Jackson",
    "Martin", "Lee", "Perez", "Thompson", "White", "Harris", "Clark", "Lewis", "Robinson", "Walker",
    "Young", "Allen", "King", "Wright", "Scott", "Hill", "Green", "Adams", "Baker", "Nelson" };
// Club i takes entry i % 10, so clubs 1 and 11 share a value.
const char *const Lscs[] = { "NE", "MA", "PV", "NJ", "CT", "AD", "LE", "SE", "MR", "PC" };

struct AgeGroupDef
{
    int min, max;
};
// Event i takes group (i / 10) % 5, so ten events in a row share one age range; the last group
// spans every age.
const AgeGroupDef AgeGroups[] = { { 0, 10 }, { 11, 12 }, { 13, 14 }, { 15, 18 }, { 0, 99 } };

// Distances swum per stroke (stroke key 1..8); relays 6 and 7, diving 8 (one "distance").
QList<int> distancesOf(int strokeKey)
{
    // The distance is taken from this list at (i / 10) % its size, so the length of a list decides
    // which distance each block of ten events swims.
    switch (strokeKey) {
    case 1:
        return { 50, 100, 200, 500 };
    case 5:
        return { 100, 200 };
    case 6:
        return { 200, 400 };
    case 7:
        return { 200 };
    case 8:
        return { 1 };
    default:
        return { 50, 100 };
    }
}

class Draw
{
public:
    explicit Draw(unsigned seed)
        : m_gen(seed)
    { }
    // Returns 0 to n - 1. When n is 0 or less it returns 0 without using a number from the
    // generator, which keeps later draws unchanged.
    int below(int n) { return n <= 0 ? 0 : int(m_gen() % unsigned(n)); }
    // True in p of 100 cases: never when p is 0, always when p is 100 or more.
    bool percent(int p) { return below(100) < p; }
    // A value from 0 to 1, both ends included.
    double unit() { return double(m_gen()) / double(m_gen.max()); }

private:
    std::mt19937 m_gen;
};

} // namespace

float MeetFixture::packTime(double seconds)
{
    // Hundredths first, so 59.999 becomes 1:00.00 and not 0:60.00.
    const qint64 hundredths = qint64(std::llround(seconds * 100.0));
    // For example, 125.5 s is 12550 hundredths, which is 2 minutes with 550 left over, giving
    // 205.5, read as 2:05.50.
    const qint64 minutes = hundredths / 6000;
    const qint64 rest = hundredths % 6000;
    return float(minutes * 100 + double(rest) / 100.0);
}

MeetFixture::Options MeetFixture::championship()
{
    // Fields not set here keep their Options defaults.
    Options o;
    o.clubs = 60;
    o.swimmers = 1500;
    o.events = 150;
    o.relayEvents = 20;
    o.divingEvents = 1;
    o.individualEntries = 8000;
    o.relayEntries = 600;
    return o;
}

std::unique_ptr<Database> MeetFixture::createMeet(
    const QString &path, int courseKey, const QDate &meetDate)
{
    auto db = Database::create(path);
    Database &d = *db;
    Transaction tx(d);
    // The program's order of creation of a new meet database.
    Meet meet;
    meet.setDB(d);
    Swimmers().createTable(d);
    Entry().createTable(d);
    team().createTable(d);
    RESULTS().createTable(d);
    splits().createTable(d);
    Seeding().createTable(d);
    RelayNames().createTable(d);
    stroke().createTable(d);
    course().createTable(d);
    Events().createTable(d);
    Sessions().createTable(d);
    Scoring().createTable(d);
    meet.createTable(d);
    Combined().createTable(d);

    meet.CreateMeet();
    meet.setMeetDate(meetDate);
    meet.setEndDate(meetDate.addDays(2));
    meet.setMeetname(QStringLiteral("Fixture Championship"));
    meet.setLocation(QStringLiteral("Fixture Pool"));
    meet.setCoursekey(courseKey);
    meet.setFINALS(true);
    meet.setSanction(QStringLiteral("FX-2026"));
    meet.update();
    // Nothing is kept unless every table and the meet row were made, and the database is returned
    // only after the commit.
    tx.commit();
    return db;
}

void MeetFixture::raiseKeys(Database &db, int above)
{
    // Every table with a counted key keeps its sequence in sqlite_sequence; moving the
    // sequence moves the next key, and existing rows keep theirs.
    Transaction tx(db);
    // Only tables declared with AUTOINCREMENT have rows in sqlite_sequence, so only their keys can
    // be moved this way.
    QStringList tables;
    {
        Statement &q = db.prepare(QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND sql LIKE '%AUTOINCREMENT%'"));
        while (q.step())
            tables << q.textValue(0);
        q.reset();
    }
    for (const QString &table : tables) {
        // max keeps a higher sequence. With above at 5000, seq 120 becomes 5000 and the next key
        // is 5001, while seq 7000 stays.
        const int changed
            = db.exec(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"),
                { above, table });
        // A table that never had a row has no sequence row yet, so one is added.
        if (changed == 0)
            db.exec(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"),
                { table, above });
    }
    tx.commit();
}

MeetFixture::Contents MeetFixture::build(Database &db, const Options &o)
{
    // The keys are raised before anything is inserted, so every key that build makes lies above
    // keysAbove.
    if (o.keysAbove > 0)
        raiseKeys(db, o.keysAbove);

    Contents c;
    Draw draw(o.seed);
    Transaction tx(db);

    // Clubs.
    team clubs;
    clubs.setDB(db);
    clubs.openTable();
    for (int i = 0; i < o.clubs; ++i) {
        // Codes have three digits, so club 1 is C001. The zip below pads the index the same way,
        // so club 1 gets 10000.
        const QString code = QStringLiteral("C%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        const int key = clubs.AddTeam(code, QStringLiteral("Club %1 Aquatics").arg(i + 1),
            QStringLiteral("Club %1").arg(i + 1), QString::fromLatin1(Lscs[i % std::size(Lscs)]));
        clubs.setAddress(QStringLiteral("%1 Pool Road").arg(i + 1), QString(),
            QStringLiteral("Town %1").arg(i + 1), QStringLiteral("NY"),
            QStringLiteral("10%1").arg(i, 3, 10, QLatin1Char('0')));
        c.clubKeys << key;
    }

    // Events: the relays last, a diving event among the individual ones when asked.
    Events events;
    events.setDB(db);
    events.openTable();
    // Individual events come first and relays last, and the last divingEvents individual events
    // are diving. With the championship preset, indexes 0 to 129 are individual, 129 being the
    // diving event, and 130 to 149 are relays.
    const int individualEvents = std::max(0, o.events - o.relayEvents);
    QList<QString> eventSex;
    QList<int> eventStroke;
    QList<int> eventDistance;
    for (int i = 0; i < o.events; ++i) {
        const bool relay = i >= individualEvents;
        const bool diving = !relay && i >= individualEvents - o.divingEvents;
        // Individual events run through strokes 1 to 5 in pairs, a girls' event and a boys' event
        // each; relays alternate strokes 6 and 7.
        const int strokeKey = diving ? 8 : relay ? 6 + (i - individualEvents) % 2 : 1 + (i / 2) % 5;
        const QList<int> distances = distancesOf(strokeKey);
        const AgeGroupDef &age = AgeGroups[(i / 10) % std::size(AgeGroups)];
        const QString sex = i % 2 == 0 ? QStringLiteral("F") : QStringLiteral("M");
        // With finalsEvery at 5, events 5, 10, 15 and so on (indexes 4, 9, 14) have finals; relays
        // never do.
        const bool finals = !relay && o.finalsEvery > 0 && i % o.finalsEvery == o.finalsEvery - 1;
        events.AddNew();
        events.setEventNumber(QString::number(i + 1));
        events.setStrokeKey(strokeKey);
        const int distance = distances.at((i / 10) % distances.size());
        events.setDistance(distance);
        events.setMinage(age.min);
        events.setMaxage(age.max);
        events.setSex(sex);
        events.setSeedCourseKey(o.courseKey);
        events.setFinal(finals);
        events.setScoring(true);
        events.setTimeTrial(false);
        events.update();
        const int key = events.eventkey();
        c.eventKeys << key;
        eventSex << sex;
        eventStroke << strokeKey;
        eventDistance << distance;
        if (relay)
            c.relayEventKeys << key;
        if (finals)
            c.finalsEventKeys << key;
        if (diving)
            c.divingEventKeys << key;
    }

    // Swimmers, spread evenly over the clubs; a few without a birthday.
    Swimmers swimmers;
    swimmers.setDB(db);
    swimmers.openTable();
    QList<QString> swimmerSex;
    // At least 1, so the modulo and division below stay defined with no clubs; swimmers then get
    // team key 0.
    const int clubCount = std::max(1, o.clubs);
    for (int i = 0; i < o.swimmers; ++i) {
        const int clubIndex = i % clubCount;
        const int inClub = i / clubCount;
        // Within a club, swimmers alternate girl and boy, and each pair takes the next first name.
        // Last names shift by club, so clubs differ.
        const bool girl = inClub % 2 == 0;
        const auto &firsts = girl ? GirlNames : BoyNames;
        const QString first = QString::fromLatin1(firsts[(inClub / 2) % std::size(GirlNames)]);
        const QString last = QString::fromLatin1(
            LastNames[(inClub / 2 / std::size(GirlNames) + clubIndex) % std::size(LastNames)]);
        // Ages run from 8 to 18, since below(11) gives 0 to 10. These draws, in this order, set
        // every later draw of the same seed, so adding or moving one changes the whole meet.
        const int age = 8 + draw.below(11);
        const QDate born = o.meetDate.addYears(-age).addDays(-draw.below(365));
        const bool withBirthday = !draw.percent(5);
        const QString initial = QString(QChar(u'A' + draw.below(26)));
        // Six birth-date digits, then eight upper-case letters padded with '*': Mary B. Lee gives
        // MARBLEE*.
        const QString id = born.toString(QStringLiteral("MMddyy"))
            + (first.left(3) + initial + last.left(4)).toUpper().leftJustified(8, u'*');
        QString sex = girl ? QStringLiteral("F") : QStringLiteral("M");
        const int key = swimmers.AddSwimmer(first, initial, last, QString(), age,
            withBirthday ? born : ZeroDate, sex, id,
            c.clubKeys.isEmpty() ? 0 : c.clubKeys.at(clubIndex), { .attached = true });
        c.swimmerKeys << key;
        swimmerSex << sex;
    }

    // Relay teams: enough letters per club for the relay entries of one event.
    const int relayEventCount = c.relayEventKeys.size();
    // Entries per relay event, rounded up: 600 entries over 20 events is 30.
    const int perRelayEvent
        = relayEventCount > 0 ? (o.relayEntries + relayEventCount - 1) / relayEventCount : 0;
    // Teams per club, rounded up and kept within the 26 letters. 30 entries over 60 clubs gives 1,
    // so each club has one team, lettered A.
    const int lettersPerClub = std::clamp((perRelayEvent + clubCount - 1) / clubCount, 1, 26);
    if (o.relayEntries > 0) {
        for (int ci = 0; ci < c.clubKeys.size(); ++ci) {
            for (int l = 0; l < lettersPerClub; ++l) {
                QString sex = QStringLiteral("N");
                const int key = swimmers.AddSwimmer(QStringLiteral("Club %1").arg(ci + 1),
                    QString(), QString(QChar(u'A' + l)), QString(), 0, ZeroDate, sex, QString(),
                    c.clubKeys.at(ci), { .attached = true, .relayTeam = true });
                c.relayTeamKeys << key;
            }
        }
    }

    // Entries.
    Entry entries;
    entries.setDB(db);
    // Row courseKey - 1 lists the two other course keys of 1 to 3.
    const int otherCourses[3][2] = { { 2, 3 }, { 1, 3 }, { 1, 2 } };
    auto seedFor = [&](int strokeKey, int distance, int age, bool relay, int *course) {
        *course = o.courseKey;
        if (draw.percent(o.otherCoursePercent))
            *course = otherCourses[(o.courseKey - 1) % 3][draw.below(2)];
        // A no-time seed is 10000. The course draw above still happens first, so the draw sequence
        // does not depend on it.
        if (draw.percent(o.noTimePercent))
            return 10000.0f;
        if (strokeKey == 8) // diving: points, the higher the better
            return float(std::round((150.0 + draw.unit() * 300.0) * 100.0) / 100.0);
        // Seconds per 50 by stroke key; index 0 is unused, and diving has already returned above.
        // For example, stroke 1 over 100 at age 12 with a unit of 0 gives 28 × 2 × 1.18 = 66.08 s,
        // packed as 106.08.
        static const double per50[] = { 0, 28, 32, 36, 31, 34, 27, 30 };
        double seconds = per50[strokeKey] * (distance / 50.0) * (1.0 + (18 - age) * 0.03)
            * (1.0 + draw.unit() * 0.25);
        if (relay)
            seconds *= 0.97;
        return packTime(seconds);
    };
    auto markEntry = [&](int resultKey) {
        // The bonus goes to the entry made by the latest AddSwimmer, so markEntry must follow that
        // call directly.
        if (draw.percent(o.bonusPercent))
            db.exec(QStringLiteral("UPDATE Entry SET Bonus = ? WHERE Entrykey = ?"),
                { true, entries.lastEntryKey() });
        if (draw.percent(o.scratchPercent))
            db.exec(QStringLiteral("UPDATE Results SET Scratch = ? WHERE ResultKey = ?"),
                { true, resultKey });
    };

    // Individual entries: round robin over the swimmers, each into an event of his or her
    // sex not entered yet.
    QList<int> individualIndexes;
    for (int i = 0; i < individualEvents; ++i)
        individualIndexes << i;
    // The events each swimmer may still enter (of his or her sex, not entered yet), in event
    // order; made at the swimmer's first turn. Drawing from a kept list, not from a scan of
    // every event at every entry, keeps the build linear in the size of the meet.
    std::vector<std::vector<int>> open(size_t(c.swimmerKeys.size()));
    // Marks swimmers whose list has been made. A swimmer who has used up every event then keeps an
    // empty list instead of getting a full one again.
    std::vector<char> opened(size_t(c.swimmerKeys.size()), 0);
    // The individual events of each sex, in event order, sorted out once.
    QHash<QString, std::vector<int>> eventsOfSex;
    for (int e : individualIndexes)
        eventsOfSex[eventSex.at(e)].push_back(e);
    QList<int> swimmerAges;
    {
        Statement &ages
            = db.prepare(QStringLiteral("SELECT AgeClass FROM Swimmer WHERE SwimmerKey = ?"));
        for (int key : c.swimmerKeys) {
            ages.bindAll({ key });
            // Swimmers the query does not find get age 12.
            swimmerAges << (ages.step() ? ages.intValue(0) : 12);
            ages.reset();
        }
    }
    int made = 0;
    int misses = 0;
    // Stops at the target count, or once a whole round of swimmers finds nothing left to enter
    // (misses reaches the swimmer count). Too few events therefore give fewer entries than asked.
    for (int n = 0; made < o.individualEntries && !c.swimmerKeys.isEmpty()
         && !individualIndexes.isEmpty() && misses < c.swimmerKeys.size();
         ++n) {
        const int s = n % c.swimmerKeys.size();
        std::vector<int> &candidates = open[size_t(s)];
        if (!opened[size_t(s)]) {
            opened[size_t(s)] = 1;
            candidates = eventsOfSex.value(swimmerSex.at(s));
        }
        if (candidates.empty()) {
            ++misses;
            continue;
        }
        misses = 0;
        const auto pick = candidates.begin() + draw.below(int(candidates.size()));
        const int e = *pick;
        // Removing the pick keeps each swimmer to one entry per event.
        candidates.erase(pick);
        int seedCourse = o.courseKey;
        const float seed = seedFor(
            eventStroke.at(e), eventDistance.at(e), swimmerAges.at(s), false, &seedCourse);
        const int rk
            = entries.AddSwimmer(c.swimmerKeys.at(s), c.eventKeys.at(e), seedCourse, seed, 0, 0);
        c.resultKeys << rk;
        markEntry(rk);
        ++made;
    }
    // The number actually made, which may be below individualEntries.
    c.individualEntries = made;

    // Relay entries: each relay event takes its share of the clubs' relay teams.
    int relayMade = 0;
    for (int r = 0; r < relayEventCount && relayMade < o.relayEntries; ++r) {
        const int eventIndex = individualEvents + r;
        const int distance = eventDistance.at(eventIndex);
        for (int k = 0;
             k < perRelayEvent && k < c.relayTeamKeys.size() && relayMade < o.relayEntries; ++k) {
            // Each relay event starts seven teams further on, so the same teams do not fill every
            // event when there are more teams than its share.
            const int teamIndex = (r * 7 + k) % c.relayTeamKeys.size();
            int seedCourse = o.courseKey;
            const float seed = seedFor(eventStroke.at(eventIndex), distance, 15, true, &seedCourse);
            const int rk = entries.AddSwimmer(
                c.relayTeamKeys.at(teamIndex), c.eventKeys.at(eventIndex), seedCourse, seed, 0, 0);
            c.resultKeys << rk;
            markEntry(rk);
            ++relayMade;
        }
    }
    c.relayEntries = relayMade;
    tx.commit();
    return c;
}

void MeetFixture::swim(Database &db, const Contents &meet, int finalHeats)
{
    // Results are written first. Every 31st result key swims no time (10000) and every 29th is
    // disqualified. The rest swim their seed × 1.01, rounded to tenths, with a no-time or zero
    // seed swimming 150.
    Transaction tx(db);
    // Results near the seed, rounded to tenths so that equal times occur; no-time seeds swim
    // a fixed time. Heats of eight in entry order.
    db.exec(QStringLiteral(
        "UPDATE Results SET Result = CASE WHEN ResultKey % 31 = 0 THEN 10000 "
        "ELSE round(coalesce(nullif((SELECT CASE WHEN SeedTime >= 10000 THEN 0 ELSE SeedTime "
        "END FROM Entry WHERE Entry.Entrykey = Results.Entrykey), 0), 150) * 1.01, 1) END, "
        "DQ = CASE WHEN ResultKey % 29 = 0 THEN -1 ELSE 0 END WHERE raceType IN (1, 2) "
        "AND Scratch = 0"));
    // Seed key s goes to lane 1 + s % 8 and heat 1 + (s / 8) % 6. Keys 0 to 7 fill heat 1, keys 8
    // to 15 fill heat 2, and key 48 starts heat 1 again.
    db.exec(QStringLiteral("UPDATE Seeding SET Heat = 1 + (SeedKey / 8) % 6, Lane = 1 + "
                           "SeedKey % 8 WHERE ResultKey IN (SELECT ResultKey FROM Results WHERE "
                           "Scratch = 0)"));
    Statement &split = db.prepare(
        QStringLiteral("INSERT INTO Splits (ResultKey, Time, Sequence) VALUES (?, ?, ?)"));
    // Every seventh result, starting with the first, gets four splits of 25, 50, 75 and 100.
    for (int i = 0; i < meet.resultKeys.size(); i += 7) {
        for (int s = 1; s <= 4; ++s)
            split.run({ meet.resultKeys.at(i), 25.0f * float(s), s });
    }
    // Each relay's legs are swimmers of its own club, in turn.
    QHash<int, QList<int>> clubSwimmers;
    {
        // Only swimmers in this meet's Contents swim relay legs, even when the database holds
        // others.
        const QSet<int> swimmers(meet.swimmerKeys.cbegin(), meet.swimmerKeys.cend());
        Statement &q = db.prepare(QStringLiteral(
            "SELECT SwimmerKey, TeamKey FROM Swimmer WHERE RelayTeam = 0 ORDER BY SwimmerKey"));
        while (q.step()) {
            if (swimmers.contains(q.intValue(0)))
                clubSwimmers[q.intValue(1)] << q.intValue(0);
        }
        q.reset();
    }
    Statement &legs = db.prepare(QStringLiteral(
        "INSERT INTO RelayNames (ResultKey, swimmerKey, \"Order\") VALUES (?, ?, ?)"));
    for (int ev : meet.relayEventKeys) {
        Statement &q = db.prepare(
            QStringLiteral("SELECT Results.ResultKey, Swimmer.TeamKey FROM Results JOIN Entry ON "
                           "Entry.Entrykey = Results.Entrykey JOIN Swimmer ON Swimmer.SwimmerKey = "
                           "Entry.SwimmerKey WHERE Entry.EventKey = ?"));
        q.bindAll({ ev });
        QList<std::pair<int, int>> relayResults;
        while (q.step())
            relayResults.append({ q.intValue(0), q.intValue(1) });
        q.reset();
        QHash<int, int> next;
        for (const auto &[rk, club] : relayResults) {
            const QList<int> &own = clubSwimmers.value(club);
            // A club without swimmers of its own draws its legs from all of the meet's swimmers.
            const QList<int> &from = own.isEmpty() ? meet.swimmerKeys : own;
            // The counter is kept per club within the event, so a club's second team swims the
            // next four of its swimmers, wrapping around.
            int &n = next[club];
            for (int leg = 1; leg <= 4; ++leg)
                legs.run({ rk, from.at(n++ % from.size()), leg });
        }
    }
    const int finalists = 8 * finalHeats;
    for (int ev : meet.finalsEventKeys) {
        Statement &q = db.prepare(QStringLiteral(
            "SELECT Results.Entrykey, Results.Result FROM Entry JOIN Results ON Entry.Entrykey = "
            "Results.Entrykey WHERE Entry.EventKey = ? AND Results.raceType IN (1, 2) AND "
            "Results.Result < 10000 AND Results.Scratch = 0 AND Results.DQ = 0 "
            "ORDER BY Results.Result, Results.ResultKey LIMIT ?"));
        // The fastest valid prelim times, with ties broken by result key.
        q.bindAll({ ev, finalists });
        std::vector<std::pair<int, double>> fastest;
        while (q.step())
            fastest.emplace_back(q.intValue(0), q.doubleValue(1));
        q.reset();
        for (size_t i = 0; i < fastest.size(); ++i) {
            db.exec(QStringLiteral("INSERT INTO Results (Entrykey, Result, raceType) VALUES "
                                   "(?, ?, 3)"),
                { fastest[i].first, float(std::round(fastest[i].second * 0.99 * 10) / 10) });
            const qint64 rk = db.lastInsertRowId();
            // The fastest eight go to the last heat. With finalHeats at 2, places 1 to 8 swim heat
            // 2 and places 9 to 16 swim heat 1, in lanes 1 to 8 in order of time.
            db.exec(QStringLiteral("INSERT INTO Seeding (ResultKey, Heat, Lane) VALUES (?, ?, ?)"),
                { rk, finalHeats - int(i / 8), 1 + int(i % 8) });
        }
    }
    tx.commit();
}
