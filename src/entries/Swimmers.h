#pragma once

#include "entries/clubswims.h"
#include "platform/db/Recordset.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <limits>
#include <memory>
#include <span>

class Database;
class SetupData;
class clsPrinters;

// Table Swimmer: swimmers and relay teams (a relay team is a row with RelayTeam set, its
// relay letter in Lname), with the rosters of a club. Names and IDs from visiting clubs'
// files are matched as bound parameters or in memory, without regard to case, as typed (a name
// may hold an apostrophe or a double quote). Keys are int.
//
// Two positions: the "table" swimmer (the one AddSwimmer, setLegalID or setTbSwimmerKey
// reached last, which getSwimup/setSwimup/setRelayOnly/setRelayTeam act on) and the roster
// cursor of the last getSwimmersOnTeam/getRelays.
class Swimmers
{
public:
    Swimmers();
    ~Swimmers();

    void openTable();
    // Creates table Swimmer (with SwimUp) in a new meet database and keeps the database.
    void createTable(Database &db);
    void setDB(Database &db);

    int getSwimup() const;
    void setSwimup(int level);
    void setRelayOnly(bool relayOnly);

    // Swimmer roster of a club (no relay teams), ordered by Lname (then key); sex "" for both.
    void getSwimmersOnTeam(int clubKey, const QString &sex);
    // The name clashes with the C library's EOF macro, hence the lower case.
    bool eof() const;
    // "Frname Lname" and, on a swimmer roster, Str(AgeClass) after it ("Mary Smith 12").
    QString getName() const;
    void moveNext();
    int getSwimmerKey() const;
    // Relay roster of a club, ordered by relay letter.
    void getRelays(int clubKey);
    // Positions the roster on that swimmer and returns it for reading and editing.
    Recordset setSwimmerKey(int swimmerKey);

