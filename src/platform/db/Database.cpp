#include "platform/db/Database.h"
#include "platform/db/DbInternal.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <cmath>
#include <unordered_map>

using namespace DbDetail;

// ---------------------------------------------------------------------------------------------
// Values

namespace DbDetail {

QString quoted(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

FieldInfo parseDeclaredType(const QString &name, const QString &declared)
{
    FieldInfo f;
    f.name = name;
    const QString t = declared.trimmed().toUpper();
    if (t.startsWith(QLatin1String("VARCHAR")) || t.startsWith(QLatin1String("CHAR"))
        || t.startsWith(QLatin1String("TEXT")) || t.startsWith(QLatin1String("NVARCHAR"))) {
        f.kind = FieldKind::Text;
        const int open = t.indexOf(QLatin1Char('('));
        const int close = t.indexOf(QLatin1Char(')'), open + 1);
        if (open >= 0 && close > open)
            f.size = t.mid(open + 1, close - open - 1).trimmed().toInt();
    } else if (t == QLatin1String("SMALLINT")) {
        f.kind = FieldKind::Integer;
    } else if (t == QLatin1String("INTEGER") || t == QLatin1String("INT")
        || t == QLatin1String("BIGINT") || t == QLatin1String("LONG")) {
        f.kind = FieldKind::Long;
    } else if (t == QLatin1String("FLOAT") || t == QLatin1String("REAL")
        || t == QLatin1String("SINGLE")) {
        f.kind = FieldKind::Single;
    } else if (t == QLatin1String("BOOLEAN") || t == QLatin1String("BIT")) {
        f.kind = FieldKind::Boolean;
    } else if (t == QLatin1String("DATETIME") || t == QLatin1String("DATE")) {
        f.kind = FieldKind::Date;
    } else if (t == QLatin1String("CURRENCY") || t == QLatin1String("MONEY")) {
        f.kind = FieldKind::Currency;
    }
    return f;
}

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

[[noreturn]] void typeMismatch(const FieldInfo &field, const QVariant &value)
{
    throw DbError(DbError::TypeMismatch,
        QStringLiteral("The value \"%1\" cannot be stored in field %2.")
            .arg(value.toString(), field.name));
}

bool isTextual(const QVariant &v)
{
    const int id = v.typeId();
    return id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QChar;
}

// A number from a value for a number column: numbers as they are, text only when the whole
// text is a number (the lenient reading belongs to callers that parse typed input).
double numberFrom(const FieldInfo &field, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
        return *static_cast<const int *>(value.constData());
    case QMetaType::Double:
        if (!std::isfinite(*static_cast<const double *>(value.constData())))
            typeMismatch(field, value);
        return *static_cast<const double *>(value.constData());
    case QMetaType::Float:
        if (!std::isfinite(*static_cast<const float *>(value.constData())))
            typeMismatch(field, value);
        return *static_cast<const float *>(value.constData());
    case QMetaType::LongLong:
        return double(*static_cast<const qlonglong *>(value.constData()));
    default:
        break;
    }
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1.0 : 0.0;
    if (isTextual(value)) {
        bool ok = false;
        const double d = value.toString().trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(d))
            typeMismatch(field, value);
        return d;
    }
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        typeMismatch(field, value);
    return d;
}

QDateTime dateFrom(const FieldInfo &field, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        return QDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Float:
    case QMetaType::Double: {
        // A date serial: whole days since the zero date 1899-12-30, the fraction the time of
        // day (also for days before it: -1.25 is 1899-12-29 06:00).
        const double serial = numberFrom(field, value);
        const double days = std::trunc(serial);
        if (std::fabs(days) > 3e6)
            typeMismatch(field, value);
        const qint64 ms = std::llround(std::fabs(serial - days) * 86400000.0);
        return QDateTime(QDate(1899, 12, 30).addDays(qint64(days)), QTime(0, 0)).addMSecs(ms);
    }
    default:
        break;
    }
    if (isTextual(value)) {
        const QString s = value.toString().trimmed();
        static const char *const formats[] = { "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd",
            "yyyy-MM-ddTHH:mm:ss", "M/d/yyyy H:mm:ss", "M/d/yyyy h:mm:ss AP", "M/d/yyyy" };
        for (const char *format : formats) {
            const QDateTime dt = QDateTime::fromString(s, QLatin1String(format));
            if (dt.isValid())
                return dt;
            const QDate d = QDate::fromString(s, QLatin1String(format));
            if (d.isValid())
                return QDateTime(d, QTime(0, 0));
        }
    }
    typeMismatch(field, value);
}

} // namespace

