// Printing through a real CUPS print server: the private server that the PrintServer.start
// fixture starts (print-server.sh) with three queues, two that print into PDF files and one
// that refuses every job. The program's printer layer finds them through CUPS_SERVER.

#include "foundation/SetupData.h"
#include "platform/db/Database.h"
#include "platform/printer/Printers.h"
#include "platform/printer/ui/SystemPrinter.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "print/Labels.h"
#include "print/clsPrinters.h"
#include "seeding/Seeding.h"
#include "support/MeetFixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// What the fixture wrote about the server it started.
struct ServerState
{
    QString server; // host:port
    QString pdfOut; // where the PDF queue's files land
    QString labelsOut; // the label queue's
    QString spool; // the server's copy of each job's document, as the program sent it
    QString pdfQueue;
    QString labelsQueue;
    QString refusingQueue;
    QString problem; // why there is no server; empty when there is one
};

ServerState readState()
{
    ServerState s;
    QFile file(QStringLiteral(POOLWICK_PRINT_SERVER_STATE));
    if (!file.open(QIODevice::ReadOnly)) {
        s.problem = QStringLiteral("No private print server is running (%1 is missing). Run these "
                                   "tests through ctest, whose PrintServer.start fixture starts "
                                   "it: ctest --test-dir build -R PrintServer")
                        .arg(file.fileName());
        return s;
    }
    // A small file of NAME=value lines written by print-server.sh.
    const QList<QByteArray> lines = file.read(64 * 1024).split('\n');
    for (const QByteArray &line : lines) {
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            continue;
        const QByteArray key = line.left(eq);
        const QString value = QString::fromUtf8(line.mid(eq + 1)).trimmed();
        if (key == "CUPS_SERVER")
            s.server = value;
        else if (key == "PDF_OUT")
            s.pdfOut = value;
        else if (key == "LABELS_OUT")
            s.labelsOut = value;
        else if (key == "SPOOL")
            s.spool = value;
        else if (key == "PDF_QUEUE")
            s.pdfQueue = value;
        else if (key == "LABELS_QUEUE")
            s.labelsQueue = value;
        else if (key == "REFUSING_QUEUE")
            s.refusingQueue = value;
    }
    if (s.server.isEmpty() || s.pdfOut.isEmpty() || s.labelsOut.isEmpty() || s.spool.isEmpty()
        || s.refusingQueue.isEmpty())
        s.problem = QStringLiteral("%1 does not describe a print server").arg(file.fileName());
    return s;
}

const ServerState &state()
{
    static const ServerState s = [] {
        ServerState read = readState();
        // Before the first use of the printer layer: CUPS reads these once. A default
        // destination named by the environment would stand in for the server's own.
        if (read.problem.isEmpty()) {
            qputenv("CUPS_SERVER", read.server.toLocal8Bit());
            qunsetenv("LPDEST");
            qunsetenv("PRINTER");
        }
        return read;
    }();
    return s;
}

// Runs a tool to its end within a bound; its standard output, or a null array when it failed.
QByteArray runTool(const QString &program, const QStringList &arguments, int seconds = 20)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(seconds * 1000)) {
        tool.kill();
        tool.waitForFinished(2000);
        ADD_FAILURE() << program.toStdString() << " did not finish within " << seconds << " s";
        return {};
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << arguments.join(' ').toStdString()
                      << " failed: " << tool.readAllStandardError().toStdString();
        return {};
    }
    QByteArray out = tool.readAllStandardOutput();
    return out.isNull() ? QByteArray("") : out;
}

QStringList pdfsIn(const QString &folder)
{
    QStringList out;
    for (const QString &name : QDir(folder).entryList({ QStringLiteral("*.pdf") }, QDir::Files))
        out << QDir(folder).filePath(name);
    return out;
}

