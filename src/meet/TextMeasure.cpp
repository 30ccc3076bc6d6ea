#include "meet/TextMeasure.h"

#include <QFontMetricsF>
#include <QGuiApplication>

namespace {

// Average character width of the 8-point dialog font the list layouts were made for, in
// twips (5 pixels at 96 dots per inch).
constexpr double ReferenceAverageCharTwips = 75.0;

} // namespace

FontTextMeasure::FontTextMeasure()
    : FontTextMeasure(QGuiApplication::font())
{ }

FontTextMeasure::FontTextMeasure(const QFont &font)
    : m_font(font)
{
    // Both widths are in the same device pixels, so the scaled width does not depend on the
    // screen's resolution.
    const double average = QFontMetricsF(m_font).averageCharWidth();
    m_scale = average > 0 ? ReferenceAverageCharTwips / average : 15.0;
}

int FontTextMeasure::widthTwips(const QString &text) const
{
    return qRound(QFontMetricsF(m_font).horizontalAdvance(text) * m_scale);
}