QVariant toStorage(const FieldInfo &field, const QVariant &value)
{
    const bool null = value.isNull() && !isTextual(value);
    switch (field.kind) {
    case FieldKind::Text: {
        if (null)
            return QString(QLatin1String(""));
        QString s;
        if (value.typeId() == QMetaType::Bool)
            s = value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        else if (value.typeId() == QMetaType::Float)
            s = QString::number(value.toFloat());
        else
            s = value.toString();
        // The size counts characters, as SQLite's length() does, not UTF-16 units.
        if (field.size > 0 && s.size() > field.size && s.toUcs4().size() > field.size)
            throw DbError(DbError::FieldTooSmall,
                QStringLiteral("The text \"%1\" is too long for field %2, which holds "
                               "at most %3 characters.")
                    .arg(s, field.name)
                    .arg(field.size));
        return s;
    }
    case FieldKind::Long:
    case FieldKind::Integer: {
        if (null)
            return {};
        if (value.typeId() == QMetaType::Int)
            return qint64(*static_cast<const int *>(value.constData()));
        if (value.typeId() == QMetaType::LongLong)
            return value.toLongLong();
        // Whole-number fields round halves to even, as assignments to them always did.
        return static_cast<qint64>(std::nearbyint(numberFrom(field, value)));
    }
    case FieldKind::Single:
        if (null)
            return {};
        return static_cast<double>(static_cast<float>(numberFrom(field, value)));
    case FieldKind::Boolean:
        if (null)
            return qint64(0);
        if (isTextual(value)) {
            const QString s = value.toString().trimmed();
            if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                return qint64(-1);
            if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                return qint64(0);
        }
        return qint64(numberFrom(field, value) != 0 ? -1 : 0);
    case FieldKind::Date:
        if (null)
            return {};
        return dateFrom(field, value).toString(kDateFormat);
    case FieldKind::Currency:
        if (null)
            return {};
        return static_cast<qint64>(std::llround(numberFrom(field, value) * 10000.0));
    case FieldKind::Other:
        break;
    }
    if (value.typeId() == QMetaType::Bool)
        return qint64(value.toBool() ? -1 : 0);
    return value;
}

void bindStorage(sqlite3_stmt *stmt, int index, const QVariant &v)
{
    int rc = SQLITE_OK;
    switch (v.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        rc = sqlite3_bind_null(stmt, index);
        break;
    case QMetaType::Bool:
        rc = sqlite3_bind_int(stmt, index, v.toBool() ? -1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        rc = sqlite3_bind_int(stmt, index, v.toInt());
        break;
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        rc = sqlite3_bind_int64(stmt, index, v.toLongLong());
        break;
    case QMetaType::Float:
        rc = sqlite3_bind_double(stmt, index, static_cast<double>(v.toFloat()));
        break;
    case QMetaType::Double:
        rc = sqlite3_bind_double(stmt, index, v.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        rc = sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        // An invalid date is no date: stored as NULL, so it never reads back as the zero date.
        const QDateTime dt = v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0))
                                                            : v.toDateTime();
        if (!dt.isValid()) {
            rc = sqlite3_bind_null(stmt, index);
            break;
        }
        const QString s = dt.toString(kDateFormat);
        rc = sqlite3_bind_text16(stmt, index, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
        break;
    }
    default: {
        if (v.isNull() && !isTextual(v)) {
            rc = sqlite3_bind_null(stmt, index);
            break;
        }
        const QString s = v.toString();
        // A null QString would bind NULL; text fields hold "" instead.
        rc = s.isNull()
            ? sqlite3_bind_text(stmt, index, "", 0, SQLITE_STATIC)
            : sqlite3_bind_text16(stmt, index, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
        break;
    }
    }
    if (rc != SQLITE_OK)
        throw DbError(rc,
            QStringLiteral("Cannot bind parameter %1: %2")
                .arg(index)
                .arg(QString::fromUtf8(sqlite3_errstr(rc))));
}

static QString columnText(sqlite3_stmt *stmt, int column)
{
    // The file holds UTF-8; converting here spares SQLite a UTF-16 copy of its own.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(stmt, column));
}

static QVariant intVariant(qint64 v)
{
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
        return QVariant(int(v));
    return QVariant(v);
}

static QVariant byStorage(sqlite3_stmt *stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return intVariant(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, column);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, column)),
            sqlite3_column_bytes(stmt, column));
    case SQLITE_NULL:
        return {};
    default:
        return columnText(stmt, column);
    }
}

