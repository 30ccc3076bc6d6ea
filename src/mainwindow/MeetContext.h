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
#include "scoring/KeptPlaces.h"
#include "scoring/Scoring.h"
#include "seeding/Seeding.h"

class Database;
class Forms;
class Prompter;
class TextMeasure;

// Everything that belongs to one open meet database: the database, the main window's one
// model object per table (each with its own cursor position), and the prompter and forms
// those objects and the dialogs opened on them talk to the user through. Dialogs and
// commands take the context, or the objects they need from it, when they are made.
//
// The context is also the one list of the meet's tables: a new meet database gets its tables
// in that list's order (createTables), and an opened one is handed to the same objects in the
// same order (handOver), so no table can be made and then left without its database.
//
// The context does not own the database, the prompter or the forms; all three must outlive
// it. Nothing here closes the database.
class MeetContext
{
public:
    MeetContext(Database &db, Prompter &prompter, Forms &forms);
    MeetContext(const MeetContext &) = delete;
    MeetContext &operator=(const MeetContext &) = delete;

    Database &database() const { return m_db; }
    Prompter &prompter() const { return m_prompter; }
    Forms &forms() const { return m_forms; }

    // Makes every table of a new, empty meet database, in the program's fixed creation order,
    // with the meet record given the database first. Leaves the meet row to the caller. Runs
    // in the caller's transaction, if any.
    void createTables();
    // Hands an existing meet database to every model object: the meet record first, whose
    // openTable brings an older database up to date before any other object reads it, then
    // the others in the creation order. The SwimEvent cursors measure with the given measure
    // (not owned; it must outlive the context; none measures nothing). Then keeps the stored
    // places (keptPlaces) and places the meet at its type of places (placeAtMeetType); a
    // failure to place it is said in a box, as any command's, and the meet is opened all the
    // same, to be placed so at the next chance.
    void handOver(const TextMeasure *measure);
    // Where the meet's places were made at another type of places than the one its settings
    // hold (a change of type cut short after its settings were written, a folder-mate's change
    // of the settings file they share), places the meet again at its type and says on the
    // status bar "The meet is placed at its type of places". A failure (a full disk) reaches
    // the caller with nothing changed, its message saying of which type the places still are
    // and that a zip backup copies the meet as it is. Run as the meet opens and before every
    // command over it; every placing that stores places it so too (Scoring).
    void placeAtMeetType();

    // True when the database holds the tables every meet database has, and its pages read
    // back whole. Reads only: a file that fails is left as it was.
    static bool isMeetDatabase(Database &db);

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
    // Made by handOver: the places and points stored follow every change to what they are
    // worked out from (a new meet's tables are built without it).
    std::unique_ptr<KeptPlaces> keptPlaces;

private:
    // Calls visit on each table's object in the creation order of a new meet database.
    template<class Visit>
    void forEachTable(Visit &&visit);

    Database &m_db;
    Prompter &m_prompter;
    Forms &m_forms;
};
