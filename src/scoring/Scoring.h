#pragma once

#include "scoring/ScoreKid.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Database;
class Meet;
class Events;
class splits;
class records;
class RelayNames;
class Prompter;
class clsPrinters;
class DTimes;
class SetupData;

// The meet's score plans: tables Scoring (points by place; ScoreType 1 individual, 2 relay;
// ScoreNameKey the plan), ScoresType and ScoreNames (plan 1 "Default" in every new meet).
// A points list is in place order: item 0 is the points for first place. Lists are read in
// ScoringKey order. Plan keys are int.
class Scoring
{
public:
    Scoring();
    ~Scoring();

    // Keeps the database and hands it to the meet, events, splits, records and relay-name
    // companions (the records companion creates the record tables when they are missing).
    void setDB(Database &db);
    // Creates Scoring, ScoresType ("Individual", "Relay") and ScoreNames ("Default") in a new
    // meet database; writes no points.
    void createTable(Database &db);
    // Upgrade of an older database: adds Scoring.ScoreNameKey and ScoreNames with "Default".
    // Rows written before the step get plan 1, so an older meet keeps its points. Runs in
    // one transaction and checks before adding, so it can run again after a failure.
    void update657();

    QList<float> getIndividualScores(int planKey);
    QList<float> getRelayScores(int planKey);
    // Replace the plan's list of that type (in one transaction); an empty list deletes it.
    void putIndividualScores(const QList<float> &points, int planKey);
    void putRelayScores(const QList<float> &points, int planKey);
    int AddScoreName(const QString &name);
    // Adds the individual and relay lists of <folder>/Rivo5.ini ([Score] Scores and
    // RelayScores) as plan 1's lists; returns the number of rows added. A points value
    // beyond a float's range adds nothing and throws std::runtime_error with the message.
    int import(const QString &folder);

    Meet *meet() const { return m_meet.get(); }
    Events *events() const { return m_events.get(); }

    // ---- Placing and scoring -------------------------------------------------------------
    // One swim of the event being placed, with what the printouts show. Result is the packed
    // time (or a diver's score); 10000 no time. Points are what the placing gives the entry,
    // place the place it gives the swim (0: none), which the placing stores in Results.Place.
    struct PlaceRow
    {
        int resultKey = 0;
        int entryKey = 0;
        QString frname;
        QString lname;
        QString teamCode;
        QString teamShort;
        int ageClass = 0;
        bool attached = true;
        float result = 0.0f;
        float seedTime = 0.0f;
        bool dq = false;
        bool scratch = false;
        bool unofficial = false; // an exhibition swim
        int raceType = 0;
        int heat = 0;
        int lane = 0;
        float points = 0.0f;
        int place = 0;
    };
    using PlaceGroup = std::vector<PlaceRow>;

