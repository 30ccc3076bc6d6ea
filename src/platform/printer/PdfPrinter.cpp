#include "platform/printer/PdfPrinter.h"

#include "platform/files/Scratch.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompts/Prompter.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>

#include <cstring>

namespace {
// Letter paper with a quarter-inch-and-a-bit unprintable edge (400 twips, 20 points) all
// round, as a typical office printer has: 11440 x 15040 twips printable.
constexpr double kPaperWidthTwips = 12240.0;
constexpr double kPaperHeightTwips = 15840.0;
constexpr double kEdgeTwips = 400.0;

// A document title made safe as a file name: no folder separators or other characters that
// could lead the file elsewhere or trouble another system; at most maxLength characters.
QString fileTitle(const QString &title, int maxLength)
{
    QString out;
    for (const QChar c : title.simplified()) {
        if (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-')
            || c == QLatin1Char('_') || c == QLatin1Char('(') || c == QLatin1Char(')')
            || c == QLatin1Char(','))
            out += c;
        else
            out += QLatin1Char('_');
    }
    out = out.left(maxLength).trimmed();
    while (out.startsWith(QLatin1Char('_')) || out.startsWith(QLatin1Char('-')))
        out.remove(0, 1);
    return out.isEmpty() ? QStringLiteral("Printout") : out;
}
} // namespace

PdfPrinter::PdfPrinter(Prompter *prompter)
    : PaintingPrinter(deviceNameText(), QStringLiteral("Poolwick PDF"), QStringLiteral("FILE:"))
    , m_prompter(prompter)
{ }

PdfPrinter::~PdfPrinter()
{
    // A job's file that is complete but for its end is kept, not lost with the printer.
    m_inJob = false;
    endKeptDevice();
}

void PdfPrinter::beginJob(const QString &name)
{
    if (m_inJob)
        return;
    m_inJob = true;
    m_jobName = name;
}

void PdfPrinter::endJob()
{
    m_inJob = false;
    m_jobName.clear();
    endKeptDevice();
}

QString PdfPrinter::outputFolder()
{
    return AppPaths::currentFolder() + QStringLiteral("/printouts");
}

QSizeF PdfPrinter::portraitSize() const
{
    return { kPaperWidthTwips - 2 * kEdgeTwips, kPaperHeightTwips - 2 * kEdgeTwips };
}

QPagedPaintDevice *PdfPrinter::openDevice()
{
    const QString folder = outputFolder();
    if (!QDir().mkpath(folder)) {
        tellFailure(QStringLiteral("The folder %1 could not be made.").arg(folder));
        return nullptr;
    }
    // What a run killed while it wrote a printout here left; one that another running program
    // writes now is held, and stays.
    Scratch::sweep(folder);
    m_scratch = std::make_unique<Scratch::File>(QFile::encodeName(folder));
    m_file = std::make_unique<QFile>();
    if (!m_scratch->isValid()
        || !m_file->open(m_scratch->fd(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
        const QString why = m_scratch->isValid()
            ? m_file->errorString()
            : QString::fromLocal8Bit(std::strerror(m_scratch->error()));
        tellFailure(QStringLiteral("No file could be made in %1: %2.").arg(folder, why));
        m_file.reset();
        m_scratch.reset();
        return nullptr;
    }
    m_fileTitle.clear();
    if (m_inJob)
        m_fileTitle = m_jobName.isEmpty() ? documentTitle() : m_jobName;
    m_writer = std::make_unique<QPdfWriter>(m_file.get());
    m_writer->setResolution(1440);
    m_writer->setTitle(m_fileTitle.isEmpty() ? documentTitle() : m_fileTitle);
    m_writer->setCreator(QStringLiteral("Poolwick 6.6"));
    const double edgePoints = kEdgeTwips / 20.0;
    m_writer->setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
        QMarginsF(edgePoints, edgePoints, edgePoints, edgePoints), QPageLayout::Point));
    return m_writer.get();
}

QString PdfPrinter::finalName(const QString &folder, const QString &title) const
{
    // A job's name holds the meet's name and the printout's, so it may be longer.
    const QString base = fileTitle(title, m_fileTitle.isEmpty() ? 60 : 100) + QLatin1Char(' ')
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    QString name = folder + QLatin1Char('/') + base + QStringLiteral(".pdf");
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = folder + QLatin1Char('/') + base + QStringLiteral(" (%1).pdf").arg(n);
    return name;
}

void PdfPrinter::closeDevice(bool ok)
{
    m_writer.reset();
    if (!m_file)
        return;
    // The PDF writer does not look at what its writes return: a write that failed while the
    // pages were drawn shows only in the file's error, even when the last flush succeeds.
    const bool written = ok && m_file->error() == QFileDevice::NoError && m_file->flush();
    if (!written) {
        tellFailure(QStringLiteral("The printout could not be written: %1.").arg(writeFailure()));
        m_file.reset();
        m_scratch.reset(); // removes the partial file
        return;
    }
    m_file->close();
    m_file.reset();
    if (const int error = m_scratch->closeForWriting()) {
        tellFailure(QStringLiteral("The printout could not be written: %1.")
                        .arg(QString::fromLocal8Bit(std::strerror(error))));
        m_scratch.reset();
        return;
    }
    const QString temporary = QFile::decodeName(m_scratch->path());
    const QString folder = QFileInfo(temporary).absolutePath();
    const QString title = m_fileTitle.isEmpty() ? documentTitle() : m_fileTitle;
    // rename() never replaces an existing file; a name taken between the check and the
    // rename is simply tried again with the next number.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString target = finalName(folder, title);
        if (QFile::rename(temporary, target)) {
            m_scratch->release();
            m_scratch.reset();
            QFile::setPermissions(
                target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
            m_lastFile = target;
            if (m_prompter)
                tellSavedAs(*m_prompter, QStringLiteral("Printout"), target);
            return;
        }
        if (!QFileInfo::exists(target))
            break;
    }
    tellFailure(QStringLiteral("The printout could not be saved in %1.").arg(folder));
    m_scratch.reset();
}

QString PdfPrinter::writeFailure()
{
    // The file took every byte it was given: the painter did not end well.
    if (m_file->error() == QFileDevice::NoError)
        return QStringLiteral("the PDF writer could not finish the pages");
    // A write that the disk took only in part (it filled up on the way) is a failure without a
    // reason: Qt gives none when some of the bytes went. Writing the rest again meets the cause
    // itself ("No space left on device"); a file that takes it now is still incomplete.
    const QString none = QFile().errorString();
    if (m_file->errorString() == none)
        m_file->flush();
    if (m_file->errorString() == none)
        return QStringLiteral("the disk took only part of the file");
    return m_file->errorString();
}

void PdfPrinter::tellFailure(const QString &what)
{
    if (m_prompter)
        m_prompter->message(what, Prompter::Exclamation);
}
