#pragma once

#include "platform/db/Recordset.h"

#include <QList>

#include <memory>

class Database;
class Events;
class RESULTS;
class Seeding;

// Table Entry: one row per swimmer (or relay team) and event. An entry is made with its
// first swim (a Results row, race type 2 when the event has finals, else 1) and that swim's
// Seeding row, all in one transaction; it is deleted with every swim it has and their
// Seeding, Splits and RelayNames rows, in one transaction.
class Entry
{
public:
    Entry();
    ~Entry();

    // Makes sure table Entry has the field Unofficial (an older database may lack it).
    void openTable();
    // Keeps the database and hands it to the results, events and seeding companions (which
    // empties tmpSeed), then openTable.
    void setDB(Database &db);
    void createTable(Database &db);
    // Adds the entry, its first swim (Result and Backup NT) and its Seeding row (heat, lane);
    // returns the new ResultKey. Seed time is a packed swim time or code; seed course 1-3.
    int AddSwimmer(
        int swimmerKey, int eventKey, int seedCourse, float seedTime, int heat, int lane);
    // Removes the swimmer's entry in the event (the one with the lowest seed time when there
    // are two) with everything that belongs to it. ("delete" is a C++ keyword.)
    void deleteEntry(int swimmerKey, int eventKey);
    // Adds Unofficial to an existing table Entry; does nothing when it is there already.
    void update653();
    void closeRecs();

    // Key of the Entry row the last AddSwimmer wrote.
    int lastEntryKey() const { return m_lastEntryKey; }

    // Deletes entries by key with all their swims and those swims' Seeding, Splits and
    // RelayNames rows; the caller holds the transaction. Shared with Swimmer::deleteEvents.
    static void deleteEntriesWithSwims(Database &db, const QList<int> &entryKeys);

private:
    Database &db() const;
    // The three rows of a new entry; the caller holds the transaction. The first swim's key
    // goes to *resultKeyOut as soon as its row is written.
    int writeEntry(int swimmerKey, int eventKey, int seedCourse, float seedTime, int heat, int lane,
        int *resultKeyOut = nullptr);

    Database *m_db = nullptr;
    bool m_open = false;
    int m_lastEntryKey = 0;
    std::unique_ptr<RESULTS> m_results;
    std::unique_ptr<Events> m_events;
    std::unique_ptr<Seeding> m_seeding;
};
