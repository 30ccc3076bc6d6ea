/*
 * Draws the texts and lines of each recorded document onto its own QPdfWriter, named
 * straight-1.pdf, straight-2.pdf and so on in the given folder, and returns the milliseconds
 * taken. Each distinct font is resolved once per call and cached with its ascent, so later texts
 * in that font reuse it.
 */
#pragma once

// The baseline of the printing benchmarks: the texts and lines a printout recorded, drawn
// straight onto a QPdfWriter (one file per document), without the print engine.

#include "platform/printer/PrinterFonts.h"
#include "platform/printer/RecordingPrinter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>

#include <vector>

inline double straight(const std::vector<RecordingPrinter::Document> &documents,
    const QString &folder, QPageLayout::Orientation orientation = QPageLayout::Portrait)
{
    struct Resolved
    {
        QFont font;
        double ascent;
    };
    QHash<QString, Resolved> fonts;
    auto resolved = [&](const PrinterFont &f) -> const Resolved & {
        // The key joins the name, size and style flags, so each font combination gets its own
        // cache entry.
        const QString key = QStringLiteral("%1|%2|%3%4%5")
                                .arg(f.name)
                                .arg(f.size)
                                .arg(f.bold)
                                .arg(f.italic)
                                .arg(f.underline);
        auto it = fonts.find(key);
        if (it == fonts.end()) {
            const QFont font = PrinterFonts::resolve(f);
            it = fonts.insert(key, { font, QFontMetricsF(font).ascent() });
        }
        return *it;
    };
    QDir().mkpath(folder);
    QElapsedTimer timer;
    // Timing starts after the folder exists, so folder creation is not counted, but first-use font
    // resolution is.
    timer.start();
    int n = 0;
    for (const RecordingPrinter::Document &doc : documents) {
        QPdfWriter writer(QStringLiteral("%1/straight-%2.pdf").arg(folder).arg(++n));
        // At 1440 dots per inch, the recorded coordinates and the pen width of 10 are in
        // 1/1440-inch device units.
        writer.setResolution(1440);
        writer.setTitle(doc.title);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), orientation,
            QMarginsF(20, 20, 20, 20), QPageLayout::Point));
        QPainter painter(&writer);
        QPen pen(Qt::black);
        pen.setWidthF(10);
        painter.setPen(pen);
        bool first = true;
        for (const RecordingPrinter::Page &page : doc.pages) {
            // A new page only goes before the second and later pages, so no blank page is added at
            // the end.
            if (!first)
                writer.newPage();
            first = false;
            for (const RecordingPrinter::Text &t : page.texts) {
                const Resolved &r = resolved(t.font);
                painter.setFont(r.font);
                // Treats t.y as the top of the text and adds the ascent to reach the baseline that
                // drawText expects.
                painter.drawText(QPointF(t.x, t.y + r.ascent), t.text);
            }
            for (const RecordingPrinter::Line &l : page.lines)
                painter.drawLine(QPointF(l.x1, l.y1), QPointF(l.x2, l.y2));
        }
        // Ending the painter finishes the file before the writer is destroyed.
        painter.end();
    }
    return timer.nsecsElapsed() / 1e6;
}
