#include "foundation/HtmlText.h"

#include "platform/text/CodePage.h"

#include <QList>

#include <cstring>

namespace HtmlText {

QString footerName()
{
    return QStringLiteral("QVR Poolwick 6.6");
}

namespace {

// What escape() changes: the five markup characters and the control characters (the
// category Cc is exactly U+0000..U+001F and U+007F..U+009F).
bool changedByEscape(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == u'&' || c == u'<' || c == u'>' || c == u'"'
        || c == u'\'';
}

} // namespace

QString escape(const QString &text)
{
    // Most names hold nothing to change: they are handed back as they are, without a copy.
    const auto *const begin = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *const end = begin + text.size();
    const char16_t *first = begin;
    while (first != end && !changedByEscape(*first))
        ++first;
    if (first == end)
        return text;
    QString out;
    out.reserve(text.size() + 8);
    out.append(text.constData(), first - begin);
    for (const char16_t *p = first; p != end; ++p) {
        switch (*p) {
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        case u'"':
            out += QLatin1String("&quot;");
            break;
        case u'\'':
            out += QLatin1String("&#39;");
            break;
        default:
            // A control character from a name would reach the page raw; it shows as a blank.
            out += changedByEscape(*p) ? QChar(QLatin1Char(' ')) : QChar(*p);
        }
    }
    return out;
}

QByteArray toPageBytes(const QString &page)
{
    // The markup and nearly every name are ASCII, which is the code page byte for byte; a run
    // of other characters (never cut inside a surrogate pair, whose halves are not ASCII) is
    // converted character by character.
    QByteArray out(page.size(), Qt::Uninitialized);
    char *o = out.data();
    const auto *p = reinterpret_cast<const char16_t *>(page.constData());
    const char16_t *const end = p + page.size();
    while (p != end) {
        if (*p < 0x80) {
            *o++ = char(*p++);
            continue;
        }
        const char16_t *runEnd = p;
        while (runEnd != end && *runEnd >= 0x80)
            ++runEnd;
        QByteArray run;
        for (const char32_t cp : QStringView(p, runEnd).toUcs4()) {
            const QString one = QString::fromUcs4(&cp, 1);
            const QByteArray b = CodePage::toWindows1252(one);
            if (b.size() == 1 && b != "?")
                run += b;
            else
                run += "&#" + QByteArray::number(quint32(cp)) + ';';
        }
        const qsizetype written = o - out.constData();
        // A character reference is longer than the units it stands for.
        if (run.size() > runEnd - p) {
            out.resize(out.size() + run.size() - (runEnd - p));
            o = out.data() + written;
        }
        std::memcpy(o, run.constData(), size_t(run.size()));
        o += run.size();
        p = runEnd;
    }
    out.resize(o - out.constData());
    return out;
}

QString hexColour(qint64 colour)
{
    QString out;
    for (int shift : { 0, 8, 16 })
        out += QStringLiteral("%1")
                   .arg((colour >> shift) & 0xFF, 2, 16, QLatin1Char('0'))
                   .toUpper();
    return out;
}

PreLine &PreLine::text(const QString &meetText)
{
    m_out += escape(meetText);
    m_width += int(meetText.size());
    return *this;
}

PreLine &PreLine::raw(const QString &ownText)
{
    m_out += ownText;
    m_width += int(ownText.size());
    return *this;
}

PreLine &PreLine::number(qint64 n)
{
    // Straight into the line, without a text of its own.
    char digits[24];
    char *const end = digits + sizeof digits;
    char *p = end;
    quint64 magnitude = n < 0 ? 0 - quint64(n) : quint64(n);
    do {
        *--p = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (n < 0)
        *--p = '-';
    m_out.append(QLatin1String(p, end - p));
    m_width += int(end - p);
    return *this;
}

PreLine &PreLine::column(int n)
{
    if (m_width >= n)
        end();
    if (m_width < n - 1) {
        m_out.resize(m_out.size() + (n - 1 - m_width), QLatin1Char(' '));
        m_width = n - 1;
    }
    return *this;
}

PreLine &PreLine::end()
{
    m_out += QLatin1String("\r\n");
    m_width = 0;
    return *this;
}

} // namespace HtmlText
