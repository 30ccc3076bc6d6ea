#include "platform/db/Database.h"
#include "platform/db/DbInternal.h"
#include "platform/db/MeetFileLock.h"
#include "platform/files/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <unordered_map>
#include <utility>

using namespace DbDetail;

namespace {

// Jet-era codes for the conditions the program tests for by number.
int programCode(int rc, const QString &message)
{
    if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
        return DbError::DuplicateKey;
    if ((rc & 0xff) == SQLITE_NOTADB)
        return DbError::NotADatabase;
    if ((rc & 0xff) == SQLITE_ERROR
        && (message.startsWith(QLatin1String("no such table"))
            || message.startsWith(QLatin1String("no such column"))))
        return DbError::ItemNotFound;
    return rc;
}

// What a user can do something about (the disk, the file, another program), in words. Empty
// for the conditions that are the program's own business.
QString plainWords(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_FULL:
        return QStringLiteral("The disk holding the meet is full; nothing was changed.");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("The meet is being written by another program just now; nothing "
                              "was changed. Try again in a moment.");
    case SQLITE_CANTOPEN:
        return QStringLiteral("The meet database or a file beside it cannot be opened (it is "
                              "missing, or its folder may not be read or written); nothing was "
                              "changed.");
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return QStringLiteral(
            "The meet database is damaged or is not a Poolwick meet; nothing was changed.");
    case SQLITE_IOERR:
        return QStringLiteral(
            "The disk holding the meet could not be read or written; nothing was changed.");
    case SQLITE_READONLY:
        return QStringLiteral("The meet database cannot be written (the file or its folder is "
                              "read-only); nothing was changed.");
    default:
        return {};
    }
}

// The error for what the engine reported: its code as the program tests it, a message in
// words, and the engine's text with the statement as the detail.
DbError engineError(int rc, const QString &engineText, const QString &detail)
{
    const int code = programCode(rc, engineText);
    QString words = plainWords(rc);
    if (!words.isEmpty())
        return DbError(code, words, detail);
    if (code == DbError::ItemNotFound) {
        const QString name = engineText.section(QLatin1Char(':'), 1).trimmed();
        words = QStringLiteral("The meet database has no table or field %1.").arg(name);
    } else if (code == DbError::DuplicateKey) {
        words = QStringLiteral(
            "The meet database holds such a row already (the same key); nothing was written.");
    } else {
        words = QStringLiteral("The meet database could not do what was asked (error %1); "
                               "nothing was changed.")
                    .arg(rc);
    }
    return DbError(code, words, detail);
}

// Row-change counters per table, fed by the update hook. The hook gets the table name as a
// pointer into SQLite's schema; the last few pointers are remembered (with the name, since a
// pointer may be reused after a schema change) so a bulk write costs no lookup.
struct ChangeTracking
{
    std::unordered_map<std::string, TableChanges> counters; // ASCII-lower-case table name
    struct Recent
    {
        const char *pointer;
        std::string name;
        TableChanges *counter;
    };
    std::vector<Recent> recent;
    quint64 epoch = 0;

    // SQLite empties a table without a WHERE by a shortcut that bypasses the update hook,
    // though it counts the rows as changed. When the changes outrun the hook, some table lost
    // rows unseen: the epoch moves and every cursor reloads.
    qint64 hookCalls = 0;
    qint64 seenHookCalls = 0;
    qint64 seenTotal = 0;
    void reconcile(sqlite3 *db)
    {
        const qint64 total = sqlite3_total_changes64(db);
        if (total - seenTotal > hookCalls - seenHookCalls)
            ++epoch;
        seenTotal = total;
        seenHookCalls = hookCalls;
    }

    TableChanges *counterFor(const char *table)
    {
        for (Recent &r : recent) {
            if (r.pointer == table && r.name == table)
                return r.counter;
        }
        std::string key(table);
        for (char &c : key)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        TableChanges *counter = &counters[key];
        if (recent.size() >= 8)
            recent.erase(recent.begin());
        recent.push_back({ table, std::string(table), counter });
        return counter;
    }
};

} // namespace

