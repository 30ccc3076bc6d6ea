#pragma once

#include "entries/Entry.h"
#include "entries/RESULTS.h"
#include "entries/Swimmers.h"
#include "entries/team.h"
#include "foundation/course.h"
#include "foundation/stroke.h"
#include "meet/Combined.h"
#include "meet/Events.h"
#include "meet/Meet.h"
#include "meet/RelayNames.h"
#include "meet/Sessions.h"
#include "meet/SwimEvent.h"
#include "meet/splits.h"
#include "scoring/Scoring.h"
#include "seeding/Seeding.h"

#include <QString>

#include <functional>
#include <memory>

class Database;
class Prompter;
class TextMeasure;

// The one open meet database of the main window and the model objects it hands it to.
//
// The model objects live in one set that is made afresh for every database opened and
// destroyed before that database is closed, so no object ever holds a cursor on a closed
// connection. Every operation that can fail leaves either the previous meet open or a
// complete new one; a half-built or half-handed meet is never left behind.
class MeetWorkspace
{
public:
    // The model objects of one open meet, in the order the main window hands them the
    // database.
    struct Models
    {
        Meet meet;
        Swimmers swimmers;
        Entry entry;
        team teams;
        ::stroke strokes;
        ::course courses;
        Events events;
        RESULTS results;
        splits splitTimes;
        Seeding seeding;
        RelayNames relayNames;
        // The Events tab's swimmer list and the Results tab's heats each walk one.
        SwimEvent swimEvent1;
        SwimEvent swimEvent2;
        Sessions sessions;
        Scoring scoring;
        Combined combined;
    };

    // The prompter reports failures of createMeetDatabase and asks before a meet is replaced;
    // it must outlive the workspace.
    explicit MeetWorkspace(Prompter &prompter);
    ~MeetWorkspace();
    MeetWorkspace(const MeetWorkspace &) = delete;
    MeetWorkspace &operator=(const MeetWorkspace &) = delete;

    // The measure the SwimEvent cursors make their display lines with (not owned; it must
    // outlive the workspace). Applies from the next open.
    void setTextMeasure(const TextMeasure *measure) { m_measure = measure; }

    bool isOpen() const { return m_db != nullptr; }
    // The open meet's database and model objects; null while no meet is open.
    Database *database() const { return m_db.get(); }
    Models *models() const { return m_models.get(); }
    // Full path of the open meet database; empty while none is open.
    QString path() const;

    // Opens the meet database at path, records it as the current meet (the data path of the
    // program-wide settings, which the next start reopens and whose folder holds the meet's
    // settings file) and hands it to a new set of model objects (an older database
    // is brought up to date first, MeetUpgrade). The meet open before is closed only once
    // the new one is open and handed over; on failure (also when the data path cannot be
    // written) it stays open, the earlier data path is recorded again, and the DbError (or
    // std::exception) passes to the caller.
    void open(const QString &path);
    // Closes the open meet, if any.
    void close();

    // Fills the meet row of a database under construction. The meet record has its table
    // and database when this runs; new-meet mode calls CreateMeet, the lets and update,
    // meet-file mode readMeet.
    using MeetFiller = std::function<void(Meet &)>;

    // Builds a new meet database at targetPath and makes it the open meet. Asks before it
    // replaces an existing file ("No" changes nothing). The database is built complete under
    // a temporary name in the same folder and renamed into place only then, so a failure
    // leaves neither a half-built meet nor a damaged old one, and the meet open before stays
    // open. Failures are reported through the prompter. True when the new meet is open.
    bool createMeetDatabase(const QString &targetPath, const MeetFiller &fillMeet);

    // Creates every table of a new meet database in the program's fixed creation order,
    // with the meet record already given the database. Exposed for tests and fixtures that
    // need a complete, empty meet.
    static void createTables(Database &db, Models &models);

    // The meet database that belongs to a chosen file: its folder and its name with the
    // extension of a meet database or meet file (.sqlite, .mdb, .rv6, .hyv, .hyx) replaced
    // by ".sqlite". Other dots stay part of the name ("St. Mary's.sqlite").
    static QString meetDatabasePath(const QString &chosenFile);

private:
    static void removeDatabaseFiles(const QString &path);
    // Makes the model objects, hands them the database and takes both over as the open meet.
    void handOver(std::unique_ptr<Database> &db);
    void buildAt(const QString &path, const MeetFiller &fillMeet);

    Prompter &m_prompter;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<Models> m_models;
    const TextMeasure *m_measure = nullptr;
};
