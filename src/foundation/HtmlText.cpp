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

void PreLine::append(const QString &text, bool meetText)
{
    // ASCII, nearly every text of a page, goes straight to its bytes (escaped for meet text);
    // a text with anything else is escaped and converted as a whole page is.
    const auto *const begin = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *const end = begin + text.size();
    bool plain = true;
    for (const char16_t *p = begin; p != end; ++p) {
        if (*p >= 0x80) {
            m_out += toPageBytes(meetText ? escape(text) : text);
            return;
        }
        plain = plain && !(meetText && changedByEscape(*p));
    }
    if (plain) {
        const qsizetype at = m_out.size();
        m_out.resize(at + text.size());
        char *o = m_out.data() + at;
        for (const char16_t *p = begin; p != end; ++p)
            *o++ = char(*p);
        return;
    }
    for (const char16_t *p = begin; p != end; ++p) {
        switch (*p) {
        case u'&':
            m_out += "&amp;";
            break;
        case u'<':
            m_out += "&lt;";
            break;
        case u'>':
            m_out += "&gt;";
            break;
        case u'"':
            m_out += "&quot;";
            break;
        case u'\'':
            m_out += "&#39;";
            break;
        default:
            m_out += changedByEscape(*p) ? ' ' : char(*p);
        }
    }
}

PreLine &PreLine::text(const QString &meetText)
{
    append(meetText, true);
    m_width += int(meetText.size());
    return *this;
}

PreLine &PreLine::text(QLatin1String meetText)
{
    for (const char c : meetText) {
        if (uchar(c) >= 0x80 || changedByEscape(char16_t(uchar(c))))
            return text(QString(meetText));
    }
    m_out.append(meetText.data(), meetText.size());
    m_width += int(meetText.size());
    return *this;
}

PreLine &PreLine::raw(const QString &ownText)
{
    append(ownText, false);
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
    m_out.append(p, end - p);
    m_width += int(end - p);
    return *this;
}

PreLine &PreLine::column(int n)
{
    if (m_width >= n)
        end();
    if (m_width < n - 1) {
        m_out.resize(m_out.size() + (n - 1 - m_width), ' ');
        m_width = n - 1;
    }
    return *this;
}

PreLine &PreLine::end()
{
    m_out += "\r\n";
    m_width = 0;
    return *this;
}

} // namespace HtmlText