struct Database::Cache : ChangeTracking
{
    using Pool = std::vector<std::unique_ptr<Statement>>;
    // Per SQL text, the statements prepared for it: one, unless uses of the text nested.
    std::unordered_map<QString, Pool> statements;
    // The same entries for texts that are literals of the program (QStringLiteral), by the
    // address of their characters, which stay where they are for the life of the program.
    // Nearly every call passes one, and finding it so spares hashing a long text on each call.
    std::unordered_map<const QChar *, std::pair<const QString, Pool> *> literals;
    quint64 handedOut = 0;
    QHash<QString, std::shared_ptr<TableLayout>> layouts;
};

namespace {

void updateHook(void *arg, int operation, const char *, const char *table, sqlite3_int64)
{
    auto *tracking = static_cast<ChangeTracking *>(arg);
    ++tracking->hookCalls;
    TableChanges *changes = tracking->counterFor(table);
    if (operation == SQLITE_UPDATE)
        ++changes->updates;
    else
        ++changes->rows;
}

} // namespace

// The engine ends a transaction without a ROLLBACK statement of ours after a full disk, an I/O
// error or a commit the commit hook refused; it says so only here. The work it took back was
// counted as it was written, so no counter goes back: only the epoch tells what was read.
void Database::rollbackHook(void *arg)
{
    auto *db = static_cast<Database *>(arg);
    db->forgetWhatWasRead();
    db->m_changedInputs.clear();
}

void Database::inputChanged(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    auto *db = static_cast<Database *>(sqlite3_user_data(ctx));
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) != SQLITE_NULL)
            db->m_changedInputs.insert(sqlite3_value_int(argv[i]));
    }
    sqlite3_result_null(ctx);
}

void Database::keepDerivedRows(DerivedRows keeper)
{
    m_keeper = std::move(keeper);
    m_changedInputs.clear();
}

bool Database::writesInOwnTransaction() const
{
    return m_keeper.beforeCommit && m_depth == 0 && sqlite3_get_autocommit(m_db) != 0;
}

void Database::beforeCommit()
{
    m_committedInputs.clear();
    // The keeper's own writes may name further inputs; a keeper that writes only what it
    // derives names none, so this ends at the second round.
    for (int round = 0; round < 8 && !m_changedInputs.isEmpty(); ++round) {
        const QSet<int> keys = std::exchange(m_changedInputs, {});
        m_committedInputs.unite(keys);
        if (m_keeper.beforeCommit)
            m_keeper.beforeCommit(keys);
    }
}

void Database::afterCommit()
{
    const QSet<int> keys = std::exchange(m_committedInputs, {});
    if (!keys.isEmpty() && m_keeper.committed)
        m_keeper.committed(keys);
}

namespace {

quint64 nextConnectionId()
{
    static std::atomic<quint64> last { 0 };
    return ++last;
}

} // namespace

Database::Database(sqlite3 *db, const QString &path)
    : m_db(db)
    , m_connectionId(nextConnectionId())
    , m_path(path)
    , m_cache(std::make_unique<Cache>())
{
    sqlite3_update_hook(m_db, updateHook, static_cast<ChangeTracking *>(m_cache.get()));
    sqlite3_rollback_hook(m_db, rollbackHook, this);
    sqlite3_create_function_v2(
        m_db, "pw_input_changed", -1, SQLITE_UTF8, this, inputChanged, nullptr, nullptr, nullptr);
}

Database::~Database()
{
    sqlite3_update_hook(m_db, nullptr, nullptr);
    sqlite3_rollback_hook(m_db, nullptr, nullptr);
    sqlite3_commit_hook(m_db, nullptr, nullptr);
    m_cache.reset(); // finalizes the cached statements before the connection goes
    sqlite3_close_v2(m_db);
    // The claim on the file (if any) goes only now, after the connection.
}

namespace {

QString movedMessage(const QString &path)
{
    return QStringLiteral("The meet file %1 was moved or deleted while it was open; nothing was "
                          "changed. Open the meet again to go on.")
        .arg(QDir::toNativeSeparators(path));
}

// A commit into a file the path no longer names would be reported saved and be found nowhere:
// it becomes a rollback instead.
int refuseCommitWhenMoved(void *arg)
{
    const auto *file = static_cast<const MeetFileLock *>(arg);
    return file->stillAtPath() ? 0 : 1;
}

} // namespace