int pageCount(const QString &pdf)
{
    static const QRegularExpression pages(
        QStringLiteral("^Pages:\\s+(\\d+)\\s*$"), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m
        = pages.match(QString::fromUtf8(runTool(QStringLiteral("pdfinfo"), { pdf })));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The base names of the fonts the PDF carries ("ABCDEF+LiberationSans-Bold" gives
// "LiberationSans-Bold").
QStringList fontsOf(const QString &pdf)
{
    QStringList names;
    const QList<QByteArray> lines = runTool(QStringLiteral("pdffonts"), { pdf }).split('\n');
    for (qsizetype i = 2; i < lines.size(); ++i) {
        QString name = QString::fromUtf8(lines[i]).section(QLatin1Char(' '), 0, 0);
        if (name.isEmpty())
            continue;
        const qsizetype plus = name.indexOf(QLatin1Char('+'));
        if (plus == 6)
            name = name.mid(7);
        if (!names.contains(name))
            names << name;
    }
    return names;
}

// The document of the job that printed into `pdf` as the server received it from the program
// (the PDF backend names its files "...-job_N.pdf").
QString sentDocument(const QString &pdf)
{
    static const QRegularExpression job(QStringLiteral("-job_(\\d+)\\.pdf$"));
    const QRegularExpressionMatch m = job.match(pdf);
    if (!m.hasMatch())
        return {};
    return QDir(state().spool)
        .filePath(QStringLiteral("d%1-001").arg(m.captured(1).toInt(), 5, 10, QLatin1Char('0')));
}

// The share of dark pixels on the first page, rendered small in grey.
double inkOnFirstPage(const QString &pdf, const QString &workFolder)
{
    const QString base = QDir(workFolder).filePath(QStringLiteral("page"));
    runTool(QStringLiteral("pdftoppm"),
        { QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
            QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-gray"),
            QStringLiteral("-singlefile"), pdf, base });
    const QImage page(base + QStringLiteral(".pgm"));
    if (page.isNull())
        return -1.0;
    qint64 dark = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (qGray(page.pixel(x, y)) < 128)
                ++dark;
        }
    }
    return double(dark) / double(qint64(page.width()) * page.height());
}

// Waits until the server has finished every job of the queue; false when one is still open
// after the bound.
bool queueDone(const QString &queue, int seconds = 60)
{
    QDeadlineTimer deadline(seconds * 1000);
    while (!deadline.hasExpired()) {
        const QByteArray open = runTool(QStringLiteral("lpstat"), { QStringLiteral("-o"), queue });
        if (!open.isNull() && open.trimmed().isEmpty())
            return true;
        QThread::msleep(200);
    }
    return false;
}

// The PDF files of the folder that are not in `before`, once the queue has finished.
QStringList newPdfs(const QString &queue, const QString &folder, const QStringList &before)
{
    EXPECT_TRUE(queueDone(queue)) << "jobs still open on " << queue.toStdString();
    QStringList out;
    for (const QString &pdf : pdfsIn(folder)) {
        if (!before.contains(pdf))
            out << pdf;
    }
    out.sort();
    return out;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PrintServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!state().problem.isEmpty())
            GTEST_FAIL() << state().problem.toStdString();
        ASSERT_TRUE(dir.isValid());
        db = MeetFixture::createMeet(dir.filePath(QStringLiteral("meet.sqlite")));
        SetupData setup;
        setup.setLanes(6);
        setup.setLaneOrder(QStringLiteral("3,4,2,5,1,6"));
        registerSystemPrinters(&prompter);
    }

    void TearDown() override
    {
        Printers::setPrompter(nullptr);
        Printers::registerProvider({});
        Printers::reset();
    }

    PrinterSurface *queue(const QString &name)
    {
        PrinterSurface *p = Printers::findByDevice(name);
        EXPECT_NE(p, nullptr) << name.toStdString() << " is not among the installed printers";
        return p;
    }

    // One event, entered by the swimmers of its sex (about half of `swimmers`), seeded into
    // heats of six.
    int seededEvent(int swimmers)
    {
        MeetFixture::Options options;
        options.clubs = 3;
        options.swimmers = swimmers;
        options.events = 1;
        options.relayEvents = 0;
        options.relayEntries = 0;
        options.individualEntries = swimmers;
        options.finalsEvery = 0;
        options.scratchPercent = 0;
        const MeetFixture::Contents meet = MeetFixture::build(*db, options);
        seeding.setDB(*db);
        const int event = meet.eventKeys.value(0);
        seeding.seedEvent(event, {});
        seeding.getEvent(event, {});
        return event;
    }

    // Three fonts told apart by family, so the PDF shows that each reached the paper.
    static void threeFonts(clsPrinters &printer)
    {
        printer.letHeaderFont({ QStringLiteral("Arial"), 14, true, false });
        printer.letSubHeadFont({ QStringLiteral("Times New Roman"), 12, false, false });
        printer.letPageFont({ QStringLiteral("Courier New"), 9, false, false });
    }

    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    Seeding seeding;
    ScriptedPrompter prompter;
};

} // namespace

