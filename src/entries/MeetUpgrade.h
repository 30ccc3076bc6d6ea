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

// Adds the indexes a newer version gives its tables to a meet made without them, under the
// names a new meet has (Indexer's "<Table>_<Field>"), so an older meet and a new one end up
// with the same indexes. Rows are not changed. Run on every opening, after run(); a meet that
// has them all is not written at all. An index that cannot be made (a meet that cannot be
// written just now, a table the meet does not have) is skipped without a word: the meet
// works without it, only slower, and the next opening tries again.
void ensureIndexes(Database &db);

// Gives a meet made without it the place where what a change replaced of a swimmer is kept,
// with its triggers (Swimmers::updateFormer), in one transaction: a meet of any version, so an
// older meet and a new one keep a swimmer's former names, IDs and birth dates alike from their
// next change on. A meet that has it is not written at all. A meet that cannot be written just
// now is left as it is and tried again at the next opening; its swimmers cannot be changed
// either.
void keepFormerValues(Database &db);

} // namespace MeetUpgrade