void Database::holdFile(std::shared_ptr<MeetFileLock> file)
{
    m_file = std::move(file);
    sqlite3_commit_hook(m_db, m_file ? refuseCommitWhenMoved : nullptr, m_file.get());
}

void Database::checkFileInPlace() const
{
    if (m_file && !m_file->stillAtPath())
        throw DbError(DbError::MeetFileMoved, movedMessage(m_path));
}

namespace {

QString notADatabaseMessage(const QString &path)
{
    return QStringLiteral("The file %1 is not a Poolwick meet database (an SQLite 3 database). "
                          "It may be a database of another program; it was left unchanged.")
        .arg(QDir::toNativeSeparators(path));
}

sqlite3 *openConnection(const QString &path, int flags)
{
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(
        QFile::encodeName(path).constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message
            = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        const DbError error = engineError(rc, message, message);
        throw DbError(error.code(),
            QStringLiteral("Cannot open the meet database %1.\n%2")
                .arg(QDir::toNativeSeparators(path), error.message()),
            message);
    }
    sqlite3_extended_result_codes(db, 1);
    return db;
}

// WAL survives a killed process with every committed transaction intact; FULL sync also keeps
// every committed transaction across a power cut (a few ms per commit). Switching to WAL
// rewrites the file's header, so an existing file in another journal mode is switched only
// when it is first written (see Transaction).
void configure(Database &db, bool switchToWal)
{
    sqlite3_busy_timeout(db.handle(), 5000);
    if (switchToWal)
        db.scalar(QStringLiteral("PRAGMA journal_mode=WAL"));
    db.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    // SQLite's default 2 MB page cache is outgrown by a championship meet: seeding it at four
    // times its size then reads pages again and again. 64 MiB holds such a meet whole; the
    // memory is taken only as pages are read.
    db.exec(QStringLiteral("PRAGMA cache_size=-65536"));
    // What a savepoint keeps to roll itself back (the pages it changed, as they were) stays in
    // memory instead of a temporary file beside it: a command that holds a savepoint per file
    // ("Import all files") otherwise writes its whole work a second time into /var/tmp. It is
    // never read after a crash (the write-ahead log is), so nothing of the sync rules changes.
    db.exec(QStringLiteral("PRAGMA temp_store=MEMORY"));
    registerFunctions(db.handle());
}

QString readOnlyMessage(const QString &path)
{
    return QStringLiteral("The meet database %1 cannot be written (the file or its folder is "
                          "read-only). Copy it to a folder you can write to and open the copy.")
        .arg(QDir::toNativeSeparators(path));
}

// The engine's codes for files beside the meet that cannot be made or written.
bool refusesFiles(int code)
{
    return (code & 0xff) == SQLITE_READONLY || (code & 0xff) == SQLITE_CANTOPEN;
}

// SQLite writes beside the meet: its -wal and -shm files, or a rollback journal until the
// file is switched to WAL. A folder that refuses them, holding a file that can be written,
// lets the meet be read and fails its first change with the engine's bare "attempt to write
// a readonly database". A change begun and rolled back finds that out now; the file is left
// as it was.
void checkWritable(Database &db, const QString &path)
{
    // Another program writing the meet just now is no reason to refuse it: no waiting here.
    sqlite3_busy_timeout(db.handle(), 0);
    int failed = SQLITE_OK;
    try {
        db.exec(QStringLiteral("BEGIN IMMEDIATE"));
        db.exec(QStringLiteral("CREATE TABLE \"Poolwick write check\" (x)"));
    } catch (const DbError &e) {
        failed = e.code();
    }
    try {
        if (db.inTransaction())
            db.exec(QStringLiteral("ROLLBACK"));
    } catch (const DbError &) {
        // Nothing was written; SQLite drops the transaction with the connection.
    }
    sqlite3_busy_timeout(db.handle(), 5000);
    if (refusesFiles(failed))
        throw DbError(failed, readOnlyMessage(path));
}

} // namespace

