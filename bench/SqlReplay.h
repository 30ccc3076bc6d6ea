#pragma once

// The reads of the printing benchmarks' baselines: every query the program ran while it made a
// printout, caught as it ran (its text with the bound values in it, from SQLite's own trace of
// the connection), then run again bare on that same connection, so with the program's pragmas
// and page cache: each text prepared once before the timing, every row stepped and every
// column read. Only queries are kept (SELECT and WITH); a printout that wrote something would
// not have it written twice. A real bound as a value is written into the text with 15
// significant digits, which the meet's single-precision values survive.

#include <sqlite3.h>

#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <strings.h>
#include <vector>

namespace SqlReplay {

// Catches the queries run on `db` while it lives.
class Capture
{
public:
    explicit Capture(sqlite3 *db)
        : m_db(db)
    {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &Capture::onStatement, this);
    }
    ~Capture() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    Capture(const Capture &) = delete;
    Capture &operator=(const Capture &) = delete;

    const std::vector<std::string> &queries() const { return m_queries; }

private:
    static int onStatement(unsigned, void *self, void *statement, void *)
    {
        auto *stmt = static_cast<sqlite3_stmt *>(statement);
        const char *sql = sqlite3_sql(stmt);
        while (sql && (*sql == ' ' || *sql == '\n' || *sql == '\t' || *sql == '\r'))
            ++sql;
        if (!sql || (strncasecmp(sql, "SELECT", 6) != 0 && strncasecmp(sql, "WITH", 4) != 0))
            return 0;
        if (char *expanded = sqlite3_expanded_sql(stmt)) {
            static_cast<Capture *>(self)->m_queries.emplace_back(expanded);
            sqlite3_free(expanded);
        }
        return 0;
    }

    sqlite3 *m_db;
    std::vector<std::string> m_queries;
};

// The caught queries, prepared on `db`, to be run again in the order they were caught.
class Replay
{
public:
    Replay(sqlite3 *db, const std::vector<std::string> &queries)
    {
        std::map<std::string, sqlite3_stmt *> prepared;
        for (const std::string &sql : queries) {
            sqlite3_stmt *&stmt = prepared[sql];
            if (!stmt && sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
                std::fprintf(stderr, "prepare failed: %s\n%s\n", sqlite3_errmsg(db), sql.c_str());
                std::exit(1);
            }
            m_order.push_back(stmt);
        }
        for (const auto &entry : prepared)
            m_statements.push_back(entry.second);
    }
    ~Replay()
    {
        for (sqlite3_stmt *stmt : m_statements)
            sqlite3_finalize(stmt);
    }
    Replay(const Replay &) = delete;
    Replay &operator=(const Replay &) = delete;

    size_t queries() const { return m_order.size(); }
    long rows() const { return m_rows; }

    // Runs every query once, in order, reading every column of every row; milliseconds.
    double run()
    {
        QElapsedTimer timer;
        timer.start();
        m_rows = 0;
        for (sqlite3_stmt *stmt : m_order) {
            const int n = sqlite3_column_count(stmt);
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                ++m_rows;
                for (int c = 0; c < n; ++c) {
                    switch (sqlite3_column_type(stmt, c)) {
                    case SQLITE_INTEGER:
                        m_checksum += double(sqlite3_column_int64(stmt, c));
                        break;
                    case SQLITE_FLOAT:
                        m_checksum += sqlite3_column_double(stmt, c);
                        break;
                    case SQLITE_NULL:
                        break;
                    default:
                        m_checksum += sqlite3_column_bytes(stmt, c);
                        break;
                    }
                }
            }
            sqlite3_reset(stmt);
        }
        const double ms = timer.nsecsElapsed() / 1e6;
        if (m_checksum < 0)
            std::printf("checksum %f\n", m_checksum);
        return ms;
    }

private:
    std::vector<sqlite3_stmt *> m_order;
    std::vector<sqlite3_stmt *> m_statements;
    long m_rows = 0;
    double m_checksum = 0;
};

} // namespace SqlReplay
