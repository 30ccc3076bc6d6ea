#pragma once

#include <QByteArray>
#include <QString>

// Text of the web pages the program writes (the score pages and the meet's web site).
//
// Pages are Windows-1252 bytes with CR LF line ends. Every text that comes from the meet
// (names, clubs, the meet name, sessions, event headings) goes through escape(), so that a
// name such as "<b>" or "A & B" shows as itself and never as markup; the markup of the page
// itself is plain ASCII. A character that Windows-1252 cannot hold is written as a numeric
// character reference ("&#8364;" is not needed for the euro sign, which the code page has;
// "&#1046;" for a Cyrillic letter).
namespace HtmlText {

// The program's name as the footer of every page shows it. Plain text: the program has no web
// site for a page to link to.
QString footerName();

// & < > " ' as their entity references, control characters as a blank; everything else
// unchanged.
QString escape(const QString &text);

// The page as it is written: Windows-1252, other characters as "&#N;" (N the code point).
QByteArray toPageBytes(const QString &page);

// Six upper-case hexadecimal digits red, green, blue of a Windows colour number (red in the
// lowest byte, green in the second, blue in the third; the highest byte is not used).
QString hexColour(qint64 colour);

// One line of a preformatted block, put together text by text, as the bytes the page holds
// (what toPageBytes makes of the escaped texts). Columns count from 1 on the text as a browser
// shows it, so an escaped name takes the width of its letters, not of its entity references.
class PreLine
{
public:
    // Meet text: escaped.
    PreLine &text(const QString &meetText);
    PreLine &text(QLatin1String meetText);
    // Markup or text of the program's own (digits, "Tie  ", "DQ"): written as it stands and
    // counted in full.
    PreLine &raw(const QString &ownText);
    // A whole number, written as raw() writes its digits.
    PreLine &number(qint64 n);
    // The next text starts at column n: blanks up to n - 1 characters, or, when the line
    // already holds n or more, a line end and n - 1 blanks.
    PreLine &column(int n);
    // Ends the line (CR LF) and starts the next; the width counts from 0 again.
    PreLine &end();
    int width() const { return m_width; }
    // The lines so far, in the page's code page.
    const QByteArray &result() const { return m_out; }

private:
    void append(const QString &text, bool meetText);

    QByteArray m_out;
    int m_width = 0;
};

} // namespace HtmlText
