/*
 * Splits the kept rest of a text at the first separator on each call, shrinking the rest as tokens
 * are taken.
 */
#include "foundation/Tokenizer.h"

QString Tokenizer::nextToken()
{
    // An empty separator is never searched for, so the whole rest comes back as one token.
    const qsizetype at = m_separator.isEmpty() ? -1 : m_rest.indexOf(m_separator);
    if (at < 0) {
        QString token = m_rest;
        m_rest.clear();
        return token;
    }
    QString token = m_rest.left(at);
    m_rest = m_rest.mid(at + m_separator.size());
    return token;
}
