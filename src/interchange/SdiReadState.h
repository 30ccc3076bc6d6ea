#pragma once

#include "interchange/SDIFile.h"

#include "entries/Swimmers.h"
#include "interchange/SdiRecord.h"

#include <QSet>

#include <optional>

// Private to SDIFile. What the reader carries from record to record of one file. Made afresh for
// every file, so nothing of one club's file (its club, its last swimmer) reaches the next file.
struct SDIFile::ReadState
{
    const SdiRecord *rec = nullptr;
    // The record after it; null at the file's end.
    const SdiRecord *next = nullptr;
    int line = 0;
    // All the file's records, and the index of rec among them.
    const QList<SdiRecord> *records = nullptr;
    qsizetype index = 0;

    bool ownFile = false;
    bool relayFlag = false;
    QString contactName;
    // The A0's file code is a results file's ("02"): its contact is the sender's, not a club's.
    bool senderContact = false;
    int clubKey = 0;
    QString clubCode;
    QString c1ShortName;
    QString c2ShortName;
    QString previousName;
    // The ID of the D3 the last D0's swimmer took (empty when none) and its birth date
    // (invalid when none): a D0 of the same name with another one is another swimmer.
    QString previousId;
    QDate previousBirthday;
    QByteArray previousAge; // its D0's age columns
    bool previousHadD3 = false; // a D3 followed that swimmer's first D0
    QSet<int> claimed; // the swimmers the file's D0s with a D3 took so far
    // The swimmers each D0 and D3 took, by their columns that name her (D0 name, birth date, age
    // and sex, D3 ID and preferred name), and, where the club writes a D3 after each D0, the events
    // (D0 columns 67-80) of each swimmer's D0s.
    QHash<QByteArray, QList<int>> claimedBy;
    QHash<int, QSet<QByteArray>> eventsOf;
    // The swimmers of the club each D0's name, birth date, age and sex columns (12-39, 56-66)
    // named where her own D3 with an ID followed (two where namesakes of one name, age and sex
    // each have a D3 of their own).
    QHash<QByteArray, QList<int>> namedById;
    // The IDs the club's F0s give their legs, by the columns that name each (F0 23-50 and
    // 66-76, laid out as a D0's 12-39 and 56-66), read from the file at the club's first D0
    // without a D3 that asks (see SDIFile::legIdsOf).
    std::optional<QHash<QByteArray, QStringList>> legIds;
    // The swimmers the file's D0s took, by event, with the name, birth date, age and sex columns
    // of the first D0 that took each.
    QHash<int, QHash<int, QByteArray>> d0sOfEvent;
    // Every D0 of the club has a D3 after it (read at the club's first D0 with a D3): the file
    // writes a swimmer's D3 after each of her D0s, not after her first only.
    std::optional<bool> d3AfterEveryD0;

