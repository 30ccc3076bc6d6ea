#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

class Database;

// Swum meets drawn from a seed, with the shapes real meets and real files hold, for the property
// checks over a writer and its reader and over a rule and every list that prints it. The same
// seed gives the same meet.
//
// What it draws, in a meet made by MeetFixture::createMeet, whose course (yards, long or short
// course; in some meets prelims or finals swum in another, as the results export states) and
// date it sets. Clubs, swimmers, relay teams, entries and renames are made at the entry desk
// (Desk), the way a director makes them; swims, splits and legs are stored as the results
// are typed:
// - clubs typed in the club window, some without an LSC, some without a coach, a contact or a
//   phone;
// - the LSC the results export states for clubs that hold none (exportLsc), or none;
// - swimmers aged 6 to 18 (six-year-olds born in 2020 among them) typed at the desk, named as
//   real files write them: middle initials or none, two-word first names, names that the 28
//   name columns of a record cut at every position (in the last name, on the comma, in or
//   after the first name, at the blank before the initial), accents in either case (names
//   typed in capitals kept so with "Save swimmer changes"), letters Windows-1252 lacks,
//   preferred names beside legal ones, siblings who share a long last name and whose first
//   names the cut makes equal, namesakes of one club told apart by the middle initial alone
//   typed at the desk ("Lee, James C" and "Lee, James H", neither with an ID or a birth date,
//   swimming one event, one of them a relay leg), twins who share a dated ID, relay-only
//   swimmers (saved at the desk before they enter anything) whose "Last, First" passes 28
//   columns; swimmers without an ID whose names the columns cut to the last name alone, whose
//   first name is one letter, or whose first name ends in a one-letter word, as athletes and
//   as relay-only legs; a six-year-old without a stored birthday whose ID is dated 2020, a
//   relay leg; a relay-only leg whose ID a swimmer of another club holds (the same person or
//   another name); namesakes of one club typed at the desk told apart by one thing alone: the
//   sex, the ID, the birth date or the age (the last two may swim one event). A swimmer of
//   the names and initial of one typed before that neither the sex, an ID nor a birth date
//   typed tells apart (the desk shows that one) comes in a club's file: namesakes with and
//   without an ID, and those told apart by the age alone. The
//   one thing left out is what no record can tell apart: two swimmers of one club with the
//   same name columns (D0 12-39 as athletes, F0 23-50 as legs) and the same birth date or
//   none, neither holding an ID (the later one gets one); some IDs typed in small letters;
// - individual events with and without finals, one diving event (with or without finals) whose
//   seeds and scores are points, free and medley relays of girls and boys with and without
//   finals, a mixed relay;
// - entries made at the desk by event number and seed, or from its list of events with the
//   seed (and a course other than the meet's) typed into its grid; no-time seeds, scratched
//   swims;
// - first swims in heats of the pool's lanes with times, ties, disqualified swims, swims
//   without a time; finals in one to three final heats (the same count for every event) of the
//   fastest first swims, disqualified finals and ties among them; swim-offs of tied first swims;
// - splits of 25, 50 or 100 (splitDistance) on about half the swims, relays' too, with blank
//   slots; in some meets the stored splits are finer (half the distance) than the results
//   file's split distance (exportSplitDistance); with splits of 25, first splits of 11.00 or
//   less (an older swimmer's 25, a relay's lead-off) and a console's extra touch after the
//   last split (a 200 relay holding 9 splits of 25);
// - girls' and boys' relay teams the desk makes, entered from its list of the relays each may
//   swim: each club's team of a letter and a sex swims every relay it enters of that letter, a
//   girls' or boys' team in a mixed relay, a club's girls' and boys' team of one letter in one
//   mixed relay (in some meets both entered with one seed, told apart by their seats and legs
//   alone; in some meets one of the two listed without legs), some teams in one more relay the
//   list offers; relays with 0 to 5 legs, finals
//   whose legs differ from the prelim's (a leg swum only in the final).
// A typed swimmer or relay team the desk does not add as a row of its own is a test failure.
// Places are left to the caller (the round trip places with the program's own placing).