std::unique_ptr<Database> Database::open(const QString &path)
{
    // Look at the header before SQLite touches the file: SQLite would happily take an empty
    // file as a new database, opening a foreign one can leave -wal/-shm files beside it, and
    // reading a named pipe or a device would wait for a writer forever.
    const WholeFile::ReadResult head = WholeFile::readStart(path, 16);
    switch (head.status) {
    case WholeFile::ReadStatus::Ok:
        break;
    case WholeFile::ReadStatus::Missing:
        throw DbError(SQLITE_CANTOPEN,
            QStringLiteral("The meet database %1 does not exist.")
                .arg(QDir::toNativeSeparators(path)));
    case WholeFile::ReadStatus::Unreadable:
        throw DbError(SQLITE_CANTOPEN,
            QStringLiteral("Cannot read the meet database %1: %2")
                .arg(QDir::toNativeSeparators(path), head.reason));
    default:
        throw DbError(
            SQLITE_CANTOPEN, WholeFile::describe(head, QStringLiteral("The meet database"), path));
    }
    if (head.bytes != QByteArray("SQLite format 3\0", 16))
        throw DbError(DbError::NotADatabase, notADatabaseMessage(path));

    std::unique_ptr<Database> db(new Database(openConnection(path, SQLITE_OPEN_READWRITE), path));
    try {
        db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const DbError &e) {
        if (e.code() == DbError::NotADatabase || (e.code() & 0xff) == SQLITE_CORRUPT)
            throw DbError(DbError::NotADatabase, notADatabaseMessage(path));
        // A WAL meet is read through its -wal and -shm files; a folder that refuses them
        // fails the first read.
        if (refusesFiles(e.code()))
            throw DbError(e.code(), readOnlyMessage(path));
        throw;
    }
    // SQLite falls back to reading when it may not write; a meet is written from the start
    // (its version upgrade, say), so say now what is wrong rather than at the first change.
    if (sqlite3_db_readonly(db->handle(), "main") == 1)
        throw DbError(SQLITE_READONLY, readOnlyMessage(path));
    try {
        configure(*db, false);
        db->m_walPending = db->scalar(QStringLiteral("PRAGMA journal_mode"))
                               .toString()
                               .compare(QLatin1String("wal"), Qt::CaseInsensitive)
            != 0;
    } catch (const DbError &e) {
        // WAL needs two files beside the meet; a folder that refuses them fails here.
        throw DbError(e.code(),
            QStringLiteral("The meet database %1 cannot be opened for writing. %2 Check that "
                           "its folder can be written to.")
                .arg(QDir::toNativeSeparators(path), e.message()),
            e.detail());
    }
    checkWritable(*db, path);
    return db;
}

std::unique_ptr<Database> Database::create(const QString &path)
{
    if (QFileInfo::exists(path))
        throw DbError(SQLITE_CANTOPEN,
            QStringLiteral("Cannot create the meet database %1: the "
                           "file exists already.")
                .arg(QDir::toNativeSeparators(path)));
    std::unique_ptr<Database> db(
        new Database(openConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE), path));
    configure(*db, true);
    return db;
}

int Database::longestPath()
{
    const sqlite3_vfs *vfs = sqlite3_vfs_find(nullptr);
    return vfs ? vfs->mxPathname : 512;
}

void Database::fail(int rc, const QString &context) const
{
    const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
    const QString detail
        = context.isEmpty() ? message : QStringLiteral("%1 (%2)").arg(message, context);
    if (rc == SQLITE_CONSTRAINT_COMMITHOOK)
        throw DbError(DbError::MeetFileMoved, movedMessage(m_path), detail);
    // The only CHECK constraints of the meet database are the text sizes.
    static const QRegularExpression sizeCheck(
        QStringLiteral("CHECK constraint failed: length\\(\"?([^\")]+)\"?\\)\\s*<=\\s*(\\d+)"));
    const QRegularExpressionMatch size = sizeCheck.match(message);
    if (rc == SQLITE_CONSTRAINT_CHECK && size.hasMatch())
        throw DbError(DbError::FieldTooSmall,
            QStringLiteral("A text is too long for field %1, which holds at most %2 "
                           "characters; nothing was written.")
                .arg(size.captured(1), size.captured(2)),
            detail);
    throw engineError(rc, message, detail);
}

