// Conversion of values between the program's kinds and what the file stores: to storage on
// write, binding, and reading a column back as its field's kind.

#include "platform/db/DbInternal.h"
#include "platform/text/Characters.h"

#include <QDate>
#include <QDateTime>
#include <QStringDecoder>
#include <QStringEncoder>

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace DbDetail {

FieldInfo parseDeclaredType(const QString &name, const QString &declared)
{
    FieldInfo f;
    f.name = name;
    // The declared type is read in upper case. A text type takes its size from the parentheses, so
    // VARCHAR(50) gives 50. Types not listed keep the kind FieldInfo starts with.
    const QString t = declared.trimmed().toUpper();
    if (t.startsWith(QLatin1String("VARCHAR")) || t.startsWith(QLatin1String("CHAR"))
        || t.startsWith(QLatin1String("TEXT")) || t.startsWith(QLatin1String("NVARCHAR"))) {
        f.kind = FieldKind::Text;
        const int open = t.indexOf(QLatin1Char('('));
        const int close = t.indexOf(QLatin1Char(')'), open + 1);
        // Parentheses without a number give toInt's 0.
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

// A number from a value for a number column: numbers as they are, text only when the whole
// text is a number (the lenient reading belongs to callers that parse typed input).
double numberFrom(const FieldInfo &field, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
        // Int, Double, Float and LongLong are read straight from the variant's storage; doubles
        // and floats must be finite.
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
    // True is -1 and false is 0, the same convention toStorage and bindStorage use.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1.0 : 0.0;
    if (isTextual(value)) {
        bool ok = false;
        // " 12.5 " gives 12.5; "12abc" fails ok, and a text that parses to infinity fails
        // isfinite.
        const double d = value.toString().trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(d))
            typeMismatch(field, value);
        return d;
    }
    bool ok = false;
    // Any other type goes through QVariant's own conversion and must still give a finite number.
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
        // A QDate becomes its midnight.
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
        // The fraction is taken as its absolute value, so it always adds time forward from the
        // day's midnight: 2.5 is two days after the zero date at 12:00.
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
        // Formats are tried in order, each first as a date and time and then as a date alone,
        // whose time is midnight.
        for (const char *format : formats) {
            const QDateTime dt = QDateTime::fromString(s, QLatin1String(format));
            if (dt.isValid())
                return dt;
            const QDate d = QDate::fromString(s, QLatin1String(format));
            if (d.isValid())
                return QDateTime(d, QTime(0, 0));
        }
    }
    // Types not handled above, and text that no format matches, are a mismatch.
    typeMismatch(field, value);
}

} // namespace

bool isTextual(const QVariant &v)
{
    const int id = v.typeId();
    // Byte arrays and single characters count as text, so a null one is not a null value to
    // toStorage or bindStorage.
    return id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QChar;
}

QString columnText(sqlite3_stmt *stmt, int column)
{
    // The file holds UTF-8; converting here spares SQLite a UTF-16 copy of its own.
    return storedText(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
        sqlite3_column_bytes(stmt, column));
}