    // Whether the swim can take a place: it is not disqualified and holds a time (or, in a
    // diving event, a score), neither 0 (not swum yet) nor a code (10000 no time, 20000
    // disqualified, 30000 scratched). The swims that cannot are listed after the placed ones,
    // without a place and points.
    static bool takesPlace(const PlaceRow &row, bool diving);
    // Sorts rows into place order: the swims that can take a place first; with `byHeat` the
    // fastest final heat first; then by result (a diver's score from the highest down). Equal
    // results keep the order they came in (ResultKey order), so a team maximum falls on the
    // same swim every time the event is placed. A swim-off is no part of it: it decides who
    // swims the final, and the swims it was swum for stay tied.
    static void sortPlaceOrder(PlaceGroup &rows, bool diving, bool byHeat = false);
    // Whether two swims share a place: equal results.
    static bool sameRank(const PlaceRow &a, const PlaceRow &b);
    // Numbers a group in place order as its printout shows it: 1, 2, 3 ... for the swims that
    // take a place, a tie (sameRank) taking the place of the first swim of its run (1, 2, 2,
    // 4); 0 for the others (scratched ones too), which use up no number. The second form
    // numbers a run of rows from firstPlace on (a final heat below the fastest).
    static void numberPlaces(PlaceGroup &rows, bool diving);
    static void numberPlaces(
        PlaceGroup::iterator first, PlaceGroup::iterator last, int firstPlace, bool diving);
    // The swims of one age group as the lists by age group number them: those that take a
    // place (takesPlace; official and not scratched) first, in place order, numbered within
    // the group as numberPlaces numbers them (1, 2, 2, 4); then the others in the order they
    // came, without a number (disqualified, without a time, not swum yet, exhibition swims).
    // With byFinalHeat (the final swims of a swimming event with finals) the fastest final
    // heat's swims come first, as the final places them, and each heat's numbers go on from
    // the heat before (a tie only within a heat).
    static void numberAgeGroup(PlaceGroup &rows, bool diving, bool byFinalHeat = false);
    // The swims a list by age group lists of an event: its unscratched timed-final swims, or,
    // of an event with prelims and finals, the swims that decide its places, its final (those
    // seated in a final heat, in a lane up to 10: an alternate past it swam no final). A
    // condition on Results and Seeding whose one parameter is ageGroupRound(finals).
    static const QString &ageGroupSwims();
    static int ageGroupRound(bool finals);
    // Stores the rows' places in Results.Place, and 0 for every other swim of the event of a
    // race type from firstRaceType to lastRaceType that still holds one (scratched or moved
    // out of the group since an earlier placing). Writes only the rows whose place changes.
    // Runs in the caller's transaction.
    static void storePlaces(Database &db, int eventKey, const std::vector<PlaceGroup> &groups,
        int firstRaceType, int lastRaceType);
    // Stores the rows' points in their entries (an entry with more than one row takes the
    // last row's) and, with clearOthers, 0 in every other entry of the event that still holds
    // points (scratched or moved out of the groups since an earlier placing), so no entry
    // keeps points the placing no longer gives it. Writes only the entries whose points
    // change: placing an unchanged event again writes nothing. Runs in the caller's
    // transaction.
    static void storePoints(
        Database &db, int eventKey, const std::vector<PlaceGroup> &groups, bool clearOthers);
    // What an event holds before a placing writes: the points of its entries that are not 0
    // (empty for NULL), by entry key, and the places that are not 0 of its swims of the race
    // types placed, by result key.
    struct StoredValues
    {
        QHash<int, std::optional<double>> points;
        QHash<int, int> places;
    };
    // The same two writes, given what the event holds (read with the rows being placed, in
    // the same transaction).
    static void storePlaces(
        Database &db, const std::vector<PlaceGroup> &groups, QHash<int, int> held);
    static void storePoints(Database &db, const std::vector<PlaceGroup> &groups, bool clearOthers,
        QHash<int, std::optional<double>> held);

    // Optional: where placing reports what the meet director should know (a FinalHeats
    // setting that differs from the seeded final heats, a score plan without points). Not
    // owned.
    void setPrompter(Prompter *prompter) { m_prompter = prompter; }
    // When the event's score plan gives no points to any place of its kind of event (a new
    // meet's plan "Default" is empty until a list is filled in), says so and where the points
    // are set, in a box: once per meet and plan in the program's run, not for every event.
    // The placings that award points call it before they open their transaction; so does a
    // caller that places many events in one transaction of its own. Without a prompter it
    // does nothing.
    void tellOfPlanWithoutPoints(int eventKey);

