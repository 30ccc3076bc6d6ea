#include "mainwindow/ui/StatusPanel.h"

#include <QPainter>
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

QString StatusPanel::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, textWidth());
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
