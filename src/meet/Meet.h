#pragma once

#include "meet/Events.h"
#include "meet/RelayNames.h"
#include "meet/clsEvent.h"
#include "platform/db/Recordset.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <vector>

class Database;
class Prompter;

// A meet or event file that was refused or could not be written; the text names the file
// and, where one applies, the line, and is meant for the user as it stands.
class MeetFileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The open meet as the rest of the program sees it: the one-row table Meet (name, location,
// dates, course, sanction, layout version) and an in-memory list of the meet's events. An
// older database is brought up to date by MeetUpgrade (src/entries) before it is handed to
// the model objects.
//
// Every user calls setDB and then openTable. Getters open the table on first use. A new meet row is
// written as: createTable, CreateMeet, the lets, update -- the lets between CreateMeet and update
// only assign to the pending row, which update stores in one step.
//
// Dates are whole days; the zero date (1899-12-30) stands for "none".
class Meet
{
public:
    Meet();
    ~Meet();
    Meet(const Meet &) = delete;
    Meet &operator=(const Meet &) = delete;

    // The layout version this program writes into a new meet row.
    static constexpr float CurrentVersion = 6.6f;

    void setDB(Database &db);
    void createTable(Database &db);
    void openTable();
    void CreateMeet();
    void update();

    QString Meetname();
    // The name of one command's printing (its PDF file on the built-in printer): the meet's
    // name and the printout's, "Spring Open - Programs and results"; the printout's alone when
    // the meet has no name.
    QString printJobName(const QString &printout);
    // The same for the meet in db, for a window that keeps no Meet of its own.
    static QString printJobName(Database &db, const QString &printout);
    // A command's caption as a printout's name: without its "&" and trailing "...".
    static QString printoutName(QString caption);
    void setMeetname(const QString &name); // cut to 50 characters
    QDate meetDate(); // zero date when the table is empty
    void setMeetDate(const QDate &date);
    QDate getDate();
    QDate endDate(); // MeetEndDate, or meetDate when it is empty
    void setEndDate(const QDate &date);
    int coursekey();
    void setCoursekey(int courseKey);
    // The location read from a meet file into this object ("" when none was read); it does
    // not read MeetLocation.
    QString location() const;
    // MeetLocation of the meet row ("" without a row), whatever was read in this run.
    QString storedLocation();
    void setLocation(const QString &location); // pending new row only; cut to 30
    void setSanction(const QString &sanction); // pending new row only; cut to 20
    // Sanction of the meet row, as typed when the meet was made ("" without a row).
    QString sanction();
    void setFINALS(bool finals);

    // The in-memory event list: filled by loadEvents and by readMeet (clsEvent entries, in
    // event key order).
    int eventCount() const;
    const QList<clsEvent> &loadedEvents() const { return m_loaded; }
    ::Events &getEvent(int eventKey);
    void loadEvents();

    // Meet files: the program's own set-up files (.rv6, a settings file of sections and keys;
    // .rv4, lines) and the other vendor's event files (.hyv fields separated by ";", .hyx
    // by ","), which are Windows-1252.
    //
    // readMeet builds the meet of a new, empty meet database (tables made, no meet row) from
    // the file at path, chosen by the text after the last "." of its name. It adds the meet
    // row, the events and the sessions in one transaction and either reads the file whole
    // or throws and adds nothing: MeetFileError for a file it refuses (missing, unreadable,
    // too large, an unknown extension, an rv4 of another version or cut short, an event line
    // of an event file that breaks the format), DbError from the database. With a prompter
    // set, a broken event line is shown in the box "File format error" and the exception
    // thrown is a ReportedFailure. Afterwards the event list holds the events read, and when
    // the file is not an rv6 and no rv6 of its name stands beside it, saveMeet leaves one
    // there (a failure to write it is reported through the prompter; the meet stays read).
    void readMeet(const QString &path);
    // Writes the meet and the event list (the last loadEvents, or the events just read) as
    // "<meet name>.rv6" and then "<first 8 characters of the meet name>.rv4", each written
    // whole, in the folder of the set-up file read or else of the meet database. The meet
    // name, location, course and meet type are those of the file read, else the meet row's
    // (meet type "AgeGroup"); the date is always the meet row's. The name is made one
    // file-name component as AppPaths::fileNameOf makes it; with none left, the folder's
    // name stands for it. Returns the paths written, the rv6 then the rv4. Throws
    // MeetFileError when a file cannot be written; a file not written is left as it was.
    QStringList saveMeet();
    // The readers of the single kinds and the rv4 writer. The readers expect the pending new
    // meet row that readMeet starts and store it; use readMeet.
    void readRivo5(const QString &path);
    QString saveRivo5(); // the path written
    void readHyv(const QString &path);
    void readHyx(const QString &path);
    // True, and the date in *date, when the text is a date as Dates::parseDate reads one.
    static bool tryDate(const QString &text, QDate *date);

    // The line reader of the rv4 and event-file readers. openInputFile reads the whole file
    // (a regular file of at most maxBytes) and decodes it; lines end at CR, LF or CR LF, and
    // a line end at the very end of the file starts no further line. readLine gives the next
    // line without its end and throws MeetFileError past the last line. Failures to read
    // throw MeetFileError.
    enum class TextForm { OwnFile, Windows1252 };
    void openInputFile(const QString &path, qint64 maxBytes, TextForm form);
    QString readLine();
    bool inputAtEnd() const { return m_inputLine >= m_inputLines.size(); }
    // Line number (1-based) of the line readLine gave last.
    int inputLineNumber() const { return int(m_inputLine); }

    // The meet file readMeet read last (full path) and its seed course as the file spells it
    // ("YDS"); both "" before any. The import of the older version's data finds its files
    // beside that meet file.
    QString meetFileName() const { return m_meetFileName; }
    QString seedCourse() const { return m_seedCourse; }
    // The database setDB gave; null before.
    Database *database() const { return m_db; }

    // Where the meet-file readers report: status panel 1 and the file format box. Not owned;
    // null (the default) reports nothing and leaves every failure to the exception.
    void setPrompter(Prompter *prompter) { m_prompter = prompter; }

    static QDate zeroDate() { return QDate(1899, 12, 30); }

private:
    void openTableOnce();
    // Puts the row in edit mode unless a new row is pending, assigns, stores.
    void writeField(const QString &field, const QVariant &value);
    Database &db() const;
    void readRv6(const QString &path);
    void readEventFile(const QString &path, bool hyv);
    void formatError(const QString &message);
    QString rowText(const QString &field);
    QString meetFolder() const;
    // What the writers put in the files, resolved once per file written.
    struct SetupText
    {
        QString folder;
        QString name;
        QString fileName; // the name made one file-name component
        QString location;
        QString course;
        QString meetType;
        QDate date; // invalid: the meet row has no date
    };
    SetupText setupText();

    Database *m_db = nullptr;
    Recordset m_rs;
    bool m_open = false;
    bool m_adding = false;
    float m_version = 0;
    std::unique_ptr<::Events> m_events;
    RelayNames m_relayNames;
    QList<clsEvent> m_loaded;
    bool m_finals = false;
    Prompter *m_prompter = nullptr;

    // What the last meet file read held (empty before any): its path, meet name, location,
    // course as the file spells it ("YDS") and meet type ("AgeGroup", "Senior", "Masters").
    QString m_meetFileName;
    QString m_meetName;
    QString m_fileLocation;
    QString m_seedCourse;
    QString m_meetType;

    // The file opened by openInputFile.
    QString m_inputPath;
    QStringList m_inputLines;
    qsizetype m_inputLine = 0;
};
