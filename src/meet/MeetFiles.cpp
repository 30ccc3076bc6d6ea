/*
 * Turns a meet set-up file into the meet row, sessions and events of an empty meet database, and
 * writes the meet back out as .rv6 and .rv4 set-up files. readMeet picks a reader by extension
 * inside one transaction; each reader first fills the pending meet row that CreateMeet opened and
 * stores it with update, then adds sessions and events through their own table objects. The line
 * readers share the buffer filled by openInputFile and walked by readLine, whose position gives
 * error messages their line numbers. The writers build each file as text from setupText and the
 * in-memory event list, then write it whole.
 */
#include "meet/Meet.h"

#include "foundation/Dates.h"
#include "foundation/Profile.h"
#include "foundation/VbText.h"
#include "foundation/course.h"
#include "foundation/stroke.h"
#include "foundation/times.h"
#include "meet/Sessions.h"
#include "platform/db/Database.h"
#include "platform/files/WholeFile.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompts/Prompter.h"
#include "platform/text/Characters.h"
#include "platform/text/CodePage.h"

#include <QDir>
#include <QFileInfo>

// The readers and writers of the meet set-up files (.rv6, .rv4) and of the other vendor's
// event files (.hyv, .hyx).

namespace {

// Line files are a few kilobytes; the bound keeps a wrong file picked by the user from
// filling memory. An rv6 is read through the settings layer, which reads at most 8 MiB.
constexpr qint64 LineFileBytes = 4 * 1024 * 1024;
constexpr qint64 SettingsFileBytes = 8 * 1024 * 1024;
// Events and sessions of a meet file are numbered as 16-bit keys; a larger count is damage.
constexpr int MaxFileNumber = 32767;
// AgeGroup.Senior_Max: the highest age of a senior or "and over" group.
constexpr int SeniorMax = 99;
const QString AgeGroupType = QStringLiteral("AgeGroup");
const QString SeniorType = QStringLiteral("Senior");
// The first line of every rv4 this program writes, and the one the reader demands.
const QString Rv4Heading = QStringLiteral("Natra 4.0");

// Paths shown to the user use the platform's separators.
QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Example: "a\r\nb\n\nc" gives "a", "b", "" and "c": CR LF counts as one end, a lone CR or LF as
// one each, and text after the last end becomes a final line.
QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        // Skipping the LF here keeps CR LF from making an empty line.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // A trailing line end leaves start at the size, so no empty last line is added.
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

// The field of a split line; a missing field reads as empty text.
QString field(const QStringList &fields, int index)
{
    return index < fields.size() ? fields.at(index) : QString();
}

// Reads a cut as the times class parses it and gives its value as a float.
float cutTime(const QString &text)
{
    times t;
    t.setText(text);
    return t.getSingle();
}

// A value as the settings file holds it: on one line.
QString oneLine(QString value)
{
    // A CR or LF in a value would start a new line of the settings file; they and NUL are dropped.
    value.remove(QLatin1Char('\r'));
    value.remove(QLatin1Char('\n'));
    value.remove(QChar(u'\0'));
    return value;
}

// A number as the line-print statement writes it: Str form and one blank after it.
QString printed(int value)
{
    return Str(value) + QLatin1Char(' ');
}

QString printed(float value)
{
    return Str(value) + QLatin1Char(' ');
}

void writeWhole(const QString &path, const QString &text)
{
    QString why;
    // The text is written as UTF-8 in one piece; a failure throws with the reason WholeFile gave.
    if (!WholeFile::write(path, text.toUtf8(), &why))
        throw MeetFileError(QStringLiteral("The meet file %1 could not be written: %2")
                                .arg(shown(path), why)
                                .toStdString());
}

} // namespace

// ---- Reading -------------------------------------------------------------------------------

bool Meet::tryDate(const QString &text, QDate *date)
{
    const QDate parsed = Dates::parseDate(text);
    // On a text that does not parse, *date is left as it was.
    if (!parsed.isValid())
        return false;
    *date = parsed;
    return true;
}