QString storedText(const char *text, int size)
{
    // QString::fromUtf8 drops a leading byte-order mark; text stored with one (a name pasted
    // from another program) must read back as it was written.
    if (size >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) {
        QStringDecoder decoder(QStringDecoder::Utf8,
            QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        // ConvertInitialBom keeps the leading mark as a character instead of dropping it.
        return decoder(QByteArrayView(text, size));
    }
    return QString::fromUtf8(text, size);
}

namespace {

[[noreturn]] void overflow(const QString &number, const QString &field)
{
    throw DbError(DbError::NumericOverflow,
        QStringLiteral("The number %1 does not fit field %2, which holds whole numbers.")
            .arg(number, field.isEmpty() ? QStringLiteral("of the query") : field));
}

} // namespace

qint64 wholeNumber(double number, const QString &field)
{
    // nearbyint rounds in the current rounding mode, halves to even by default: 2.5 gives 2 and
    // 3.5 gives 4.
    const double whole = std::nearbyint(number);
    // 2^63 is exact as a double; a NaN fails both comparisons.
    if (!(whole >= -9223372036854775808.0 && whole < 9223372036854775808.0))
        overflow(QString::number(number, 'g', 17), field);
    return static_cast<qint64>(whole);
}

int intNumber(double number, const QString &field)
{
    const double whole = std::nearbyint(number);
    // Both int bounds are exact doubles, so the upper bound is inclusive: 2147483647.4 rounds to
    // the maximum and passes.
    if (!(whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max()))
        overflow(QString::number(number, 'g', 17), field);
    return static_cast<int>(whole);
}

int intNumber(qint64 number, const QString &field)
{
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        overflow(QString::number(number), field);
    return static_cast<int>(number);
}

QVariant toStorage(const FieldInfo &field, const QVariant &value)
{
    // A null string or byte array is not null here. It converts as text, so a number field given
    // one reports a type mismatch.
    const bool null = value.isNull() && !isTextual(value);
    switch (field.kind) {
    case FieldKind::Text: {
        // Text fields never hold NULL; a null value becomes an empty string.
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
        return wholeNumber(numberFrom(field, value), field.name);
    }
    case FieldKind::Single:
        if (null)
            return {};
        // Single values are rounded to float precision but kept as a double: 0.1 is stored as
        // about 0.10000000149.
        return static_cast<double>(static_cast<float>(numberFrom(field, value)));
    case FieldKind::Boolean:
        // A null Boolean stores false (0), not NULL.
        if (null)
            return qint64(0);
        if (isTextual(value)) {
            const QString s = value.toString().trimmed();
            if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                return qint64(-1);
            if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                return qint64(0);
        }
        // Any non-zero number is true: 2 stores -1.
        return qint64(numberFrom(field, value) != 0 ? -1 : 0);
    case FieldKind::Date:
        if (null)
            return {};
        // Dates are stored as text in kDateFormat.
        return dateFrom(field, value).toString(kDateFormat);
    case FieldKind::Currency:
        if (null)
            return {};
        // Currency is stored as a whole number of ten-thousandths, with std::round sending halves
        // away from zero: 12.345 gives 123450.
        return wholeNumber(std::round(numberFrom(field, value) * 10000.0), field.name);
    case FieldKind::Other:
        break;
    }
    // Fields of other kinds store the value as given; only a bool becomes -1 or 0.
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
        rc = sqlite3_bind_int(stmt, index, *static_cast<const int *>(v.constData()));
        break;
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
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since b ends with this case.
        rc = sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        // An invalid date is no date: stored as NULL, so it never reads back as the zero date.
        // A day is its midnight as written, whatever the local time zone does at midnight that
        // day (a day whose midnight the clocks skip is still that day), and is written from its
        // fields: a date and time made in the local time zone costs more than the row.
        const bool day = v.typeId() == QMetaType::QDate;
        const QDateTime dt = day ? QDateTime() : v.toDateTime();
        const QDate date = day ? v.toDate() : dt.date();
        const QTime time = day ? QTime(0, 0) : dt.time();
        if (!date.isValid() || !time.isValid() || (!day && !dt.isValid())) {
            rc = sqlite3_bind_null(stmt, index);
            break;
        }
        // Years 1 to 9999 fit the four-digit form and are written straight into the stack buffer;
        // 24 bytes hold the 19 characters and the terminator.
        if (date.year() >= 1 && date.year() <= 9999) {
            char text[24];
            const int size = std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d",
                date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
            rc = sqlite3_bind_text(stmt, index, text, size, SQLITE_TRANSIENT);
            break;
        }
        // Other years go through a UTC QDateTime, so no local time zone shifts the fields.
        const QString s = QDateTime(date, time, Qt::UTC).toString(kDateFormat);
        // bind_text16 takes its length in bytes, two per UTF-16 unit.
        rc = sqlite3_bind_text16(stmt, index, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
        break;
    }
    default: {
        if (v.isNull() && !isTextual(v)) {
            rc = sqlite3_bind_null(stmt, index);
            break;
        }
        // A lone surrogate would be stored as broken UTF-8, paired with the unit after it.
        const QString s = Characters::wellFormed(v.toString());
        // A null QString would bind NULL; text fields hold "" instead.
        if (s.isNull()) {
            // SQLITE_STATIC is enough for a literal that outlives the statement.
            rc = sqlite3_bind_text(stmt, index, "", 0, SQLITE_STATIC);
            break;
        }
        // Text goes as UTF-8, the file's encoding, which SQLite keeps as it is (a leading
        // byte-order mark too) and need not translate again when it writes the row. A text
        // of a usual size is encoded on the stack.
        char buffer[768];
        QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        // requiredSpace gives the largest UTF-8 size s can take, so the stack buffer is used only
        // when the text surely fits.
        if (encoder.requiredSpace(s.size()) <= qsizetype(sizeof buffer)) {
            const char *end = encoder.appendToBuffer(buffer, s);
            rc = sqlite3_bind_text(stmt, index, buffer, int(end - buffer), SQLITE_TRANSIENT);
        } else {
            const QByteArray utf8 = s.toUtf8();
            rc = sqlite3_bind_text(
                stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        break;
    }
    }
    // Any bind failure throws with SQLite's code: the first message is for the user, the second
    // names the parameter and SQLite's reason.
    if (rc != SQLITE_OK)
        throw DbError(rc,
            QStringLiteral("A value is too large for the meet database or cannot be stored in "
                           "it; nothing was written."),
            QStringLiteral("Cannot bind parameter %1: %2")
                .arg(index)
                .arg(QString::fromUtf8(sqlite3_errstr(rc))));
}

static QVariant intVariant(qint64 v)
{
    // Values that fit an int come back as int, the type of numbers written from int.
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
        return QVariant(int(v));
    return QVariant(v);
}

// A Date field's text as a date; a text that is no date gives an invalid QDateTime.
static QDateTime storedDate(const QString &s)
{
    QDateTime dt = QDateTime::fromString(s, kDateFormat);
    if (!dt.isValid()) {
        // A text holding only a date, or a date followed by other text, reads as that day's
        // midnight from its first ten characters.
        const QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            dt = QDateTime(d, QTime(0, 0));
    }
    return dt;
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
        // Text reads through columnText, keeping a leading byte-order mark.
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
        // A real in a whole-number field is rounded; one outside 64 bits reports overflow and
        // names the column.
        if (type == SQLITE_FLOAT)
            return intVariant(wholeNumber(sqlite3_column_double(stmt, column),
                QString::fromUtf8(sqlite3_column_name(stmt, column))));
        // Text in a whole-number, Single or Boolean field falls through to byStorage and reads as
        // text, unconverted.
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
        // Any non-zero integer reads as true, so -1 and 1 both do.
        return sqlite3_column_int64(stmt, column) != 0;
    case FieldKind::Date:
        // A Date field holding a number or blob reads it by its storage type.
        if (type != SQLITE_TEXT)
            break;
        return storedDate(columnText(stmt, column));
    case FieldKind::Currency:
        // Currency integers are ten-thousandths: 123450 reads as 12.345.
        if (type == SQLITE_INTEGER)
            return double(sqlite3_column_int64(stmt, column)) / 10000.0;
        break;
    case FieldKind::Other:
        break;
    }
    return byStorage(stmt, column);
}

// Integers and reals are kept inline in the cell. Text is kept as an offset and length into the
// shared bytes buffer. Anything else is converted now and kept at an index in converted.
void storeColumn(sqlite3_stmt *stmt, int column, FieldKind kind, StoredCell &cell,
    std::string &bytes, std::vector<QVariant> &converted)
{
    // The cases kept plain are those readStored converts as readColumn does; every other one
    // is converted now.
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
        cell.type = StoredCell::Null;
        return;
    case SQLITE_INTEGER:
        // Integers stay plain except in Text fields, where readColumn turns them into text.
        if (kind != FieldKind::Text) {
            cell.type = StoredCell::Integer;
            cell.integer = sqlite3_column_int64(stmt, column);
            return;
        }
        break;
    case SQLITE_FLOAT:
        // Reals stay plain only in Single, Date and Other fields; in every other kind readColumn
        // converts them now.
        if (kind == FieldKind::Single || kind == FieldKind::Date || kind == FieldKind::Other) {
            cell.type = StoredCell::Real;
            cell.real = sqlite3_column_double(stmt, column);
            return;
        }
        break;
    case SQLITE_TEXT: {
        const char *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
        if (!text)
            break;
        const int size = sqlite3_column_bytes(stmt, column);
        cell.type = StoredCell::Text;
        cell.size = quint32(size);
        // index is the offset in bytes where this cell's text begins.
        cell.index = bytes.size();
        bytes.append(text, size_t(size));
        return;
    }
    default:
        break;
    }
    cell.type = StoredCell::Converted;
    cell.index = converted.size();
    converted.push_back(readColumn(stmt, column, kind));
}

