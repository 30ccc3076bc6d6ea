#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <stdexcept>

// A refused file of the older version's data: a missing swimmer or entry file, a file over
// its bound, a record number outside its file, a chain that comes back to a record. The text
// names the file (and the record) and is meant for the user as it stands.
class OlderDataError : public std::runtime_error
{
public:
    explicit OlderDataError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    { }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// The older version's random-access files of one meet: "swmr.rc5" (76-byte swimmer records),
// "extn.rc5" (34-byte extensions, one per swimmer record), "entr.rc5" (51-byte entries, each
// swimmer's entries a chain), "splt.rc5" (8-byte split records, each swim's splits a chain)
// and "rela.rc5" (10-byte relay records). Their names are the first four characters of the
// meet file's root name followed by those names, found beside it in any letter case. Record
// n lies at (n - 1) x record length; numbers are little-endian (16-bit Integer, IEEE Single),
// texts Windows-1252 padded with blanks.
//
// readMeet reads every file whole (each within a bound) before anything is returned; split
// and relay records are then read from memory by number. A walk: after readMeet swimmer 1
// and its first entry are current; hasMoreEvents/nextEntry walk the entry chain,
// nextSwimmer moves on and clears the more-swimmers flag after the last swimmer.
//
// Every record number is checked: a number outside its file (other than 0, "none") and an
// entry or split chain that comes back to a record throw OlderDataError naming file and
// record. A missing swimmer or entry file is refused the same way; an empty one has no
// records. Missing extension, split or relay files read as empty.
class SwimRecs
{
public:
    static constexpr int SwimmerLength = 76;
    static constexpr int ExtensionLength = 34;
    static constexpr int EntryLength = 51;
    static constexpr int SplitLength = 8;
    static constexpr int RelayLength = 10;
    // Record numbers are 16-bit: no file holds more records than that.
    static constexpr int MaxRecords = 32767;

    // The file of the older data beside the meet file: the root name's first four
    // characters and the name ("swmr.rc5"), in any letter case.
    static QString dataFile(const QString &meetFilePath, const QString &name);

    void readMeet(const QString &meetFilePath);

    int swimmerCount() const { return m_swimmers; }
    int entryCount() const { return m_entries; }
    int currentSwimmer() const { return m_swimmer; }

    bool hasMoreSwimmers() const { return m_moreSwimmers; }
    void nextSwimmer();
    bool hasMoreEvents() const { return m_entry > 0; }
    void nextEntry();

    // The current swimmer.
    QString Frname() const;
    QString Lname() const;
    bool Attached() const { return true; }
    QString legalName() const;
    QString MI() const;
    QString IDNumber() const;
    QDate birthday() const;
    int age() const;
    QString sex() const;
    QString team() const;
    bool relayOnly() const;

    // The current entry.
    int EventNum() const;
    int EventIndex() const { return m_entry; }
    float seedTime() const;
    float resultTime() const;
    float backupResult() const;
    float finalTime() const;
    float backupFinal() const;
    float points() const;
    int relayPoint() const;
    int getSplitPoint() const;
    bool escratch() const;
    bool fscratch() const;
    bool rDQed() const;
    bool fDQed() const;
    int SeedCourseKey() const;
    int eheat() const;
    int elane() const;
    int fheat() const;
    int flane() const;
    bool isfinal() const;

    // A split record: its time, the swim it belongs to (2 first swim, 3 finals) and the next
    // record of its chain (0 none).
    struct Split
    {
        float time = 0;
        int swim = 0;
        int next = 0;
    };
    Split split(int record) const;
    // The swimmer record numbers of legs 1 to 4 of a relay record.
    QList<int> relayLegs(int record) const;
    // The split records of the chain that starts at `first` (0: none), in chain order.
    QList<Split> splitChain(int first) const;

private:
    struct File
    {
        QString name;
        QByteArray bytes;
        int length = 0;
        int records = 0;
    };
    File load(const QString &meetFilePath, const QString &name, int length, bool required) const;
    // Checks a record number of the file; 0 and below are "none" (false).
    bool checkRecord(const File &file, int record, const QString &from) const;
    const char *record(const File &file, int n) const;
    void enterChain(int first);
    void selectEntry(int n);

    File m_swmr, m_extn, m_entr, m_splt, m_rela;
    int m_swimmers = 0;
    int m_entries = 0;
    int m_swimmer = 0;
    int m_entry = 0;
    bool m_moreSwimmers = false;
    // Entry records the current swimmer's chain has visited.
    QList<bool> m_visited;
};
