#pragma once

#include "platform/printer/PaintingPrinter.h"

#include <QFile>
#include <QPdfWriter>

#include <memory>

class Prompter;
namespace Scratch {
class File;
}

// The built-in printer "PDF file": each document becomes a Letter-size PDF in the folder
// "printouts" beside the open meet database (AppPaths::currentFolder()), named after the
// document's title and the time it ended, "Heat sheet 2026-12-14 05.30.12.pdf". An existing
// file is never overwritten: a name already taken gets " (2)", " (3)", ... The document is
// written into a temporary file of the program's (Scratch::File) in that folder and renamed
// only when complete, so a half-written printout never stands under a real name; what a run
// killed while it wrote one left there is removed when the next printout is made there, or
// when the meet is opened.
//
// The user hears where the file went through the prompter's status text; a folder or file
// that cannot be written is reported as a message, and the document is dropped.
//
// Between beginJob and endJob (one command's printing, see PrintJob) every document goes into
// one file instead, named after the job and the time the job ends ("Spring Open - Programs
// and results 2026-12-14 05.30.12.pdf"): each document starts on a new page in its own
// orientation, and keeps its own page numbers, as it would in a file of its own. The file is
// complete, and the user told where it is, at endJob; a job in which nothing was printed
// leaves no file.
class PdfPrinter : public PaintingPrinter
{
public:
    static QString deviceNameText() { return QStringLiteral("PDF file"); }

    explicit PdfPrinter(Prompter *prompter = nullptr);
    ~PdfPrinter() override;

    void setPrompter(Prompter *prompter) { m_prompter = prompter; }
    // The full path of the last PDF written, "" before the first.
    QString lastFile() const { return m_lastFile; }
    // The folder documents go to now.
    static QString outputFolder();

    // The name may be empty: the file is then named after its first document. A job begun
    // while one is open goes on as the open one.
    void beginJob(const QString &name) override;
    // Finishes the job's file. A document still open (PrintJob ends those first) ends the file
    // when it ends.
    void endJob() override;

protected:
    QSizeF portraitSize() const override;
    QPagedPaintDevice *openDevice() override;
    double deviceResolution() const override { return 1440.0; }
    void closeDevice(bool ok) override;
    bool keepsDeviceOpen() const override { return m_inJob; }

private:
    QString finalName(const QString &folder, const QString &title) const;
    // Why the temporary file is not a whole PDF, in the system's words where it gave any.
    QString writeFailure();
    void tellFailure(const QString &what);

    Prompter *m_prompter = nullptr;
    // The temporary file, and the device the PDF writer writes it through.
    std::unique_ptr<Scratch::File> m_scratch;
    std::unique_ptr<QFile> m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    QString m_lastFile;
    bool m_inJob = false;
    QString m_jobName;
    // The name the open file is to get; empty when it is named after its one document.
    QString m_fileTitle;
};