void Meet::openInputFile(const QString &path, qint64 maxBytes, TextForm form)
{
    // State is reset before the read, so a failed open leaves an empty buffer and inputAtEnd true.
    m_inputPath = path;
    m_inputLines.clear();
    m_inputLine = 0;
    const WholeFile::ReadResult read = WholeFile::read(path, maxBytes);
    if (!read.ok())
        throw MeetFileError(
            WholeFile::describe(read, QStringLiteral("The meet file"), path).toStdString());
    // Event files are decoded from Windows-1252, the program's own files through
    // WholeFile::decodeText.
    m_inputLines = splitLines(form == TextForm::Windows1252 ? CodePage::fromWindows1252(read.bytes)
                                                            : WholeFile::decodeText(read.bytes));
}

QString Meet::readLine()
{
    // Reading past the end means the file stopped before its meet was complete, so this throws
    // with the number of lines the file had.
    if (inputAtEnd())
        throw MeetFileError(QStringLiteral("The meet file %1 ends after line %2, before the meet "
                                           "it describes is complete.")
                                .arg(shown(m_inputPath))
                                .arg(m_inputLines.size())
                                .toStdString());
    // The index moves after the read, so inputLineNumber equals the 1-based number of this line.
    return m_inputLines.at(m_inputLine++);
}

void Meet::readMeet(const QString &path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the text after the last dot counts, upper-cased: "Spring.Meet.hyv" gives "HYV" and root
    // "Spring.Meet".
    const QString extension = dot >= 0 ? name.mid(dot + 1).toUpper() : QString();
    const QString root = dot >= 0 ? name.left(dot) : name;
    // Anything else that is not a regular file is refused by the bounded read, with its reason.
    if (!info.exists())
        throw MeetFileError(
            QStringLiteral("The meet file %1 does not exist.").arg(shown(path)).toStdString());
    // The extension is checked before any database work, so a refused name leaves the database
    // untouched.
    if (extension != QLatin1String("RV4") && extension != QLatin1String("HYX")
        && extension != QLatin1String("HYV") && extension != QLatin1String("RV6"))
        throw MeetFileError(QStringLiteral("The file %1 is not a meet file: its name must end in "
                                           ".rv6, .rv4, .hyv or .hyx.")
                                .arg(shown(path))
                                .toStdString());
    const QString absolute = info.absoluteFilePath();

    Database &database = db();
    {
        Transaction tx(database);
        try {
            // CreateMeet opens the pending meet row that the chosen reader fills and stores.
            CreateMeet();
            if (extension == QLatin1String("RV4"))
                readRivo5(absolute);
            else if (extension == QLatin1String("HYX"))
                readHyx(absolute);
            else if (extension == QLatin1String("HYV"))
                readHyv(absolute);
            else
                readRv6(absolute);
        } catch (...) {
            // The rows go with the transaction; the pending meet row with them.
            if (m_adding && m_rs.isOpen())
                m_rs.cancelUpdate();
            m_adding = false;
            // m_open false makes the next getter reopen the table instead of using the recordset
            // of the failed read.
            m_open = false;
            throw;
        }
        // Only a reader that returned normally gets its rows committed.
        tx.commit();
    }
    // Set after the commit, so setupText and meetFolder use this file only when it was read whole.
    m_meetFileName = absolute;
    // The event list is read back from the table, so saveMeet writes what was stored.
    loadEvents();

    // The rv6 of the same root is the meet's set-up file; an rv6 read is its own.
    const QString besideRv6 = QDir(info.absolutePath()).filePath(root + QStringLiteral(".rv6"));
    // Example: Open.hyv with no Open.rv6 in its folder leads to saveMeet; an rv6 read, or one
    // already standing there, leads to none.
    if (extension == QLatin1String("RV6") || QFileInfo::exists(besideRv6))
        return;
    try {
        saveMeet();
    } catch (const MeetFileError &e) {
        // Without a prompter a write failure is not reported; with one it is shown, and either way
        // readMeet returns normally.
        if (m_prompter)
            m_prompter->message(QString::fromStdString(e.what())
                    + QStringLiteral("\nThe meet was read all the same."),
                Prompter::OkOnly | Prompter::Exclamation);
    }
}

