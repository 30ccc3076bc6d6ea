#pragma once

#include "entries/Swimmers.h"
#include "interchange/SdiRecord.h"
#include "platform/db/Recordset.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

#include <functional>
#include <memory>
#include <stdexcept>

class Database;
class DbError;
class Entry;
class Events;
class Meet;
class Prompter;
class RelayNames;
class SetupData;
class Swimmer;
class clsPrinters;
class splits;
class team;

// What one entry-file import did.
struct SdiImportResult
{
    // True when the file's records were written into the meet (one transaction; within
    // "Import all files", its savepoint in the command's transaction, kept unless the command's
    // commit fails).
    bool imported = false;
    // Why nothing of the file was imported: a file refused before a row was written, or a
    // database failure that rolled the whole file back. Empty when imported.
    QString refused;
    // True when the user answered No to keeping what the file added: nothing of it stays.
    bool declined = false;
    // One "No such event: ..." line per individual entry with a seed time whose event the
    // meet lacks, in file order, naming the file's event number when it has one: the list the
    // "Error importing entry" dialog shows.
    QStringList messages;
    // Further things the user should know of an imported file: skipped short lines, an
    // error.log that could not be appended to.
    QStringList notes;
    // What the file did to the meet: clubs and swimmers (relay teams not counted) it added,
    // entries it made (the results import: with the results it stored), entries it found in the
    // meet already and seeded again (the results import: whose swims took the file's results),
    // and entries (individual and relay) whose event the meet lacks.
    int clubsAdded = 0;
    int swimmersAdded = 0;
    int entriesMade = 0;
    int entriesUpdated = 0;
    int entriesWithoutEvent = 0;
    // Entries already swum whose swims, legs and splits the file left as they were (an entry
    // file, or results read as entries), and swims the meet held that a results file changed.
    int swumKept = 0;
    int swimsChanged = 0;
    // Results: records whose swim another swimmer of the meet holds in the same heat and lane
    // with the same time (the record is hers), not copied.
    int heldByAnother = 0;
    // Entries the meet scratched that the file gave a swim or a seed, left scratched.
    int scratchKept = 0;
    // Results read as entries: entries the meet had seeded that kept their heat and lane, the
    // file giving their seed time alone (counted once each).
    int seatsKept = 0;
    // Swimmers the meet held whose names or birth date the file gives otherwise, kept as the
    // meet holds them: a line each, naming her, what the file gives and what the meet kept, so
    // that the desk can correct them.
    QStringList namesKept;
    // A results import (not as entries): an entry the meet held took the file's swims, not
    // its seed time.
    bool results = false;
    // Those counts as one line for the status bar and the error list.
    QString summary() const;
    // Adds the counts of another file's import (for a command that reads many).
    void addCounts(const SdiImportResult &other);
};

// A refused interchange file on the writing side: an event key that does not fit its
// column. Nothing is written.
class SdiWriteError : public std::runtime_error
{
public:
    explicit SdiWriteError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    { }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// The federation's data interchange files (SDI, version 3), both ways.
//
// Reading: readteamsd3 brings a club's entry file into the open meet. The whole file is read
// (at most 64 MiB) and split into records first; then every record is applied inside one
// transaction, so the meet gets all of the file or nothing of it. Events the meet lacks are
// written to "error.log" in the current folder after the commit. When not one entry of the
// file finds an event, the prompter asks whether to keep the clubs and swimmers it added. A
// swimmer is the club's swimmer of the ID its D3 carries where the names do not contradict it
// (twins born the same day share an ID), else of its name as stored first or legal name, so a
// swimmer a D3 renamed is found again; names never take a swimmer who holds another ID or
// birth date, nor does an ID one whose birth date the file's contradicts. A swimmer the meet
// held before the file keeps the names it holds (the desk may have renamed her since): the
// file's fill only what the meet leaves blank. Where no names fit, a results file's swim is
// that of the swimmer of its club the meet holds its event, heat and lane for, unless the
// record's sex, birth date or ID is not hers. A first name that fills the name columns may be
// cut, and agrees with a name it begins; a trailing single letter is the middle initial. A D3
// that names another swimmer than its D0's changes no swimmer. Names keep no control
// characters.
//
// Writing: one file at a time, record by record, into memory (createFile ... writeEndSDI, or
// writeUSSVerification); writeEndSDI puts the whole file into place through a temporary file
// and a rename, so a failed write leaves the target as it was. The writer reads a club's rows
// with a few statements for the whole club (its first swims with their swimmers and events,
// the legs of its relays, and for a results file the seeding rows, final swims and splits of
// its swims), not a query per swim, and writes nothing into the meet.
//
// The main window keeps one object for the program's life; the state of a read (club,
// swimmer, previous name) starts afresh with each file.
class SDIFile
{
public:
    SDIFile();
    ~SDIFile();
    SDIFile(const SDIFile &) = delete;
    SDIFile &operator=(const SDIFile &) = delete;