    // The flags a new swimmer row is given: swims attached to the club; is a relay team.
    struct Flags
    {
        bool attached = false;
        bool relayTeam = false;
    };
    // Adds what the entry desk typed: finds the club's swimmer (relay team, with the flag) typed
    // so before, else adds one. A swimmer is found by first and last name, unless her middle
    // initial, sex, ID, birth date or age is another than the one typed, weighed as a file's
    // record is (James C and James H Lee, a girl and a boy Alex Lee, Sam Ortiz 16 and Sam Ortiz
    // 12 are two; what either leaves blank tells nothing); a relay team by its name, letter and
    // sex (a girls' and a boys' "A" are two). An empty (after trimming) sex is replaced by the
    // meet's DefSex and written back into `sex`. Returns the key; that swimmer becomes the table
    // swimmer. A sex tells namesakes apart only where the director set it for this swimmer
    // (`sexSet`): the desk's sex buttons keep the last swimmer's choice.
    int AddSwimmer(const QString &firstName, const QString &initial, const QString &lastName,
        const QString &legalName, int age, const QDate &birthday, QString &sex, const QString &id,
        int clubKey, const Flags &flags, bool sexSet = true);
    // A club's relay team is told apart by its letter (its last name) and its sex: a girls'
    // and a boys' "A" relay are two teams. Finds it, else adds it with the name as first name;
    // an empty sex is taken as the meet's DefSex and written back. The team becomes the table
    // swimmer.
    int findRelayTeam(const QString &letter, const QString &sex, int clubKey);
    // The club's relay team of the letter that a relay event of the sex given swims: a mixed
    // relay takes a team of either sex, as the entry desk enters its girls' and boys' teams in
    // one, and a girls' or boys' relay a team of its sex or a mixed one. Of those, the team
    // entered in the event (one not `taken` first: a club's girls' and boys' "A" may both swim a
    // mixed relay; of several, the one `fit` weighs highest, then by key), else the one of the
    // event's sex (findRelayTeam); 0 when none. An empty sex is taken as the meet's DefSex. The
    // team becomes the table swimmer.
    int findEventRelayTeam(const QString &letter, const QString &eventSex, int eventKey,
        int clubKey, const QSet<int> &taken = {}, const std::function<int(int team)> &fit = {});
    int addRelayTeam(
        const QString &name, const QString &letter, int age, QString &sex, int clubKey);
    // A new row, as AddSwimmer adds one, without looking for one of the same name: for a
    // swimmer the caller's own look-up told from every stored one.
    int insertSwimmer(const QString &firstName, const QString &initial, const QString &lastName,
        const QString &legalName, int age, const QDate &birthday, QString &sex, const QString &id,
        int clubKey, const Flags &flags);
    // A file's names and ID for the swimmer: what they replace is no former value of hers (a
    // file's D3 renames only a swimmer it added itself, or fills what the meet left blank; a
    // file's reading never makes one).
    void setLegalID(
        int swimmerKey, const QString &firstName, const QString &legalName, const QString &id);
    // As setLegalID, the names stored as given (not capitalised).
    void setNamesAndId(
        int swimmerKey, const QString &firstName, const QString &legalName, const QString &id);
    void setRelayTeam();
    int findSwimmer(const QString &firstName, const QString &lastName, int clubKey);
    int findSwimmerbyID(const QString &id);
    // A swimmer as a file names it.
    struct FileSwimmer
    {
        QString id; // blank when the file gives none; one that fills the 14 ID columns may be cut
        QString firstName, lastName;
        QString preferredName; // of the swimmer's D3; blank when none
        // The name reaches the end of the file's name columns, so its first name may be cut
        // there: it then also agrees with a stored name that `cutFrom` begins.
        bool firstCut = false;
        QDate birthday; // none when invalid or before 1901
        // The first name as the columns hold it where they may have cut it: "Mary " or "Mary A"
        // of a "Mary Ann" (read as Mary with the initial A); empty means firstName.
        QString cutFrom;
        // The columns cut the last name (and the comma and first name after it): it also agrees
        // with a stored last name it begins.
        bool lastCut = false;
        // The middle initial the name columns give (a last word of one letter); blank when none.
        QString initial;
        // The name as the file's name columns hold it, trimmed ("Smith, Ann B", "MacLeod, K");
        // blank when not known. A swimmer whose names this program writes so is one it names,
        // whatever the columns' words read as.
        QString columns;
        // The file gives the ID to a swimmer of another name too: twins born the same day share
        // one, and only their names tell them apart.
        bool idShared = false;
        // The swimmer's sex as the file gives it ("F" or "M"; anything else tells nothing).
        QString sex = {};
        // The file has no place for her ID (a D0 without a D3 of hers): that it gives none says
        // nothing of whether she holds one.
        bool idUnknown = false;
        // The age the file gives her (a D0's age column); 0 when none.
        int age = 0;
    };
    // The names and sex a file's record gives (folded last and first name), by which the ages
    // the file gives swimmers of a club are told (see setFileAges).
    static QString fileNameKey(const FileSwimmer &file);
    // An age a file's record of a club gives her names: with her middle initial and the ID the
    // record gives (blank when none).
    struct FileAge
    {
        QString initial;
        int age = 0;
        QString id;
        bool operator==(const FileAge &) const = default;
    };
    using FileAges = QHash<QString, QList<FileAge>>; // by fileNameKey
    // Between these, the look-ups of an import answer from memory: the ID index read once at
    // the start (the ID column has no index); findClubSwimmer, namesOtherSwimmer, findSwimmer
    // and findRelayTeam from the club's rows, read at its first look-up (the table walks the
    // club's rows for every new swimmer). Both are kept current with the swimmers this object
    // adds, renames, makes relay teams or deletes. findSwimmer and findRelayTeam compare as the
    // table does (case folded for ASCII letters only); a club with a row that is not plain text
    // is asked of the table. Only for a stretch in which no other writer changes table Swimmer:
    // one import command in its transaction (all the files of "Import all files" together).
    void beginImportLookups();
    void endImportLookups();
    // The highest key of the swimmers whose age the desk may have typed otherwise than the file
    // being read gives it (all of them outside an import): those the meet held before the file;
    // none in this meet's own results, where the seats find her. A swimmer the file added has
    // the age it gives her.
    void setHeldUpTo(int swimmerKey);
    // The ages the file being read gives the names of the club's swimmers: where it gives a
    // record's names another age too, not in a record whose ID is another swimmer's, the file's
    // age tells its swimmers apart. Forgotten at the next setHeldUpTo.
    void setFileAges(int clubKey, const FileAges &ages);
    // How a file's swimmer is found. Every look-up of a file's D0 or F0 weighs one stored
    // swimmer against the record by one table of evidence (`weigh`). What she holds includes
    // what a change replaced of hers (updateFormer): a record agrees with her where it gives her
    // name or a former name, her ID or a former ID, her birth date or a former one, and
    // contradicts only where it gives none of them.
    //
    //   evidence    agrees where                          contradicts where
    //   ID          both given, one begins the other      both given, neither begins the other
    //   first name  one of the file's (first, cut,        none of the file's agrees with one
    //               preferred) and one of hers (first,    of hers, both giving one
    //               legal): one begins the other
    //   last name   one begins the other                  both given, neither begins the other
    //   initial     -                                     both given, not the same (where the
    //                                                     columns did not cut the name)
    //   birth date  both given (hers stored, or the one   both given, not the same
    //               her dated ID begins with), the same
    //   age         both given, the same; where neither   both given, not the same (where
    //               gives a birth date, at most a year    neither gives a birth date, more
    //               apart (a birthday, an age-up date);   than a year apart); not where the
    //               not where the two both give one      two both give a birth date
    //   sex         -                                     both "F" or "M", not the same
    //
    // A first name, a middle initial, the sex, the birth date or the age that contradicts sets
    // her apart whatever else agrees (twins of one birth date are two); an equal age is next to
    // no evidence (an age-group event is swum by one age). The steps find her by the first of
    // these that names one swimmer:
    //  1. her ID (findClubSwimmer, below), unless her sex and names contradict the record's
    //     (Evidence::idBelied), whatever its age. A D0 without a D3 of its own has the ID the file
    //     gives the same name, birth date, age and sex columns elsewhere: the D3 after an
    //     earlier D0 of them (a file that writes it after her first D0 only), else her relay
    //     legs' F0s (a file without D3 records). Of namesakes those IDs name, the one the meet
    //     holds the record's swim, else its entry, for; never one where the meet holds them for
    //     another swimmer (SDIFile::namedByIds);
    //  2. her names (findClubSwimmer): an age a year from hers agrees (Amy Lee typed aged 10
    //     at the desk is her club file's Amy Lee aged 11); one further sets a swimmer the meet
    //     held before the file apart only where the club holds two swimmers the names fit, or
    //     the file gives the names to two of the club at two ages (setFileAges), or she holds a
    //     birth date (her own or her dated ID's): the one Sam Ortiz aged 12 is the club file's
    //     Sam Ortiz aged 16, in a D0 and an F0 alike. Two namesakes each a year from the file's
    //     age, fitting alike, are neither told;
    //  3. her seat (seatHolder), only in what `seatsTell`: the one swimmer of the club who holds
    //     the record's event, heat and lane and of whom something agrees besides the seat (a
    //     first or last name, or the birth date) and nothing contradicts (nor the ID, unless
    //     both names and the birth date agree: an ID the desk corrected; a first name the
    //     columns cut away agrees where they hold her names as this program writes them). A
    //     relay leg's place in the relay's swim is a seat alike. Names come before a seat:
    //     where the names found a swimmer who holds another seat of the swim, the seat decides
    //     only for one whose names agree as well (namesakes, one renamed at the desk); in a
    //     record of no seat, where they found one the meet holds no entry of the event for, the
    //     entry decides alike (entryHolder), and where they found one it holds a heat and lane
    //     of the event for and fit alike a namesake whose entry of the event holds none, that
    //     namesake's (one of two scratched). A D0 and an F0 go by the same rule;
    //  4. her birth date (bornAlike), in every kind of file: the one swimmer of the club the meet
    //     held before the file whose sex and birth date agree (both given) and one of whose names
    //     agrees, where nothing contradicts (her first name included), the ID as in step 3 (a
    //     swimmer renamed before her former names were kept, by her last name).
    //  5. her swims (SDIFile::swimsHolder), in a results file read either way: where every swim
    //     the file gives her (each D0 of her name and sex columns that is hers, her twin's
    //     told apart by the D3 that begins each, and the relay leg an F0 asks for) is one the
    //     meet held before the file for one clubmate, in the same event, round, heat, lane and
    //     time (or disqualified, or of no time, in that seat), and that clubmate is of her last
    //     name, sex and age (swumAlike), she is that clubmate: a rename or a birth date
    //     corrected on another computer of the meet, which no former value of hers tells. A
    //     leg's place alone does not name one of another first name whose birth date agrees
    //     (her twin) or whose last name only begins the record's.
    // Where her ID and names agree she is the file's whatever birth date it gives, and so where
    // her names agree and her ID differs only in its birth-date digits (idRedated): a birth
    // date corrected on another computer of the meet.
    // Steps 3 to 5 never take a swimmer another record of the file names by her names or took
    // (the caller's `barred`). Else the record is a swimmer of her own; and no reading moves a
    // leg of a relay swim the meet held swum to a swimmer it adds.
    //
    // What each kind of file may use: a results file read as results, steps 1 to 4; results
    // read as entries (another meet's seats) and a club's entry file (no seats), 1, 2 and 4.
    //
    // The desk (AddSwimmer, findTyped) has no seat and no file: what the director typed names
    // the swimmer of the club whose first and last names are the typed ones, unless something
    // both give contradicts: the middle initial, and what `weigh` finds contradicting in the
    // typed ID, birth date, age and sex (the sex only where the director set it for this
    // swimmer: the buttons keep the last swimmer's choice). An age a year from hers agrees at
    // the desk as in a file; of namesakes, one of the age typed comes first.
    enum class FileKind {
        Results,
        ResultsAsEntries,
        ClubEntries,
    };
    static bool seatsTell(FileKind kind) { return kind == FileKind::Results; }
    // Two ages (both given) where no birth date tells agree where they are at most a year apart
    // (a birthday or an age-up date between); further apart they contradict. At the desk and in
    // every file alike.
    static bool agesAgree(int held, int file);