void Meet::readRv6(const QString &path)
{
    // The settings layer reads what it can and takes defaults for the rest; a file it cannot
    // read whole must not pass for an empty one.
    const WholeFile::ReadResult check = WholeFile::read(path, SettingsFileBytes);
    if (!check.ok())
        throw MeetFileError(
            WholeFile::describe(check, QStringLiteral("The meet file"), path).toStdString());
    // The same path is then read through Profile; the check above only establishes that it is
    // readable and within the bound.
    Profile file;
    file.setFilename(path);
    const QString meetSection = QStringLiteral("Meet");
    auto meetKey = [&](const char *key, const QString &fallback) {
        return file.getProfile(meetSection, QLatin1String(key), fallback);
    };

    m_meetName = meetKey("Name", QString());
    setMeetname(m_meetName);
    if (m_prompter)
        m_prompter->status(m_meetName, 1);
    // A date that is no date counts as missing: the meet is dated today.
    const QDate today = QDate::currentDate();
    QDate date;
    // A missing key defaults to today's date in short form, which parses back to today.
    if (!tryDate(meetKey("Date", Dates::shortDate(today)), &date))
        date = today;
    setMeetDate(date);
    m_fileLocation = meetKey("Location", QStringLiteral("here"));
    setLocation(m_fileLocation);
    m_seedCourse = meetKey("SeedCourse", QStringLiteral("YDS"));
    // The course is looked up as spelled, such as "YDS"; its key is both the meet's course and
    // each event's seed course.
    const int courseKey = course().getKey(m_seedCourse);
    setCoursekey(courseKey);
    m_meetType = meetKey("MeetType", AgeGroupType);
    // The meet row is stored before sessions and events are added; update also ends the pending
    // state, so later field writes go as edits.
    update();

    Sessions sessions;
    sessions.setDB(db());
    // Sessions come from the file's own session sections.
    sessions.buildSessionTable_Rv6(file);

    // EventCount is clamped to 0..32767, so a negative count reads no events and a huge one at
    // most 32767 sections.
    const int eventCount
        = qBound(0, ValInt(meetKey("EventCount", QStringLiteral("0"))), MaxFileNumber);
    ::Events events;
    events.setDB(db());
    events.openTable();
    for (int n = 1; n <= eventCount; ++n) {
        // Sections are named Event1, Event2 and so on by position.
        const QString section = QStringLiteral("Event") + Str(n);
        auto key = [&](const QString &name, const QString &fallback) {
            return file.getProfile(section, name, fallback);
        };
        events.AddNew();
        events.setSex(key(QStringLiteral("Sex"), QStringLiteral("F")));
        // A missing Name key falls back to the position n as the event number.
        events.setEventNumber(key(QStringLiteral("Name"), QString::number(n)));
        events.setDistance(ValInt(key(QStringLiteral("Distance"), QStringLiteral("100"))));
        events.setStroke(key(QStringLiteral("Stroke"), QStringLiteral("free")));
        // In an AgeGroup meet the event's AgeClass chooses: AgeGroup takes Minage and Maxage,
        // Senior gives 0 to 99, and any other class sets no ages; meet types other than AgeGroup
        // and Senior set no ages either.
        if (m_meetType == AgeGroupType) {
            const QString ageClass = key(QStringLiteral("AgeClass"), AgeGroupType);
            if (ageClass == AgeGroupType) {
                events.setMinage(ValInt(key(QStringLiteral("Minage"), QStringLiteral("0"))));
                int maxage = ValInt(key(QStringLiteral("Maxage"), QStringLiteral("0")));
                // An event whose Maxage is 25 is stored with 99, the senior top age.
                if (maxage == 25)
                    maxage = SeniorMax;
                events.setMaxage(maxage);
            } else if (ageClass == SeniorType) {
                events.setMinage(0);
                events.setMaxage(SeniorMax);
            }
        } else if (m_meetType == SeniorType) {
            events.setMinage(0);
            events.setMaxage(SeniorMax);
        }
        events.setScoring(true);
        // Cuts come from the key for the seed course, such as "SlowCut YDS" when the meet's course
        // is YDS.
        events.setSlowcut(
            float(Val(key(QStringLiteral("SlowCut ") + m_seedCourse, QStringLiteral("0")))));
        events.setFastcut(
            float(Val(key(QStringLiteral("FastCut ") + m_seedCourse, QStringLiteral("0")))));
        events.setSeedCourseKey(courseKey);
        // Only the exact text "true" marks a final; a missing key counts as true, while "True" or
        // "1" count as false.
        events.setFinal(
            key(QStringLiteral("Finals"), QStringLiteral("true")) == QLatin1String("true"));
        events.update();
    }
}

