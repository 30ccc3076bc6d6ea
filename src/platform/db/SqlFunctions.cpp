// Functions of the older engine that the program's queries call and SQLite lacks, registered
// on every connection.

#include "platform/db/DbInternal.h"

#include <sqlite3.h>

namespace {

// Calls sqlite3_value_text before sqlite3_value_bytes, so the byte count is the length of the
// UTF-8 form just made.
QString argText(sqlite3_value *v)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return DbDetail::storedText(text, sqlite3_value_bytes(v));
}

// Text that starts with a byte order mark goes back to SQLite as UTF-8. Any other text goes back
// as UTF-16, with a length of two bytes per code unit. SQLITE_TRANSIENT makes SQLite copy the
// bytes before the temporary buffer is gone.
void resultText(sqlite3_context *ctx, const QString &s)
{
    if (DbDetail::startsWithByteOrderMark(s)) {
        const QByteArray utf8 = s.toUtf8();
        sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return;
    }
    sqlite3_result_text16(ctx, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
}

// The number a text starts with: leading blanks skipped, an optional sign, digits and at most
// one decimal point; reading stops at the first other character; no number gives 0.
double leadingNumber(const QString &s)
{
    // Worked cases: " -12.5kg" gives -12.5, "1.2.3" gives 1.2 because a second point stops
    // reading, and "-" or "." gives 0 because no digit was read.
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
        // Only ASCII digits count: a digit of another script passes isDigit() but is rejected
        // here.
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

// NULL stays NULL, and integers and reals keep their type and value. Text and blobs are read as
// text and become a REAL: Val('42abc') gives 42.0, and Val('abc') gives 0.0.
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

// The case is changed by QString, so letters outside ASCII change too.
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
    // A start below 1 counts as 1, and a negative length as 0. Mid('abcdef', 3, 2) takes mid(2,
    // 2), which is "cd". Mid('abcdef', 0) gives the whole text.
    const int start = qMax(1, sqlite3_value_int(argv[1]));
    const QString s = argText(argv[0]);
    resultText(
        ctx, argc > 2 ? s.mid(start - 1, qMax(0, sqlite3_value_int(argv[2]))) : s.mid(start - 1));
}

void sqlLen(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    // The length is counted in UTF-16 code units of the converted text, not in bytes.
    sqlite3_result_int(ctx, int(argText(argv[0]).size()));
}

// First(x) and Last(x): the value of the group's first and last row.
struct KeptValue
{
    // This is a copy owned by the group, made with sqlite3_value_dup. SQLite zero-fills the
    // aggregate context when it is first made, so set starts false.
    sqlite3_value *value;
    bool set;
};

void keepFirstStep(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // The context is null only when memory cannot be had; that row is then ignored.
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
        // Freeing the previous copy matters because each row replaces it. On the group's first row
        // the zero-filled pointer is null, and freeing null does nothing.
        sqlite3_value_free(kept->value);
        kept->value = sqlite3_value_dup(argv[0]);
        kept->set = true;
    }
}

void keptFinal(sqlite3_context *ctx)
{
    // A size of 0 makes no context when no row reached a step, as in an empty group. The result is
    // then NULL.
    auto *kept = static_cast<KeptValue *>(sqlite3_aggregate_context(ctx, 0));
    if (!kept || !kept->set) {
        sqlite3_result_null(ctx);
        return;
    }
    // sqlite3_result_value copies the value, so the kept copy can be freed right after.
    sqlite3_result_value(ctx, kept->value);
    sqlite3_value_free(kept->value);
}

} // namespace

namespace DbDetail {

void registerFunctions(sqlite3 *db)
{
    // First and Last are registered as aggregates, with a step and a final function. They are not
    // marked deterministic, since their result depends on the order in which rows reach the group.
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

} // namespace DbDetail
