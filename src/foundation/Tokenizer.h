#pragma once

#include <QString>

// Cuts a text at a separator ("," unless set), token by token. Tokens are not trimmed.
// Callers read until nextToken() returns "", so an empty field between two separators ends
// the reading as the end of the text does.
class Tokenizer
{
public:
    void setString(const QString &text) { m_rest = text; }
    void setSeparator(const QString &separator) { m_separator = separator; }
    // The text before the next separator; the rest after it is kept for the next call. With
    // no separator left, the whole rest, and the rest becomes "".
    QString nextToken();

private:
    QString m_rest;
    QString m_separator = QStringLiteral(",");
};