    // Places and scores the event at the meet's type of places (meetPlaceType: [Scoring] Level
    // "Single", "TwoLevel", "ThreeLevel", exact case; any other value, two flights too, stores
    // the round as placeRound does, with the single level's places and points; and the basis of the
    // two and three levels). The entries' Points are written in one transaction: a failure leaves
    // every entry as it was. With doScore an event with finals is placed by its finals, without by
    // its prelims (which earn no points); a timed final without doScore earns no points at the
    // single level.
    void doScoring(int eventKey, bool doScore);
    // "Rescore entire meet": every round of every event given (placeRound: the first swims,
    // the finals of an event with finals, a swim-off), in that order, in one transaction, each
    // event placed in it directly (no savepoint of its own). A failure leaves every entry and
    // swim as it was. Given every event of the meet, it ends a "Zero all points"
    // (pointsZeroed) in the same transaction.
    void rescoreEvents(const QList<int> &eventKeys);
    // Places one round of the event at the meet's type of places and stores its places and
    // points: the one placing of a round, which every list shows (placesToStore is the same
    // placing, written nowhere). The round is given by a race type of its swims:
    //  - 1 or 2, the first swims: as Save times and their results printout place them, at the
    //    single level scored when the event is a timed final that counts for the team scores,
    //    at two and three levels in the level's groups, the groups of a timed final scored;
    //    the prelims of an event with finals never earn points (the entries' points stay the
    //    final's);
    //  - 3, the finals of an event with finals: by final heats at the single level, in the
    //    level's groups at two and three levels, scored;
    //  - 4, the swim-off: by its own results, no points.
    // A level that places nothing (two flights) stores the single level's places and points,
    // which its lists print. Its own transaction, or the caller's.
    void placeRound(int eventKey, int raceType);
    // What the placings have left in an event: whether its first swims (a timed final or the
    // prelims) and its finals hold places, or, for the round whose placing scores (the timed
    // final, or the finals of an event with finals), points. A round never placed holds
    // neither; the lists show the places its placing would store. A swim-off's places are its
    // own at every type of places.
    struct PlacedRounds
    {
        bool firstSwims = false;
        bool finals = false;
        bool swimOff = false; // its places are its own results', whatever the type of places
        bool any() const { return firstSwims || finals || swimOff; }
    };
    PlacedRounds placedRounds(int eventKey);
    // Places each round of `rounds` again by placeRound (the first swims, the finals, then the
    // swim-off).
    void placeRoundsAgain(int eventKey, const PlacedRounds &rounds);
    // After the meet's type of places has changed: every round of the meet that holds a stored
    // place, or whose entries hold points, placed again by placeRound at the type now stored,
    // in one transaction; `progress` is told after each round (rounds placed, rounds to place).
    // Returns the number of rounds placed. A failure leaves every entry and swim as it was.
    // The type now stored is recorded in the meet (recordPlaceType) in the same transaction.
    int placeStoredRoundsAgain(const std::function<void(int done, int total)> &progress = {});
    // With false, the placings compute as ever (names, points, places) and store nothing: the
    // place-and-score window places so at a type of places other than the meet's. True at
    // first.
    void setStoring(bool store) { m_noWrites = !store; }
    // The general rule over rows already in place order: points by place from the list,
    // the team maximum, shared ties. Computes in memory only; rows that cannot take a place
    // (takesPlace) earn nothing.
    void scoreRec(PlaceGroup &rows, const QList<float> &list, int eventKey, bool doScore);
    // Which times split an event at its cuts: the entries' seed times or the results.
    enum class Basis { Seed, Results };
    // The meet's type of places: [Scoring] Level and [Scoring] Basis ("Results" splits by the
    // results, any other value by the seed times). Every command that places, and every list
    // that shows places, goes by it; the place-and-score window stores it with Save and Close.
    // With it go the other inputs of every placing that live in the settings rather than the
    // meet: the team maximums ([Scoring] MaxInd and MaxRelay), the pool's lanes ([Meet] Lanes,
    // the seats of each final heat of finals seeded without a record of their seats) and the
    // final heats ([Meet] FinalHeats). A placing reads the settings through meetPlaceType
    // alone, and placingSettings lists them all: the record of the places (recordPlaceType,
    // placesMadeAt) and its comparison with the settings (samePlaces) go by that one list,
    // so no setting a placing reads is left out of them.
    struct PlaceType
    {
        QString level;
        Basis basis = Basis::Seed;
        int maxInd = 0;
        int maxRelay = 0;
        int lanes = 6;
        int finalHeats = 0;
        // Whether both give every swim the same place and points: every setting of
        // placingSettings as stored, but the basis, which counts only at the two and three
        // levels.
        bool samePlaces(const PlaceType &other) const;
    };
    static PlaceType meetPlaceType();
    // The settings a placing reads, each as the meet's settings file names it (section, key).
    struct PlacingSetting
    {
        QString section;
        QString key;
    };
    static QList<PlacingSetting> placingSettings();
    // Writes every setting of the type into the meet's settings file (a change put back);
    // false where a write failed, setup.lastError() saying why.
    static bool putPlaceType(SetupData &setup, const PlaceType &type);
    // After a command has written the settings a placing reads, changing them from `before` to
    // `after`, in its transaction: where the meet keeps its places (KeptPlaces), names every
    // event whose placing reads a setting that changed, so that the commit places its rounds
    // again, and records those settings as the ones the places are made at. Elsewhere nothing:
    // the record keeps the settings the places were made at, and the next command or opening
    // places the meet at the settings (placeAtMeetType).
    void placingSettingsChanged(const PlaceType &before, const PlaceType &after);
    // [Scoring] Basis as the settings and the meet's record write it: "Results", else "Seed".
    static QString basisText(Basis basis);
    static Basis basisOf(const QString &text);
    // The settings the meet's stored places and points were made at (every one of
    // placingSettings), as the meet records it (one row of table PlacesMadeAt, a column per
    // setting, written by every placing that stores and with every change of one of them);
    // none where nothing recorded it, when they are taken for the meet's settings'. A record
    // older than a setting in it (made before it was recorded) takes it as the settings hold it.
    std::optional<PlaceType> placesMadeAt();
    // Records `type` as the settings the stored places are made at. Runs in the caller's
    // transaction. Leaves the record of zeroed points (pointsZeroed) as it is.
    void recordPlaceType(const PlaceType &type);
    // Before a change of the settings the places are made from is written: makes sure the meet
    // records them whole (where nothing or not every setting is recorded, as the settings hold
    // them now), so that a change cut short after its settings write is seen by
    // placeAtMeetType. Its own transaction, or the caller's.
    void recordPlacesMadeAt();
    // Where the meet records its stored places made at other settings than its settings file
    // holds (samePlaces: a change cut short after its settings were written, a kill, a full
    // disk; the settings file changed by a folder-mate or another program), places every round
    // that holds places again at the settings (placeStoredRoundsAgain), so the places stored and
    // the settings agree. Returns whether it placed. A record made before some setting was
    // recorded is completed with the settings as they are (its places are theirs).
    bool placeAtMeetType(const std::function<void(int done, int total)> &progress = {});
    // "Zero all points" is a choice of the placing, recorded with the places: while it stands
    // every placing stores and prints its places with no points, so no list mixes zeroed
    // events with events placed since; "Rescore entire meet" (rescoreEvents over every event)
    // clears it. setPointsZeroed runs in the caller's transaction.
    bool pointsZeroed();
    void setPointsZeroed(bool zeroed);
    // What the status bar says at each placing while "Zero all points" stands.
    static QString pointsZeroedText();
    // The number of groups a level places an event in: 1 at "Single", and at "TwoLevel"
    // without a slow cut or "ThreeLevel" without both cuts above 0 (such an event is placed
    // as at the single level); 2 or 3; 0 for a level that places nothing.
    static int levelGroupCount(const QString &level, float fastCut, float slowCut);
    // The level operations work on the current event (set by doScoring or a printout), write
    // the points and the places (storePlaces) and keep their groups open (openGroups) for the
    // printouts. When they award points, every entry of the event that no group holds
    // (scratched since an earlier placing, moved out of the final heats) is set to 0 points.
    // One group: with doScore an event with finals by its final heats (placeFinalHeats), else
    // the first swims. Two and three levels: with doScore the final swims (lanes 1 to 10) of an
    // event with finals, else the first swims, split at the cuts (fast below the slow cut;
    // fast below the fast cut, middle up to the slow cut, slow above it with a time; a result
    // exactly at a cut in the slower group, a seed time at the slow cut in the middle), each
    // group placed from first place; a timed final's groups always score, the prelims of an
    // event with finals never do. Within a group of final swims every swim of a faster final
    // places ahead of every swim of a slower final, then by time, and equal results tie only
    // within one final (a diving final is ranked by score alone). Where the cuts are missing
    // they place as one group.
    void placeSingleLevel(bool doScore);
    void placeTwoLevels(bool doScore = true, Basis basis = Basis::Seed);
    void placeThreeLevels(bool doScore = true, Basis basis = Basis::Seed);
    // The groups of the meet's two or three levels that placesToStore puts the event's swims
    // in (its final swims with `finals` and an event with finals, else its first swims), for a
    // list that shows each group under its name: the names ([Scoring] Group 1 to 3) and
    // each swim's result keys in the group's place order. Empty where the level places the
    // event as one group or not at all.
    struct LevelGroups
    {
        QStringList names;
        std::vector<QList<int>> resultKeys;
        bool isEmpty() const { return names.isEmpty(); }
    };
    LevelGroups levelGroupsOf(int eventKey, bool finals);
    // Final heats: heat F (the fastest) holds places 1..L, heat F-1 the next L, ...; F is the
    // number of final heats and L the lanes the finals were seeded in (FinalSeats), whatever
    // is deleted, scratched or disqualified afterwards and whatever the lane count has become
    // since; for finals without that record, the highest final heat seated and the pool's
    // lanes ([Meet] Lanes, recorded with the places). Each heat's places start after the
    // seats of the faster heats, counted heat by heat: a heat's seats are L, more only where
    // more of its own lanes hold swims that take a place (a swimmer in a spare lane), which
    // moves the slower heats and never the heat itself. Within a heat a disqualified, unswum
    // or scratched final takes no place and uses up no number. Diving finals are one list by
    // score.
    void placeFinalHeats();
    // Shares equal results within each final heat of the rows the last placeFinalHeats
    // computed (in memory; the caller writes).
    void shareFinalHeatTies(int eventKey);
    // The list in use: the relay or individual list of the event's plan.
    void loadPointsList(int eventKey);
    void resetTeamCounts();
    // Adds one to the team's count (codes compared exactly) and returns the new count; 0
    // without counting when the team maximum is not above 0.
    int countTeamSwim(const QString &teamCode);
    // The groups left by the last placing, in place order (one, two or three).
    const std::vector<PlaceGroup> &openGroups() const { return m_groups; }
    // Sets the event that the level operations place.
    void setCurrentEvent(int eventKey);
    // The places that placeRound of one round of the event would store, written nowhere: a
    // final (race type 3), a swim-off (4), first swims (1 or 2). The groups in place order,
    // each swim with its place (0: none; no points and no names are worked out); a round that
    // no placing places (a semifinal) has none. Replaces the open groups, as a placing does.
    // Lists show these where no place is stored (PlacesShown), and group their swims by them
    // at two and three levels (levelGroupsOf).
    std::vector<PlaceGroup> placesToStore(int eventKey, int raceType);