    int swimmerKey = 0;
    // The held swimmers whose names and birth date the file's records were compared with
    // (SDIFile::noteNamesKept).
    QSet<int> namesCompared;
    QString firstName, legalName, lastName, initial;
    bool firstCut = false; // the last D0's first name may be cut at the end of its columns
    QString cutFrom; // and what of it the columns hold (Sdi::SwimmerName)
    // The first name and ID the D0's swimmer holds.
    QString storedFirst, storedLegal, storedId;
    bool storedLegalEmpty = false; // a swimmer the meet held has no legal name of her own
    // The D3 right after the last D0 when it is taken as that swimmer's (null when none).
    const SdiRecord *ownD3 = nullptr;
    // The names above that a D0 and her own D3 leave: the swimmer the D0 added was written with
    // what that D3 (d3Written) gives, and the D3 leaves namesAfterD3 (readD0Swimmer).
    struct Names
    {
        QString firstName, legalName, storedFirst, storedLegal, storedId;
        bool storedLegalEmpty = false;
    };
    Names names() const
    {
        return { firstName, legalName, storedFirst, storedLegal, storedId, storedLegalEmpty };
    }
    void setNames(const Names &n)
    {
        firstName = n.firstName;
        legalName = n.legalName;
        storedFirst = n.storedFirst;
        storedLegal = n.storedLegal;
        storedId = n.storedId;
        storedLegalEmpty = n.storedLegalEmpty;
    }
    const SdiRecord *d3Written = nullptr;
    Names namesAfterD3;
    // The ID and preferred name of the D3 that decided about the last D0's swimmer (empty when
    // none) and whether it was taken: the same D3 after the swimmer's next D0 is decided alike.
    QString judgedId, judgedPreferred;
    bool judgedOwn = false;
    // The club's C1 (0 before the first), and its D0s that no D3 follows a D0 of their name
    // (last name cut as stored), read from the file at the club's first D3 that asks.
    qsizetype clubIndex = 0;
    std::optional<QList<Sdi::SwimmerName>> d0sWithoutD3;
    // The club's relays (E0 letter and event columns) its E0s give two swims of, read from the
    // file at the club's first mixed relay.
    std::optional<QSet<QByteArray>> relaysOfTwoTeams;
    // The club's first D0 that gives a heat and lane, by the columns that name its swimmer,
    // read from the file at the club's first D0 that asks (see SDIFile::laterSeatHolders).
    std::optional<QHash<QByteArray, qsizetype>> seatedD0s;
    // The IDs (as the file gives them, ASCII letters folded) the club's D3s, or its F0s, give to
    // swimmers of two names, read from the file at the club's first look-up by ID.
    std::optional<QSet<QByteArray>> sharedIds;
    // The swimmers the meet held that the club's records name by their names or ID, with the
    // names of each record that does (recordNames), read at the club's first look-up that asks
    // (see SDIFile::takenElsewhere); and the swimmers the file's D0s and F0s took so far, with
    // the names of the records that took each.
    std::optional<QHash<int, QSet<QByteArray>>> namedByRecords;
    QHash<int, QSet<QByteArray>> recordTook;
    // The ages the file gives the names of each club's swimmers, by the club's C1 code columns,
    // read at the file's first C1 (SDIFile::fileAges).
    std::optional<QHash<QByteArray, Swimmers::FileAges>> fileAges;
    // The swimmers of each club who held each seeded swim before the file, by event, heat,
    // lane and round (SDIFile::swimHolders), read at the club's first D0 that gives a heat and
    // lane.
    QHash<int, QHash<qint64, QList<int>>> seatsHeld;
    // Of each club, the swims the meet held swum before the file, with the swimmer and time (or
    // that she was disqualified or swam no time; keyed as seatsHeld), and the club's D0s by name
    // and sex (SDIFile::swimsHolder), read at the club's first record no other step found.
    QHash<int, QHash<qint64, QList<std::pair<int, float>>>> swumHeld;
    // A D0 of the club, and the swimmer of the file it is (the D3 that begins her) with her ID.
    struct NamedD0
    {
        qsizetype index = 0;
        QByteArray swimmer;
        QString id;
    };
    std::optional<QHash<QByteArray, QList<NamedD0>>> d0sByName;
    // The swimmers the club's D0s read so far took, by the columns that name her (name, birth
    // date, age and sex).
    QHash<QByteArray, QSet<int>> d0ColumnsTook;
    // The swimmers of each club who held an entry of each event before the file
    // (SDIFile::entryHolders), and of those the ones whose entry held a swim in a heat and lane,
    // read at the club's first D0 that gives no heat and lane.
    QHash<int, QHash<int, HeldEntries>> entriesHeld;
    int eventKey = 0;
    int lowest = 0;
    int highest = 0;
    float seedTime = 0;
    int courseKey = 1;