QVariant readStored(const StoredCell &cell, FieldKind kind, const std::string &bytes)
{
    switch (cell.type) {
    case StoredCell::Integer:
        switch (kind) {
        case FieldKind::Boolean:
            // As in readColumn: a Boolean is true for any non-zero value, and Currency is divided
            // by 10000.
            return cell.integer != 0;
        case FieldKind::Currency:
            return double(cell.integer) / 10000.0;
        case FieldKind::Single:
            // An integer in a Single field becomes a float, as readColumn's column_double does.
            return static_cast<float>(double(cell.integer));
        default:
            return intVariant(cell.integer);
        }
    case StoredCell::Real:
        if (kind == FieldKind::Single)
            return static_cast<float>(cell.real);
        return cell.real;
    case StoredCell::Text: {
        // Text in a field of any other kind reads as text, as in readColumn; only a Date
        // field parses it.
        const QString text = storedText(bytes.data() + cell.index, int(cell.size));
        if (kind == FieldKind::Date)
            return storedDate(text);
        return text;
    }
    case StoredCell::Null:
    // A Converted cell's value is in the converted vector, not in the cell, so this returns an
    // empty QVariant for it as for Null.
    case StoredCell::Converted:
        break;
    }
    return {};
}

QVariant defaultFor(const FieldInfo &field)
{
    // An auto-increment key field starts with no value rather than 0.
    if (field.autoIncrement)
        return {};
    switch (field.kind) {
    case FieldKind::Text:
        // Text, whole-number, Single and Boolean fields start from an empty or zero value; dates,
        // currency and other kinds start null.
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
