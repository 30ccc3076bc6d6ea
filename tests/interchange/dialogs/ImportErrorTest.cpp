#include "interchange/dialogs/ImportError.h"
#include "entries/Swimmers.h"
#include "entries/team.h"
#include "interchange/SDIFile.h"
#include "interchange/dialogs/SdiCommands.h"
#include "meet/Events.h"
#include "platform/db/Database.h"
#include "platform/db/MeetFileLock.h"
#include "platform/paths/AppPaths.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinter.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "print/clsPrinters.h"
#include "support/MeetFixture.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

QByteArray record(std::initializer_list<std::pair<int, QByteArray>> fields)
{
    QByteArray out(160, ' ');
    for (const auto &[first, bytes] : fields)
        out.replace(first - 1, bytes.size(), bytes);
    return out + "\r\n";
}

const QByteArray A0 = record({ { 1, "A0" }, { 12, "01" } });
const QByteArray Z0 = record({ { 1, "Z0" } });

QByteArray c1(const QByteArray &code)
{
    return record({ { 1, "C1" }, { 12, "PC" + code }, { 18, code + " Club" } });
}

QByteArray d0(const QByteArray &name, const QByteArray &seed)
{
    return record({ { 1, "D0" }, { 12, name }, { 64, "11" }, { 66, "F" }, { 67, "F" },
        { 68, "100" }, { 72, "1" }, { 77, "1112" }, { 89, seed }, { 97, "Y" } });
}

} // namespace

class ImportErrorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_db = MeetFixture::createMeet(m_dir.filePath("meet.sqlite"));
        AppPaths::setCurrentFolder(m_dir.path());
        auto recorder = std::make_unique<RecordingPrinter>();
        m_paper = recorder.get();
        std::vector<std::unique_ptr<PrinterSurface>> list;
        list.push_back(std::move(recorder));
        Printers::install(std::move(list), 0);
        Events events;
        events.setDB(*m_db);
        events.openTable();
        events.AddNew();
        events.setEventNumber("1");
        events.setSex("F");
        events.setMinage(11);
        events.setMaxage(12);
        events.setDistance(100);
        events.setStrokeKey(1);
        events.update();
    }
    void TearDown() override
    {
        Printers::reset();
        AppPaths::setCurrentFolder({});
    }

    QString put(const QString &name, const QByteArray &bytes)
    {
        const QString path = QDir(m_dir.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;
    RecordingPrinter *m_paper = nullptr;
};

TEST_F(ImportErrorTest, ListsAndPrintsEveryMessage)
{
    clsPrinters printer;
    const QStringList messages { "No such event: Harper, Ann B", "No such event: Lee, Bo" };
    ImportError dialog(messages, &printer);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Error importing entry");
    auto *list = dialog.findChild<QListWidget *>("List1");
    auto *print = dialog.findChild<QPushButton *>("printit");
    auto *close = dialog.findChild<QPushButton *>("Cancel");
    ASSERT_TRUE(list && print && close);
    EXPECT_EQ(print->text(), "Print");
    EXPECT_EQ(close->text(), "Close");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), messages.at(1));
    // The messages' columns line up: every character is as wide as any other.
    const QFontMetrics letters(list->font());
    EXPECT_EQ(letters.horizontalAdvance("iiii1111"), letters.horizontalAdvance("MMMMWWWW"));

    print->click();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(m_paper->documents().size(), 1u);
    QStringList printed;
    for (const RecordingPrinter::Page &page : m_paper->documents().at(0).pages)
        printed << page.strings();
    EXPECT_EQ(printed, messages);

    close->click();
    EXPECT_FALSE(dialog.isVisible());
}