    // Hands the database to the companions and takes the settings of the meet open now. The
    // printer prints the import's message list; it may be null. Call before every import and
    // export.
    void setDB(Database &db, clsPrinters *printer = nullptr);
    clsPrinters *printer() const { return m_printer; }
    // Where the import shows the club it reads (status panel 1); none by default.
    void setPrompter(Prompter *prompter) { m_prompter = prompter; }

    // ---- Entries import -------------------------------------------------------------------
    static constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;
    SdiImportResult readteamsd3(const QString &path);
    // The entry files of a folder in the order "Import all files" reads them: the ".sd3"
    // files, then the ".cl2" files (extensions in any case), each group by name.
    static QStringList entryFilesIn(const QString &folder);
    // "Import all files": the files in order, each read as readteamsd3 reads it, all in one
    // transaction with a savepoint per file, so a file refused, failed or whose additions the
    // user declines (see readteamsd3) is taken back alone and the others stay. The meet's
    // events are indexed once for the command. `starting` is called before each file is read,
    // `read` after it with its result. The swimmers' look-ups from memory (IDs, clubs' rows)
    // also hold for the whole command. The transaction is committed once, after the last file;
    // only then are the events the kept files lack appended to error.log. Returns the kept
    // files with their results, in order. A failed commit (a full disk), or a failure that
    // takes the whole transaction back, throws DbError: no file of the command is then in the
    // meet and error.log is untouched.
    struct FileRead
    {
        QString path;
        SdiImportResult result;
    };
    QList<FileRead> readEntryFiles(const QStringList &paths,
        const std::function<void(const QString &path)> &starting,
        const std::function<void(const QString &path, const SdiImportResult &result)> &read);
    // The event search of the current D0 (create false: entries). Returns the key, or 0.
    int findEvnum(bool create, int eventNumber);

    // ---- Results import ------------------------------------------------------------------
    // Reads a results file (at most 64 MiB; lines end at CR, LF or CR LF) into the open meet:
    // the meet's name, dates and course, clubs, swimmers and relay teams, and every result
    // with its heats and lanes, places, points, relay legs and splits; events the meet lacks
    // are added. An event has prelims and finals when any result of it in the file carries a
    // prelim and a finals time, whatever the order of its results. As entries (asEntries), the
    // results become entries seeded with each swimmer's best time swum in the file (the
    // fastest prelim or final, a diver's highest score; codes are no time), without times,
    // finals, splits, places, points, DQ or scratch marks; the meet's name, dates, course,
    // address and events' kinds stay. A file with a swimmer or relay before its first club is
    // refused. The whole file is one transaction: a failure leaves the meet as it was. The
    // B1's address, town, state, postal code and country go into the meet settings only once
    // the file is in. The name of each swimmer read is shown in status panel 2. inTransaction,
    // when given, runs last inside the same transaction (what the command adds to an imported
    // file); its failure fails the import. A swim the meet holds already takes the file's
    // splits slot by slot: a slot the file leaves blank keeps the split held.
    SdiImportResult importResults(
        const QString &path, bool asEntries, const std::function<void()> &inTransaction = {});