class MeetGenerator
{
public:
    // The entry desk and its club window as a director works them. The generator makes its
    // clubs, swimmers, relay teams and entries, and the desk's renames, through these calls
    // only; DeskAtWork (tests/support/ui) makes each one by typing into the program's own
    // windows and pressing their buttons, so a generated meet holds what the desk makes of
    // what was typed. Keys are those the desk shows after the call (0 when it shows none).
    class Desk
    {
    public:
        virtual ~Desk() = default;
        struct Club
        {
            QString code, name, shortName, lsc, coach, contact, address, town, state, zip;
            QString phone = {}, fax = {}, email = {};
        };
        // "Add team" in the club window.
        virtual int addClub(const Club &club) = 0;
        struct Typed
        {
            QString first, initial, last, legal;
            QString sex; // "F" or "M"
            int age = 0; // typed when no birthday is
            QDate birthday; // typed with "Calc age from Birthday" ticked; invalid: none
            QString id;
            bool attached = true;
        };
        // "Add this swmr" with the boxes filled in, in the club's individual list.
        virtual int addSwimmer(int club, const Typed &typed) = 0;
        // "Add this swmr" in the relay list: the team's name, letter and sex.
        virtual int addRelayTeam(
            int club, const QString &name, const QString &letter, const QString &sex)
            = 0;
        // The swimmer (relay team) picked and "Save swimmer changes" pressed with the first and
        // last name (a relay team's letter) boxes so, "Yes" to the question that follows.
        virtual void saveNames(
            int club, int swimmer, bool relayTeam, const QString &first, const QString &last)
            = 0;
        // The swimmer picked, her ID (or, without a birthday, her age) box so, and "Save
        // swimmer changes" pressed.
        virtual void saveId(int club, int swimmer, const QString &id) = 0;
        virtual void saveAge(int club, int swimmer, int age) = 0;
        // The swimmer picked, "Calc age from Birthday" ticked, her birthday box so (the age box
        // follows it), and "Save swimmer changes" pressed.
        virtual void saveBirthday(int club, int swimmer, const QDate &birthday) = 0;
        // The events the desk's list offers the swimmer (relay team) once picked.
        virtual QList<int> offered(int club, int swimmer, bool relayTeam) = 0;
        // A double click on the event in that list; with a seed time (and a course other than
        // the meet's) typed into the entry's row of the grid after.
        virtual void enterFromList(int club, int swimmer, bool relayTeam, int event,
            const QString &seed = {}, const QString &course = {})
            = 0;
        // The event's number and a seed time typed, "Enter" pressed.
        virtual void enterByNumber(
            int club, int swimmer, bool relayTeam, const QString &number, const QString &seed)
            = 0;
    };

    struct Meet
    {
        unsigned seed = 0;
        QList<int> clubKeys;
        QList<int> eventKeys;
        QList<int> finalsEventKeys;
        QList<int> relayEventKeys;
        QList<int> divingEventKeys;
        int finalHeats = 1;
        int lanes = 8;
        int splitDistance = 50; // of the stored splits
        int exportSplitDistance = 50; // the results file's
        int lastSplitKey = 0; // of the splits build made
        int course = 1; // the meet's
        int prelimCourse = 1; // the prelims', as the results export states it
        int finalCourse = 1; // the finals'
        // The LSC typed into the results export's box for clubs that hold none (empty: none
        // typed, the file says "ZZ").
        QString exportLsc;
        // The birth date drawn for each ID made (upper-cased), also of a swimmer whose birthday
        // was not typed: what a file states of her where her ID carries the date, drawn here
        // and never worked out from the ID.
        QHash<QString, QDate> drawnBirths;
    };

    // Adds everything to the meet database in one transaction. The meet's settings (lanes,
    // final heats) are the caller's: lanes come back in the result.
    static Meet build(Database &db, unsigned seed, Desk &desk);

