#pragma once

#include "platform/db/Recordset.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <memory>
#include <utility>

class Database;
class Events;
class RESULTS;
class Seeding;

// Table Entry: one row per swimmer (or relay team) and event. An entry is made with its
// first swim (a Results row, race type 2 when the event has finals, else 1) and that swim's
// Seeding row, all in one transaction; it is deleted with every swim it has and their
// Seeding, Splits and RelayNames rows, in one transaction.
class Entry
{
public:
    Entry();
    ~Entry();

    // Makes sure table Entry has the field Unofficial (an older database may lack it).
    void openTable();
    // Keeps the database and hands it to the results, events and seeding companions (which
    // empties tmpSeed), then openTable.
    void setDB(Database &db);
    void createTable(Database &db);
    // Adds the entry, its first swim (Result and Backup NT) and its Seeding row (heat, lane);
    // returns the new ResultKey. Seed time is a packed swim time or code; seed course 1-3.
    int AddSwimmer(
        int swimmerKey, int eventKey, int seedCourse, float seedTime, int heat, int lane);
    // Removes the swimmer's entry in the event (the one with the lowest seed time when there
    // are two) with everything that belongs to it. ("delete" is a C++ keyword.)
    void deleteEntry(int swimmerKey, int eventKey);
    // True when the swimmer (or relay team) holds an entry in the event.
    bool isEntered(int swimmerKey, int eventKey)
    {
        return !heldEntries(swimmerKey, eventKey).isEmpty();
    }
    // Adds Unofficial to an existing table Entry; does nothing when it is there already.
    void update653();
    void closeRecs();

    // Key of the Entry row the last AddSwimmer, addSwimmerResult or addRelayResult wrote.
    int lastEntryKey() const { return m_lastEntryKey; }

    // The rows of one result of an interchange results file: `record` is the whole D0
    // (individual) or E0 (relay) record, 160 columns, and the event key is above 0. An entry
    // the swimmer or relay team already holds in the event takes the result in place: it keeps
    // its seed time and course and its other swims; its first swim, and its first final in a
    // lane when the record gives a finals time, take the record's time (a disqualified or
    // scratched swim keeps its time, the record's code only sets the flag), place, heat and
    // lane, and lose their legs to the file's; their splits stay for the caller, whose split
    // records replace them slot by slot. Further entries it holds in the event are deleted. So
    // a file read twice gives what it gives once. As entries the held entries are replaced,
    // unless one was swum or scratched: then nothing is written (lastKept); one seeded in a heat
    // and lane keeps it, its seed time (and course) alone taking the file's (lastKept Seat,
    // and 0 is returned: its legs stay). Nor is anything
    // written where the entry's first swim was scratched and the record gives it no scratch,
    // nor where another swimmer holds the record's time in the record's heat and lane of the
    // round. An
    // event stored as a timed final that the record gives a prelim and a finals time becomes
    // prelims and finals.
    //
    // Results: the entry (seeded with the record's seed time), its first swim (race type 2
    // with finals, else 1) with its time, heat and lane, and for an event with finals and a
    // finals time the finals swim (race type 3); *finalsKey gets the finals swim's key, or 0.
    // Places: the prelim place (D0 133-135, E0 90-92) to the first swim, the finals place (D0
    // 136-138, E0 93-95) to the finals swim, and to a timed final's swim when it has no
    // prelim place; the record's points to the entry. A swim without a time (or disqualified,
    // or scratched) takes no place, and an entry whose scoring swim (its final in an event with
    // finals, else its first swim) has none takes no points. A round the meet had placed
    // (KeptPlaces::placedRounds, as it stood before the import came to the event) takes neither:
    // its swims and entries keep what they hold, new ones hold none, and the event is named
    // changed (KeptPlaces::inputChanged) so that the meet's KeptPlaces places it again by the
    // meet's own rules before the transaction commits.
    // As entries: the entry seeded with the better of the times swum (prelim or final, the
    // faster; a diver's higher score; codes are no time), its first swim without a time (NT)
    // and a Seeding row (0, 0), as every entry has; no finals swim.
    //
    // Returns the first swim's key (0 when nothing was written). Inside a caller's transaction
    // the caller's rollback takes back a failed call; without one the call is a transaction of
    // its own.
    // The finals swim is in finalsCourseKey's course where it is given (D0 124, E0 81), else
    // in the first swim's.
    int addSwimmerResult(int swimmerKey, int eventKey, int courseKey, const QString &record,
        int &finalsKey, bool asEntries, int finalsCourseKey = 0);
    int addRelayResult(int relayTeamKey, int eventKey, int courseKey, const QString &record,
        int &finalsKey, bool asEntries, int finalsCourseKey = 0);
    // Whether the event of the last addSwimmerResult or addRelayResult has finals (after the
    // change the result may have made).
    bool lastEventHasFinals() const { return m_lastEventFinals; }
    // Whether the swimmer of the last addSwimmerResult or addRelayResult held an entry in the
    // event already (its result went into it, or as entries replaced it).
    bool lastResultHeld() const { return m_lastResultHeld; }
    // What the last addSwimmerResult or addRelayResult left as it was, having written nothing
    // but a seed time (it then returns 0 and sets no finals key): no reading rewrites what was
    // swum, and none copies a swim.
    enum class Kept {
        Nothing,
        // As entries: the swimmer's entry in the event was swum (a time, a disqualification or
        // a place); it keeps its swims, their legs and splits, and its seed.
        Swum,
        // Results: another swimmer (or relay team) holds a swim of the round in the heat and
        // lane the record gives, with its time: the record is that swim, not a second one.
        HeldByAnother,
        // The entry's first swim was scratched in the meet and the record does not scratch it
        // (results), or the entry holds a scratched swim (as entries): the scratch stays, and
        // nothing of the entry changes.
        Scratched,
        // As entries: the swimmer's entry in the event was seeded (its first swim holds a heat
        // and lane): it keeps its seat, swims and legs, and takes the file's seed time and its
        // course only; further entries of the swimmer in the event are deleted.
        Seat,
    };
    Kept lastKept() const { return m_lastKept; }
    // How many swims the meet held with a result (a time, a disqualification, a scratch) the
    // calls since beginResultsImport changed: their time, code, heat or lane.
    int swimsChanged() const { return m_swimsChanged; }
    // Makes the event one with prelims and finals, before a result of it is stored (a results
    // file whose later results of the event carry finals).
    void setEventFinals(int eventKey);

