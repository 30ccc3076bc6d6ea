/*
 * Checks that a club's whole-meet entry report, printed through the PDF printer, yields a
 * landscape PDF whose text holds the header, a swimmer's row and the fee table. A PdfPrinter is
 * installed as the only printer surface, and a raw pointer to it is kept so the written file's
 * path can be read after printing. The file is then checked with the external pdfinfo and
 * pdftotext tools through runTool.
 */
#include "EntryReportsDb.h"

#include "platform/paths/AppPaths.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "print/clsPrinters.h"
#include "reports/clsEntries.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

// Returns the tool's standard output, or "<failed: ...>" with its standard error when it runs past
// 30 seconds, crashes or exits nonzero, so the contains checks fail and show why.
QString runTool(const QString &tool, const QStringList &args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("<failed: %1>").arg(QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// A club's whole-meet report on the "PDF file" printer: one landscape PDF with the header, a
// swimmer's row and the fee table.
TEST_F(EntryReportsDb, ClubEntryReportAsPdf)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()
        || QStandardPaths::findExecutable("pdfinfo").isEmpty())
        GTEST_SKIP() << "pdftotext/pdfinfo not installed";
    AppPaths::setCurrentFolder(m_dir.path());
    ScriptedPrompter prompter;
    std::vector<std::unique_ptr<PrinterSurface>> list;
    auto pdf = std::make_unique<PdfPrinter>(&prompter);
    // Taken before the move, since pdf is empty once Printers::install owns the surface.
    PdfPrinter *printerSurface = pdf.get();
    list.push_back(std::move(pdf));
    Printers::install(std::move(list));

    const int club = addClub(QStringLiteral("HSC"));
    const int event = addEvent({ .price = 4 });
    addSession(QStringLiteral("Day"), { event });
    enter(addSwimmer(club, {}), event, { .time = 105.32f });
    {
        clsPrinters printer;
        clsEntries report;
        report.setDB(*db);
        report.setLandscape();
        report.setSwimmerFee(5);
        report.printEntry(printer, club, 0, {});
    }
    const QString file = printerSurface->lastFile();
    AppPaths::setCurrentFolder({});
    ASSERT_FALSE(file.isEmpty());
    // Letter landscape: 11 in × 72 = 792 pt wide, 8.5 in × 72 = 612 pt high.
    EXPECT_TRUE(runTool("pdfinfo", { file }).contains(QStringLiteral("792 x 612 pts")));
    const QString text = runTool("pdftotext", { "-layout", file, "-" });
    // "$9.00" is the swimmer fee of 5 plus one entry at price 4.
    for (const char *expected :
        { "Harbor Swim Club - HSC", "Entries in Summer Open 06-12-2026 Lakeside Pool", "Ann Harper",
            "1:05.32", "Total Swims and Fees", "$9.00" }) {
        SCOPED_TRACE(expected);
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << text.toStdString();
    }
}