    // What the desk changes after a meet's files were written, drawn from the meet's seed, in
    // one transaction: mendNames mends the first or the last name of one or two swimmers who
    // hold an ID and swim (the ID stays), and enters a split a few individual swims lack
    // between their first and last split (a slot their results file leaves blank); it returns
    // the IDs of the swimmers renamed. retimeSplits changes a split build made of a few swims (a
    // file written before holds the earlier time). mendNameWithoutId mends the first or the
    // last name of one swimmer without an ID whose every swim holds a heat and a lane (a file
    // written before names her by her old name, where no D3 or ID tells who she is, only her
    // seat); it returns her key (0: none).
    // With seatedOnly false, mendNameWithoutId picks any swimmer without an ID who enters an
    // event, relay legs and unswum swims as well (a club's entry file written before names her by
    // her old name). correctId corrects the ID of a swimmer who holds a stored birthday and an ID
    // no other swimmer holds, swimming in heats and lanes (a letter of its name part typed
    // anew), none of those mendNames renamed (`renamed`, their IDs); mendNamesake mends the first
    // name of one of two namesakes of a club (the same first and last name) who swim one event in
    // heats and lanes; mendAge types another age for a swimmer without an ID or birthday whom no
    // namesake of her club has, nor one whose last name begins alike (the columns may cut both
    // alike) (a birthday between, or the desk's own mend). Each returns the swimmer's key (0: none
    // such).
    static QStringList mendNames(Database &db, const Meet &meet, Desk &desk);
    static void retimeSplits(Database &db, const Meet &meet);
    static int mendNameWithoutId(Database &db, const Meet &meet, Desk &desk, bool seatedOnly = true);
    static int correctId(
        Database &db, const Meet &meet, Desk &desk, const QStringList &renamed = {});
    static int mendNamesake(Database &db, const Meet &meet, Desk &desk);
    static int mendAge(Database &db, const Meet &meet, Desk &desk);
    // More corrections at the desk after the files were written, each of a swimmer who holds
    // what is corrected alone, swims in heats and lanes and is none of those mendNames renamed
    // (`renamed`, their IDs) nor `besides`: a letter of the name part of the ID of one who holds
    // no stored birthday (her ID's date is her birth date to the files); the birth-date digits
    // of an ID (the day, to the next one); a stored birthday corrected to the day before (the
    // age it gives on the meet date the same). Returns the keys of those corrected.
    static QList<int> correctIdsAndBirthDates(Database &db, const Meet &meet, Desk &desk,
        const QStringList &renamed = {}, const QList<int> &besides = {});
    // A deck entry: a swimmer's first swim of a timed final in a heat and lane is scratched
    // (her seat taken from her) and a swimmer the desk adds to her club (her sex and age,
    // another last name and, in some meets, her first name, else another; no ID or birthday) is
    // entered by number and swims it in that heat and lane, the time the director corrected
    // (0.05 slower). Returns the keys of the scratched swim and of the deck entry's swim (0, 0:
    // no such swim).
    struct DeckEntry
    {
        int scratchedSwim = 0;
        int deckSwim = 0;
        float correctedTime = 0;
    };
    static DeckEntry enterAtTheDeck(Database &db, const Meet &meet, Desk &desk);
    // A relay of a timed final swum with legs whose entry the desk seeded with the time it then
    // swam (typed into the grid's seed): returns its entry's club and its first swim (0, 0:
    // none). substituteLeg then swaps one of its legs for a clubmate of the relay's sex who swims
    // no leg of it, as the relay's names are typed after the swim.
    static std::pair<int, int> seedRelayAsSwum(Database &db, const Meet &meet);
    static void substituteLeg(Database &db, const Meet &meet, int relaySwim);
    // Scratches, after the files were written: scratchFinalist scratches a final swum in a
    // heat and lane (its time kept, as when the scratch came after the time was saved) and types
    // the first alternate (a swimmer of the event's first round who swims no final of it) into
    // that lane with a time of her own; deskScratch scratches a swimmer's swum timed final at the
    // desk, her heat and lane kept and held by nobody else. Each returns the swim scratched (0:
    // none such). The caller places the event again.
    static int scratchFinalist(Database &db, const Meet &meet);
    static int deskScratch(Database &db, const Meet &meet);
    // The sex of a swimmer without an ID corrected at the desk (no namesake of her club of the
    // other sex): returns her key (0: none such).
    static int correctSex(Database &db, const Meet &meet);
    // The first name of a swimmer without an ID who swims in heats and lanes (and no relay leg)
    // mended at the desk, then a swimmer of her old names (her sex and age, no ID or birthday)
    // added to her club and entered by number in an event she is entered in (the meet's newer
    // files name both). Returns the keys of the renamed swimmer and of the newcomer (0, 0: none
    // such).
    static std::pair<int, int> renameThenNewcomer(Database &db, const Meet &meet, Desk &desk);
};