// The list shows only for an entry with a seed time whose event the meet lacks.
TEST_F(ImportErrorTest, ImportEntryFileShowsTheListOnlyWhenDue)
{
    SDIFile sdi;
    ScriptedPrompter prompter;
    QList<QStringList> shown;
    auto show = [&shown](const QStringList &messages, clsPrinters *) { shown << messages; };

    prompter.fileNames.push_back(put("found.sd3", A0 + c1("AAA") + d0("Ann, Lee", "1:10.00") + Z0));
    EXPECT_TRUE(SdiCommands::importEntryFile(sdi, *m_db, nullptr, prompter, show));
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(prompter.filters.at(0), SdiCommands::EntryFilter);

    prompter.fileNames.push_back(put("nt.sd3", A0 + c1("AAA") + d0("Bo, Lee", "NT") + Z0));
    QByteArray missing = d0("Cy, Lee", "35.00");
    missing.replace(67, 3, "50 ");
    prompter.fileNames.push_back(put("missing.sd3", A0 + c1("AAA") + missing + Z0));
    EXPECT_TRUE(SdiCommands::importEntryFile(sdi, *m_db, nullptr, prompter, show));
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(SdiCommands::importEntryFile(sdi, *m_db, nullptr, prompter, show));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.at(0).at(0).startsWith("No such event: Cy, Lee"));
    // The list ends with what the file did; as none of its entries found an event, the user
    // was asked whether to keep the swimmer it added (the scripted answer: Yes).
    EXPECT_EQ(shown.at(0).last(),
        "missing.sd3: 0 clubs and 1 swimmer added, 0 entries made, 1 entry found no event.");
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages.at(0).text.startsWith("Not one entry of \"missing.sd3\""));
    EXPECT_EQ(prompter.status2, shown.at(0).last());
    EXPECT_EQ(m_db->scalar("SELECT COUNT(*) FROM Swimmer WHERE Lname = 'Cy'").toInt(), 1);
    EXPECT_EQ(prompter.busyDepth, 0);
    EXPECT_GT(prompter.maxBusyDepth, 0);

    // Cancelled: nothing happens.
    EXPECT_FALSE(SdiCommands::importEntryFile(sdi, *m_db, nullptr, prompter, show));
}

// A club's late corrected entry file whose swimmer is found by her ID, her last name and birth
// date corrected there: the meet keeps its own, and the list names her, what the file gives and
// what the meet kept, with the file's whole summary after; the swimmer's row is as it was. A
// file that gives her names in capitals and her birth date as the meet holds them lists nothing.
TEST_F(ImportErrorTest, ALateCorrectedFileNamesWhatTheMeetKept)
{
    team clubs;
    clubs.setDB(*m_db);
    const int club = clubs.AddTeam(QStringLiteral("AAA"), QStringLiteral("AAA Club"), {}, {});
    Swimmers swimmers;
    swimmers.setDB(*m_db);
    QString sex = QStringLiteral("F");
    const int ada = swimmers.AddSwimmer(QStringLiteral("Ada"), {}, QStringLiteral("Kerns"), {}, 12,
        QDate(2013, 3, 7), sex, QStringLiteral("030713ADAKERN"), club, { true, false });
    auto swimmer = [&](const QByteArray &name, const QByteArray &born) {
        return record({ { 1, "D0" }, { 12, name }, { 56, born }, { 64, "12" }, { 66, "F" },
                   { 67, "F" }, { 68, "100" }, { 72, "1" }, { 77, "1112" }, { 89, "1:10.00" },
                   { 97, "Y" } })
            + record({ { 1, "D3" }, { 3, "030713ADAKERN" }, { 17, "Ada" } });
    };
    const QString row = "SELECT Frname || ' ' || Lname || ' ' || Birthday || ' ' || ID FROM "
                        "Swimmer WHERE SwimmerKey = ?";
    const QString before = m_db->scalar(row, { ada }).toString();

    SDIFile sdi;
    ScriptedPrompter prompter;
    QList<QStringList> shown;
    auto show = [&shown](const QStringList &messages, clsPrinters *) { shown << messages; };
    prompter.fileNames.push_back(
        put("late.sd3", A0 + c1("AAA") + swimmer("Kern, Ada", "03072014") + Z0));
    EXPECT_TRUE(SdiCommands::importEntryFile(sdi, *m_db, nullptr, prompter, show));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.at(0),
        (QStringList { "Ada Kerns (AAA): the file gives last name \"Kern\", birth date "
                       "03/07/2014; the meet kept \"Kerns\", 03/07/2013.",
            "late.sd3: 0 clubs and 0 swimmers added, 1 entry made, 1 swimmer whose names or "
            "birth date the file gives otherwise kept as the meet holds them." }));
    // The status line holds the summary as it did; the list holds it whole.
    EXPECT_EQ(prompter.status2, shown.at(0).last());
    EXPECT_EQ(m_db->scalar(row, { ada }).toString(), before);
    EXPECT_EQ(m_db->scalar("SELECT COUNT(*) FROM Swimmer").toInt(), 1);

    prompter.fileNames.push_back(
        put("again.sd3", A0 + c1("AAA") + swimmer("KERNS, ADA", "03072013") + Z0));
    EXPECT_TRUE(SdiCommands::importEntryFile(sdi, *m_db, nullptr, prompter, show));
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(m_db->scalar(row, { ada }).toString(), before);
}