// The printer list the print engine offers holds the server's queues by name, before the
// built-in "PDF file" printer; the server's default queue is current at first, and a queue
// chosen once is chosen again from the settings.
TEST_F(PrintServer, InstalledPrintersAreTheServersQueues)
{
    QStringList names;
    for (const PrinterSurface *p : Printers::installed())
        names << p->deviceName();
    for (const QString &name : { state().pdfQueue, state().labelsQueue, state().refusingQueue })
        EXPECT_TRUE(names.contains(name)) << name.toStdString();
    EXPECT_EQ(names.last(), QStringLiteral("PDF file"));
    EXPECT_EQ(Printers::current()->deviceName(), state().pdfQueue);
    for (const QString &name : { state().pdfQueue, state().labelsQueue }) {
        const PrinterSurface *p = queue(name);
        ASSERT_NE(p, nullptr);
        EXPECT_GT(p->pageWidth(), 10000) << name.toStdString();
        EXPECT_GT(p->pageHeight(), p->pageWidth()) << name.toStdString();
    }

    // A queue chosen as the page printer is found again by the names the settings keep
    // (device and driver name, as the server gives them) when the next wrapper is made.
    clsPrinters(nullptr).setPagePrinter(queue(state().labelsQueue));
    Printers::setCurrent(queue(state().pdfQueue));
    const clsPrinters next;
    EXPECT_EQ(next.pagePrinter()->deviceName(), state().labelsQueue);
    EXPECT_EQ(Printers::current()->deviceName(), state().labelsQueue);
}

// A heat sheet of three pages printed on the queue chosen as the page printer comes back from
// the server as one PDF of three pages, in the three fonts, with ink on its first page. Copies
// are printed by printing again, never asked of the printer: two copies come back as two jobs
// of three pages each.
TEST_F(PrintServer, HeatSheetOnThePagePrinterComesBackAsOnePdf)
{
    const int event = seededEvent(440);
    const QStringList before = pdfsIn(state().pdfOut);

    clsPrinters printer;
    printer.setPagePrinter(queue(state().pdfQueue));
    ASSERT_EQ(Printers::current()->deviceName(), state().pdfQueue);
    threeFonts(printer);
    printer.setPageNum(1);
    seeding.printSeeding(event, printer);
    // The engine's own count of the pages it laid out; the sheet is sized for three.
    ASSERT_EQ(printer.getPageNum(), 3);

    QStringList pdfs = newPdfs(state().pdfQueue, state().pdfOut, before);
    ASSERT_EQ(pdfs.size(), 1) << pdfs.join(' ').toStdString();
    EXPECT_EQ(pageCount(pdfs[0]), 3);
    // The server prints the fonts as shapes; the document it was sent names them.
    const QString sent = sentDocument(pdfs[0]);
    EXPECT_EQ(pageCount(sent), 3);
    const QStringList fonts = fontsOf(sent);
    for (const char *family : { "LiberationSans-Bold", "LiberationSerif", "LiberationMono" }) {
        EXPECT_TRUE(fonts.contains(QString::fromLatin1(family)))
            << family << " not in " << fonts.join(' ').toStdString();
    }
    EXPECT_GT(inkOnFirstPage(pdfs[0], dir.path()), 0.005);
    EXPECT_TRUE(prompter.messages.empty());

    // Two copies: the sheet printed twice over the same wrapper, two jobs of three pages.
    const QStringList beforeCopies = pdfsIn(state().pdfOut);
    for (int copy = 1; copy <= 2; ++copy)
        seeding.printSeeding(event, printer);
    pdfs = newPdfs(state().pdfQueue, state().pdfOut, beforeCopies);
    ASSERT_EQ(pdfs.size(), 2) << pdfs.join(' ').toStdString();
    for (const QString &pdf : pdfs)
        EXPECT_EQ(pageCount(pdf), 3) << pdf.toStdString();
    EXPECT_TRUE(prompter.messages.empty());
}