Statement &Database::prepare(const QString &sql)
{
    // Uses of one text nest only as deep as the program's loops do; a deeper pile means
    // callers left walks unfinished, and the one given out longest ago is taken back.
    constexpr size_t kMaxNested = 8;
    Cache::Pool *found = nullptr;
    // A literal has no allocated data of its own (as a text wrapped with fromRawData, which
    // the address check still tells apart when it is not the same text).
    const bool literal = !sql.data_ptr().isMutable() && !sql.isEmpty();
    if (literal) {
        const auto it = m_cache->literals.find(sql.constData());
        if (it != m_cache->literals.end()) {
            const QString &text = it->second->first;
            if (text.size() == sql.size()
                && (text.constData() == sql.constData()
                    || std::memcmp(
                           text.constData(), sql.constData(), size_t(sql.size()) * sizeof(QChar))
                        == 0))
                found = &it->second->second;
        }
    }
    if (!found) {
        auto &entry = *m_cache->statements.try_emplace(sql).first;
        if (literal)
            m_cache->literals[sql.constData()] = &entry;
        found = &entry.second;
    }
    Cache::Pool &pool = *found;
    Statement *oldest = nullptr;
    for (const auto &stmt : pool) {
        if (!sqlite3_stmt_busy(stmt->m_stmt)) {
            oldest = stmt.get();
            break;
        }
        if (!oldest || stmt->m_handedOut < oldest->m_handedOut)
            oldest = stmt.get();
    }
    if (!oldest || (sqlite3_stmt_busy(oldest->m_stmt) && pool.size() < kMaxNested)) {
        pool.push_back(prepareFresh(sql));
        oldest = pool.back().get();
    }
    oldest->reset();
    sqlite3_clear_bindings(oldest->m_stmt);
    oldest->m_handedOut = ++m_cache->handedOut;
    return *oldest;
}

std::unique_ptr<Statement> Database::prepareFresh(const QString &sql)
{
    sqlite3_stmt *stmt = nullptr;
    const QByteArray utf8 = jetSql(sql).toUtf8();
    const int rc = sqlite3_prepare_v3(
        m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK)
        fail(sqlite3_extended_errcode(m_db), sql);
    if (!stmt)
        throw DbError(SQLITE_MISUSE, QStringLiteral("Empty SQL statement."));
    return std::make_unique<Statement>(*this, stmt);
}

int Database::exec(const QString &sql, const QVariantList &values)
{
    return prepare(sql).run(values);
}

QVariant Database::scalar(const QString &sql, const QVariantList &values)
{
    Statement &stmt = prepare(sql);
    stmt.bindAll(values);
    QVariant result;
    if (stmt.step())
        result = stmt.value(0);
    stmt.reset();
    return result;
}

void Database::execScript(const QString &sql)
{
    char *error = nullptr;
    const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    m_cache->reconcile(m_db);
    schemaChanged();
    if (rc != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errstr(rc));
        sqlite3_free(error);
        throw engineError(sqlite3_extended_errcode(m_db), message, message);
    }
}

