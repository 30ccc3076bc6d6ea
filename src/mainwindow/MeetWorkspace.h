#pragma once

#include "mainwindow/MeetContext.h"

#include <QString>

#include <functional>
#include <memory>

class Database;
class Forms;
class MeetFileLock;
class Prompter;
class TextMeasure;

// The one open meet database of the main window and its meet context (the model objects it
// hands the database to).
//
// The context is made afresh for every database opened and destroyed before that database is
// closed, so no object ever holds a cursor on a closed connection. Every operation that can fail
// leaves either the previous meet open or a complete new one; a half-built or half-handed meet is
// never left behind.
class MeetWorkspace
{
public:
    // The prompter reports failures of createMeetDatabase and asks before a meet is replaced;
    // it and the forms go into every meet context. Both must outlive the workspace.
    MeetWorkspace(Prompter &prompter, Forms &forms);
    ~MeetWorkspace();
    MeetWorkspace(const MeetWorkspace &) = delete;
    MeetWorkspace &operator=(const MeetWorkspace &) = delete;

    // The measure the SwimEvent cursors make their display lines with (not owned; it must
    // outlive the workspace). Applies from the next open.
    void setTextMeasure(const TextMeasure *measure) { m_measure = measure; }

    bool isOpen() const { return m_db != nullptr; }
    // The open meet's database and context; null while no meet is open.
    Database *database() const { return m_db.get(); }
    MeetContext *context() const { return m_context.get(); }
    // Full path of the open meet database; empty while none is open.
    QString path() const;

    // Opens the meet database at path, records it as the current meet (the data path of the
    // program-wide settings, which the next start reopens and whose folder holds the meet's
    // settings file) and hands it to a new set of model objects (an older database
    // is brought up to date first, MeetUpgrade). The meet open before is closed only once
    // the new one is open and handed over; on failure (also when the data path cannot be
    // written) it stays open, the earlier data path is recorded again, and the DbError (or
    // std::exception) passes to the caller. A meet another program has open is refused with
    // DbError(MeetInUse); the file opened is held (claimed) until the meet is closed, and a
    // write after it was moved or deleted is refused. A file that is not a meet database (another
    // program's, one without the meet's tables, one cut short) throws DbError(NotADatabase)
    // naming the file before anything is written to it. Once open, the meet's folder is swept
    // of the temporary files of killed runs (Scratch::sweep), whatever opened it. The meet is
    // this program's open meet for its settings (SetupData::setOpenMeet) until it is closed.
    void open(const QString &path);
    // Closes the open meet, if any.
    void close();

    // Fills the meet row of a database under construction. The meet record has its table
    // and database when this runs; new-meet mode calls CreateMeet, the lets and update,
    // meet-file mode readMeet.
    using MeetFiller = std::function<void(Meet &)>;

    // Builds a new meet database at targetPath and makes it the open meet. Asks before it
    // replaces an existing file ("No" changes nothing); a file another program has open is
    // not replaced. The database is built complete under a temporary name in the same folder
    // and renamed into place only then, the old meet's log written into its file just before,
    // so a failure or a kill at any step leaves either the whole old meet or the whole new one,
    // and the meet open before stays open. Failures are reported through the prompter (a
    // ReportedFailure of the filler, already shown, is not shown again). True when the new meet is
    // open.
    bool createMeetDatabase(const QString &targetPath, const MeetFiller &fillMeet);

    // The meet database that belongs to a chosen file: its folder and its name with the
    // extension of a meet database or meet file (.sqlite, .mdb, .rv6, .hyv, .hyx) replaced
    // by ".sqlite". Other dots stay part of the name ("St. Mary's.sqlite").
    static QString meetDatabasePath(const QString &chosenFile);

    Forms &forms() { return m_forms; }

private:
    static void removeDatabaseFiles(const QString &path);
    // The claim of the meet open here when path names its file (opened again, or replaced),
    // shared; else null.
    std::shared_ptr<MeetFileLock> heldClaim(const QString &path) const;
    // Makes the meet context, hands it the database and takes both over as the open meet.
    void handOver(std::unique_ptr<Database> &db);
    void buildAt(const QString &path, const MeetFiller &fillMeet);
    // Makes the meet database at path (closed, and claimed) ready to be replaced by a rename:
    // the changes its write-ahead log holds are written into the file, and no journal or log
    // is left beside it that SQLite would apply to the file that takes its name. Throws, with
    // the old meet left whole, when that cannot be done.
    static void retireOldMeet(const QString &path);

    Prompter &m_prompter;
    Forms &m_forms;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<MeetContext> m_context;
    const TextMeasure *m_measure = nullptr;
};