void Meet::readRivo5(const QString &path)
{
    // The list is emptied first; readMeet refills it with loadEvents after the commit.
    m_loaded.clear();
    openInputFile(path, LineFileBytes, TextForm::OwnFile);
    // An empty file gives an empty heading and so is refused like any other wrong first line.
    const QString heading = inputAtEnd() ? QString() : readLine();
    if (heading != Rv4Heading)
        throw MeetFileError(QStringLiteral("The file %1 is not a meet file of the kind this "
                                           "program reads: its line 1 is not \"%2\".")
                                .arg(shown(path), Rv4Heading)
                                .toStdString());
    m_meetName = readLine().trimmed();
    setMeetname(m_meetName);
    m_fileLocation = readLine().trimmed();
    setLocation(m_fileLocation);
    // yymmdd or yyyymmdd; a line that gives no date counts as missing: the meet is dated today.
    const qint64 n = roundHalfEven(Val(readLine()));
    const int year = int(n / 10000);
    QDate date(Dates::windowYear(year), int((n % 10000) / 100), int(n % 100));
    if (n <= 0 || !date.isValid())
        date = QDate::currentDate();
    setMeetDate(date);
    // The course is upper-cased before lookup, so "yds" reads as "YDS".
    m_seedCourse = readLine().trimmed().toUpper();
    const int courseKey = course().getKey(m_seedCourse);
    setCoursekey(courseKey);
    m_meetType = AgeGroupType;
    update();

    Sessions sessions;
    sessions.setDB(db());
    const QString sessionLine = readLine();
    const QString marker = QStringLiteral("Sessions:");
    // The session line is consumed either way; without the "Sessions:" marker no sessions are
    // read.
    const qsizetype at = sessionLine.indexOf(marker);
    if (at >= 0) {
        // Example: "Sessions: 2" reads two sessions of two lines each, a name and then a number
        // and a sex separated by a blank, such as "8 F"; the count is clamped to 0..32767.
        const int count = qBound(0, ValInt(sessionLine.mid(at + marker.size())), MaxFileNumber);
        for (int s = 0; s < count; ++s) {
            const QString name = readLine();
            const QString pair = readLine().trimmed();
            const qsizetype blank = pair.indexOf(QLatin1Char(' '));
            const QString sex = blank >= 0 ? pair.mid(blank + 1).trimmed() : QString();
            // The number is what ValInt makes of the pair's start; the sex is what follows the
            // first blank, empty without one.
            sessions.add(name, ValInt(pair), sex, 1);
        }
    }
    sessions.buildSessionTable();

    ::Events events;
    events.setDB(db());
    events.openTable();
    int number = 1;
    while (!inputAtEnd()) {
        const int blockLine = inputLineNumber() + 1;
        // Each event block is ten lines; fewer left than that means the file was cut inside a
        // block, reported with the block's first line.
        if (m_inputLines.size() - m_inputLine < 10)
            throw MeetFileError(QStringLiteral("The meet file %1 ends inside the event that starts "
                                               "at line %2.")
                                    .arg(shown(path))
                                    .arg(blockLine)
                                    .toStdString());
        events.AddNew();
        readLine(); // the number the writer gave the block; events are numbered by position
        events.setEventNumber(QString::number(number++));
        events.setSex(readLine());
        events.setMinage(ValInt(readLine()));
        int maxage = ValInt(readLine());
        // As in an rv6, a top age of 25 is stored as 99.
        if (maxage == 25)
            maxage = SeniorMax;
        events.setMaxage(maxage);
        events.setScoring(true);
        events.setDistance(ValInt(readLine()));
        events.setStroke(readLine());
        events.setSlowcut(float(Val(readLine())));
        events.setFastcut(float(Val(readLine())));
        // Any nonzero number marks a final.
        events.setFinal(Val(readLine()) != 0);
        // The tenth line is read and not used; the writer puts 0 there.
        readLine();
        events.setSeedCourseKey(courseKey);
        events.update();
    }
}

void Meet::readHyv(const QString &path)
{
    readEventFile(path, true);
}

void Meet::readHyx(const QString &path)
{
    readEventFile(path, false);
}

