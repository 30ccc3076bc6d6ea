/*
 * Reads the older version's per-meet record files whole into memory and serves fields of the
 * current swimmer and current entry by fixed byte offsets. readMeet loads the five files and makes
 * swimmer 1 and the head of its entry chain current. nextSwimmer and nextEntry then move the two
 * cursors m_swimmer and m_entry, and every field getter reads the record those cursors name. Each
 * record number taken from the data passes through checkRecord before record() turns it into a
 * pointer. m_visited, and a set local to splitChain, stop entry and split chains that loop back.
 * Split and relay records are read on demand by number, not walked with the cursors.
 */
#include "interchange/SwimRecs.h"

#include "foundation/VbText.h"
#include "foundation/course.h"
#include "platform/files/OlderData.h"
#include "platform/files/WholeFile.h"
#include "platform/text/CodePage.h"

#include <QFileInfo>
#include <QSet>

#include <cmath>
#include <cstring>

namespace {

// Reads a signed little-endian 16-bit value: bytes 0x2C 0x01 give 300, and 0xFF 0xFF give -1. The
// bytes go through unsigned char first, so a high byte is not sign-extended before the shift.
qint16 integerAt(const char *record, int offset)
{
    const auto *b = reinterpret_cast<const unsigned char *>(record + offset);
    return qint16(quint16(b[0]) | quint16(b[1]) << 8);
}

// Builds the four little-endian bytes into a 32-bit pattern and copies it into a float, so the
// result does not depend on the host's byte order.
float singleAt(const char *record, int offset)
{
    const auto *b = reinterpret_cast<const unsigned char *>(record + offset);
    const quint32 bits
        = quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// An unsigned byte from 0 to 255, used for the one-byte flags, heats and lanes.
int byteAt(const char *record, int offset)
{
    return int(static_cast<unsigned char>(record[offset]));
}

// Decodes a fixed-width Windows-1252 field and trims its blank padding, so an all-blank field
// comes back empty.
QString textAt(const char *record, int offset, int width)
{
    return CodePage::fromWindows1252(QByteArray(record + offset, width)).trimmed();
}

// A stored time: the value when above 0, else no time. A value that is no number (a damaged
// record) is no time either.
float timeValue(float stored)
{
    // No time comes back as 10000. The 1e9 bound sends huge stored values there as well.
    return std::isfinite(stored) && stored > 0 && stored < 1e9f ? stored : 10000.0f;
}

} // namespace

// Example: meet file "D:/meets/Spring.mdb" with "swmr.rc5" asks OlderData::file for "Spriswmr.rc5"
// in D:/meets. A root name shorter than four characters is used whole.
QString SwimRecs::dataFile(const QString &meetFilePath, const QString &name)
{
    const QFileInfo meetFile(meetFilePath);
    return OlderData::file(meetFile.absolutePath(), meetFile.completeBaseName().left(4) + name);
}

// Reads one file within a bound of one record past MaxRecords and counts its records. A missing
// optional file comes back with no bytes and zero records; any other failure throws with the full
// path.
SwimRecs::File SwimRecs::load(
    const QString &meetFilePath, const QString &name, int length, bool required) const
{
    File file;
    file.length = length;
    const QString path = dataFile(meetFilePath, name);
    file.name = QFileInfo(path).fileName();
    const WholeFile::ReadResult read = WholeFile::read(path, qint64(MaxRecords + 1) * length);
    if (!read.ok()) {
        if (read.status == WholeFile::ReadStatus::Missing && !required)
            return file;
        throw OlderDataError(WholeFile::describe(read,
            QStringLiteral("The older version's data file"), QFileInfo(path).absoluteFilePath()));
    }
    // A last record cut short still counts when it holds half a record or more; its missing
    // bytes read as zeros.
    file.records = roundHalfEven(double(read.bytes.size()) / length);
    file.bytes = read.bytes;
    // Pads a short last record with zeros or drops a trailing fragment. With 76-byte records, 200
    // bytes give 2.63, rounded to 3 records, so 28 zero bytes are added; 160 bytes give 2.1, so 2
    // records and the last 8 bytes are cut.
    file.bytes.resize(qsizetype(file.records) * length, '\0');
    return file;
}

// Returns false only for 0, the link that ends a chain. Negative numbers and numbers past the
// file's record count throw, and `from` names the record that held the bad number.
bool SwimRecs::checkRecord(const File &file, int record, const QString &from) const
{
    if (record == 0)
        return false;
    if (record < 0 || record > file.records)
        throw OlderDataError(QStringLiteral("The older version's data could not be imported: %1 "
                                            "names record %2 of %3, which holds %4 records.")
                                 .arg(from)
                                 .arg(record)
                                 .arg(file.name)
                                 .arg(file.records));
    return true;
}

const char *SwimRecs::record(const File &file, int n) const
{
    // Record n starts at (n - 1) x length. Nothing is bounded here, so callers pass only numbers
    // already checked or bounded by the record count.
    return file.bytes.constData() + qsizetype(n - 1) * file.length;
}

void SwimRecs::readMeet(const QString &meetFilePath)
{
    // The swimmer and entry files are required and throw when missing; the other three load as
    // empty.
    m_swmr = load(meetFilePath, QStringLiteral("swmr.rc5"), SwimmerLength, true);
    m_extn = load(meetFilePath, QStringLiteral("extn.rc5"), ExtensionLength, false);
    m_entr = load(meetFilePath, QStringLiteral("entr.rc5"), EntryLength, true);
    m_splt = load(meetFilePath, QStringLiteral("splt.rc5"), SplitLength, false);
    m_rela = load(meetFilePath, QStringLiteral("rela.rc5"), RelayLength, false);
    // One extension per swimmer record; missing ones are blank.
    m_extn.bytes.resize(qsizetype(m_swmr.records) * ExtensionLength, ' ');
    m_extn.records = m_swmr.records;
    m_swimmers = m_swmr.records;
    m_entries = m_entr.records;
    m_swimmer = 1;
    // With no swimmer records the walk is over at once and m_entry stays 0.
    m_moreSwimmers = m_swimmers > 0;
    m_entry = 0;
    // Offset 74 of a swimmer record holds the number of its first entry record.
    if (m_moreSwimmers)
        enterChain(integerAt(record(m_swmr, 1), 74));
}

void SwimRecs::enterChain(int first)
{
    // Sized entries + 1 so that entry numbers 1 to m_entries index it directly. It is cleared for
    // each swimmer, so a chain may reuse a record seen in another swimmer's chain, but not one of
    // its own.
    m_visited.fill(false, m_entries + 1);
    m_entry = 0;
    // A first entry of 0 leaves m_entry at 0, so hasMoreEvents is false for a swimmer with no
    // entries.
    if (checkRecord(m_entr, first,
            QStringLiteral("Swimmer record %1 of %2").arg(m_swimmer).arg(m_swmr.name)))
        selectEntry(first);
}

void SwimRecs::selectEntry(int n)
{
    // n has already passed checkRecord, so it lies in 1 to m_entries and at() stays inside the
    // list. A record already marked means the chain loops.
    if (m_visited.at(n))
        throw OlderDataError(QStringLiteral("The older version's data could not be imported: the "
                                            "entries of swimmer record %1 come back to record %2 "
                                            "of %3.")
                                 .arg(m_swimmer)
                                 .arg(n)
                                 .arg(m_entr.name));
    m_visited[n] = true;
    m_entry = n;
}

void SwimRecs::nextSwimmer()
{
    // After the last swimmer m_swimmer stays on it, so the swimmer getters still read a valid
    // record.
    if (m_swimmer < m_swimmers) {
        ++m_swimmer;
        enterChain(integerAt(record(m_swmr, m_swimmer), 74));
    } else {
        m_moreSwimmers = false;
        m_entry = 0;
    }
}

void SwimRecs::nextEntry()
{
    // With no current entry the call does nothing.
    if (m_entry <= 0)
        return;
    // Offset 49 holds the next entry of the same swimmer; a 0 link ends the chain and clears
    // m_entry.
    const int next = integerAt(record(m_entr, m_entry), 49);
    if (checkRecord(
            m_entr, next, QStringLiteral("Entry record %1 of %2").arg(m_entry).arg(m_entr.name)))
        selectEntry(next);
    else
        m_entry = 0;
}

QString SwimRecs::Frname() const
{
    return textAt(record(m_swmr, m_swimmer), 0, 20);
}

QString SwimRecs::Lname() const
{
    return textAt(record(m_swmr, m_swimmer), 20, 30);
}

QString SwimRecs::legalName() const
{
    const QString legal = textAt(record(m_extn, m_swimmer), 0, 20);
    // A blank legal name falls back to the first name in the swimmer record.
    return legal.isEmpty() ? Frname() : legal;
}

QString SwimRecs::MI() const
{
    // "Ann B": the initial follows the legal first name; else the ID carries it.
    const QString legal = legalName();
    // With "Ann B" the second-last character is a blank, so "B" is returned. "Ann" has none, so
    // the ninth character of the ID is used, or nothing when the ID is shorter than nine
    // characters.
    if (legal.size() >= 2 && legal.at(legal.size() - 2) == QLatin1Char(' '))
        return legal.right(1);
    const QString id = IDNumber();
    return id.size() >= 9 ? id.mid(8, 1) : QString();
}

QString SwimRecs::IDNumber() const
{
    return textAt(record(m_extn, m_swimmer), 20, 14);
}

QDate SwimRecs::birthday() const
{
    const float stored = singleAt(record(m_swmr, m_swimmer), 56);
    const QDate fallback(1980, 1, 1);
    // Stored as a number yymmdd. Zero, negative, non-finite and seven-digit values take the
    // fallback.
    if (!std::isfinite(stored) || stored <= 0 || stored >= 1000000)
        return fallback;
    const int n = int(std::lround(stored));
    const int yy = n / 10000;
    // Two-digit years below 30 are read as 2000s: 850317 gives 17 March 1985, and 120504 gives 4
    // May 2012. A month or day out of range makes the date invalid and returns the fallback.
    const QDate date(yy < 30 ? 2000 + yy : 1900 + yy, (n / 100) % 100, n % 100);
    return date.isValid() ? date : fallback;
}

int SwimRecs::age() const
{
    return integerAt(record(m_swmr, m_swimmer), 52);
}

QString SwimRecs::sex() const
{
    return textAt(record(m_swmr, m_swimmer), 54, 2);
}

QString SwimRecs::team() const
{
    return textAt(record(m_swmr, m_swimmer), 64, 6);
}

bool SwimRecs::relayOnly() const
{
    // A first-entry link of 0 means the swimmer has no entry chain.
    return integerAt(record(m_swmr, m_swimmer), 74) == 0;
}

int SwimRecs::EventNum() const
{
    return integerAt(record(m_entr, m_entry), 0);
}

float SwimRecs::seedTime() const
{
    return timeValue(singleAt(record(m_entr, m_entry), 2));
}

float SwimRecs::resultTime() const
{
    return timeValue(singleAt(record(m_entr, m_entry), 6));
}

float SwimRecs::backupResult() const
{
    return timeValue(singleAt(record(m_entr, m_entry), 10));
}

float SwimRecs::finalTime() const
{
    return timeValue(singleAt(record(m_entr, m_entry), 14));
}

float SwimRecs::backupFinal() const
{
    return timeValue(singleAt(record(m_entr, m_entry), 18));
}

float SwimRecs::points() const
{
    // Points are stored in hundredths: 1250 gives 12.5.
    return integerAt(record(m_entr, m_entry), 41) / 100.0f;
}

int SwimRecs::relayPoint() const
{
    return integerAt(record(m_entr, m_entry), 30);
}

int SwimRecs::getSplitPoint() const
{
    return integerAt(record(m_entr, m_entry), 32);
}

bool SwimRecs::escratch() const
{
    // Only a byte of exactly 1 counts as set; any other value reads as false, here and in the
    // other flag getters.
    return byteAt(record(m_entr, m_entry), 34) == 1;
}

bool SwimRecs::fscratch() const
{
    return byteAt(record(m_entr, m_entry), 35) == 1;
}

int SwimRecs::SeedCourseKey() const
{
    // The one-character course code at offset 37 is decoded and passed to course().getKey.
    return course().getKey(CodePage::fromWindows1252(QByteArray(record(m_entr, m_entry) + 37, 1)));
}

int SwimRecs::eheat() const
{
    return byteAt(record(m_entr, m_entry), 43);
}

int SwimRecs::elane() const
{
    return byteAt(record(m_entr, m_entry), 44);
}

bool SwimRecs::rDQed() const
{
    return byteAt(record(m_entr, m_entry), 45) == 1;
}

bool SwimRecs::fDQed() const
{
    return byteAt(record(m_entr, m_entry), 46) == 1;
}

int SwimRecs::fheat() const
{
    return byteAt(record(m_entr, m_entry), 47);
}

int SwimRecs::flane() const
{
    return byteAt(record(m_entr, m_entry), 48);
}

bool SwimRecs::isfinal() const
{
    // Reads the raw final time instead of going through timeValue. Any nonzero stored value
    // therefore counts, even one that finalTime reports as no time.
    return singleAt(record(m_entr, m_entry), 14) != 0;
}

SwimRecs::Split SwimRecs::split(int n) const
{
    Split s;
    // Number 0 returns the default Split: time 0, swim 0 and next 0.
    if (!checkRecord(m_splt, n, QStringLiteral("A split chain")))
        return s;
    const char *r = record(m_splt, n);
    s.time = singleAt(r, 0);
    // A damaged time that is not a number reads as 0.
    if (!std::isfinite(s.time))
        s.time = 0;
    s.swim = integerAt(r, 4);
    s.next = integerAt(r, 6);
    return s;
}

QList<SwimRecs::Split> SwimRecs::splitChain(int first) const
{
    QList<Split> chain;
    QSet<int> seen;
    // `from` names the record that held n. The first link is reported against the current entry,
    // and each later link against the previous split record.
    QString from = QStringLiteral("Entry record %1 of %2").arg(m_entry).arg(m_entr.name);
    int n = first;
    // The walk ends at a 0 link; `seen` catches a chain that returns to one of its own records.
    while (checkRecord(m_splt, n, from)) {
        if (seen.contains(n))
            throw OlderDataError(QStringLiteral("The older version's data could not be imported: "
                                                "the splits of entry record %1 come back to "
                                                "record %2 of %3.")
                                     .arg(m_entry)
                                     .arg(n)
                                     .arg(m_splt.name));
        seen.insert(n);
        const Split s = split(n);
        chain << s;
        from = QStringLiteral("Split record %1 of %2").arg(n).arg(m_splt.name);
        n = s.next;
    }
    return chain;
}

QList<int> SwimRecs::relayLegs(int n) const
{
    QList<int> legs;
    // A relay number of 0 gives an empty list; a valid one gives exactly four legs.
    if (!checkRecord(
            m_rela, n, QStringLiteral("Entry record %1 of %2").arg(m_entry).arg(m_entr.name)))
        return legs;
    const char *r = record(m_rela, n);
    // Legs are 16-bit numbers at offsets 2, 4, 6 and 8. A leg of 0 is kept as 0 in the list, and
    // any other leg outside the swimmer file throws.
    for (int leg = 0; leg < 4; ++leg) {
        const int swimmer = integerAt(r, 2 + 2 * leg);
        // A leg names a swimmer record, whose number is the swimmer's key.
        if (swimmer != 0)
            checkRecord(
                m_swmr, swimmer, QStringLiteral("Relay record %1 of %2").arg(n).arg(m_rela.name));
        legs << swimmer;
    }
    return legs;
}
