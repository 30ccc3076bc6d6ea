// The SQL text the layer builds and the older engine's words it still reads.

#include "platform/db/DbInternal.h"

namespace DbDetail {

QString quoted(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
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

} // namespace DbDetail