    // ---- Writer ---------------------------------------------------------------------------
    void setSwimOrg(int organisation);
    void setAllowNTs(bool allow) { m_allowNT = allow; }
    // Sets the final course as well.
    void setPrelimCourse(int courseKey);
    void setFinalCourse(int courseKey) { m_finalCourse = courseKey; }
    void setSplitDist(int distance, const QString &code);
    // Starts a new file in memory. The name keeps its case; ".sd3" is added when it holds
    // none in any case. Returns the path the file will have.
    QString createFile(const QString &fileName);
    QString fileName() const { return m_outPath; }
    void writeHeader(const QString &contactName, const QString &contactPhone, bool results,
        const QString &meetType, const QString &address1, const QString &address2,
        const QString &town, const QString &state, const QString &zip);
    void writeTeamHeader(int clubKey, const QString &defaultLsc);
    // Events are written with their number; one whose number is no whole number of at most
    // four digits is written with its key, and SdiWriteError is thrown when that key is wider
    // than the four columns. The club's athletes come first, then its relay teams.
    // writeTeamEntry: a D0 (and D3) per individual entry, an E0 per relay entry followed by an
    // F0 per named leg. writeTeamResults: a D0 (with D3 and G0) per individual swim, an E0 per
    // relay swim with an F0 per swimmer of its first swim and of its final, and after each F0
    // the splits of the legs it swam: each of a swim's first four legs its block of the slots
    // (a quarter of the distance in split distances; a quarter of the splits where they are
    // finer and reach the fourth leg), from the first slot of its own G0. A swim whose named
    // legs cannot carry all its splits carries them in its own G0 after the E0. A split goes
    // into the G0 slot of its sequence number; slots without one stay blank. Every split swum
    // goes out, however short; G0 records state the export's split distance, or the finer one
    // a swim's splits are at where the swim holds more of them than of the export's
    // (splitDistanceOf).
    void writeTeamEntry(int clubKey);
    void writeTeamResults(int clubKey);
    // Writes the Z0 and puts the file into place. False when it could not be written
    // (lastError says why); the target is then as it was.
    bool writeEndSDI(bool results);
    bool writeUSSVerification(
        const QString &fileName, const QString &contactName, const QString &contactPhone);
    void writeD0Swimmer(Swimmer &swimmer);
    QString lastError() const { return m_lastError; }
    // The bytes of the file being written (tests, and callers that put them elsewhere).
    const QByteArray &pendingBytes() const { return m_out; }
    // Replaces the whole-file writer (tests use one that fails).
    using FileWriter = std::function<bool(const QString &, const QByteArray &, QString *)>;
    void setFileWriter(FileWriter writer) { m_writer = std::move(writer); }

private:
    struct EventRow
    {
        int key = 0;
        QString sex;
        int distance = 0;
        int stroke = 0;
        int minage = 0;
        int maxage = 0;
        int number = 0; // the value of EventNumber's leading digits
    };
    // What the index of events is keyed by: sex (exact case), distance, stroke, highest age.
    struct EventIndexKey
    {
        QString sex;
        int distance = 0;
        int stroke = 0;
        int maxage = 0;
        friend bool operator==(const EventIndexKey &, const EventIndexKey &) = default;
        friend size_t qHash(const EventIndexKey &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.sex, key.distance, key.stroke, key.maxage);
        }
    };
    struct ReadState;

