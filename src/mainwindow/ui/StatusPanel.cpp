#include "mainwindow/ui/StatusPanel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>
#include <QStyle>

#include <algorithm>

StatusPanel::StatusPanel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    // Two panels side by side read as two texts, not one line.
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setMargin(1);
}

void StatusPanel::setPanelText(const QString &text)
{
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    setText(line);
    updateToolTip();
    repaint();
}

int StatusPanel::textWidth() const
{
    return std::max(0, contentsRect().width() - 2 * margin());
}

namespace {

// The text with whole parts between separators (", " or " ") left out of its middle so that it
// fits: its first part and as many of its last ones as fit, then as many more of its first
// ones. Empty where the first and last parts alone do not fit.
QString withoutMiddle(
    const QString &text, const QString &separator, const QFontMetrics &metrics, int width)
{
    QStringList parts = text.split(separator);
    if (parts.size() < 3)
        return {};
    for (qsizetype i = 0; i + 1 < parts.size(); ++i)
        parts[i] += separator;
    const QString gap = QStringLiteral("\u2026 ");
    const auto fits = [&](const QString &head, const QString &tail) {
        return metrics.horizontalAdvance(head + gap + tail) <= width;
    };
    qsizetype first = 1; // parts [0, first) kept at the start
    qsizetype last = parts.size() - 1; // parts [last, size) kept at the end
    QString head = parts.first();
    QString tail = parts.last();
    if (!fits(head, tail))
        return {};
    while (last - 1 > first && fits(head, parts.at(last - 1) + tail))
        tail.prepend(parts.at(--last));
    while (first < last - 1 && fits(head + parts.at(first), tail))
        head += parts.at(first++);
    return head + gap + tail;
}

} // namespace

QString StatusPanel::shownText() const
{
    const QString whole = text();
    const QFontMetrics metrics = fontMetrics();
    const int width = textWidth();
    if (metrics.horizontalAdvance(whole) <= width)
        return whole;
    // Whole clauses left out where that is enough, else whole words: a count is never torn
    // from what it counts ("32 entr…eet").
    for (const QString &separator : { QStringLiteral(", "), QStringLiteral(" ") }) {
        const QString shown = withoutMiddle(whole, separator, metrics, width);
        if (!shown.isEmpty())
            return shown;
    }
    return metrics.elidedText(whole, Qt::ElideMiddle, width);
}

QSize StatusPanel::minimumSizeHint() const
{
    return { fontMetrics().horizontalAdvance(QStringLiteral("…")),
        QLabel::minimumSizeHint().height() };
}

void StatusPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()),
        palette(), isEnabled(), shownText(), foregroundRole());
}

void StatusPanel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    updateToolTip();
}

void StatusPanel::updateToolTip()
{
    setToolTip(shownText() == text() ? QString() : text());
}
