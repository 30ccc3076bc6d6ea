#include "foundation/HtmlText.h"

#include "platform/text/CodePage.h"

#include <QList>

namespace HtmlText {

QString footerName()
{
    return QStringLiteral("QVR Poolwick 6.6");
}

QString escape(const QString &text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&#39;");
            break;
        default:
            // A control character from a name would reach the page raw; it shows as a blank.
            out += c.category() == QChar::Other_Control ? QChar(QLatin1Char(' ')) : c;
        }
    }
    return out;
}

QByteArray toPageBytes(const QString &page)
{
    QByteArray out;
    out.reserve(page.size());
    const auto units = page.toUcs4();
    for (const char32_t cp : units) {
        if (cp < 0x80) {
            out += char(cp);
            continue;
        }
        const QString one = QString::fromUcs4(&cp, 1);
        const QByteArray b = CodePage::toWindows1252(one);
        if (b.size() == 1 && b != "?")
            out += b;
        else
            out += "&#" + QByteArray::number(quint32(cp)) + ';';
    }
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

PreLine &PreLine::column(int n)
{
    if (m_width >= n)
        end();
    if (m_width < n - 1) {
        m_out += QString(n - 1 - m_width, QLatin1Char(' '));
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
