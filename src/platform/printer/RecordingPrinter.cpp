/*
 * Records drawing into plain structures for tests to inspect: beginDocument opens m_open with its
 * first page, beginNextPage adds pages, drawText and drawLine append to the last page, and
 * finishDocument moves m_open into m_documents. beginJob and endJob track one open job, whose
 * index each document ended inside it records.
 */
#include "platform/printer/RecordingPrinter.h"

const RecordingPrinter::Text *RecordingPrinter::Page::find(const QString &t) const
{
    for (const Text &item : texts) {
        if (item.text == t)
            return &item;
    }
    return nullptr;
}

QStringList RecordingPrinter::Page::strings() const
{
    QStringList out;
    for (const Text &item : texts)
        out << item.text;
    return out;
}

RecordingPrinter::RecordingPrinter(
    const QString &deviceName, const QString &driverName, const QString &port)
    : PrinterSurface(deviceName, driverName, port)
{ }

QStringList RecordingPrinter::fontNames() const
{
    // With no names set, the base printer's fonts are reported.
    return m_fontNames.isEmpty() ? PrinterSurface::fontNames() : m_fontNames;
}

std::vector<RecordingPrinter::Page> RecordingPrinter::allPages() const
{
    std::vector<Page> pages;
    for (const Document &d : m_documents)
        pages.insert(pages.end(), d.pages.begin(), d.pages.end());
    pages.insert(pages.end(), m_open.pages.begin(), m_open.pages.end());
    return pages;
}

void RecordingPrinter::clear()
{
    m_documents.clear();
    m_open = {};
    m_jobs.clear();
    // The open job keeps its name but restarts its count, so documents ended before clear() do not
    // keep it in jobs().
    m_job = { m_job.name, 0 };
}

void RecordingPrinter::beginJob(const QString &name)
{
    // Nested begins are ignored; the outer job's name stays.
    if (m_inJob)
        return;
    m_inJob = true;
    m_job = { name, 0 };
}

void RecordingPrinter::endJob()
{
    if (!m_inJob)
        return;
    m_inJob = false;
    // As on the PDF printer, a job that printed nothing leaves nothing behind.
    if (m_job.documents > 0)
        m_jobs.push_back(m_job);
    m_job = {};
}

void RecordingPrinter::beginDocument()
{
    m_open = {};
    m_open.title = documentTitle();
    // A document always starts with one page, so drawing never finds pages empty.
    m_open.pages.push_back({ orientation(), paperBin(), {}, {} });
}

void RecordingPrinter::beginNextPage()
{
    m_open.pages.push_back({ orientation(), paperBin(), {}, {} });
}

void RecordingPrinter::drawText(double x, double y, const QString &text, const QFont &)
{
    // The surface's current font is stored, not the QFont argument.
    m_open.pages.back().texts.push_back({ x, y, text, font(), textWidth(text) });
}

void RecordingPrinter::drawLine(double x1, double y1, double x2, double y2)
{
    m_open.pages.back().lines.push_back({ x1, y1, x2, y2 });
}

void RecordingPrinter::finishDocument()
{
    if (m_inJob) {
        // The open job will be pushed at this index when it ends, because this document makes its
        // count nonzero.
        m_open.job = int(m_jobs.size());
        ++m_job.documents;
    }
    m_documents.push_back(std::move(m_open));
    m_open = {};
}