QVariant readColumn(sqlite3_stmt *stmt, int column, FieldKind kind)
{
    const int type = sqlite3_column_type(stmt, column);
    if (type == SQLITE_NULL)
        return {};
    switch (kind) {
    case FieldKind::Long:
    case FieldKind::Integer:
        if (type == SQLITE_FLOAT)
            return intVariant(qint64(std::nearbyint(sqlite3_column_double(stmt, column))));
        if (type == SQLITE_TEXT)
            break;
        return intVariant(sqlite3_column_int64(stmt, column));
    case FieldKind::Single:
        if (type == SQLITE_TEXT)
            break;
        return static_cast<float>(sqlite3_column_double(stmt, column));
    case FieldKind::Text:
        return columnText(stmt, column);
    case FieldKind::Boolean:
        if (type == SQLITE_TEXT)
            break;
        return sqlite3_column_int64(stmt, column) != 0;
    case FieldKind::Date: {
        if (type != SQLITE_TEXT)
            break;
        const QString s = columnText(stmt, column);
        QDateTime dt = QDateTime::fromString(s, kDateFormat);
        if (!dt.isValid()) {
            const QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
            if (d.isValid())
                dt = QDateTime(d, QTime(0, 0));
        }
        return dt;
    }
    case FieldKind::Currency:
        if (type == SQLITE_INTEGER)
            return double(sqlite3_column_int64(stmt, column)) / 10000.0;
        break;
    case FieldKind::Other:
        break;
    }
    return byStorage(stmt, column);
}

QVariant defaultFor(const FieldInfo &field)
{
    if (field.autoIncrement)
        return {};
    switch (field.kind) {
    case FieldKind::Text:
        return QString(QLatin1String(""));
    case FieldKind::Long:
    case FieldKind::Integer:
        return 0;
    case FieldKind::Single:
        return 0.0f;
    case FieldKind::Boolean:
        return false;
    default:
        return {};
    }
}

} // namespace DbDetail

// ---------------------------------------------------------------------------------------------
// Functions the program's queries use that SQLite lacks

namespace {

QString argText(sqlite3_value *v)
{
    const auto *text = static_cast<const QChar *>(sqlite3_value_text16(v));
    return QString(text, sqlite3_value_bytes16(v) / 2);
}

void resultText(sqlite3_context *ctx, const QString &s)
{
    sqlite3_result_text16(ctx, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
}

// The number a text starts with: leading blanks skipped, an optional sign, digits and at most
// one decimal point; reading stops at the first other character; no number gives 0.
double leadingNumber(const QString &s)
{
    int i = 0;
    const int n = int(s.size());
    while (i < n && (s[i] == QLatin1Char(' ') || s[i] == QLatin1Char('\t')))
        ++i;
    QString num;
    if (i < n && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
        num += s[i++];
    bool point = false;
    bool digits = false;
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (c.isDigit() && c.unicode() < 128) {
            num += c;
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            num += c;
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0.0;
    return num.toDouble();
}

void sqlVal(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    case SQLITE_INTEGER:
        sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
        return;
    case SQLITE_FLOAT:
        sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
        return;
    default:
        sqlite3_result_double(ctx, leadingNumber(argText(argv[0])));
    }
}

void sqlUCase(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).toUpper());
}

void sqlLCase(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).toLower());
}

// Mid(text, start[, length]) with start counted from 1.
void sqlMid(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const int start = qMax(1, sqlite3_value_int(argv[1]));
    const QString s = argText(argv[0]);
    resultText(
        ctx, argc > 2 ? s.mid(start - 1, qMax(0, sqlite3_value_int(argv[2]))) : s.mid(start - 1));
}

void sqlLen(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, int(argText(argv[0]).size()));
}

// First(x) and Last(x): the value of the group's first and last row.
struct KeptValue
{
    sqlite3_value *value;
    bool set;
};

void keepFirstStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *kept = static_cast<KeptValue *>(sqlite3_aggregate_context(ctx, sizeof(KeptValue)));
    if (kept && !kept->set) {
        kept->value = sqlite3_value_dup(argv[0]);
        kept->set = true;
    }
}

void keepLastStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *kept = static_cast<KeptValue *>(sqlite3_aggregate_context(ctx, sizeof(KeptValue)));
    if (kept) {
        sqlite3_value_free(kept->value);
        kept->value = sqlite3_value_dup(argv[0]);
        kept->set = true;
    }
}

void keptFinal(sqlite3_context *ctx)
{
    auto *kept = static_cast<KeptValue *>(sqlite3_aggregate_context(ctx, 0));
    if (!kept || !kept->set) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_value(ctx, kept->value);
    sqlite3_value_free(kept->value);
}

void registerFunctions(sqlite3 *db)
{
    sqlite3_create_function_v2(
        db, "First", 1, SQLITE_UTF8, nullptr, nullptr, keepFirstStep, keptFinal, nullptr);
    sqlite3_create_function_v2(
        db, "Last", 1, SQLITE_UTF8, nullptr, nullptr, keepLastStep, keptFinal, nullptr);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    struct Fn
    {
        const char *name;
        int args;
        void (*fn)(sqlite3_context *, int, sqlite3_value **);
    };
    // Left and Right are join keywords in SQLite and cannot be called; queries use substr().
    static const Fn fns[]
        = { { "Val", 1, sqlVal }, { "UCase", 1, sqlUCase }, { "LCase", 1, sqlLCase },
              { "Mid", 2, sqlMid }, { "Mid", 3, sqlMid }, { "Len", 1, sqlLen } };
    for (const Fn &f : fns)
        sqlite3_create_function_v2(
            db, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr, nullptr);
}

