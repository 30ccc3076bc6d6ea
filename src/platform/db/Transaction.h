#pragma once

class Database;

// RAII transaction guard. The outermost guard begins a transaction; inner guards join it
// through savepoints, so an inner failure rolls back only its own work. Leaving the scope
// without commit() rolls back.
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