    int relayTeamKey = 0;
    // The relay teams the file's E0 records took so far, by event, and the columns of the swim
    // each team was taken for (relay team in the high 32 bits, event): its times, heats and
    // lanes, and the sex its legs give.
    QHash<int, QSet<int>> relaysTaken;
    QHash<qint64, RelaySwim> relayTakenFor;
    // Of those, the teams whose entry in the event the meet held before the E0 took them.
    QSet<qint64> relaysHeldBefore;
    // The team each listing without a swim but with legs took, by club and listing
    // (relayListing): a listing repeated is that team.
    QHash<QByteArray, int> relayListings;
    bool relayEntered = false;
    bool relayExisted = false;
    bool legsCleared = false;
    bool relaySwum = false; // the relay entry the E0 found was swum: its legs stay
    bool relayKept = false; // results: the E0's rows were left as the meet held them
    QSet<int> seatsKept; // as entries: the seeded entries that kept their heat and lane

    int relayResultKey = 0;
    int relayEventKey = 0;
    // The swimmers who held legs of each relay entry (relay team in the high 32 bits, event)
    // before the file changed any, read for the relay teams of each club at the club's first
    // relay (the clubs in legsHeldOf).
    QHash<qint64, QSet<int>> legsHeld;
    QSet<int> legsHeldOf;
    // The swimmer who held each leg of those relay swims (result key in the high 32 bits, leg
    // order), read with them.
    QHash<qint64, int> legSeatsHeld;
    // The swimmers who held any of those legs.
    QSet<int> legSwimmersHeld;
    // Results: the swims of the E0's relay entry the meet held swum before the file (a time, a
    // disqualification): a leg of one stays with the swimmer who held it rather than go to a
    // swimmer the reading adds.
    QSet<int> relaySwumBefore;
    int leg = 1;
    // The swimmers the relay's F0s named so far: a swimmer swims one leg of a swim.
    QSet<int> legsNamed;
    // The leg numbers the next alternate ("A" for a leg order) of the relay's first swim and of
    // its final takes: 5, then 6 ...
    int prelimAlternate = 5;
    int finalAlternate = 5;

    // The highest swimmer and club keys before the file was read; entries this file made, by
    // swimmer and event, with their entry and first-swim keys.
    int lastKeyBefore = 0;
    int lastClubBefore = 0;
    QHash<qint64, std::pair<int, int>> entered;

    // Results import.
    bool resultsImport = false;
    bool asEntries = false;
    int firstResultKey = 0;
    int finalsResultKey = 0;
    bool eventHasFinals = false; // of the last result's event
    // The event columns of the D0 and E0 records whose event has prelims and finals in this
    // file (some record of it carries both times).
    QSet<QByteArray> finalsEvents;
    QString statusShown; // the swimmer the status line names
    // The splits of the last G0 with their slot in it (blank slots left out), and the number
    // of slots it says the swim (or the relay leg) has.
    QList<std::pair<int, float>> splitList;
    int splitSlots = 0;
    // The slots each leg of the last E0's swims holds, by prelims/finals code: a quarter of the
    // relay's distance in the split distance its legs' G0 records give, and never fewer than
    // the slots one of them fills. Other programs count the whole swim's splits in a leg's G0,
    // this one the leg's own: the count says nothing about a leg's share.
    QHash<QString, int> legBlocks;
    // The legs of the last F0 since the E0 (0 when none): the leg of the first swim and of the
    // final swim, whose share of the relay's slots that F0's G0 records hold.
    int g0PrelimLeg = 0;
    int g0FinalLeg = 0;
    // Slots each swim's G0 records covered so far, for the G0 records of a swim that follow
    // another's without naming a leg.
    QHash<int, int> slotsCovered;
    bool haveB1 = false;
    QString add1, add2, town, state, zip, country;

    QStringList errorLog;
    SdiImportResult result;
};

// The swimmers' look-ups from memory for the span of one file's import, ended however it ends
// (a file taken back leaves nothing of itself in memory).
class SwimmerLookupScope
{
public:
    explicit SwimmerLookupScope(Swimmers &swimmers)
        : m_swimmers(swimmers)
    {
        m_swimmers.beginImportLookups();
    }
    ~SwimmerLookupScope() { m_swimmers.endImportLookups(); }
    SwimmerLookupScope(const SwimmerLookupScope &) = delete;
    SwimmerLookupScope &operator=(const SwimmerLookupScope &) = delete;

private:
    Swimmers &m_swimmers;
};