    // ---- Team totals ---------------------------------------------------------------------
    // Teams ranked by the points of the swims that count, up to event key lastEventKey;
    // one line per exact team code. Ages 0 and 100 select every event; other bounds count
    // only events with exactly those ages.
    QList<ScoreKid> TeamScore(int minAge, int maxAge, int lastEventKey);
    const QList<ScoreKid> &lastTeamScore() const { return m_teamScore; }

    // ---- Result printouts ----------------------------------------------------------------
    // Each prints `copies` copies as one print job through the object's own printer wrapper
    // (made on first use). The places and points they write, together, go in one
    // transaction per print.
    // First swims of an event at the meet's level, placed and scored as they print the places
    // the placing stores. byAge: the first swims (timed finals, or prelims) by sex (girls,
    // boys, mixed teams) and age group, nothing placed, scored or stored.
    void printPrelimResults(int eventKey, int copies, bool splits, bool byAge);
    // The finals of a prelims-and-finals event, final heat by final heat (diving: one list
    // by score), placed by final heats first. Where the meet's level places the event in two
    // or three groups, the finals are placed in those groups and print group by group, each
    // under its name ([Scoring] Group n).
    void printFinalResults(int eventKey, int copies, bool splits);
    // The event's swim-off swims with their places (stored in Results.Place) and splits. No
    // points change, and the first swims keep their places.
    void printSwimoff(int eventKey, int copies);
    // The semifinal swims of the heats, numbered by place as the prelim results print them;
    // reads only: no place or points are stored.
    void printSemiResults(int eventKey, int copies, bool splits);
    clsPrinters &printer();

private:
    struct EventInfo
    {
        int eventKey = 0;
        int strokeKey = 0;
        bool final = false;
        bool relay = false;
        bool diving = false;
        bool scoring = false;
        int plan = 1;
        float fastCut = 0.0f;
        float slowCut = 0.0f;
        int finalHeats = 0;
    };
    EventInfo readEvent(int eventKey);
    // The current event's swims that meet `swims` (a condition on Results and Entry) and, when
    // `seats` is not empty, have a Seeding row that meets it (heat and lane are 0 without), in
    // ResultKey order; `stored` gets what the event holds, the places of the race types from
    // firstRaceType to lastRaceType. One walk over the event's entries and swims.
    PlaceGroup loadRows(const QString &swims, const QString &seats, int firstRaceType,
        int lastRaceType, StoredValues &stored);
    // What a placing writes of the groups it computed (m_groups): the entries' points (and,
    // with clearOthers, 0 in the entries no group holds), and always the swims' places.
    struct Writes
    {
        bool points = false;
        bool clearOthers = false;
    };
    // Each computes the current event's groups into m_groups, in memory; `stored` gets what
    // the event holds. They run in the transaction that writes.
    Writes computeFirstSwims(bool doScore, StoredValues &stored);
    Writes computeFinalHeats(StoredValues &stored);
    Writes computeLevelGroups(int groupCount, bool doScore, Basis basis, StoredValues &stored);
    Writes computeAtLevel(int groupCount, bool doScore, Basis basis, StoredValues &stored);
    // Computes and writes in one transaction (the caller's where one is open); without
    // `points` only the places are written.
    void placeAtLevel(int groupCount, bool doScore, Basis basis, bool points = true);
    void placeFinalHeats(bool points);
    // placeRound on the current event.
    void placeCurrentRound(int raceType);
    void writePlacing(const Writes &writes, StoredValues &stored);
    void writePoints(StoredValues &stored, bool clearOthers);
    void writePlaces(StoredValues &stored);
    // After a placing has stored places, in its transaction: records the meet's type of places
    // as the one they were made at; where the meet records another type, places the whole meet
    // at its type first (placeStoredRounds), keeping the open groups of the placing.
    void keepPlaceTypeRecord();
    // placesMadeAt; a setting the record does not hold is taken from `settings` where given
    // (the settings as the caller read them), else read.
    std::optional<PlaceType> recordedPlaceType(const PlaceType *settings);
    // placeStoredRoundsAgain; `tell`: a plan without points is told of first (never inside a
    // transaction, where a box would hold the meet locked).
    int placeStoredRounds(const std::function<void(int done, int total)> &progress, bool tell);
    static void shareTies(PlaceGroup &rows, std::size_t first, std::size_t end);
    // Steps of scoreRec before the ties are shared: points by position, the team maximum.
    void scoreInOrder(PlaceGroup &rows, const QList<float> &list, int eventKey, bool doScore);
    // A group of final swims in place order (sortPlaceOrder by heat): numbered on from one
    // final to the next, each final's equal results sharing their place and points.
    static void placeByFinals(PlaceGroup &rows);
    int highestSeededFinalHeat(const PlaceGroup &rows) const;
    // Whether placing the current event's first swims at the level awards points.
    bool firstSwimsScore(const QString &level) const;
    // Places the current event's first swims at the level as their results printout does (at
    // a level that places nothing, as placeRound stores them, for the lists); returns the
    // number of groups to print (0 for a level that places nothing).
    int placeFirstSwims(const QString &level);
    // The event's swim-off swims in place order, numbered by their own results.
    PlaceGroup placeSwimOff(StoredValues &stored);
    void printPrelimByAge(int eventKey, int copies, bool splits);
    void printPlaceGroup(const PlaceGroup &group, const QString &title, bool splits);
    void printAgeGroupPlaces(PlaceGroup &rows, bool splits, int minAge, int maxAge);
    void printGroupRows(
        const PlaceGroup &rows, bool splits, int splitColumn, int legColumn, bool legAges);
    void printSplitLines(int resultKey, int column);
    void printLegNames(const QStringList &names, int column);
    static QString teamText(const PlaceRow &row);
    void printRecordLines(int eventKey);
    void printResultsHeading(int eventKey, const QString &title);