void Meet::formatError(const QString &message)
{
    // The message names the 1-based line readLine gave last and the file.
    const QString text = QStringLiteral("%1\n\nLine %2 of %3")
                             .arg(message)
                             .arg(inputLineNumber())
                             .arg(shown(m_inputPath));
    // Both branches throw: without a prompter a MeetFileError, with one the box first and then a
    // ReportedFailure carrying the same text.
    if (!m_prompter)
        throw MeetFileError(text.toStdString());
    m_prompter->message(text, Prompter::OkOnly, QStringLiteral("File format error"));
    throw ReportedFailure(text.toStdString());
}

void Meet::readEventFile(const QString &path, bool hyv)
{
    m_loaded.clear();
    openInputFile(path, LineFileBytes, TextForm::Windows1252);
    // Fields are split on ";" in a .hyv and on "," in a .hyx.
    const QString separator = hyv ? QStringLiteral(";") : QStringLiteral(",");

    // The first line is the meet line: name, start date, end date, age date, course and location
    // in fields 0 to 5.
    const QStringList meetLine = readLine().split(separator);
    m_meetName = field(meetLine, 0);
    setMeetname(m_meetName);
    QDate date;
    // An unparsable date writes nothing, leaving that field as the pending row holds it.
    if (tryDate(field(meetLine, 1), &date))
        setMeetDate(date);
    if (tryDate(field(meetLine, 2), &date))
        setEndDate(date);
    if (tryDate(field(meetLine, 3), &date))
        writeField(QStringLiteral("MeetAgeDate"), date);
    const int courseKey = course().getKey(field(meetLine, 4));
    setCoursekey(courseKey);
    // The copy left beside the file names the course by the key read; its events keep the
    // ages they were given.
    m_seedCourse = course().getCourseString(courseKey);
    m_meetType = AgeGroupType;
    m_fileLocation = field(meetLine, 5);
    setLocation(m_fileLocation);
    // In a new meet database the table was empty when CreateMeet opened it, so m_open is still
    // false and openTableOnce reopens the table on the row just stored.
    update();
    openTableOnce();

    // Field positions of an event line; a .hyx line has no finals kind.
    const int shift = hyv ? 0 : -1;
    const int sexField = 2 + shift;
    const int typeField = 3 + shift;
    const int minField = 4 + shift;
    const int maxField = 5 + shift;
    const int distanceField = 6 + shift;
    const int strokeField = 7 + shift;
    const int slowField = 8 + shift;
    const int fastField = 9 + shift;

    const stroke strokes;
    ::Events events;
    events.setDB(db());
    events.openTable();
    int stored = 0;
    while (!inputAtEnd()) {
        const QStringList fields = readLine().split(separator);
        // Each error found replaces the one before: the message is the last in the line.
        QString error;
        const QString sex = field(fields, sexField);
        if (sex != QLatin1String("M") && sex != QLatin1String("F"))
            error = QStringLiteral("Illegal sex");
        const QString type = field(fields, typeField);
        const int strokeNumber = ValInt(field(fields, strokeField));
        int strokeKey = 0;
        // Relay stroke 1 maps to the free relay and 5 to the medley relay; individual strokes 1 to
        // 5 keep their number as key and 6 is diving; anything else, such as "R" with 3, is an
        // error.
        if (type == QLatin1String("R")) {
            if (strokeNumber == 1)
                strokeKey = strokes.getFreeRelay();
            else if (strokeNumber == 5)
                strokeKey = strokes.getMedrelay();
            else
                error = QStringLiteral("Illegal relay type:") + Str(strokeNumber);
        } else if (type == QLatin1String("I")) {
            if (strokeNumber >= 1 && strokeNumber <= 5)
                strokeKey = strokeNumber;
            else if (strokeNumber == 6)
                strokeKey = strokes.getDiving();
            else
                error = QStringLiteral("Illegal stroke number: ") + Str(strokeNumber);
        } else {
            error = QStringLiteral("Stroke type is not R or I");
        }
        // formatError throws in every case, so a bad line stops the read before any row for it is
        // added, and the transaction drops the rows added before it.
        if (!error.isEmpty())
            formatError(error);

        events.AddNew();
        events.setEventNumber(field(fields, 0));
        // In a .hyv, field 1 other than "F" makes the event a final; .hyx events are never finals.
        events.setFinal(hyv && field(fields, 1) != QLatin1String("F"));
        events.setSex(sex);
        events.setDistance(ValInt(field(fields, distanceField)));
        int maxage = ValInt(field(fields, maxField));
        // A max age of 0 is stored as 99, the senior top age.
        if (maxage == 0)
            maxage = SeniorMax;
        events.setMaxage(maxage);
        events.setMinage(ValInt(field(fields, minField)));
        events.setSeedCourseKey(courseKey);
        events.setStrokeKey(strokeKey);
        events.setSlowcut(cutTime(field(fields, slowField)));
        events.setFastcut(cutTime(field(fields, fastField)));
        // Events of every set-up file count for the team scores.
        events.setScoring(true);
        events.update();
        ++stored;
    }

    Sessions sessions;
    sessions.setDB(db());
    sessions.openTable();
    // All events go into one session named "all" with sex "N", counting the events stored.
    sessions.add(QStringLiteral("all"), stored, QStringLiteral("N"), 1);
    sessions.buildSessionTable();
}

