#include "PrintFixture.h"

#include "platform/paths/AppPaths.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "print/clsPrinters.h"
#include "print/printPage.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Runs a poppler tool on a file; the test is skipped where the tool is not installed.
QString runTool(const QString &tool, const QStringList &args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("<failed: %1>").arg(QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool havePoppler()
{
    return !QStandardPaths::findExecutable("pdfinfo").isEmpty()
        && !QStandardPaths::findExecutable("pdftotext").isEmpty();
}

class PdfPrinterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(meet.isValid());
        AppPaths::setCurrentFolder(meet.path());
        QFile::remove(SetupData().meetFile());
        IniFile::clearCache();
        auto pdf = std::make_unique<PdfPrinter>(&prompter);
        printer = pdf.get();
        std::vector<std::unique_ptr<PrinterSurface>> list;
        list.push_back(std::move(pdf));
        Printers::install(std::move(list));
    }
    void TearDown() override
    {
        Printers::reset();
        AppPaths::setCurrentFolder({});
    }

    // A heat sheet of 120 swimmers, three pages of one column, ended.
    static void printHeatSheet(clsPrinters &pr)
    {
        printPage pp;
        pp.setPrinter(pr);
        pp.setColumns(1);
        pp.setHeader("Spring Invitational", "Heat sheet");
        for (int i = 1; i <= 120; ++i)
            pp.lPrintcr(QStringLiteral("Swimmer %1").arg(i), 0);
        pp.endDoc();
    }

    QStringList printouts() const
    {
        return QDir(meet.path() + "/printouts").entryList(QDir::Files | QDir::Hidden);
    }

    QTemporaryDir meet;
    ScriptedPrompter prompter;
    PdfPrinter *printer = nullptr;
};

} // namespace

// A three-page job through a buffered layout lands as one PDF beside the meet, with three
// pages and its text; the user is told where it went.
TEST_F(PdfPrinterTest, WritesTheJobAsAPdfBesideTheMeet)
{
    if (!havePoppler())
        GTEST_SKIP() << "pdfinfo/pdftotext not installed";
    clsPrinters pr;
    printHeatSheet(pr);

    const QString file = printer->lastFile();
    ASSERT_FALSE(file.isEmpty()) << prompter.messages.size();
    EXPECT_EQ(QFileInfo(file).absolutePath(), QDir(meet.path()).filePath("printouts"));
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith("Spring Invitational "));
    EXPECT_EQ(printouts(), QStringList { QFileInfo(file).fileName() }); // no temporary left
    EXPECT_TRUE(prompter.status1.contains(file));

    const QString info = runTool("pdfinfo", { file });
    const auto pagesMatch = QRegularExpression("Pages:\\s+(\\d+)").match(info);
    ASSERT_TRUE(pagesMatch.hasMatch()) << info.toStdString();
    const int pages = pagesMatch.captured(1).toInt();
    EXPECT_EQ(pages, 3);
    EXPECT_TRUE(info.contains("612 x 792 pts")) << info.toStdString(); // Letter

    const QString text = runTool("pdftotext", { "-layout", file, "-" });
    for (const char *expected : { "Spring Invitational", "Heat sheet", "Swimmer 1", "Swimmer 120",
             "Page 2", "Page 3", "QVR Poolwick 6.6" }) {
        SCOPED_TRACE(expected);
        EXPECT_TRUE(text.contains(expected));
    }
    EXPECT_FALSE(text.contains("Page 1"));
}

// The widths the program measures are those drawn: "Page 2" is placed by its measured width
// to end 1000 twips (50 points) left of the printable area's right edge, and the PDF shows it
// ending there.
TEST_F(PdfPrinterTest, MeasuredWidthsMatchThePdf)
{
    if (!havePoppler())
        GTEST_SKIP() << "pdfinfo/pdftotext not installed";
    for (const char *font : { "Arial, 12,False,False", "Times New Roman, 11,True,False",
             "Courier New, 10,False,True" }) {
        SCOPED_TRACE(font);
        SetupData().putProfile("Printer", "PageFont", font);
        clsPrinters pr;
        pr.setHeader("Widths");
        pr.lPrintcr("first page");
        pr.newPage();
        pr.lPrintcr("second page");
        pr.endDoc();
        const QString bbox
            = runTool("pdftotext", { "-bbox", "-f", "2", "-l", "2", printer->lastFile(), "-" });
        // <word xMin="..." yMin="..." xMax="..." yMax="...">2</word>
        const auto m = QRegularExpression(
            "<word xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\"[^>]*>2</word>")
                           .match(bbox);
        ASSERT_TRUE(m.hasMatch()) << bbox.toStdString();
        const double right = m.captured(2).toDouble();
        const double expected = (400.0 + 11440.0 - 1000.0) / 20.0; // points from the paper edge
        EXPECT_NEAR(right, expected, 1.0);
    }
}