    // A swimmer (not a relay team) of the club as a file names her; 0 when none. Names compare
    // letter by letter with every letter's case folded, and a "?" of the file (a letter its code
    // page lacks) stands for any one letter. Names agree where one begins the other (a cut name,
    // an initial); Jacob and Jackson do not.
    //
    // The one the file's ID names. Where the club holds the ID once, that swimmer, whatever the
    // desk made of her names since the file was written (first and last name alike); unless the
    // file gives the ID to another name too (`idShared`), or a birth date that is not the one she
    // holds.
    // Else, and of several holders (twins born the same day share an ID), one whose names the
    // file's do not contradict (a last name, or every first name, that neither begins the
    // other): one the file's first name or preferred name names whole, one `holding` (who holds
    // the relay leg the file's record names), one a cut name begins, one of the file's birth
    // date, then the lowest key.
    //
    // Else one of the last name and a first name that is her first or legal name, or the file's
    // preferred name, or whose names this program writes as the file's columns hold them. Names
    // alone never take a swimmer who holds another ID or another birth date, nor one of the
    // other sex, nor one of another middle initial where the columns did not cut the name, and a
    // cut name takes a swimmer it only begins when the file gives no ID and no birth date she
    // does not hold (one without a birth date holds none: a blank date fits any). A swimmer
    // without a stored birth date holds the one her dated ID begins with, as the files give it
    // for her. Of several: one `holding` (who holds the swim, the entry or the leg the file's
    // record names), one without an ID where the file gives none (not a D0 without a D3, which
    // has no place for one), one named whole, by first name before legal name, one written as the
    // columns hold the name, one of the file's birth date (or of none where it gives none), one of
    // the last name whole (where the file's is cut: the columns cut a longer one alike), one of
    // the file's age, then the lowest key. Names never take a swimmer `taken`. A file's age
    // sets aside a swimmer of another age only where the club holds two the names fit.
    int findClubSwimmer(const FileSwimmer &file, int clubKey, const QSet<int> &taken = {},
        const QSet<int> &holding = {});
    // Step 3 above: of the swimmers `seated` (who hold the event, heat and lane of the file's
    // swim, or the leg of a relay's swim), the one of the club of whom something agrees besides
    // the seat and nothing contradicts, whatever her names (the desk may have renamed her since
    // the file was written); 0 when none or more than one.
    // Where the names found a swimmer already (`namesFound`), only one both of whose names
    // agree (a namesake, one renamed at the desk) is the seat's: names before a seat.
    int seatHolder(
        const FileSwimmer &file, int clubKey, const QSet<int> &seated, bool namesFound = false);
    // Of the swimmers `keys` (of the club), those whose names fit the record's (each as far as
    // the file's columns hold it, her former names too) and of whom nothing contradicts: the
    // swimmers a seat they hold may tell the record's from her namesakes.
    QSet<int> namedAmong(const FileSwimmer &file, int clubKey, const QSet<int> &keys);
    // Step 3 for a record of no seat in this meet's results whose names found a swimmer who
    // holds no entry of its event: of the swimmers `entered` in it, the one of the club whose
    // names agree as well and of whom nothing contradicts; 0 when none or more than one.
    int entryHolder(const FileSwimmer &file, int clubKey, const QSet<int> &entered);
    // Step 4 above: the one swimmer of the club keyed `heldUpTo` or lower, not `barred`, whose
    // sex and birth date agree with the file's (both given) and one of whose names agrees, with
    // nothing contradicting; 0 when none or more than one.
    int bornAlike(
        const FileSwimmer &file, int clubKey, int heldUpTo, const std::function<bool(int)> &barred);
    // Whether a swimmer of the club whose swims in a results file are all the meet's of her
    // (SDIFile::swimsHolder) is of the record's last name, sex and age (a year either way): her
    // first name, and a birth date corrected on another computer of the meet, aside. Where only
    // a relay leg's place tells (`placeOnly`), one of another first name is she only where her
    // whole last name agrees and her birth date does not (a relay swims substitutes: her twin,
    // a clubmate whose last name only begins hers).
    bool swumAlike(const FileSwimmer &file, int clubKey, int swimmerKey, bool placeOnly = false);
    // Whether the ID and (non-blank) preferred name of a D3, read after the D0 of the file's
    // first and last name, name another swimmer of the club: one who holds the ID under the
    // preferred name as first or legal name, and whose names the D0's contradict (every first
    // name, or the last name where the D0's first name is not hers: the desk may have mended
    // her last name since the file was written). A D3 that follows another swimmer's D0 in a
    // damaged file is known so.
    bool namesOtherSwimmer(const FileSwimmer &file, int clubKey);
    // The stored first name, legal name and ID of a swimmer; false when there is none.
    bool storedNames(int swimmerKey, QString *firstName, QString *legalName, QString *id);
    // Deletes the Swimmer row only (the caller removes the entries first).
    void DeleteSwimmer(int swimmerKey);
    // Adds SwimUp to an existing table Swimmer; does nothing when it is there already.
    void update657();
    // Gives the meet the place where what a change replaced of a swimmer is kept (table
    // SwimmerFormer) and the triggers that keep it: whenever her first, last or legal name, her
    // middle initial, her ID, her sex or her birth date changes (at the desk, or by any other write to
    // her row), the value replaced is kept with her as a former one, unless it was blank or the
    // change only its case; a relay team's are not kept. Her former values go with her row when
    // it is deleted. Does nothing where the meet has them; made with table Swimmer in a new
    // meet, and by the upgrade in an older one.
    void updateFormer();