    Database &db() const;
    QList<float> getScores(int scoreType, int planKey);
    void putScores(const QList<float> &points, int scoreType, int planKey);
    static void createScoreNames(Database &db);

    Database *m_db = nullptr;
    std::unique_ptr<Meet> m_meet;
    std::unique_ptr<Events> m_events;
    std::unique_ptr<splits> m_splits;
    std::unique_ptr<records> m_records;
    std::unique_ptr<RelayNames> m_relayNames;

    Prompter *m_prompter = nullptr;
    EventInfo m_event;
    QList<float> m_list;
    int m_teamMax = 5000;
    // Swims counted per team code; looked up per row, so a meet of many clubs costs no more
    // per row than a small one.
    QHash<QString, int> m_teamCounts;
    std::vector<PlaceGroup> m_groups;
    // Set while a placing opens no transaction of its own: rescoreEvents places its events in
    // its transaction, placesToStore only reads.
    bool m_placingMany = false;
    // Set while placesToStore runs a placing: no names or points are worked out.
    bool m_computeOnly = false;
    // Set while placesToStore runs a placing, or while the window places at a type of places
    // other than the meet's: nothing is written.
    bool m_noWrites = false;
    QList<ScoreKid> m_teamScore;
    std::unique_ptr<clsPrinters> m_printer;
    std::unique_ptr<DTimes> m_time;
};
