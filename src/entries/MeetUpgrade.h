#pragma once

class Database;

// Brings a meet database an older version left to the current layout. The steps reach the
// tables of the meet row, the events, the swimmers, the entries and the score lists, so they
// run from here, above all of them, and not from the meet record.
//
// Whoever opens a meet database runs it once, before any model object reads the database
// (the main window's workspace does, as it opens a meet). A database of the current or any
// other version is left alone.
namespace MeetUpgrade {

// Runs the steps the database's version still needs, each in one transaction. A step that
// fails leaves the database at its old version and layout and throws (DbError); the next
// run does it again.
void run(Database &db);

} // namespace MeetUpgrade