    void setTbSwimmerKey(int swimmerKey);

    // Capitalisation of names typed all in capitals (MARY ANN -> Mary Ann; O'BRIEN ->
    // O'Brien, MCDONALD -> McDonald). Other texts are returned unchanged.
    static QString firstRule(const QString &text);
    static QString lastRule(const QString &text);
    // Whether a name is the one a file gives, or begins with it where the file may have cut it
    // (`cut`), compared as the file look-ups compare names.
    static bool fitsFileName(const QString &name, const QString &fileName, bool cut);
    // Whether a stored ID is the one a file gives (which its columns may have cut), compared
    // as the file look-ups compare IDs.
    static bool fitsFileId(const QString &id, const QString &fileId);

    // The swims-per-club report "Total Swimmers and swims": per club (in code order), its
    // swimmers and swims, then the totals, printed as one job. First swims are the
    // unscratched prelim and timed-final swims; otherwise the unscratched finals seeded into
    // a heat. Individual swimming events only (no relays, no diving). A swim counts once
    // however many sessions its event is linked to.
    // countSwimmers counts the events linked to the session; countSwimmersFromList the listed
    // event keys that are linked to any session (the session name is only printed).
    void countSwimmers(
        const QString &sessionName, int sessionKey, clsPrinters &printer, bool firstSwims);
    void countSwimmersFromList(const QString &sessionName, const QList<double> &eventList,
        clsPrinters &printer, bool firstSwims);
    // The tallies themselves, as the two reports print them.
    QList<clubswims> sessionTallies(int sessionKey, bool firstSwims);
    QList<clubswims> listTallies(const QList<double> &eventList, bool firstSwims);
    static void printTallies(
        const QString &sessionName, const QList<clubswims> &tallies, clsPrinters &printer);

private:
    Database &db() const;
    QString defaultSex() const;
    // The club's swimmer (relay team) AddSwimmer takes for what was typed; 0 when none.
    int findTyped(const QString &firstName, const QString &initial, const QString &lastName,
        const QString &sex, const QString &id, const QDate &birthday, int age, int clubKey,
        bool relayTeam, bool sexSet);
    void noteId(int swimmerKey, const QString &id);
    void forgetId(int swimmerKey, const QString &id);
    void loadIds();

