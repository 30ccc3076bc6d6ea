/*
 * Copies an older version's swimmers, entries, results, seeding, splits and relay legs into a
 * meet's database. importMeet needs a database with no swimmers yet, reads every record file
 * through m_recs, caches each event's finals and relay flags, then imports the clubs. Inside one
 * transaction it inserts a Swimmer row per swimmer record and calls importSwimmerEntries for that
 * swimmer's entries. That call resets and sets m_relay, which importMeet reads right after to mark
 * relay teams. A throw anywhere before the last swimmer skips the commit.
 */
#include "interchange/OlderMeet.h"

#include "entries/team.h"
#include "foundation/course.h"
#include "foundation/racetype.h"
#include "foundation/stroke.h"
#include "meet/Meet.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/prompts/Prompter.h"
#include "platform/text/Characters.h"

#include <QFileInfo>

namespace {

// Field sizes of table Swimmer.
constexpr int FirstNameSize = 25;
constexpr int LastNameSize = 30;
constexpr int SexSize = 1;
constexpr int InitialSize = 1;
constexpr int IdSize = 20;

} // namespace

OlderMeet::OlderMeet(Prompter *prompter)
    : m_prompter(prompter)
{ }

void OlderMeet::importMeet(Meet &meet)
{
    m_db = meet.database();
    if (!m_db)
        throw DbError(DbError::NoDatabase, QStringLiteral("The meet has no database."));
    Database &db = *m_db;
    const QString meetFile = meet.meetFileName();
    // Swimmer keys are taken from the older record numbers, so the table has to start empty.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Swimmer")).toInt() > 0)
        throw OlderDataError(QStringLiteral("The older version's data can only be imported into a "
                                            "meet without swimmers."));

    // Every file is read and its record numbers' files known before a row is written.
    m_recs.readMeet(meetFile);
    // Every entry gets this one seed course key, the meet's seed course.
    m_seedCourseKey = course().getKey(meet.seedCourse());
    m_events.clear();
    // Events are looked up per entry, so their finals flag and relay kind are cached by key once
    // here.
    Statement &events = db.prepare(QStringLiteral("SELECT EventKey, Final, strokeKey FROM Events"));
    while (events.step())
        m_events.insert(
            events.intValue(0), { events.intValue(1) != 0, stroke().isRelay(events.intValue(2)) });
    events.reset();

    Transaction tx(db);
    // The clubs first, so the swimmers find theirs.
    team clubs;
    clubs.setDB(db);
    if (m_prompter)
        clubs.setPrompter(m_prompter);
    clubs.importTeams(QFileInfo(meetFile).absolutePath());
    // Team code to club key, so getAddTeamKey runs once per distinct code.
    QHash<QString, int> clubKeys;

    Statement &addSwimmer = db.prepare(QStringLiteral(
        "INSERT INTO Swimmer (SwimmerKey, Frname, LegalName, Lname, Sex, Initial, ID, Birthday, "
        "TeamKey, Attached, RelayOnly, AgeClass, RelayTeam) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    Statement &markRelay
        = db.prepare(QStringLiteral("UPDATE Swimmer SET RelayTeam = ? WHERE SwimmerKey = ?"));
    while (m_recs.hasMoreSwimmers()) {
        const int key = m_recs.currentSwimmer();
        const QString first = m_recs.Frname();
        const QString last = m_recs.Lname();
        if (m_prompter)
            m_prompter->status(first + QLatin1Char(' ') + last, 2);
        const QString code = m_recs.team();
        auto club = clubKeys.constFind(code);
        if (club == clubKeys.constEnd())
            club = clubKeys.insert(code, clubs.getAddTeamKey(code));
        // Texts are cut to the column sizes above; RelayTeam starts false and is set by markRelay.
        addSwimmer.run({ key, Characters::left(first, FirstNameSize),
            Characters::left(m_recs.legalName(), FirstNameSize),
            Characters::left(last, LastNameSize), Characters::left(m_recs.sex(), SexSize),
            Characters::left(m_recs.MI(), InitialSize), Characters::left(m_recs.IDNumber(), IdSize),
            m_recs.birthday(), *club, m_recs.Attached(), m_recs.relayOnly(), m_recs.age(), false });
        // Must come after the Swimmer insert and before markRelay: it decides m_relay for this
        // swimmer.
        importSwimmerEntries(key);
        // Relay teams are swimmer records of the older version.
        if (m_relay)
            markRelay.run({ true, key });
        m_recs.nextSwimmer();
    }
    tx.commit();
}

void OlderMeet::importSwimmerEntries(int swimmerKey)
{
    Database &db = *m_db;
    // Cleared per swimmer; any entry in a relay event sets it.
    m_relay = false;
    Statement &addEntry = db.prepare(QStringLiteral(
        "INSERT INTO Entry (EventKey, EventIndex, SeedTime, SeedCourse, SwimmerKey, Points) "
        "VALUES (?, ?, ?, ?, ?, ?)"));
    Statement &addSwim = db.prepare(QStringLiteral(
        "INSERT INTO Results (Entrykey, Result, Backup, Scratch, DQ, CourseKey, raceType) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    Statement &addSeed = db.prepare(
        QStringLiteral("INSERT INTO Seeding (ResultKey, Heat, Lane) VALUES (?, ?, ?)"));
    Statement &addLeg = db.prepare(QStringLiteral(
        "INSERT INTO RelayNames (ResultKey, swimmerKey, \"Order\") VALUES (?, ?, ?)"));
    while (m_recs.hasMoreEvents()) {
        const int eventKey = m_recs.EventNum();
        const auto event = m_events.constFind(eventKey);
        // A key of 0 or below is an entry without an event and is kept; a positive key the meet
        // lacks throws.
        if (eventKey > 0 && event == m_events.constEnd())
            throw OlderDataError(QStringLiteral("The older version's data could not be imported: "
                                                "entry record %1 is for event %2, which the meet "
                                                "file does not have.")
                                     .arg(m_recs.EventIndex())
                                     .arg(eventKey));
        addEntry.run({ eventKey, m_recs.EventIndex(), m_recs.seedTime(), m_seedCourseKey,
            swimmerKey, m_recs.points() });
        // Read at once: the next insert replaces the last row id.
        const int entryKey = int(db.lastInsertRowId());
        // An entry without an event keeps its Entry row only.
        if (eventKey > 0) {
            const int courseKey = m_recs.SeedCourseKey();
            addSwim.run({ entryKey, m_recs.resultTime(), m_recs.backupResult(), m_recs.escratch(),
                m_recs.rDQed(), courseKey,
                event->final ? racetype::Prelim : racetype::TimedFinal });
            const int resultKey = int(db.lastInsertRowId());
            if (event->relay) {
                m_relay = true;
                // A relay point of 0 means no legs were named; legs are ordered 1, 2, ... as the
                // list gives them.
                if (m_recs.relayPoint() != 0) {
                    const QList<int> legs = m_recs.relayLegs(m_recs.relayPoint());
                    for (int leg = 0; leg < legs.size(); ++leg)
                        addLeg.run({ resultKey, legs.at(leg), leg + 1 });
                }
            }
            // Heat 0 or below means not seeded, so no Seeding row.
            if (m_recs.eheat() > 0)
                addSeed.run({ resultKey, m_recs.eheat(), m_recs.elane() });
            // Both swims share one split chain; code 2 picks the first swim's splits, 3 the
            // final's.
            importSplits(m_recs.getSplitPoint(), resultKey, 2);
            // The final needs both the record's flag and an event with finals, and reuses the
            // first swim's course.
            if (m_recs.isfinal() && event->final) {
                addSwim.run({ entryKey, m_recs.finalTime(), m_recs.backupFinal(), m_recs.fscratch(),
                    m_recs.fDQed(), courseKey, racetype::Final });
                const int finalKey = int(db.lastInsertRowId());
                if (m_recs.fheat() > 0)
                    addSeed.run({ finalKey, m_recs.fheat(), m_recs.flane() });
                importSplits(m_recs.getSplitPoint(), finalKey, 3);
            }
        }
        m_recs.nextEntry();
    }
}

void OlderMeet::importSplits(int firstSplit, int resultKey, int swimCode)
{
    // 0 means the entry has no split chain.
    if (firstSplit == 0)
        return;
    Statement &addSplit = m_db->prepare(
        QStringLiteral("INSERT INTO Splits (ResultKey, Time, Sequence) VALUES (?, ?, ?)"));
    // Sequence counts only the splits kept: a chain coded 2, 3, 2 gives the first swim sequences 1
    // and 2 and the final sequence 1.
    int sequence = 1;
    // One chain holds the splits of both swims; each swim numbers its own.
    for (const SwimRecs::Split &split : m_recs.splitChain(firstSplit)) {
        if (split.swim == swimCode)
            addSplit.run({ resultKey, split.time, sequence++ });
    }
}
