#pragma once

class Database;
class Prompter;

// The File menu's maintenance commands on the open meet: names typed in capitals put in mixed
// case, and the points of the entries cleared. Each runs in one transaction: it changes every
// row it is meant to, or, when the database fails, none (the DbError passes to the caller).
namespace MeetMaintenance {

// Every row of table Swimmer, relay teams too: Frname through MixedCase::FirstName, Lname
// through MixedCase::LastName. Rows whose names come back unchanged (already in mixed case,
// or empty) are not written. Shows the busy pointer, and "Converting names" then
// "Done converting" in status panel 2 (the second only when the names were written). Returns
// the number of rows changed.
int convertNamesToMixedCase(Database &db, Prompter &prompter);

// Points of 0 for every entry that has a Results row (and a swimmer or relay team); an entry
// without a Results row keeps its points. The meet records the choice with its places: every
// placing stores no points until "Rescore entire meet" (Scoring::pointsZeroed). Returns the
// number of entries set.
int zeroAllPoints(Database &db);
// The same for the entries that have a scratched Results row: a scratched prelim zeroes the
// entry whatever its final row says. Returns the number of entries set.
int zeroScratchedPoints(Database &db);

} // namespace MeetMaintenance