    Database &db() const;
    // The entries companion on the meet of the last setDB, handed the database when the
    // reading side first needs it: that empties the seeding's working table and rewrites a
    // meet setting, which the writer, that writes nothing, does not do.
    Entry &entries();
    // Reading.
    SdiImportResult importRecords(const QString &path, const Sdi::Lines &lines);
    // After the database failed at `line` of the file `name` and the import rolled back: drops
    // the read state, reopens the companions' cursors (they may hold rows the rollback took
    // back) and says why the file was not imported.
    SdiImportResult rolledBack(const QString &name, int line, const DbError &error);
    // Why a file is refused before anything of it is written: a swimmer or relay record before
    // the file's first club record. Empty when it is not.
    static QString recordBeforeClub(const QString &path, const Sdi::Lines &lines);
    // The highest swimmer and club keys before the file; afterwards, the clubs and swimmers
    // the file added, into the read state's result.
    void noteKeysBefore();
    void countAdded();
    // Appends a kept file's missing events to error.log in the current folder; a failure is
    // put first in the file's notes.
    static void appendErrorLog(SdiImportResult &result, const QStringList &lines);
    // When not one entry of the file found an event and the file added clubs or swimmers,
    // asks whether to keep them; false rolls the file back.
    bool keepFileWithoutEntries(const QString &name);
    void loadEvents();
    int searchEvent(const QString &sex, int distance, int stroke, int lowest, int highest,
        int eventNumber) const;
    // searchEvent among the events of one highest age.
    int searchEventOfMaxage(const QString &sex, int distance, int stroke, int lowest, int maxage,
        int eventNumber) const;
    const EventRow *eventRow(int key) const;
    void readA0Record();
    void readC1Record();
    // The LSC of the club a C1 of the code names, from its LSC columns as written.
    QString clubLsc(const QString &code, const QString &written, const QString &name);
    void readC2Record();
    void readD3Record();
    // The first name, legal name and ID the current D3 gives the swimmer of the D0 before it,
    // as they are to be stored, the reading's names of her set to them.
    struct NamesAndId
    {
        QString first, legal, id;
    };
    NamesAndId namesOfD3(const SdiRecord &rec);
    void readD0Swimmer(bool create);
    // The swimmers of the club the meet held the D0's swim of the event for before the file:
    // the first swim in its prelim heat and lane (columns 125-128), the final or timed final in
    // its finals heat and lane (129-132). Empty where the D0 gives neither or the meet held no
    // swimmer. The club's rows are read once per file; no other club's.
    QSet<int> swimHolders(const SdiRecord &rec, int eventKey);
    // The swimmers of the club the meet held an entry of the event for before the file (a
    // club's entry file gives no heat or lane): of namesakes its columns cannot tell apart, the
    // one the meet entered is the D0's. Empty where the meet held no swimmer. Read as
    // swimHolders reads the seats. With them, those of them whose entry held a swim in a heat
    // and lane: of namesakes, a D0 that gives no seat is the one's whose entry holds none.
    struct HeldEntries
    {
        QSet<int> entered;
        QSet<int> seated;
    };
    HeldEntries entryHolders(int eventKey);
    // The swimmers of the club the meet held the swim for in the seat of the club's first D0 of
    // these columns (D0 12-39 and 56-66) that gives a heat and lane: a swimmer's D0 that gives
    // none (a scratched swim) is found by the seat her later one gives. Empty where no D0 of
    // the columns gives a seat or the meet held no swimmer. The club's D0s are read once.
    QSet<int> laterSeatHolders(const QByteArray &d0Columns);
    // The event a D0 of the club names, found as its own D0 finds it, none added; 0 when none or
    // a relay.
    int eventOfD0(const SdiRecord &rec);
    // In a results file (read either way), the clubmate the meet held every swim for before the
    // file that the club's D0s of these name, birth date, age and sex columns (12-39, 56-66)
    // give her (event, round, heat, lane and time; a disqualification or a swim of no time in a
    // seat where the meet holds one so), and the relay leg `legHolders` hold where an F0 asks,
    // where she is one swimmer of the record's last name, sex and age (Swimmers::swumAlike): a
    // swimmer renamed, or her birth date corrected, on another computer of the meet. Of twins
    // whose columns are alike, her D0s are those from the D3 that begins her (for a leg, the
    // one of its ID). 0 when she gives no swim, a timed swim the meet holds for nobody (or gives
    // no seat), or the swims name two.
    int swimsHolder(const QByteArray &nameColumns, const Swimmers::FileSwimmer &file,
        const std::optional<QSet<int>> &legHolders = std::nullopt);
    // The IDs the club's F0s give a swimmer of these D0 columns (D0 12-39 and 56-66, F0 23-50
    // and 66-76): a file without D3 records still gives her ID in her relay legs. The club's
    // F0s are read once.
    QStringList legIdsOf(const QByteArray &d0Columns);
    // The swimmers the file's IDs name for a D0 without a D3 of these columns: those her
    // earlier D0s' D3s named, else those the IDs of her F0s (legIdsOf) name among the club's
    // swimmers.
    QList<int> namedByIds(const QByteArray &d0Columns, const Swimmers::FileSwimmer &file);
    // What kind of file is read, as the swimmer look-ups weigh it (Swimmers::FileKind).
    Swimmers::FileKind fileKind() const;
    // Whether another record of the file than one of these names (recordNames) took the
    // swimmer, or names her by her names or ID: a seat or a birth date then does not make her
    // the record's.
    bool takenElsewhere(int swimmerKey, const QByteArray &names);
    // The ages the file gives the names of the swimmers of the club of these C1 code columns
    // (Swimmers::setFileAges).
    Swimmers::FileAges fileAges(const QByteArray &clubColumns);
    // Whether every D0 of the club's records has a D3 after it, as some programs write a
    // swimmer's D3 after each of her D0s; read once per club.
    bool d3AfterEveryD0();
    // Whether the D3 belongs to the swimmer of the last D0 (see readD0Swimmer): not when its
    // preferred first name is another swimmer's.
    bool d3IsOwn(const SdiRecord &d3);
    // The club's D0s that d3IsOwn weighs, read once per club.
    const QList<Sdi::SwimmerName> &d0sWithoutD3();
    // The names the D0's swimmer keeps: her stored first and legal names where the file's
    // begin them (cut, an initial, a letter the code page lacks); for a cut first name, else
    // the D3's preferred name as the legal one when it begins with it.
    void keepStoredNames(const QString &preferredName);
    // The same with the names and ID the swimmer holds given.
    void keepNames(const QString &storedFirst, const QString &storedLegal,
        const QString &storedId, const QString &preferredName);
    // For a swimmer the meet held before the file (once per file): where the D0's names (12-39,
    // as `parts` reads them), the D3's preferred name or the D0's birth date (56-63) differ from
    // what the meet holds, which the reading keeps, a line naming her, what the file gives and
    // what the meet kept (SdiImportResult::namesKept). A name the file may have cut, a letter
    // its code page lacks, a case, and what either leaves blank differ in nothing.
    void noteNamesKept(
        const Sdi::SwimmerName &parts, const QString &preferredName, const QDate &birthday);
    // The swimmer of the current F0, of the relay's club: of its ID, else of its names, else
    // added to the club (results: its names read trimmed; `sex` that of a leg added).
    int legSwimmer(bool results, QString sex);
    // The swimmer who held the leg the F0 read names, by its relay swim and leg order (0: none);
    // where the names found a swimmer already, only one whose names fit as well.
    int legSeatHolder(bool namesFound);
    // The swimmers the meet held in the leg of the F0 read, by its relay swims and leg orders.
    QSet<int> legSeatsOfF0();
    // The leg order a leg-order column (77 the first swim's, 79 the final's) of the F0 read
    // gives: "A" is the relay's next alternate (legOrderOf does not use it up).
    int legOrderOf(int column) const;
    // Results: which swims of the E0's relay entry the meet held swum before the file
    // (ReadState::relaySwumBefore).
    void noteRelaySwumBefore();
    // Whether the swimmer holds no entry and no relay leg of the meet.
    bool holdsNothing(int swimmerKey);
    // The swimmers the relay's other F0s name, as the meet holds them.
    QSet<int> otherLegsNamed();
    // The club's swimmers the F0 records after the current E0 name, as the meet holds them.
    QSet<int> relayLegsNamed();
    // Whether the team's first swim in the event holds the time the current E0 gives it.
    bool holdsRelayTime(int team, int eventKey);
    // Whether the team's entry in the event holds the seed time the current E0 gives it.
    bool holdsRelaySeed(int team, int eventKey);
    // Reads the legs the relay entries of the club's teams hold, once per club and file, before
    // the club's first relay.
    void noteLegsHeld();
    // Whether the club's records give the ID to swimmers of two names: its D0s (by the D3
    // after each) or its F0s. A swimmer's D0s all name her alike, and so do her F0s.
    bool idShared(const QString &id);
    // Whether the entry of the swim (its result key) was swum: a swim of it holds a time, a
    // disqualification or a place.
    bool entrySwum(int resultKey);
    void readD0Entry();
    void readE0Entry();
    void readF0Record();
    // The sex of an E0's relay event as stored ("X" read as the mixed "N").
    static QString relaySex(const SdiRecord &rec);
    // The relay team of the current E0 in the club of the last C1: of its letter, one the event
    // (0 when none) takes, the one entered in it first and each once per file
    // (Swimmers::findEventRelayTeam), else added with the name as first name and the event's
    // sex. In a mixed relay of which the club's E0s give two swims or two listings without one
    // (relayOfTwoTeams: a girls' and a boys' team of the letter), a team is added with the sex
    // all its legs give where they give one, and a team an earlier E0 took for the other swim or
    // listing is not this E0's: then the club's team of the letter and that sex, else one added.
    // Of several teams entered, the one whose entry holds the E0's legs, its swim's time, its
    // seed, or no legs where the E0 lists none, then one no E0 took. An E0 that gives the seat
    // and times an earlier E0 of the club and letter gave (a relay listed twice) is the team that
    // E0 took. An E0 that gives neither (an entry file's) and repeats an earlier one of the file
    // by team, seed and legs (the same F0 records, one or more) is that one's team: a relay
    // listed twice, entered once. Else it is weighed so too: alike an earlier one, it may be that
    // one's team where the meet held that team's entry before, else it is a team of its own (two
    // teams entered alike).
    int relayTeamOf(const QString &name, const QString &letter, const QString &sex, int eventKey);
    // The columns of an E0 that say which swim it gives: its times, heats and lanes.
    static QByteArray relaySwimColumns(const SdiRecord &rec);
    // Whether an E0 names a swim: a prelim or finals time, heat or lane (an entry file's
    // listings give none of them).
    static bool namesRelaySwim(const SdiRecord &rec);
    // A relay's swim as an E0 gives it: those columns, and the sex its legs' F0 records give
    // ("F" or "M"; empty where they give none or both).
    struct RelaySwim
    {
        QByteArray columns;
        QString legsSex;
    };
    // Whether two E0s of a relay give two swims: other times, heats or lanes, or legs of the
    // one and the other sex.
    static bool otherSwim(const RelaySwim &one, const RelaySwim &other);
    // Whether the club's E0s of the relay (letter and event) give two swims of it, or list it
    // again where a listing names no swim (namesRelaySwim: a club's entry file enters two teams
    // of the letter, alike or not; a listing that repeats another by seed and legs, legs given,
    // is that one again); read once per club.
    bool relayOfTwoTeams(const SdiRecord &e0);
    int findRelayEvnum(bool create, int eventNumber);
    void logMissingEvent(int lowest, int highest, int distance, int strokeKey);
    // Results import.
    void readB1Record();
    void readD0Result();
    void readE0Result();
    void readF0Result();
    // Counts what the last result's rows did (Entry::lastKept, lastResultHeld).
    void countResult();
    // The split times of the G0 at *index and of its continuation G0 records (the index is
    // moved to the last one taken) into the split list; returns the G0's prelims/finals code.
    QString readG0Splits(const Sdi::Lines &lines, qsizetype *index);
    void storeSplits(const QString &code);
    // The swimmer's first swim in the event: adds the entry, or updates the seed time and
    // course of the one it holds. Returns the first swim's result key.
    int enterSwim(int swimmerKey, int eventKey, int courseKey, float seedTime, bool *existed);