    // Brackets the results of one file read in one transaction. In between, the events' Final
    // flags are read once rather than per result, and a swimmer added after the start is known
    // to hold only the entries these calls made, so theirs are not looked up in the database.
    // Nothing else may write Entry rows or Final flags of existing events in between. End it
    // when the transaction ends, also when it fails.
    void beginResultsImport();
    void endResultsImport();

    // Deletes entries by key with all their swims and those swims' Seeding, Splits and
    // RelayNames rows; the caller holds the transaction. Shared with Swimmer::deleteEvents.
    static void deleteEntriesWithSwims(Database &db, const QList<int> &entryKeys);

private:
    // One result's values, read from its record.
    struct ResultRow
    {
        int swimmerKey = 0;
        int eventKey = 0;
        int courseKey = 0;
        int finalsCourseKey = 0; // 0: the first swim's
        float seedTime = 0;
        float points = 0;
        bool hasPrelim = false; // a prelim time is given
        bool hasFinal = false; // a finals time is given
        float firstValue = 0; // the first swim's time (or diving score)
        float finalValue = 0;
        bool firstDQ = false;
        bool finalDQ = false;
        int prelimPlace = 0;
        int finalPlace = 0;
        int prelimHeat = 0, prelimLane = 0;
        int finalHeat = 0, finalLane = 0;
        bool diving = false; // times are a diver's scores: the higher is the better
    };
    int writeResult(const ResultRow &row, int &finalsKey, bool asEntries);
    // One swim of a result: as entries, no time, no place and no lane.
    struct Swim
    {
        float value = 10000.0f; // no time
        bool dq = false;
        int raceType = 0;
        int place = 0;
        bool keepPlace = false; // a swim held keeps its place (its round is the meet's to place)
        int heat = 0, lane = 0;
    };
    // The held entry's swim that a result's first swim (or its finals swim) is written into,
    // or 0.
    int heldSwim(int entryKey, bool final);
    // Writes the swim into the held swim, or as a new swim of the entry; returns its key.
    int writeSwim(int heldKey, int entryKey, int courseKey, const Swim &swim);
    // Whether another swimmer than the row's holds a swim of the round (race type) in the
    // heat and lane given with that time (a time or score; seats 0 hold none).
    // Whether a swimmer other than `swimmerKey` holds an unscratched swim of the event in that
    // heat and lane, of the final round (`final`) or the first one (a prelim or timed final;
    // swim-offs and other rounds aside).
    bool laneHeldByAnother(int eventKey, int swimmerKey, bool final, int heat, int lane);
    bool seatHeldByAnother(
        int eventKey, int swimmerKey, int raceType, int heat, int lane, float value);
    // Keeps the import's record of the event's seated swims (see seatHeldByAnother) true after
    // a swim was written.
    void noteSeat(int eventKey, int resultKey, int swimmerKey, const Swim &swim);
    // The swimmer's entries in the event, which a new result replaces.
    QList<int> heldEntries(int swimmerKey, int eventKey);
    bool eventHasFinals(int eventKey);