// Every entry file of the folder, ".sd3" then ".cl2" in any case, each by name; a refused
// file is reported and the next one read; panel 2 names each file; the current folder stays
// the meet's.
TEST_F(ImportErrorTest, ImportAllFilesReadsTheFolder)
{
    QTemporaryDir clubs;
    ASSERT_TRUE(clubs.isValid());
    auto write = [&clubs](const QString &name, const QByteArray &bytes) {
        QFile file(QDir(clubs.path()).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const QString chosen = write("b.SD3", A0 + c1("BBB") + Z0);
    write("a.sd3", A0 + d0("Early, Amy", "1:00.00") + c1("AAA") + Z0); // refused
    write("c.cl2", A0 + c1("CCC") + Z0);
    write("B.CL2", A0 + c1("DDD") + Z0);
    write("notes.txt", "not an entry file");

    SDIFile sdi;
    ScriptedPrompter prompter;
    prompter.fileNames.push_back(chosen);
    EXPECT_TRUE(SdiCommands::importAllFiles(sdi, *m_db, nullptr, prompter, {}));

    // Panel 2 names each file before it is read and says what it added after, or that it was
    // not imported; panel 1 the club being read. Last, what the command did, all files
    // together.
    const QString oneClub = QStringLiteral(": 1 club and 0 swimmers added, 0 entries made.");
    EXPECT_EQ(prompter.statusTexts,
        (QStringList { "a.sd3", "\"a.sd3\" was not imported: nothing of it is in the meet.",
            "b.SD3", "BBB", "b.SD3" + oneClub, "B.CL2", "DDD", "B.CL2" + oneClub, "c.cl2", "CCC",
            "c.cl2" + oneClub,
            "3 of 4 files imported: 3 clubs and 0 swimmers added, 0 entries made." }));
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages.at(0).text.contains("a.sd3"));
    EXPECT_EQ(m_db->scalar("SELECT group_concat(TeamCode) FROM (SELECT TeamCode FROM Teams "
                           "ORDER BY TeamKey)")
                  .toString(),
        "BBB,DDD,CCC");
    EXPECT_EQ(QDir(AppPaths::currentFolder()), QDir(m_dir.path()));
}

namespace {

// Runs a step of the test when a status text is shown: a way into the middle of a command.
class StatusHookPrompter : public ScriptedPrompter
{
public:
    void status(const QString &text, int panel = 1) override
    {
        ScriptedPrompter::status(text, panel);
        if (onStatus)
            onStatus(text);
    }
    std::function<void(const QString &)> onStatus;
};

} // namespace

// The command's one commit fails (the meet file was moved while the last file was read, which
// the database refuses as it would a full disk): no file is in the meet, and nothing says one
// was. The failure is shown as any failed import, panel 2 is emptied, no list of a file's
// entries is shown and error.log is not written.
TEST_F(ImportErrorTest, ImportAllFilesWhoseCommitFailsReportsNothingImported)
{
    std::shared_ptr<MeetFileLock> claim = MeetFileLock::take(m_db->path());
    ASSERT_TRUE(claim);
    m_db->holdFile(claim);
    QTemporaryDir clubs;
    ASSERT_TRUE(clubs.isValid());
    const auto write = [&clubs](const QString &name, const QByteArray &bytes) {
        QFile file(QDir(clubs.path()).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    // a.sd3 has an entry whose event the meet lacks: kept, it would be listed and logged.
    QByteArray missing = d0("Cy, Lee", "35.00");
    missing.replace(67, 3, "50 ");
    const QString chosen
        = write("a.sd3", A0 + c1("AAA") + d0("Ann, Lee", "1:10.00") + missing + Z0);
    write("b.sd3", A0 + c1("BBB") + d0("Bo, Lee", "1:12.00") + Z0);

    const QString moved = QDir(m_dir.path()).filePath("moved.sqlite");
    StatusHookPrompter prompter;
    prompter.onStatus = [&](const QString &text) {
        if (text == "b.sd3") {
            EXPECT_TRUE(QFile::rename(m_db->path(), moved));
        }
    };
    prompter.fileNames.push_back(chosen);
    QList<QStringList> shown;
    auto show = [&shown](const QStringList &messages, clsPrinters *) { shown << messages; };
    SDIFile sdi;
    EXPECT_FALSE(SdiCommands::importAllFiles(sdi, *m_db, nullptr, prompter, show));

    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_TRUE(prompter.messages.back().text.contains("was moved or deleted"))
        << prompter.messages.back().text.toStdString();
    EXPECT_TRUE(prompter.status2.isEmpty()) << prompter.status2.toStdString();
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(m_dir.path()).filePath("error.log")));
    EXPECT_EQ(prompter.busyDepth, 0);
    EXPECT_EQ(m_db->scalar("SELECT COUNT(*) FROM Teams").toInt(), 0);
    EXPECT_EQ(m_db->scalar("SELECT COUNT(*) FROM Swimmer").toInt(), 0);
    EXPECT_EQ(m_db->scalar("SELECT COUNT(*) FROM Entry").toInt(), 0);
}
