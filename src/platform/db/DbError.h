#pragma once

#include <QString>
#include <stdexcept>

// The one exception type of the meet database layer. It carries a message in plain words, fit
// to show the user as it stands (it never quotes a statement or the engine's own text), and a
// code: SQLite's extended result code, or one of the codes below for conditions the program
// tests for by number (as the older engine reported them). What the engine said, with the
// statement, is kept apart as the detail, for a developer.
class DbError : public std::runtime_error
{
public:
    // A field, table or index named by the caller does not exist ("item not found in this
    // collection"). Callers that create a missing field on the spot test for this code.
    static constexpr int ItemNotFound = 3265;
    // A cursor operation needs a current row and there is none (EOF, BOF or deleted row).
    static constexpr int NoCurrentRecord = 3021;
    // The file is not a meet database this program can open.
    static constexpr int NotADatabase = 3343;
    // An update was asked for without AddNew or Edit first.
    static constexpr int UpdateWithoutEdit = 3020;
    // A write would give a unique (primary) index a second row with the same value.
    static constexpr int DuplicateKey = 3022;
    // A column of a query row cannot be written (an expression, or its table's key is not
    // selected by the query).
    static constexpr int NotUpdatable = 3027;
    // A text is longer than its field's size; nothing was written.
    static constexpr int FieldTooSmall = 3163;
    // A value cannot be converted to the field's kind (text that is no number, say).
    static constexpr int TypeMismatch = 3464;
    // seek() on a table cursor without an index set.
    static constexpr int NoCurrentIndex = 3019;
    // An operation on a closed cursor, or one a cursor of its type cannot do.
    static constexpr int InvalidOperation = 3251;
    // A table definition names a field twice.
    static constexpr int DuplicateField = 3191;
    // A number does not fit the whole-number kind it is written or read as (a value beyond
    // the int range, or a REAL too large for any integer, in a damaged or foreign file).
    static constexpr int NumericOverflow = 3349;
    // A model object was used before it was given its meet database (setDB), or after the
    // meet it was given was closed. Every model class's guard throws this one code.
    static constexpr int NoDatabase = 3420;
    // Another program (another Poolwick window) has the meet open.
    static constexpr int MeetInUse = 3045;
    // The meet file was deleted, renamed or replaced while it was open; nothing is written to
    // it until the meet is opened again.
    static constexpr int MeetFileMoved = 3024;

    DbError(int code, const QString &message, const QString &detail = {})
        : std::runtime_error(message.toStdString())
        , m_code(code)
        , m_message(message)
        , m_detail(detail)
    { }

    int code() const { return m_code; }
    const QString &message() const { return m_message; }
    const QString &detail() const { return m_detail; }

private:
    int m_code;
    QString m_message;
    QString m_detail;
};
