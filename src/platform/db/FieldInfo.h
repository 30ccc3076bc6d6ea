#pragma once

#include <QString>

// Field kinds of the meet database. The declared SQL type of each column records its kind,
// so a table opened later reads its values back with the right C++ type.
enum class FieldKind {
    Long, // INTEGER: 32-bit key or number
    Integer, // SMALLINT: a small number; still held in an int by our code
    Single, // FLOAT: single precision, stored as the float's exact value
    Text, // VARCHAR(n) COLLATE NOCASE, size enforced by the engine
    Boolean, // BOOLEAN: -1 true, 0 false, NOT NULL DEFAULT 0
    Date, // DATETIME: text "YYYY-MM-DD HH:MM:SS"; NULL when never set
    Currency, // CURRENCY: integer ten-thousandths
    Other
};

struct FieldInfo
{
    QString name;
    FieldKind kind = FieldKind::Other;
    int size = 0; // characters, for Text
    bool autoIncrement = false;
};