// Documents are never written over: the same title in the same second gets a new name.
TEST_F(PdfPrinterTest, NeverOverwritesAnEarlierPrintout)
{
    clsPrinters pr;
    QStringList files;
    for (int i = 0; i < 3; ++i) {
        pr.setHeader("Lane map");
        pr.lPrintcr(QStringLiteral("copy %1").arg(i));
        pr.endDoc();
        files << printer->lastFile();
    }
    EXPECT_EQ(files.removeDuplicates(), 0);
    EXPECT_EQ(printouts().size(), 3);
    for (const QString &f : files)
        EXPECT_GT(QFileInfo(f).size(), 0);
}

// A title cannot lead the file out of the printouts folder.
TEST_F(PdfPrinterTest, TitleCannotChooseTheFolder)
{
    clsPrinters pr;
    pr.setHeader("../../etc/passwd");
    pr.lPrintcr("x");
    pr.endDoc();
    EXPECT_EQ(
        QFileInfo(printer->lastFile()).absolutePath(), QDir(meet.path()).filePath("printouts"));
}

// A meet folder where nothing can be written: the user is told, and nothing claims success.
TEST_F(PdfPrinterTest, UnwritableFolderIsReported)
{
    QFile blocker(meet.path() + "/printouts");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    clsPrinters pr;
    pr.lPrintcr("x");
    pr.endDoc();
    EXPECT_TRUE(printer->lastFile().isEmpty());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.contains("printouts"));
    EXPECT_TRUE(prompter.status1.isEmpty());
}

// The Windows font names print in the metric-compatible Liberation fonts, and a landscape
// page comes out landscape.
TEST_F(PdfPrinterTest, FontsAndOrientationReachThePdf)
{
    if (!havePoppler() || QStandardPaths::findExecutable("pdffonts").isEmpty())
        GTEST_SKIP() << "poppler tools not installed";
    clsPrinters pr;
    pr.setLandscape();
    for (const char *font : { "Arial", "Times New Roman", "Courier New", "MS Sans Serif" }) {
        pr.setFont({ font, 10, false, false });
        pr.lPrintcr(QStringLiteral("In %1").arg(font));
    }
    pr.setPortrait();
    pr.newPage();
    pr.lPrintcr("portrait again");
    pr.endDoc();
    const QString fonts = runTool("pdffonts", { printer->lastFile() });
    for (const char *family : { "LiberationSans", "LiberationSerif", "LiberationMono" }) {
        SCOPED_TRACE(family);
        EXPECT_TRUE(fonts.contains(family)) << fonts.toStdString();
    }
    const QString info = runTool("pdfinfo", { "-f", "1", "-l", "2", printer->lastFile() });
    EXPECT_TRUE(info.contains(QRegularExpression("Page\\s+1 size:\\s+792 x 612")))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Page\\s+2 size:\\s+612 x 792")))
        << info.toStdString();
}