// The program's queries keep two words of the older engine's SQL that SQLite reads
// otherwise: True is -1 there (SQLite's TRUE is 1, which no stored Boolean equals), and
// DISTINCTROW, which SQLite does not know, adds nothing to the joins the program makes.
// Words inside strings, quoted names and comments are left alone.
QString jetSql(const QString &sql)
{
    if (!sql.contains(QLatin1String("true"), Qt::CaseInsensitive)
        && !sql.contains(QLatin1String("distinctrow"), Qt::CaseInsensitive))
        return sql;
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    QChar previous; // last non-blank character copied, to skip "Table.True" column names
    while (i < n) {
        const QChar c = sql[i];
        QChar close;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`'))
            close = c;
        else if (c == QLatin1Char('['))
            close = QLatin1Char(']');
        if (!close.isNull()) {
            qsizetype j = sql.indexOf(close, i + 1);
            j = j < 0 ? n : j + 1;
            out += QStringView(sql).mid(i, j - i);
            previous = close;
            i = j;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
            j = j < 0 ? n : j;
            out += QStringView(sql).mid(i, j - i);
            i = j;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            qsizetype j = sql.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out += QStringView(sql).mid(i, j - i);
            i = j;
            continue;
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype j = i + 1;
            while (j < n
                && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')
                    || sql[j] == QLatin1Char('$')))
                ++j;
            const QStringView word = QStringView(sql).mid(i, j - i);
            // "Table.True", ":True" and the like are names, not the word.
            const bool qualified = previous == QLatin1Char('.') || previous == QLatin1Char(':')
                || previous == QLatin1Char('@') || previous == QLatin1Char('$');
            if (!qualified && word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                out += QLatin1String("-1");
            else if (!qualified
                && word.compare(QLatin1String("distinctrow"), Qt::CaseInsensitive) == 0)
                ;
            else
                out += word;
            previous = sql[j - 1];
            i = j;
            continue;
        }
        out += c;
        if (!c.isSpace())
            previous = c;
        ++i;
    }
    return out;
}

enum SqlKind { PlainSql = 0, SchemaSql = 1, RollbackSql = 2 };

int sqlKind(const char *sql)
{
    if (!sql)
        return PlainSql;
    while (*sql == ' ' || *sql == '\n' || *sql == '\t' || *sql == '\r')
        ++sql;
    if (qstrnicmp(sql, "CREATE", 6) == 0 || qstrnicmp(sql, "ALTER", 5) == 0
        || qstrnicmp(sql, "DROP", 4) == 0)
        return SchemaSql;
    if (qstrnicmp(sql, "ROLLBACK", 8) == 0)
        return RollbackSql;
    return PlainSql;
}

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

} // namespace

// ---------------------------------------------------------------------------------------------
// Statement

Statement::Statement(Database &db, sqlite3_stmt *stmt)
    : m_db(db)
    , m_stmt(stmt)
    , m_sqlKind(sqlKind(sqlite3_sql(stmt)))
{ }

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

Statement &Statement::bind(int index, const QVariant &value)
{
    if (m_done)
        reset();
    bindStorage(m_stmt, index, value);
    return *this;
}

Statement &Statement::bind(const char *name, const QVariant &value)
{
    const int index = sqlite3_bind_parameter_index(m_stmt, name);
    if (index == 0)
        throw DbError(DbError::ItemNotFound,
            QStringLiteral("The statement has no parameter %1.").arg(QLatin1String(name)));
    return bind(index, value);
}

Statement &Statement::bindAll(const QVariantList &values)
{
    if (m_done)
        reset();
    for (int i = 0; i < values.size(); ++i)
        bindStorage(m_stmt, i + 1, values[i]);
    return *this;
}

bool Statement::step()
{
    m_done = true;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE) {
        DbAccess::reconcile(m_db);
        // A rollback or schema change can remove rows without a write the cursors would see.
        if (m_sqlKind != PlainSql)
            m_db.schemaChanged();
        return false;
    }
    // The error text of a step is only complete after the reset.
    sqlite3_reset(m_stmt);
    m_db.fail(sqlite3_extended_errcode(m_db.handle()), QString::fromUtf8(sqlite3_sql(m_stmt)));
}

int Statement::run(const QVariantList &values)
{
    reset();
    bindAll(values);
    while (step()) { }
    const int changed = sqlite3_changes(m_db.handle());
    reset();
    return changed;
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
    m_done = false;
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

QString Statement::columnTable(int column) const
{
    return QString::fromUtf8(sqlite3_column_table_name(m_stmt, column));
}

QString Statement::columnOrigin(int column) const
{
    return QString::fromUtf8(sqlite3_column_origin_name(m_stmt, column));
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QVariant Statement::value(int column) const
{
    const char *decl = sqlite3_column_decltype(m_stmt, column);
    const FieldKind kind
        = decl ? parseDeclaredType({}, QString::fromUtf8(decl)).kind : FieldKind::Other;
    return readColumn(m_stmt, column, kind);
}

int Statement::intValue(int column) const
{
    if (sqlite3_column_type(m_stmt, column) == SQLITE_FLOAT)
        return int(std::nearbyint(sqlite3_column_double(m_stmt, column)));
    return int(sqlite3_column_int64(m_stmt, column));
}

qint64 Statement::int64Value(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double Statement::doubleValue(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

QString Statement::textValue(int column) const
{
    if (sqlite3_column_type(m_stmt, column) == SQLITE_NULL)
        return QString(QLatin1String(""));
    return columnText(m_stmt, column);
}

// ---------------------------------------------------------------------------------------------
// Database

namespace {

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
    // Per SQL text, the statements prepared for it: one, unless uses of the text nested.
    std::unordered_map<QString, std::vector<std::unique_ptr<Statement>>> statements;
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

Database::Database(sqlite3 *db, const QString &path)
    : m_db(db)
    , m_path(path)
    , m_cache(std::make_unique<Cache>())
{
    sqlite3_update_hook(m_db, updateHook, static_cast<ChangeTracking *>(m_cache.get()));
}

Database::~Database()
{
    sqlite3_update_hook(m_db, nullptr, nullptr);
    m_cache.reset(); // finalizes the cached statements before the connection goes
    sqlite3_close_v2(m_db);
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
        throw DbError(rc,
            QStringLiteral("Cannot open the meet database %1: %2")
                .arg(QDir::toNativeSeparators(path), message));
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
    registerFunctions(db.handle());
}

} // namespace

std::unique_ptr<Database> Database::open(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        throw DbError(SQLITE_CANTOPEN,
            QStringLiteral("The meet database %1 does not exist.")
                .arg(QDir::toNativeSeparators(path)));
    // Look at the header before SQLite touches the file: SQLite would happily take an empty
    // file as a new database, and opening a foreign one can leave -wal/-shm files beside it.
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(SQLITE_CANTOPEN,
            QStringLiteral("Cannot read the meet database %1: %2")
                .arg(QDir::toNativeSeparators(path), file.errorString()));
    const QByteArray header = file.read(16);
    file.close();
    if (header != QByteArray("SQLite format 3\0", 16))
        throw DbError(DbError::NotADatabase, notADatabaseMessage(path));

    std::unique_ptr<Database> db(new Database(openConnection(path, SQLITE_OPEN_READWRITE), path));
    try {
        db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const DbError &e) {
        if (e.code() == DbError::NotADatabase || (e.code() & 0xff) == SQLITE_CORRUPT)
            throw DbError(DbError::NotADatabase, notADatabaseMessage(path));
        throw;
    }
    // SQLite falls back to reading when it may not write; a meet is written from the start
    // (its version upgrade, say), so say now what is wrong rather than at the first change.
    if (sqlite3_db_readonly(db->handle(), "main") == 1)
        throw DbError(SQLITE_READONLY,
            QStringLiteral("The meet database %1 cannot be written (the file or its folder is "
                           "read-only). Copy it to a folder you can write to and open the copy.")
                .arg(QDir::toNativeSeparators(path)));
    try {
        configure(*db, false);
        db->m_walPending
            = db->scalar(QStringLiteral("PRAGMA journal_mode")).toString().compare(
                  QLatin1String("wal"), Qt::CaseInsensitive)
            != 0;
    } catch (const DbError &e) {
        // WAL needs two files beside the meet; a folder that refuses them fails here.
        throw DbError(e.code(),
            QStringLiteral("The meet database %1 cannot be opened for writing: %2. Check that "
                           "its folder can be written to.")
                .arg(QDir::toNativeSeparators(path), e.message()));
    }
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

void Database::fail(int rc, const QString &context) const
{
    const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
    // The only CHECK constraints of the meet database are the text sizes.
    static const QRegularExpression sizeCheck(
        QStringLiteral("CHECK constraint failed: length\\(\"?([^\")]+)\"?\\)\\s*<=\\s*(\\d+)"));
    const QRegularExpressionMatch size = sizeCheck.match(message);
    if (rc == SQLITE_CONSTRAINT_CHECK && size.hasMatch())
        throw DbError(DbError::FieldTooSmall,
            QStringLiteral("A text is too long for field %1, which holds at most %2 "
                           "characters; nothing was written.")
                .arg(size.captured(1), size.captured(2)));
    throw DbError(programCode(rc, message),
        context.isEmpty() ? message : QStringLiteral("%1 (%2)").arg(message, context));
}

Statement &Database::prepare(const QString &sql)
{
    // Uses of one text nest only as deep as the program's loops do; a deeper pile means
    // callers left walks unfinished, and the one given out longest ago is taken back.
    constexpr size_t kMaxNested = 8;
    std::vector<std::unique_ptr<Statement>> &pool = m_cache->statements[sql];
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
        throw DbError(programCode(sqlite3_extended_errcode(m_db), message), message);
    }
}

qint64 Database::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

bool Database::inTransaction() const
{
    return !sqlite3_get_autocommit(m_db);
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

std::shared_ptr<const QueryShape> DbAccess::shape(Statement &stmt)
{
    sqlite3_stmt *h = stmt.m_stmt;
    const int preparation = sqlite3_stmt_status(h, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (stmt.m_shape && stmt.m_shapePreparation == preparation)
        return stmt.m_shape;
    auto shape = std::make_shared<QueryShape>();
    const int n = sqlite3_column_count(h);
    shape->columns.reserve(size_t(n));
    for (int c = 0; c < n; ++c) {
        const char *decl = sqlite3_column_decltype(h, c);
        QueryColumn col;
        col.field = parseDeclaredType(QString::fromUtf8(sqlite3_column_name(h, c)),
            decl ? QString::fromUtf8(decl) : QString());
        col.table = QString::fromUtf8(sqlite3_column_table_name(h, c));
        col.origin = QString::fromUtf8(sqlite3_column_origin_name(h, c));
        // A name two columns share reads the first of them, however it is spelt.
        if (!shape->exact.contains(col.field.name))
            shape->exact.insert(col.field.name, c);
        const QString folded = fold(col.field.name);
        if (!shape->folded.contains(folded))
            shape->folded.insert(folded, c);
        else
            shape->uniqueNames = false;
        // "Table.Field" tells apart two columns of one name from different tables.
        if (!col.table.isEmpty()) {
            const QString qualified = fold(col.table + QLatin1Char('.') + col.origin);
            if (!shape->folded.contains(qualified))
                shape->folded.insert(qualified, c);
        }
        shape->columns.push_back(std::move(col));
    }
    stmt.m_shape = shape;
    stmt.m_shapePreparation = preparation;
    return shape;
}

std::shared_ptr<const TableLayout> DbAccess::layout(Database &db, const QString &table)
{
    const QString key = fold(table);
    auto &layouts = db.m_cache->layouts;
    const auto it = layouts.constFind(key);
    if (it != layouts.constEnd())
        return it.value();

    Statement &find = db.prepare(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type='table' AND name=?1 COLLATE NOCASE"));
    find.bind(1, table);
    if (!find.step())
        throw DbError(DbError::ItemNotFound,
            QStringLiteral("Item not found in this collection: there is no table %1 "
                           "in the meet database.")
                .arg(table));
    auto layout = std::make_shared<TableLayout>();
    layout->name = find.textValue(0);
    find.reset();

    Statement &columns
        = db.prepare(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?1)"));
    columns.bind(1, layout->name);
    int primaryColumns = 0;
    int primaryColumn = -1;
    while (columns.step()) {
        FieldInfo f = parseDeclaredType(columns.textValue(0), columns.textValue(1));
        if (columns.intValue(2) > 0) {
            ++primaryColumns;
            if (columns.textValue(1).compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                primaryColumn = int(layout->fields.size());
        }
        const int index = int(layout->fields.size());
        layout->exact.insert(f.name, index);
        layout->folded.insert(fold(f.name), index);
        layout->quotedNames << quoted(f.name);
        layout->fields << f;
    }
    columns.reset();
    if (primaryColumns == 1 && primaryColumn >= 0) {
        layout->keyField = primaryColumn;
        layout->fields[primaryColumn].autoIncrement = true;
    }

    Statement &indexes = db.prepare(QStringLiteral("SELECT name FROM pragma_index_list(?1)"));
    indexes.bind(1, layout->name);
    QStringList names;
    while (indexes.step())
        names << indexes.textValue(0);
    indexes.reset();
    Statement &covered = db.prepare(QStringLiteral("SELECT name FROM pragma_index_info(?1)"));
    for (const QString &name : std::as_const(names)) {
        covered.bind(1, name);
        QStringList fields;
        while (covered.step())
            fields << covered.textValue(0);
        covered.reset();
        if (fields.size() != 1)
            continue;
        const QString field = fold(fields.first());
        layout->fieldByIndex.insert(fold(name), field);
        // The program's own name for an index is its field; "<Table>_<Field>" wins over any
        // other index on the same field.
        const bool ours = fold(name) == fold(layout->name + QLatin1Char('_') + fields.first());
        if (ours || !layout->indexByField.contains(field))
            layout->indexByField.insert(field, name);
    }
    layouts.insert(key, layout);
    return layout;
}

// ---------------------------------------------------------------------------------------------
// Transaction

Transaction::Transaction(Database &db)
    : m_db(db)
    , m_level(db.m_depth)
{
    if (m_level == 0 && m_db.m_walPending) {
        m_db.m_walPending = false;
        try {
            m_db.scalar(QStringLiteral("PRAGMA journal_mode=WAL"));
        } catch (const DbError &) {
            // A folder that refuses the WAL files: the meet goes on with a rollback journal,
            // which keeps each transaction whole just the same.
        }
    }
    if (m_level == 0)
        m_db.exec(QStringLiteral("BEGIN IMMEDIATE"));
    else
        m_db.exec(QStringLiteral("SAVEPOINT pw_%1").arg(m_level));
    ++m_db.m_depth;
}

Transaction::~Transaction()
{
    if (m_done)
        return;
    --m_db.m_depth;
    try {
        if (m_level == 0) {
            // SQLite rolls a transaction back by itself after some errors (a full disk).
            if (m_db.inTransaction())
                m_db.exec(QStringLiteral("ROLLBACK"));
        } else if (m_db.inTransaction()) {
            m_db.exec(QStringLiteral("ROLLBACK TO pw_%1").arg(m_level));
            m_db.exec(QStringLiteral("RELEASE pw_%1").arg(m_level));
        }
    } catch (const DbError &) {
        // Nothing more can be done while unwinding; SQLite has dropped the work anyway.
    }
}

void Transaction::commit()
{
    if (m_done)
        return;
    if (m_level == 0)
        m_db.exec(QStringLiteral("COMMIT"));
    else
        m_db.exec(QStringLiteral("RELEASE pw_%1").arg(m_level));
    m_done = true;
    --m_db.m_depth;
}