    // Writing.
    // The D0 and D3 columns of one swimmer (or relay team), as the swimmer's row gives them.
    struct SwimmerPart
    {
        int key = 0;
        QString name; // "Last, Legal I" (the first name where no legal one is stored)
        bool attached = false;
        QString birthday; // Swimmer::fBirthday, empty where it is no date from 1901 on
        int age = 0;
        QString sex;
        QString id; // in upper case
        QString firstName; // as stored, the D3's preferred name
    };
    // The event columns of a D0 or an E0, and whether the event has finals.
    struct EventPart
    {
        QString sex;
        QString distance;
        QString stroke;
        QString number;
        QString ages;
        bool final = false;
    };
    // One split of a swim and its slot (1 for the first split distance).
    struct SplitSlot
    {
        int slot = 0;
        float time = 0;
    };
    // A relay leg's columns of its F0.
    struct Leg
    {
        int swimmerKey = 0;
        QString lastName, firstName, legalName, id, sex, initial;
        QDate birthday;
        int age = 0;
    };
    // A swimmer's final swim (race type 3) in an event.
    struct FinalSwim
    {
        int resultKey = 0;
        float result = 0;
        int place = 0;
        bool dq = false;
        bool scratched = false;
    };
    struct ClubRows;

    void writeRecord(const SdiRecord &record) { m_out += record.line(); }
    void writeB1Record(const QString &meetType, const QString &address1, const QString &address2,
        const QString &town, const QString &state, const QString &zip);
    static SwimmerPart swimmerPart(Swimmer &swimmer);
    SwimmerPart swimmerPart(const Recordset &row);
    void putSwimmerPart(SdiRecord &record, const SwimmerPart &swimmer, bool twoDigitAge);
    // The event of a row of the club's swims, read once per file.
    const EventPart &eventPart(const Recordset &row);
    static void putEventPart(SdiRecord &record, const EventPart &event, int column);
    void emitD0WithD3(const SdiRecord &record, const SwimmerPart &swimmer);
    // The club's rows for a club entry file (withResults false: swims and relay legs) or a
    // results file (also the swims' seeding, final swims and splits).
    std::unique_ptr<ClubRows> readClubRows(int clubKey, bool withResults);
    void writeD0Entry(const ClubRows &club, const SwimmerPart &swimmer, const Recordset &row);
    void writeD0Result(const ClubRows &club, const SwimmerPart &swimmer, const Recordset &row);
    // Heat and lane of the swim's seeding row, when it has one, at heatColumn and two on.
    static void putSeed(const ClubRows &club, SdiRecord &record, int heatColumn, int resultKey);
    // A place of 0 (not placed) leaves the field blank.
    static void putPlace(SdiRecord &record, int column, int place);
    void writeRelayEntry(const ClubRows &club, const SwimmerPart &team, const Recordset &row);
    void writeRelayResult(const ClubRows &club, const SwimmerPart &team, const Recordset &row);
    // The G0 records of slots firstSlot to firstSlot + slotCount - 1, ten to a record, a slot
    // without a split (Sdi::isSplit) left blank; none when no split lies in the range.
    void writeG0Records(const QString &name, const QString &id, const QString &letter,
        const QList<SplitSlot> &bySlot, int firstSlot, int slotCount, int splitDistance);
    // All of a swim of `distance`'s splits, up to its last, at the split distance
    // splitDistanceOf states.
    void writeResultSplits(const ClubRows &club, const QString &name, const QString &id,
        const QString &letter, int resultKey, int distance);
    // The slot of a swim's last split, 0 when it has none.
    static int lastSplitSlot(const QList<SplitSlot> &bySlot);
    // The split distance the G0 records of a swim of `distance` whose last split is at
    // lastSlot state: the export's where the swim holds that many of it, else the largest of
    // its halves (while whole) that holds them, as a console's 25s of a swim exported by 50s.
    // Where none does (a touch past the finish), the finest of them: the splits still go out
    // whole, each in the slot of its sequence number, the ones past the finish beyond it.
    int splitDistanceOf(int distance, int lastSlot) const;
    // The split slots of each leg of a relay swim and the split distance its G0 records give:
    // a quarter of the relay's distance in the distance splitDistanceOf states. None (0 slots)
    // when a leg holds no whole number of that distance, when splits finer than the export's
    // do not reach the fourth leg, or when a split would fall to a leg not named (namedLegs:
    // the leg orders of the swim's F0 records; a split past the fourth leg's falls to none):
    // the swim then carries its splits itself, after its E0.
    struct LegSlots
    {
        int perLeg = 0;
        int distance = 0;
    };
    LegSlots legSlots(
        int distance, const QList<SplitSlot> &bySlot, const QList<int> &namedLegs) const;
    // The F0 of a relay's leg, with its leg order in the first swim and in the final (1 to 4,
    // past the fourth "A", 0 for "0": not swum in it); letter blank where the relay's letter
    // was defaulted.
    SdiRecord legRecord(const Leg &leg, int prelimOrder, int finalOrder, const QString &letter);
    QList<int> swimmerKeysOfClub(int clubKey, bool athletesOnly = false);
    // Walks the club's first swims, swimmer by swimmer (athletes first, then relay teams),
    // handing each to the writer for its swimmer's kind.
    using EntryWriter = void (SDIFile::*)(const ClubRows &, const SwimmerPart &, const Recordset &);
    void forEachEntryOfClub(
        int clubKey, bool withResults, EntryWriter relay, EntryWriter individual);
    QString sdifTeamCode();
    // The birth date of an F0, by the rule of the D0's (Swimmer::fBirthday).
    QString legBirthDate(const QDate &birthday, const QString &id, const QString &legalName,
        const QString &firstName);
    // The year dated IDs are read against (m_idYear).
    int idYear();
    // The relay letter of a relay team's last name; *defaulted when it had none and is "A".
    QString relayLetter(const QString &lastName, bool results, bool *defaulted) const;
    void checkEventKey(int eventKey) const;
    // Columns 73-76 of a D0, 27-30 of an E0: the event's number, else its key.
    QString eventNumberText(int eventKey, const QString &eventNumber) const;