// One command's printing: a three-page heat sheet and a one-page landscape timer sheet go
// into one file named after the job, only once the outermost job ends. Each keeps its own
// page numbers (the heat sheet numbers its pages 2 and 3, the timer sheet starts again) and
// its own orientation; nothing is left behind when a job prints nothing.
TEST_F(PdfPrinterTest, AJobGathersItsDocumentsIntoOneFile)
{
    if (!havePoppler())
        GTEST_SKIP() << "pdfinfo/pdftotext not installed";
    {
        const PrintJob nothing(QStringLiteral("Spring Open - Nothing"));
    }
    EXPECT_TRUE(printouts().isEmpty());

    QString file;
    {
        const PrintJob job(QStringLiteral("Spring Open - Seed prelims and timed finals"));
        clsPrinters pr;
        printHeatSheet(pr);
        {
            const PrintJob inner(QStringLiteral("Timer sheets"));
            pr.setLandscape();
            printPage timers;
            timers.setPrinter(pr);
            timers.setColumns(1);
            timers.setHeader("Spring Invitational", "Timer sheet");
            timers.lPrintcr(QStringLiteral("Lane 4 timer"), 0);
            timers.endDoc();
            pr.setPortrait();
        }
        // Still one document short of the end of the job: no printout under a real name.
        for (const QString &name : printouts())
            EXPECT_TRUE(name.startsWith(QLatin1Char('.'))) << name;
        EXPECT_TRUE(printer->lastFile().isEmpty());
    }
    file = printer->lastFile();
    ASSERT_FALSE(file.isEmpty()) << prompter.messages.size();
    EXPECT_EQ(printouts(), QStringList { QFileInfo(file).fileName() });
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith(
        "Spring Open - Seed prelims and timed finals 2"));
    EXPECT_EQ(prompter.status1, "Printout saved as " + file);

    const QString info = runTool("pdfinfo", { "-f", "1", "-l", "4", file });
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+4\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Page\\s+3 size:\\s+612 x 792")))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Page\\s+4 size:\\s+792 x 612")))
        << info.toStdString();
    const QString text = runTool("pdftotext", { "-layout", file, "-" });
    const QStringList pages = text.split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), 4);
    EXPECT_TRUE(pages[0].contains(QRegularExpression("Swimmer 1\\s")));
    EXPECT_TRUE(pages[2].contains("Page 3"));
    EXPECT_TRUE(pages[3].contains("Lane 4 timer"));
    EXPECT_TRUE(pages[3].contains("Timer sheet"));
    EXPECT_FALSE(pages[3].contains("Page 4")) << "the timer sheet numbers its own pages";
}

// A window that stays open while its command's job lives (a seeding dialog, the entry desk)
// prints each press as a job of its own: the press's file is written, and named on the status
// bar, when the press ends, not when the window closes. What the command printed before the
// press goes out as it was, what it prints after goes into a further file, and a document a
// press leaves open goes out with the press.
TEST_F(PdfPrinterTest, EachPressIsAFileOfItsOwnInsideItsCommand)
{
    if (!havePoppler())
        GTEST_SKIP() << "pdfinfo/pdftotext not installed";
    clsPrinters pr;
    const auto print = [&](const char *text, bool end) {
        pr.lPrintcr(QString::fromLatin1(text));
        if (end)
            pr.endDoc();
    };
    const QString command = QStringLiteral("Spring Open - Seed prelims and timed finals");
    struct Written
    {
        QString file;
        QString name; // the file name starts with it
        const char *text; // the one printout the file holds
    };
    std::vector<Written> written;
    {
        const PrintJob job(command);
        print("Before the window", true);
        {
            const PrintJob press({}, PrintJob::OwnFile);
            written.push_back({ printer->lastFile(), command, "Before the window" });
            print("First press", true);
        }
        written.push_back({ printer->lastFile(), command, "First press" });
        EXPECT_EQ(prompter.status1, "Printout saved as " + written.back().file);
        {
            const PrintJob press(QStringLiteral("Spring Open - Team scores"), PrintJob::OwnFile);
            print("Second press", false);
        }
        EXPECT_FALSE(printer->documentOpen());
        written.push_back({ printer->lastFile(), "Spring Open - Team scores", "Second press" });
        print("After the window", true);
        EXPECT_EQ(printer->lastFile(), written.back().file) << "not before the command ends";
    }
    written.push_back({ printer->lastFile(), command, "After the window" });

    EXPECT_EQ(printouts().size(), 4);
    const QStringList texts { "Before the window", "First press", "Second press",
        "After the window" };
    for (const Written &w : written) {
        SCOPED_TRACE(w.text);
        EXPECT_TRUE(QFileInfo(w.file).fileName().startsWith(w.name + ' '));
        const QString text = runTool("pdftotext", { "-layout", w.file, "-" });
        for (const QString &t : texts)
            EXPECT_EQ(text.contains(t), t == QLatin1String(w.text)) << text.toStdString();
    }
}