void Database::backupTo(const QString &path) const
{
    const QString shown = QDir::toNativeSeparators(path);
    if (inTransaction())
        throw DbError(SQLITE_BUSY,
            QStringLiteral("Cannot copy the meet database while a change to it is in progress."));
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        throw DbError(SQLITE_CANTOPEN,
            QStringLiteral("Cannot copy the meet database to %1: the file exists already.")
                .arg(shown));
    sqlite3 *copy = openConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3_backup *backup = sqlite3_backup_init(copy, "main", m_db, "main");
    int rc = SQLITE_OK;
    QString reason;
    if (!backup) {
        rc = sqlite3_extended_errcode(copy);
        reason = QString::fromUtf8(sqlite3_errmsg(copy));
    } else {
        // One step copies every page under one read lock: the copy is one moment of the meet.
        const int step = sqlite3_backup_step(backup, -1);
        const int finished = sqlite3_backup_finish(backup); // sets the copy's error, if any
        if (step != SQLITE_DONE) {
            rc = finished != SQLITE_OK ? finished : step;
            reason = QString::fromUtf8(
                finished != SQLITE_OK ? sqlite3_errmsg(copy) : sqlite3_errstr(step));
        }
    }
    if (rc == SQLITE_OK && sqlite3_close(copy) != SQLITE_OK) {
        rc = sqlite3_extended_errcode(copy);
        reason = QString::fromUtf8(sqlite3_errmsg(copy));
    }
    if (rc == SQLITE_OK)
        return;
    sqlite3_close_v2(copy);
    for (const char *suffix : { "", "-journal", "-wal", "-shm" })
        QFile::remove(path + QLatin1String(suffix));
    const DbError error = engineError(rc, reason, reason);
    // The disk that filled up is the copy's, which need not be the meet's.
    const QString words = (rc & 0xff) == SQLITE_FULL
        ? QStringLiteral("The disk it was to go on is full; the meet was not changed.")
        : error.message();
    throw DbError(error.code(),
        QStringLiteral("Cannot copy the meet database to %1.\n%2").arg(shown, words), reason);
}

qint64 Database::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

bool Database::inTransaction() const
{
    return !sqlite3_get_autocommit(m_db);
}

Database::TableStamp Database::tableStamp(const QString &table)
{
    if (m_depth == 0 || !inTransaction())
        return {};
    // Each part only ever rises, so the sum changes whenever one of them does.
    const TableChanges *changes = DbAccess::changeCounter(*this, table);
    return { m_connectionId,
        m_transactions + quint64(changes->rows) + quint64(changes->updates) + m_cache->epoch };
}

bool Database::tableExists(const QString &table) const
{
    try {
        DbAccess::layout(const_cast<Database &>(*this), table);
        return true;
    } catch (const DbError &e) {
        if (e.code() == DbError::ItemNotFound)
            return false;
        throw;
    }
}

bool Database::fieldExists(const QString &table, const QString &field) const
{
    try {
        return DbAccess::layout(const_cast<Database &>(*this), table)->fieldIndex(field) >= 0;
    } catch (const DbError &e) {
        if (e.code() == DbError::ItemNotFound)
            return false;
        throw;
    }
}

QList<FieldInfo> Database::fields(const QString &table) const
{
    return DbAccess::layout(const_cast<Database &>(*this), table)->fields;
}

QString Database::indexFor(const QString &table, const QString &field) const
{
    try {
        return DbAccess::layout(const_cast<Database &>(*this), table)
            ->indexByField.value(fold(field));
    } catch (const DbError &e) {
        if (e.code() == DbError::ItemNotFound)
            return {};
        throw;
    }
}

void Database::schemaChanged()
{
    forgetWhatWasRead();
}

void Database::forgetWhatWasRead()
{
    // No call into the engine: this runs inside it, from the rollback hook.
    m_cache->layouts.clear();
    m_cache->recent.clear();
    ++m_cache->epoch;
}

const TableChanges *DbAccess::changeCounter(Database &db, const QString &table)
{
    std::string key = table.toStdString();
    for (char &c : key)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return &db.m_cache->counters[key];
}

void DbAccess::reconcile(Database &db)
{
    db.m_cache->reconcile(db.m_db);
}

quint64 DbAccess::epoch(const Database &db)
{
    return db.m_cache->epoch;
}

qint64 DbAccess::dataVersion(Database &db)
{
    Statement &stmt = db.prepare(QStringLiteral("PRAGMA data_version"));
    const qint64 version = stmt.step() ? stmt.int64Value(0) : -1;
    stmt.reset();
    return version;
}

std::shared_ptr<const TableLayout> DbAccess::layout(Database &db, const QString &table)
{
    const QString key = fold(table);
    auto &layouts = db.m_cache->layouts;
    const auto it = layouts.constFind(key);
    if (it != layouts.constEnd())
        return it.value();
    auto layout = loadLayout(db, table);
    layouts.insert(key, layout);
    return layout;
}
