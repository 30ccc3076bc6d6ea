#pragma once

#include "platform/db/Recordset.h"

#include <array>

class Database;

// The working table tmpSeed: the swims of one event in seed order (insertion order, first row
// fastest) with their heat, lane and the SeedKey of their Seeding row. One table per meet
// database, shared by every Seeding object: two seedings must not interleave. Nothing but the
// seeding and the seed dialog's grid reads it.
class tmpSeed
{
public:
    // Keeps the database; empties tmpSeed when the database has it, else creates it.
    void init(Database &db);
    static void createTempTable(Database &db);

    void clearTable();
    // Appends the seed order: the event's unscratched first swims (race type 1 or 2) that have
    // a Seeding row and a club row and whose entry has one of these seed courses; the entries
    // without the bonus flag before the bonus ones, each group by course in the order given,
    // then by seed time, equal times by entry key. Returns the rows appended.
    int addSeedOrder(int eventKey, const std::array<int, 3> &courses);
    // Copies every row's heat and lane to its Seeding row, then returns the rows as a table
    // cursor on the first row (seed order).
    Recordset getSeeding();
    // Copies every row's heat and lane to the Seeding row with its SeedKey.
    void copyTempSeeding();

private:
    Database &db() const;
    Database *m_db = nullptr;
};