    Database *m_db = nullptr;
    clsPrinters *m_printer = nullptr;
    Prompter *m_prompter = nullptr;
    std::unique_ptr<team> m_team;
    std::unique_ptr<Entry> m_entry; // through entries()
    bool m_entryReady = false;
    std::unique_ptr<Events> m_events;
    std::unique_ptr<Swimmers> m_swimmers;
    std::unique_ptr<RelayNames> m_relayNames;
    std::unique_ptr<Meet> m_meet;
    std::unique_ptr<Swimmer> m_swimmer; // the writer's, positioned on each swimmer in turn
    std::unique_ptr<SetupData> m_settings;

    // Reading: the meet's events in table order, and an index by sex, distance, stroke and
    // highest age into it.
    QList<EventRow> m_eventRows;
    QHash<EventIndexKey, QList<int>> m_eventIndex;
    // The highest ages above senior's among the meet's events (varsity, junior varsity, open),
    // ascending.
    QList<int> m_maxagesAboveSenior;
    std::unique_ptr<ReadState> m_read;
    // While readEntryFiles runs. The events were indexed at its start and the swimmers'
    // look-ups (Swimmers::beginImportLookups) begun for the whole command: an entry file adds
    // no event, and the look-ups follow the swimmers each file adds or changes, so a file
    // does not read the meet's swimmers again. Both are read again after a file was taken
    // back, whatever it held (stale). The error.log lines of the file read last wait here for
    // the command's commit.
    struct FileCommand
    {
        bool stale = false;
        QStringList errorLog;
    };
    std::unique_ptr<FileCommand> m_command;

    // Writing.
    // The event fields of the file being written, by event key.
    QHash<int, EventPart> m_eventParts;
    // The year dated IDs are read against, once per file (0 until asked).
    int m_idYear = 0;
    QByteArray m_out;
    QString m_outPath;
    QString m_lastError;
    int m_lastD3Swimmer = 0; // the swimmer whose D3 was written last
    QString m_org;
    int m_splitDist = 50;
    QString m_splitCode;
    int m_prelimCourse = 0;
    int m_finalCourse = 0;
    bool m_allowNT = false;
    bool m_resultsFile = false;
    QString m_defaultLsc;
    FileWriter m_writer;
};