    // Which rounds of an event held places or points (the meet had placed them) before a
    // result was written into it: their places and points are the meet's placing's, never the
    // file's.
    struct PlacedBefore
    {
        bool firstSwims = false;
        bool finals = false;
    };
    PlacedBefore placedBefore(int eventKey);

    // What a results import keeps between its results.
    struct ImportCache
    {
        QHash<int, bool> finals; // Final flag by event key
        // Swimmers with a higher key held no entry when the import began.
        int newSwimmersAbove = 0;
        // Entry keys by swimmer (high 32 bits) and event of the swimmers above that key.
        QHash<qint64, int> newEntries;
        // As entries: the best seed each swimmer's entry in an event was given so far, and the
        // course it was swum in.
        QHash<qint64, std::pair<float, int>> bestSeeds;
        // Swims that had relay legs when the import began, and swims the import wrote: only
        // these can hold legs while it runs (the table of legs has no index by swim).
        QSet<qint64> swimsWithLegs;
        QSet<qint64> swimsMade;
        // The rounds of each event written that the meet had placed when the import first
        // came to the event.
        QHash<int, PlacedBefore> placed;
        // The swims of each event read so far that hold a time in a seat, by round, heat and
        // lane: result key, swimmer and time; and the seat of each (event, seat) by result key.
        struct SeatedSwim
        {
            int resultKey = 0;
            int swimmerKey = 0;
            float value = 0;
        };
        QHash<int, QHash<qint64, QList<SeatedSwim>>> seats;
        QHash<int, std::pair<int, qint64>> seatOfSwim;
    };
    // deleteEntriesWithSwims, for an entry a results import replaces.
    void deleteHeldEntries(const QList<int> &entryKeys);
    // The first of the entries whose first swim holds a heat and lane; 0 when none does.
    int seatedEntry(const QList<int> &entryKeys);
    std::unique_ptr<ImportCache> m_import;

    Database &db() const;
    // The three rows of a new entry; the caller holds the transaction. The first swim's key
    // goes to *resultKeyOut as soon as its row is written.
    int writeEntry(int swimmerKey, int eventKey, int seedCourse, float seedTime, int heat, int lane,
        int *resultKeyOut = nullptr);
    // The race type of an event's first swims (see writeEntry).
    int firstRaceType(int eventKey);

    Database *m_db = nullptr;
    bool m_open = false;
    int m_lastEntryKey = 0;
    bool m_lastEventFinals = false;
    bool m_lastResultHeld = false;
    Kept m_lastKept = Kept::Nothing;
    int m_swimsChanged = 0;
    // firstRaceType's answers, kept while Events is unchanged within one transaction of one
    // connection: the interchange reader's entries live as long as the main window, from meet
    // to meet.
    QHash<int, int> m_raceTypes;
    Database::TableStamp m_raceTypesStamp;
    std::unique_ptr<RESULTS> m_results;
    std::unique_ptr<Events> m_events;
    std::unique_ptr<Seeding> m_seeding;
};
