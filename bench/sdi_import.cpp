// Writes the championship meet's 60 club entry files, then imports them into an empty meet
// with the same events, and inserts the same Teams, Swimmer, Entry, Results and Seeding rows
// into another such meet with bare prepared statements in one transaction. Last line:
// "ratio: X" (import / bare inserts).

#include "interchange/SDIFile.h"
#include "platform/db/Database.h"
#include "platform/paths/AppPaths.h"
#include "support/MeetFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sqlite3.h>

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

// Copies the Events rows of one meet into another, keys and all.
void copyEvents(sqlite3 *from, sqlite3 *to)
{
    const TableRows events = readTable(from, "Events");
    sqlite3_exec(to, "BEGIN", nullptr, nullptr, nullptr);
    insertTable(to, events);
    sqlite3_exec(to, "COMMIT", nullptr, nullptr, nullptr);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("POOLWICK_HOME", dir.path().toUtf8());
    AppPaths::setCurrentFolder(dir.path());

    auto source = MeetFixture::createMeet(dir.filePath(QStringLiteral("source.sqlite")));
    const MeetFixture::Contents meet = MeetFixture::build(*source, MeetFixture::championship());

    QElapsedTimer timer;
    timer.start();
    SDIFile writer;
    writer.setDB(*source);
    writer.setSwimOrg(1);
    QStringList files;
    for (int club : meet.clubKeys) {
        files << writer.createFile(dir.filePath(QStringLiteral("club%1").arg(club)));
        writer.writeHeader(
            QStringLiteral("Contact"), QStringLiteral("555-1212"), false, {}, {}, {}, {}, {}, {});
        writer.writeTeamHeader(club, {});
        writer.writeTeamEntry(club);
        if (!writer.writeEndSDI(false)) {
            std::fprintf(stderr, "write failed: %s\n", qPrintable(writer.lastError()));
            return 1;
        }
    }
    const double writeMs = timer.nsecsElapsed() / 1e6;
    std::printf("%d club entry files written in %.1f ms\n", int(files.size()), writeMs);

    auto target = MeetFixture::createMeet(dir.filePath(QStringLiteral("target.sqlite")));
    copyEvents(source->handle(), target->handle());
    SDIFile reader;
    reader.setDB(*target);
    timer.restart();
    for (const QString &path : files) {
        const SdiImportResult result = reader.readteamsd3(path);
        if (!result.imported) {
            std::fprintf(stderr, "import failed: %s\n", qPrintable(result.refused));
            return 1;
        }
    }
    const double importMs = timer.nsecsElapsed() / 1e6;
    std::printf("imported in %.1f ms\n", importMs);

    std::vector<TableRows> tables;
    for (const char *t : { "Teams", "Swimmer", "Entry", "Results", "Seeding" })
        tables.push_back(readTable(target->handle(), t));
    auto bare = MeetFixture::createMeet(dir.filePath(QStringLiteral("bare.sqlite")));
    copyEvents(source->handle(), bare->handle());
    sqlite3 *raw = bare->handle();
    timer.restart();
    sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
    size_t rows = 0;
    for (const auto &t : tables) {
        insertTable(raw, t);
        rows += t.rows.size();
    }
    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    const double bareMs = timer.nsecsElapsed() / 1e6;
    std::printf("same %zu rows through bare prepared statements: %.1f ms\n", rows, bareMs);
    std::printf("target: import within 2x of the bare inserts\n");
    std::printf("ratio: %.2f\n", importMs / bareMs);
    return 0;
}