// A job the queue refuses is reported through the prompter, naming the printer and the
// server's reason; the meet and its settings are as they were, and the printer stays chosen
// for the next try.
TEST_F(PrintServer, RefusedJobIsReportedAndNothingIsLost)
{
    const int event = seededEvent(20);
    clsPrinters printer;
    printer.setPagePrinter(queue(state().refusingQueue));
    ASSERT_EQ(Printers::current()->deviceName(), state().refusingQueue);
    const QString settingsFile = SetupData().meetFile();
    const QByteArray settingsBefore = fileBytes(settingsFile);
    ASSERT_FALSE(settingsBefore.isEmpty());
    const QString seedsSql
        = QStringLiteral("SELECT group_concat(ResultKey || ':' || Heat || ':' || Lane, ',') FROM "
                         "(SELECT ResultKey, Heat, Lane FROM Seeding ORDER BY ResultKey)");
    const QString seedsBefore = db->scalar(seedsSql).toString();
    ASSERT_FALSE(seedsBefore.isEmpty());
    const QStringList before = pdfsIn(state().pdfOut);

    seeding.printSeeding(event, printer);

    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
        QStringLiteral(
            "The printout could not be sent to the printer %1: Destination \"%1\" is not "
            "accepting jobs.")
            .arg(state().refusingQueue));
    EXPECT_EQ(fileBytes(settingsFile), settingsBefore);
    EXPECT_EQ(db->scalar(seedsSql).toString(), seedsBefore);
    EXPECT_EQ(Printers::current()->deviceName(), state().refusingQueue);
    EXPECT_FALSE(Printers::current()->documentOpen());
    EXPECT_EQ(newPdfs(state().pdfQueue, state().pdfOut, before), QStringList());
}

// The label printer on a second queue while the page printer stays on the first: the labels
// go to the second queue, and the page printer is current again after them, so the next
// report goes to paper.
TEST_F(PrintServer, LabelsGoToTheirOwnQueueAndThePagePrinterComesBack)
{
    clsPrinters printer;
    printer.setPagePrinter(queue(state().pdfQueue));
    {
        Labels chooser;
        chooser.setLabelPrinter(queue(state().labelsQueue));
    }
    const QStringList pagesBefore = pdfsIn(state().pdfOut);
    const QStringList labelsBefore = pdfsIn(state().labelsOut);

    {
        Labels labels;
        ASSERT_EQ(Printers::current()->deviceName(), state().labelsQueue);
        for (int n = 1; n <= 4; ++n)
            labels.printLabel({ QStringLiteral("Swimmer %1").arg(n), QStringLiteral("Club"),
                QStringLiteral("Town") });
        labels.endDoc();
        EXPECT_EQ(Printers::current()->deviceName(), state().pdfQueue);
    }
    const QStringList labelJobs = newPdfs(state().labelsQueue, state().labelsOut, labelsBefore);
    ASSERT_EQ(labelJobs.size(), 1);
    EXPECT_EQ(pageCount(labelJobs[0]), 1);
    EXPECT_EQ(newPdfs(state().pdfQueue, state().pdfOut, pagesBefore), QStringList());

    printer.setPageNum(1);
    printer.lPrintcr(QStringLiteral("After the labels"));
    printer.endDoc();
    const QStringList pageJobs = newPdfs(state().pdfQueue, state().pdfOut, pagesBefore);
    ASSERT_EQ(pageJobs.size(), 1);
    EXPECT_EQ(pageCount(pageJobs[0]), 1);
    EXPECT_EQ(
        newPdfs(state().labelsQueue, state().labelsOut, labelJobs + labelsBefore), QStringList());
    EXPECT_TRUE(prompter.messages.empty());
}
