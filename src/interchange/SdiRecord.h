#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <QString>

// One record of a federation interchange file (".sd3", ".cl2"): 160 columns of Windows-1252
// bytes, one byte a column. Columns are numbered from 1, as the federation's tables number
// them; a field is its first column and its width.
//
// Writing: a record starts as 160 blanks and fields are put into it left-justified, cut to
// their width. Reading: a record is the first 160 bytes of a line, padded with blanks.
class SdiRecord
{
public:
    static constexpr int Width = 160;

    SdiRecord();
    // The bytes cut or padded with blanks to 160.
    explicit SdiRecord(const QByteArray &bytes);

    // Columns 1-2, exactly as they stand ("a0" is not "A0").
    QByteArray type() const { return m_bytes.left(2); }

    // Puts the text into the field, left-justified and cut to the width (a longer text loses
    // its tail). Characters the code page lacks become "?"; control characters become blanks,
    // since a line end inside a field would split the record when it is read.
    void put(int first, int width, const QString &text);
    // The field's text as stored, blanks included.
    QString stored(int first, int width) const;
    // The field's text without leading and trailing blanks.
    QString text(int first, int width) const;
    // A name field (a swimmer's, a club's, a contact's) as stored, and as text: every control
    // character shown as a blank, as the writer puts names, so that none reaches the meet.
    QString storedName(int first, int width) const;
    QString name(int first, int width) const { return storedName(first, width).trimmed(); }
    // The bytes of a field within the record as they stand, for comparing with ASCII codes
    // ("UN", "H") without decoding the field.
    QByteArrayView field(int first, int width) const
    {
        return QByteArrayView(m_bytes).sliced(first - 1, width);
    }
    // The value of the leading digits of the field (blanks before them skipped); 0 when the
    // field is blank or begins with anything else. Never more than the field's digits hold.
    int number(int first, int width) const;

    const QByteArray &bytes() const { return m_bytes; }
    // The record as written: 160 bytes, carriage return, line feed.
    QByteArray line() const { return m_bytes + "\r\n"; }

private:
    QByteArray m_bytes;
};

// The codecs of the record fields, shared by the writer and the imports.
namespace Sdi {

// The value of the leading digits of a field's bytes, as SdiRecord::number reads them.
int fieldNumber(QByteArrayView field);

// Decimal digits with no sign and no leading blank, followed by blanks up to the width; a
// longer text stays whole (the field cuts it). A negative number is written as 0.
QString padNumber(int value, int width);
// Two digits with a leading zero ("09"); a number of more digits keeps them all.
QString twoDigits(int value);
// MMDDYYYY; "" for an invalid date.
QString dateText(const QDate &date);
// A date read from a field: exactly eight characters MMDDYYYY that make a valid date, else an
// invalid QDate.
QDate readDate(const QString &text);
// The time text of a packed swim time, as written into an 8-column time field: "NT" for 0 and
// the no-time code, "DQ", "SCR", else the time ("25.31", "1:05.32", "1:02:03.45"); the field
// cuts an hour form to its first 8 characters.
QString timeText(float packed);
// A packed time or code read from a time field (blank gives 0, "NT" the no-time code).
float readTime(const QString &text);
// Whether a split time is one a G0 slot carries: a time swum, above 0 and below the no-time
// code, however short (a 25 of 10.40 is a split). A split of 0 (one added in the split editor
// and not typed yet) and the codes hold no time: the writer leaves their slot blank, and a slot
// that reads as one ("0.00", "NT") holds no split, as a blank one.
inline bool isSplit(float time)
{
    return time > 0.0f && time < 10000.0f;
}
// "Y", "L", "S" for course keys 1, 2, 3; "" for any other key.
QString courseLetter(int courseKey);
// The course key of a course column: the letters of the program's own course codes ("Y", "L",
// "S"; anything else yards), and the federation's digits: "1" short-course metres, "2" yards,
// "3" long-course metres.
int readCourse(const QString &column);
// Whether a D0's stroke column (72) names diving: the federation's "H", or the stroke key 8 this
// program writes.
inline bool isDiving(QByteArrayView strokeColumn)
{
    return strokeColumn == "H" || strokeColumn == "8";
}
// A D0's seed time (columns 89-96): a diver's seed is points.
float readSeed(const QString &text, bool diving);
// A contact phone of 7 characters or fewer gets "000-" before it.
QString phoneText(const QString &phone);
// The club's team code of C1, C2, E0 and F0: the LSC (else the default LSC, else "ZZ")
// directly followed by the club's code, the whole trimmed and cut to 6.
QString teamCode(const QString &lsc, const QString &defaultLsc, const QString &code);
// The number value of a text's leading digits, as a real number ("1:05.32" gives 1, "NT" 0):
// the test of whether a record carries a seed time.
double leadingValue(const QString &text);

// A swimmer's name as a D0 (columns 12-39) or an F0 (columns 23-50) gives it: "Last, First I".
struct SwimmerName
{
    bool comma = false; // without one, the whole name is the last name
    QString last; // before the first comma, as it stands
    QString first; // after it, trimmed, without the middle initial
    // A trailing single letter after a blank (or a single letter alone, unless it stands in the
    // last column after one blank only: a first name cut to its first letter) is the middle
    // initial.
    QString initial;
    // The name reaches the last of its 28 columns or the one before, so its first name may be
    // cut; cutFrom is then the first name as the columns hold it ("Mary " or "Mary A", where
    // first and initial read Mary and A), which the whole name begins. A name that fills the
    // columns with no first name after its comma, or with no comma, lost all of its first name
    // there (first and cutFrom empty).
    bool firstCut = false;
    QString cutFrom;
    // A name without a comma that fills the 28 columns: a long last name cut there.
    bool lastCut = false;
};
SwimmerName readSwimmerName(const SdiRecord &record, int firstColumn);

// An interchange file split into its records. Lines end at CR LF, CR or LF. A line of 160
// bytes or more gives its first 160; a shorter one is skipped, except the file's last line,
// which is taken padded. Reading ends after a Z0 record.
struct Lines
{
    QList<SdiRecord> records;
    QList<int> lineNumbers; // of each record, from 1
    QList<int> skippedLines; // short lines that were skipped, not counting empty ones
};
Lines splitRecords(const QByteArray &bytes);

} // namespace Sdi