// A meet as sorted rows keyed by what a person would name (club code, swimmer name and ID,
// event number, race type), never by row keys, so two meets of other keys compare row for row
// and the first row that differs can be named.
//
// Row kinds: "C" club, "B" the meet (name, first and last day, course), "S" swimmer, "E" entry
// (seed, points), "R" swim (race type, result, disqualified, scratched, heat and lane, place,
// course), "P" split (race type, sequence, time), "L" relay leg (race type, order, the leg's
// swimmer), "V" event (number, sex, distance, stroke, ages, finals), "T" a relay team entered in an
// event its sex may not swim.
namespace MeetDump {

enum class Carried {
    Everything, // every stored field of every swimmer, entry, swim, split, leg and event
    ClubEntryFile, // what a club's entry file carries: swimmers, entries, seeds, relay legs
    ResultsFile, // what a results file carries: swimmers, entries, points, swims, places,
                 // courses, splits, legs
};

struct Options
{
    // False for files without D3 records: a swimmer read from a D0 has no ID nor preferred
    // name (a leg keeps the ID of its F0).
    bool d3Carried = true;
    // Every swimmer named as an F0 names her (the stored first name), whatever a file gives of
    // her (swimmerKeys only).
    bool namedAsLegs = false;
    // Every swimmer named by her name and birth date, her ID left out (swimmerKeys only).
    bool namedWithoutIds = false;
    // Every swimmer named as a meet names one a file adds: a last or first name the file gives
    // in capitals is stored capitalised ("MUÑOZ, JOSÉ" as "Muñoz, José"). A file's view only.
    bool addedByFile = false;
    // Of the meet a file is written from (a file's view): the birth date a file states of a
    // swimmer whose birthday the meet leaves blank, where her ID carries the date (its letters
    // after the date are her name's): the date the generator drew for that ID (Meet::
    // drawnBirths), not one worked out from the ID. Without: as the program works it out.
    const QHash<QString, QDate> *drawnBirths = nullptr;
    // Of the meet a results file is written from: the LSC the export states for a club that
    // holds none ("ZZ" where empty).
    QString exportLsc = {};
};

// With onlyCarried, the rows the file of that kind carries of this meet; without, the same
// fields of every row the meet holds (a meet read from files: whatever it holds must match).
// In a file's view a relay team is named by club and letter (E0 21 holds its event's sex, not
// the team's); in Everything also by its sex.
QStringList rows(
    Database &db, Carried carried, bool onlyCarried = true, const Options &options = {});

// The name each swimmer (by swimmer key) has in rows() of that view.
QHash<int, QString> swimmerKeys(
    Database &db, Carried carried, bool onlyCarried = true, const Options &options = {});

// For each swim a results file carries with splits (named "swimmer|ev N|rt T" as the rows
// name them), the distance its stored splits are apart: the meet's own (storedDistance) where
// the swim holds more splits than its distance has at the export's distance, else the
// export's. The meet keeps no split distance: splits finer than the export's that stop within
// the export's count show nothing of it. Two relay teams of one club and letter in one relay
// share a name: it then stands for a distance of each.
QMultiHash<QString, int> splitDistances(
    Database &db, int storedDistance, int exportDistance, const Options &options = {});

// The rows that name none of the keys (as the swimmer of the row or as a relay's leg).
QStringList without(const QStringList &rows, const QSet<QString> &keys);

// Relays that two teams of one club and letter swim (a girls' and a boys' "A" in one mixed
// relay), as "team|ev N", in a file's view: a file's E0 gives the letter (12) and the event's
// sex (21), not the team's, so a meet the file is read into afresh takes the second E0 for the
// first one's team. leftOut splits rows into those of other swims and those of such relays.
QSet<QString> relaysOfOneLetter(const QStringList &rows);
std::pair<QStringList, QStringList> leftOut(const QStringList &rows, const QSet<QString> &relays);

// Empty when the lists hold the same rows; else the first row of the expected list that the
// found one lacks and the first row the found list adds (a changed row shows as both), and how
// many rows each side lacks.
QString firstDifference(const QStringList &expected, const QStringList &found);

// The row count of each table a file may add to ("Swimmer 40 Entry 120 ...").
QString tableCounts(Database &db);

// Copies the events of one meet into another under keys of the target's own (in reverse
// order), so only their numbers tie them to the source.
void copyEvents(Database &from, Database &to);

} // namespace MeetDump

// Shapes of a championship under way that the places check needs beyond what build draws, added
// to a built meet from a draw of their own (the meet build made is unchanged otherwise):
// - exhibition entries (Entry.Unofficial) among the entries that swam no later round;
// - one timed-final individual event swum as a time trial;
// - semifinals of one individual swimming event with finals: its best prelim swimmers in two
//   heats, with ties and a disqualified swim;
// - in some meets, the top final heat of one swimming event not swum yet (results 0);
// - in most swimming finals of two or three heats, a slower heat's winner faster than the last
//   swimmers of the heat above it.
namespace MeetShapes {

struct Added
{
    QList<int> exhibitionEntries;
    int timeTrialEvent = 0;
    int semifinalEvent = 0;
    int unswumFinalEvent = 0; // its top final heat holds results 0
};

Added addRoundsUnderWay(Database &db, const MeetGenerator::Meet &meet);

} // namespace MeetShapes