    // The holders of each ID while an import runs, by the ID's first 14 characters folded as
    // the column compares them: each holder's key (ascending) and whole ID so folded.
    struct IdLookups
    {
        QHash<QByteArray, QList<std::pair<int, QByteArray>>> holders;
    };
    bool m_importLookups = false;
    int m_heldUpTo = std::numeric_limits<int>::max();
    int m_formerKept = -1; // -1: not asked yet
    int m_formerSexKept = -1;
    // While the import's look-ups hold: where the former values ended when they began (no
    // other writer changes table Swimmer meanwhile); -1 outside.
    qint64 m_importFormerMark = -1;
    QHash<int, FileAges> m_fileAges;
    std::unique_ptr<IdLookups> m_ids; // read on the first lookup

    // A row of a club as the look-ups compare it: its texts as stored (well-formed), and the
    // two tests of RelayTeam the queries make.
    struct ClubRow
    {
        int key = 0;
        QString first, last, legal, id, sex;
        QString birthday; // "yyyy-MM-dd"; empty when none
        bool notRelay = false; // RelayTeam = 0
        bool relay = false; // IFNULL(RelayTeam, 0) <> 0
        int club = 0;
        QString initial;
        int age = 0; // AgeClass
        // What a change replaced of hers (SwimmerFormer): former first and legal names, last
        // names, IDs, birth dates ("yyyy-MM-dd"), middle initials and sexes.
        QStringList formerFirst, formerLast, formerId, formerBirthday, formerInitial, formerSex;
        // A naming of her (namings) with a former value in place of one she holds.
        bool former = false;
        bool hasFormer() const
        {
            return !formerFirst.isEmpty() || !formerLast.isEmpty() || !formerId.isEmpty()
                || !formerBirthday.isEmpty() || !formerInitial.isEmpty() || !formerSex.isEmpty();
        }
    };
    // The namings a file's record may give her: as she is held, and with any of her former
    // values in place of the one she holds (a former first name with her last name, or with a
    // former last name, ...). A file's record agrees with her where it gives one of them.
    static QList<ClubRow> namings(const ClubRow &row);
    // The same without a copy where she has no former value: the row itself, else the namings
    // kept in `store`.
    static std::span<const ClubRow> namings(const ClubRow &row, QList<ClubRow> &store)
    {
        if (!row.hasFormer())
            return { &row, 1 };
        store = namings(row);
        return { store.constData(), size_t(store.size()) };
    }
    // Whether the meet has the place of former values (asked once per database), and whether it
    // keeps former sexes there (a place made before they were kept lacks them until the upgrade).
    bool formerKept();
    bool formerSexKept();
    // Where the former values kept so far end (0 in a meet without the place), and the ones
    // kept since dropped.
    qint64 formerMark();
    void dropFormerSince(qint64 mark);
    // Rows of table Swimmer that the condition (bound values) takes, in key order; *plain tells
    // whether all their texts are text.
    QList<ClubRow> readRows(const QString &where, const QVariantList &values, bool *plain);
    // The swimmers the file's ID names, in key order.
    QList<ClubRow> idHolders(const QString &fileId);
    int bestHolder(
        const FileSwimmer &file, const QList<ClubRow> &holders, const QSet<int> &holding);
    // The evidence of the table above: what a file's record tells of one stored row.
    struct Evidence
    {
        bool firstAgrees = false, lastAgrees = false, birthAgrees = false, ageAgrees = false;
        bool otherId = false, otherFirst = false, otherLast = false, otherBirth = false,
             otherAge = false, otherSex = false, otherInitial = false;
        // The file's name columns hold her names as this program writes them, where they cut
        // the first name away ("Featherstonehaugh-Montgomer,"): weighed for another ID only.
        bool writtenAlike = false;
        // Something of hers agrees that tells her from a clubmate: a first or last name, or the
        // birth date. An equal age is next to no evidence (an age-group event is swum by one
        // age), so a seat and an age alone name nobody.
        bool agrees() const { return firstAgrees || lastAgrees || birthAgrees; }
        // What sets her apart, whatever else agrees: the sex, the birth date, the age, a first
        // name that is neither hers nor a former one of hers, another middle initial.
        bool contradicts() const
        {
            return otherSex || otherBirth || otherAge || otherFirst || otherInitial;
        }
        // Both names agree: each as far as the file's columns hold it.
        bool namesAgree() const
        {
            return (firstAgrees && !otherFirst && lastAgrees && !otherLast) || writtenAlike;
        }
        // Another ID, unless both names and the birth date agree: an ID the desk corrected
        // since the file was written.
        bool otherIdTells() const { return otherId && !(namesAgree() && birthAgrees); }
        // Her ID is no agreement where her sex and names contradict the record's, whatever its
        // age: a boy of 15 whose record carries a girl's ID is not she, nor a boy of her age.
        bool idBelied() const { return otherSex && (otherFirst || otherLast); }
    };
    static Evidence weigh(const FileSwimmer &file, const ClubRow &row);
    // Both names fit, each as far as the file's columns hold it: a first name they cut away
    // (or none given) leaves it to the last name.
    static bool namesFitAsWell(const FileSwimmer &file, const Evidence &e);
    // The rows of each club looked up so far, in key order, while an import runs; clubs
    // holding a row that is not plain text are asked of the table.
    struct ClubRosters
    {
        QHash<int, QList<ClubRow>> rows;
        QHash<int, int> clubOf; // by swimmer key, for the rows held
        QSet<int> unsure;
    };
    std::unique_ptr<ClubRosters> m_rosters;
    // The club's rows; null when the table is to be asked.
    const QList<ClubRow> *clubRows(int clubKey);
    // The club's rows, held or read from the table.
    QList<ClubRow> clubRowsOrRead(int clubKey);
    // What must agree for onlyWeighed: anything that tells her (Evidence::agrees), a first or
    // last name, or both names (where the names found a swimmer already, only one they fit as
    // well may be the record's instead).
    enum class Agreeing { Anything, AName, BothNames };
    // Whether her age is a year from the record's where no birth date tells (an age that agrees
    // without being the record's); and whether the club holds a swimmer the record's names fit,
    // nothing contradicting, of the record's very age: then one a year from it is not hers.
    static bool nearAge(const FileSwimmer &file, const ClubRow &row);
    bool holdsOfAge(const FileSwimmer &file, int clubKey);
    // The one swimmer (not a relay team) of the club that `admits` lets in whom the record's
    // evidence names: what `agreeing` asks agrees and nothing contradicts; 0 when none, or two
    // alike.
    int onlyWeighed(const FileSwimmer &file, int clubKey,
        const std::function<bool(const ClubRow &)> &admits, Agreeing agreeing);
    ClubRow *heldRow(int swimmerKey);
    void noteRow(int clubKey, const ClubRow &row);

    Database *m_db = nullptr;
    std::unique_ptr<SetupData> m_settings;
    bool m_tableOpen = false;
    int m_current = 0; // the table swimmer's key; 0 when none
    Recordset m_roster;
    bool m_relayRoster = false;
};
