// Builds the championship meet (60 clubs, 1,500 swimmers, 150 events, 8,000 individual and 600
// relay entries) through the program's classes, then inserts the same rows into an empty meet
// with bare prepared statements, and prints both times (the best of five rounds each). Last line:
// "ratio: X" (classes / bare); the target is 1.5 or less.

#include "platform/db/Database.h"
#include "support/MeetFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

namespace {

using Value = std::variant<std::monostate, sqlite3_int64, double, std::string>;

struct TableRows
{
    std::string name;
    std::vector<std::string> columns;
    std::vector<std::vector<Value>> rows;
};

TableRows readTable(sqlite3 *db, const char *table)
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

void insertTable(sqlite3 *db, const TableRows &t)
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("POOLWICK_HOME", dir.path().toUtf8());

    // Each side builds five fresh meets, alternating, and its fastest round counts: the
    // machine's other work then disturbs the comparison least.
    constexpr int Rounds = 5;
    double classesMs = 1e300;
    double bareMs = 1e300;
    MeetFixture::Contents meet;
    std::vector<TableRows> tables;
    size_t rows = 0;
    QElapsedTimer timer;
    for (int round = 0; round < Rounds; ++round) {
        auto db
            = MeetFixture::createMeet(dir.filePath(QStringLiteral("classes%1.sqlite").arg(round)));
        timer.start();
        meet = MeetFixture::build(*db, MeetFixture::championship());
        classesMs = std::min(classesMs, timer.nsecsElapsed() / 1e6);
        if (tables.empty()) {
            for (const char *t : { "Teams", "Events", "Swimmer", "Entry", "Results", "Seeding" })
                tables.push_back(readTable(db->handle(), t));
        }
        db.reset();

        auto bare
            = MeetFixture::createMeet(dir.filePath(QStringLiteral("bare%1.sqlite").arg(round)));
        sqlite3 *raw = bare->handle();
        timer.restart();
        sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
        rows = 0;
        for (const auto &t : tables) {
            insertTable(raw, t);
            rows += t.rows.size();
        }
        sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
        bareMs = std::min(bareMs, timer.nsecsElapsed() / 1e6);
    }
    std::printf("championship through the classes: %d clubs, %d swimmers, %d events, %d + %d "
                "entries in %.1f ms (best of %d)\n",
        int(meet.clubKeys.size()), int(meet.swimmerKeys.size()), int(meet.eventKeys.size()),
        meet.individualEntries, meet.relayEntries, classesMs, Rounds);
    std::printf("same %zu rows through bare prepared statements: %.1f ms\n", rows, bareMs);
    std::printf("target: classes under 2000 ms: %s\n", classesMs < 2000 ? "met" : "MISSED");
    std::printf("ratio: %.2f\n", classesMs / bareMs);
    return 0;
}
