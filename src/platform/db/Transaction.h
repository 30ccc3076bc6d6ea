#pragma once

class Database;

// RAII transaction guard. The outermost guard begins a transaction; inner guards join it
// through savepoints, so an inner failure rolls back only its own work. Leaving the scope
// without commit() rolls back, also when commit() failed (the engine may have rolled back
// already: a full disk, a refused commit), and whatever the connection kept of what was read
// inside (cursors' key lists, values kept by tableStamp) is read again.
class Transaction
{
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Database &m_db;
    int m_level;
    bool m_done = false;
};