// ---- Writing -------------------------------------------------------------------------------

QString Meet::rowText(const QString &fieldName)
{
    // Opens the table if need be; an empty table gives "" rather than reading a row that is not
    // there.
    openTableOnce();
    if (m_rs.recordCount() == 0)
        return QString();
    return m_rs.getText(fieldName);
}

QString Meet::meetFolder() const
{
    // Folder order: that of the meet file last read, then that of the database file, then the
    // program's current folder.
    if (!m_meetFileName.isEmpty())
        return QFileInfo(m_meetFileName).absolutePath();
    if (m_db && !m_db->path().isEmpty())
        return QFileInfo(m_db->path()).absolutePath();
    return AppPaths::currentFolder();
}

Meet::SetupText Meet::setupText()
{
    SetupText setup;
    setup.folder = meetFolder();
    const QString folderName = QDir(setup.folder).dirName();
    const bool fromFile = !m_meetFileName.isEmpty();
    // Name, location and type come from the file read when there was one, else from the meet row;
    // an empty name takes the folder's name.
    setup.name = fromFile ? m_meetName : rowText(QStringLiteral("MeetName"));
    if (setup.name.isEmpty())
        setup.name = folderName;
    // Room for the extension (".rv6", ".rv4").
    const qsizetype room = AppPaths::maxFileNameBytes(setup.folder) - 4;
    setup.fileName = AppPaths::fileNameOf(setup.name, room);
    // If the name leaves nothing usable as a file name, the folder name is tried, and then the
    // fixed "meet".
    if (setup.fileName.isEmpty())
        setup.fileName = AppPaths::fileNameOf(folderName, room);
    if (setup.fileName.isEmpty())
        setup.fileName = QStringLiteral("meet");
    setup.location = fromFile ? m_fileLocation : rowText(QStringLiteral("MeetLocation"));
    // Course: the file's spelling, else the text of the row's course key, else "YDS".
    setup.course = m_seedCourse;
    if (setup.course.isEmpty())
        setup.course = course().getCourseString(coursekey());
    if (setup.course.isEmpty())
        setup.course = QStringLiteral("YDS");
    setup.meetType = m_meetType.isEmpty() ? AgeGroupType : m_meetType;
    openTableOnce();
    // The date stays invalid when there is no row or MeetDate is Null, so the writers put an empty
    // date.
    if (m_rs.recordCount() > 0 && !m_rs.value(QStringLiteral("MeetDate")).isNull())
        setup.date = getDate();
    return setup;
}

