#pragma once

// Bare SQLite copies of whole tables, the baseline the loading benchmarks compare against:
// read every row of a table as plain values, then insert them into another database with
// one prepared statement, outside the program's classes. The databases are opened by the
// callers as the program opens a meet (MeetFixture::createMeet, Database::open), so the bare
// statements run with the program's pragmas.

#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

namespace BareTables {

using Value = std::variant<std::monostate, sqlite3_int64, double, std::string>;

struct TableRows
{
    std::string name;
    std::vector<std::string> columns;
    std::vector<std::vector<Value>> rows;
};

inline TableRows readTable(sqlite3 *db, const char *table)
{
    TableRows t;
    t.name = table;
    sqlite3_stmt *stmt = nullptr;
    const std::string sql = std::string("SELECT * FROM \"") + table + "\"";
    sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    const int n = sqlite3_column_count(stmt);
    for (int c = 0; c < n; ++c)
        t.columns.emplace_back(sqlite3_column_name(stmt, c));
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::vector<Value> row(n);
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
                row[c] = sqlite3_column_int64(stmt, c);
                break;
            case SQLITE_FLOAT:
                row[c] = sqlite3_column_double(stmt, c);
                break;
            case SQLITE_TEXT:
                row[c] = std::string(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)));
                break;
            default:
                break;
            }
        }
        t.rows.push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
    return t;
}

inline void insertTable(sqlite3 *db, const TableRows &t)
{
    std::string sql = "INSERT INTO \"" + t.name + "\" (";
    std::string marks;
    for (size_t c = 0; c < t.columns.size(); ++c) {
        sql += (c ? ", \"" : "\"") + t.columns[c] + "\"";
        marks += c ? ", ?" : "?";
    }
    sql += ") VALUES (" + marks + ")";
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "prepare failed: %s\n", sqlite3_errmsg(db));
        return;
    }
    for (const auto &row : t.rows) {
        sqlite3_reset(stmt);
        for (size_t c = 0; c < row.size(); ++c) {
            const int i = int(c) + 1;
            if (auto v = std::get_if<sqlite3_int64>(&row[c]))
                sqlite3_bind_int64(stmt, i, *v);
            else if (auto d = std::get_if<double>(&row[c]))
                sqlite3_bind_double(stmt, i, *d);
            else if (auto s = std::get_if<std::string>(&row[c]))
                sqlite3_bind_text(stmt, i, s->c_str(), int(s->size()), SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(stmt, i);
        }
        if (sqlite3_step(stmt) != SQLITE_DONE)
            std::fprintf(stderr, "insert into %s failed: %s\n", t.name.c_str(), sqlite3_errmsg(db));
    }
    sqlite3_finalize(stmt);
}

// Copies the Events rows of one meet into another, keys and all, in one transaction (begun
// as the program begins its own, BEGIN IMMEDIATE).
inline void copyEvents(sqlite3 *from, sqlite3 *to)
{
    const TableRows events = readTable(from, "Events");
    sqlite3_exec(to, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    insertTable(to, events);
    sqlite3_exec(to, "COMMIT", nullptr, nullptr, nullptr);
}

} // namespace BareTables
