#pragma once

#include "platform/printer/PrinterSurface.h"

#include <QSet>

#include <vector>

// A printer for tests: keeps every document, page, text (with its position and font) and
// line drawn on it. It measures with the same font metrics as the real printers, so
// positions computed from text widths are those a PDF would show.
class RecordingPrinter : public PrinterSurface
{
public:
    struct Text
    {
        double x = 0;
        double y = 0; // top of the text, twips
        QString text;
        PrinterFont font;
        double width = 0; // as measured when drawn
    };
    struct Line
    {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    };
    struct Page
    {
        int orientation = 1;
        int paperBin = 1;
        std::vector<Text> texts;
        std::vector<Line> lines;

        // The first text equal to t, or nullptr.
        const Text *find(const QString &t) const;
        // Every text of the page, in the order drawn.
        QStringList strings() const;
    };
    struct Document
    {
        QString title;
        std::vector<Page> pages;
        int job = -1; // index in jobs() of the job it was ended in; -1 outside any job
    };
    struct Job
    {
        QString name;
        int documents = 0; // ended while the job was open
    };

    // Letter paper, printable 11440 x 15040 twips, as the PDF printer has; bin 1 only unless
    // more bins are given.
    RecordingPrinter(const QString &deviceName = QStringLiteral("Recorder"),
        const QString &driverName = QStringLiteral("winspool"),
        const QString &port = QStringLiteral("LPT1:"));

    void setPortraitSize(QSizeF twips) { m_size = twips; }
    void setPaperBins(const QSet<int> &bins) { m_bins = bins; }
    // Letter (1) unless set; the printable size stays as set apart.
    void setPaperSize(int size) { m_paperSize = size; }
    int paperSize() const override { return m_paperSize; }
    void setFontNames(const QStringList &names) { m_fontNames = names; }
    QStringList fontNames() const override;

    // Documents ended with endDoc, oldest first.
    const std::vector<Document> &documents() const { return m_documents; }
    // Jobs ended that held a document, oldest first; the one open now is not among them.
    const std::vector<Job> &jobs() const { return m_jobs; }
    // The document being drawn (empty when none is open).
    const Document &openDocument() const { return m_open; }
    // The pages of every ended document, then of the open one, in order.
    std::vector<Page> allPages() const;
    void clear();

    void beginJob(const QString &name) override;
    void endJob() override;

protected:
    QSizeF portraitSize() const override { return m_size; }
    bool acceptsPaperBin(int bin) const override { return m_bins.contains(bin); }
    void beginDocument() override;
    void beginNextPage() override;
    void drawText(double x, double y, const QString &text, const QFont &font) override;
    void drawLine(double x1, double y1, double x2, double y2) override;
    void finishDocument() override;

private:
    QSizeF m_size { 11440.0, 15040.0 };
    QSet<int> m_bins { 1 };
    int m_paperSize = 1;
    QStringList m_fontNames;
    std::vector<Document> m_documents;
    Document m_open;
    std::vector<Job> m_jobs;
    bool m_inJob = false;
    Job m_job; // the open one
};