QStringList Meet::saveMeet()
{
    const SetupText setup = setupText();
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    // Each key line is "key=value" ending in CR LF, with line breaks stripped from the value.
    auto line = [&](const QString &key, const QString &value) {
        text += key + QLatin1Char('=') + oneLine(value) + crlf;
    };
    const int count = int(m_loaded.size());
    text += QStringLiteral("[Meet]") + crlf;
    line(QStringLiteral("Name"), setup.name);
    line(QStringLiteral("Date"), setup.date.isValid() ? Dates::shortDate(setup.date) : QString());
    line(QStringLiteral("Location"), setup.location);
    line(QStringLiteral("SeedCourse"), setup.course);
    line(QStringLiteral("MeetType"), setup.meetType);
    line(QStringLiteral("EventCount"), Str(count));
    // The file always describes one session, "all", whose last event is the event count.
    line(QStringLiteral("Numsessions"), QStringLiteral("1"));
    text += QStringLiteral("[Session") + Str(1) + QLatin1Char(']') + crlf;
    line(QStringLiteral("Name"), QStringLiteral("all"));
    line(QStringLiteral("Sex"), QStringLiteral("N"));
    line(QStringLiteral("LastEvent"), Str(count));
    // The course is cleaned once for the per-course cut keys, such as "SlowCut YDS", the keys
    // readRv6 looks up.
    const QString slowKey = QStringLiteral("SlowCut ") + oneLine(setup.course);
    const QString fastKey = QStringLiteral("FastCut ") + oneLine(setup.course);
    for (int n = 1; n <= count; ++n) {
        const clsEvent &e = m_loaded.at(n - 1);
        text += QStringLiteral("[Event") + Str(n) + QLatin1Char(']') + crlf;
        line(QStringLiteral("Number"), QString::number(e.EventNumber()));
        line(QStringLiteral("Sex"), e.sex());
        line(QStringLiteral("Distance"), Str(e.Distance()));
        line(QStringLiteral("Stroke"), e.stroke());
        // Only an AgeGroup meet writes AgeClass: ages 0 to 99 write Senior, any other range
        // AgeGroup.
        if (setup.meetType == AgeGroupType)
            line(QStringLiteral("AgeClass"),
                e.minage() == 0 && e.maxage() == SeniorMax ? SeniorType : AgeGroupType);
        line(QStringLiteral("Minage"), Str(e.minage()));
        line(QStringLiteral("Maxage"), Str(e.maxage()));
        line(QStringLiteral("SlowCut"), Str(e.slowcut()));
        line(QStringLiteral("FastCut"), Str(e.fastcut()));
        line(
            QStringLiteral("Finals"), e.final() ? QStringLiteral("true") : QStringLiteral("false"));
        // The keys the reader takes, so that a file written here reads back with its event
        // numbers and cuts.
        line(QStringLiteral("Name"), QString::number(e.EventNumber()));
        line(slowKey, Str(e.slowcut()));
        line(fastKey, Str(e.fastcut()));
    }
    const QString rv6
        = AppPaths::fileInFolder(setup.folder, setup.fileName + QStringLiteral(".rv6"));
    writeWhole(rv6, text);
    // The rv6 is written before saveRivo5 runs, so a failing rv6 throws before any rv4 is written.
    return { rv6, saveRivo5() };
}

QString Meet::saveRivo5()
{
    // setupText is resolved again here, so saveRivo5 called alone names and places its file the
    // same way.
    const SetupText setup = setupText();
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    text += Rv4Heading + crlf;
    text += oneLine(setup.name) + crlf;
    text += oneLine(setup.location) + crlf;
    // A meet without a date writes an empty date line, which reads back as no date.
    text += (setup.date.isValid() ? setup.date.toString(QStringLiteral("yyMMdd")) : QString())
        + crlf;
    text += oneLine(setup.course) + crlf;
    // The session count is always 0, so the reader takes no session entries and the events follow
    // straight after.
    text += QStringLiteral("Sessions: 0") + crlf;
    for (int n = 1; n <= m_loaded.size(); ++n) {
        const clsEvent &e = m_loaded.at(n - 1);
        // Ten lines per event, in the order readRivo5 reads them; the first is the position
        // number, which the reader skips.
        text += printed(n) + crlf;
        text += oneLine(e.sex()) + crlf;
        text += printed(e.minage()) + crlf;
        text += printed(e.maxage()) + crlf;
        text += printed(e.Distance()) + crlf;
        text += e.stroke() + crlf;
        text += printed(e.slowcut()) + crlf;
        text += printed(e.fastcut()) + crlf;
        text += printed(e.final() ? 1 : 0) + crlf;
        text += printed(0) + crlf;
    }
    // The rv4 name is the first 8 characters of the file name: "Spring Open" gives "Spring O.rv4".
    const QString rv4 = AppPaths::fileInFolder(
        setup.folder, Characters::left(setup.fileName, 8) + QStringLiteral(".rv4"));
    writeWhole(rv4, text);
    return rv4;
}
