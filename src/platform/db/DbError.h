#pragma once

#include <QString>
#include <stdexcept>

// The one exception type of the meet database layer. It carries the engine's message and a
// code: SQLite's extended result code, or one of the codes below for conditions the program
// tests for by number (as the older engine reported them).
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

    DbError(int code, const QString &message)
        : std::runtime_error(message.toStdString())
        , m_code(code)
        , m_message(message)
    {
    }

    int code() const { return m_code; }
    const QString &message() const { return m_message; }

private:
    int m_code;
    QString m_message;
};
