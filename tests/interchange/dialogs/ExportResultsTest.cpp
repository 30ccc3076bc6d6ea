/*
 * Tests the results-export dialog and the verification-file dialog against a real meet database in
 * a temporary folder. Each test drives the dialog's widgets, found by object name, and feeds file
 * names and reads messages and status through a ScriptedPrompter. The SDIFile and printer are
 * fixture members handed to the dialog. Written files are read back and checked by picking records
 * by their two-character type. Settings, the current folder and lsclist.dat are shared state, so
 * SetUp points them at the temporary folder and TearDown undoes them.
 */
#include "interchange/dialogs/ExportResults.h"
#include "entries/team.h"
#include "foundation/LscList.h"
#include "foundation/SetupData.h"
#include "interchange/QtPrinting.h"
#include "interchange/SDIFile.h"
#include "platform/db/Database.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "print/clsPrinters.h"
#include "support/ListSelection.h"
#include "support/MeetFixture.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives an empty array when the file cannot be opened, so an ASSERT on emptiness also catches a
// file that was never written.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The records of an interchange file whose first two columns are `type`.
QList<QByteArray> records(const QByteArray &bytes, const QByteArray &type)
{
    QList<QByteArray> out;
    // Splitting on '\n' leaves any '\r' at a line's end; the tests read only leading columns, so
    // it does not affect them.
    for (const QByteArray &line : bytes.split('\n')) {
        if (line.startsWith(type))
            out << line;
    }
    return out;
}

} // namespace

class ExportResultsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The current folder and data path both point at the meet's folder, so proposed file
        // names, settings and debug.log all land inside the temporary directory.
        m_db = MeetFixture::createMeet(m_dir.filePath("Spring Meet.sqlite"), 2);
        AppPaths::setCurrentFolder(m_dir.path());
        ASSERT_TRUE(SetupData().setDataPath(m_dir.filePath("Spring Meet.sqlite")));
        team clubs;
        clubs.setDB(*m_db);
        // Four clubs, one with an empty code and one with a '/'; the list checks expect only the
        // three non-empty codes, sorted.
        for (const char *code : { "SEA", "", "BAY", "A/B" })
            clubs.AddTeam(QString::fromLatin1(code), "Club", "Club", "PC");
    }
    void TearDown() override
    {
        AppPaths::setCurrentFolder({});
        // Removing lsclist.dat keeps a committee list written by one test from reaching the next
        // test's dialog.
        QFile::remove(QDir(AppPaths::programDataDir()).filePath("lsclist.dat"));
    }

    template<class T>
    T *find(QWidget &dialog, const char *name)
    {
        // A missing widget fails the test with its object name.
        T *w = dialog.findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    QStringList listed(QWidget &dialog)
    {
        QStringList out;
        auto *list = find<QListWidget>(dialog, "lsTeams");
        // A selected item gets a trailing "*", so one list comparison checks both order and
        // selection.
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text() + (list->item(i)->isSelected() ? "*" : "");
        return out;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;
    ScriptedPrompter m_prompter;
    SDIFile m_sdi;
    clsPrinters m_printer;
};

// A committee list over the bound it shares with the club and set-up dialogs is reported; the
// box then offers no codes.
TEST_F(ExportResultsTest, CommitteeListOverItsBoundIsReported)
{
    QFile lsc(QDir(AppPaths::programDataDir()).filePath("lsclist.dat"));
    ASSERT_TRUE(lsc.open(QIODevice::WriteOnly));
    // One byte over the shared bound is enough to be refused.
    lsc.write(QByteArray(LscList::MaxBytes + 1, 'P'));
    lsc.close();
    ExportResults dialog(*m_db, m_sdi, m_printer, m_prompter);
    EXPECT_EQ(find<QComboBox>(dialog, "cbLSC")->count(), 0);
    ASSERT_EQ(m_prompter.messages.size(), 1u);
    EXPECT_TRUE(m_prompter.messages[0].text.contains("too large"))
        << m_prompter.messages[0].text.toStdString();
}

TEST_F(ExportResultsTest, OpensFilledFromTheMeetAndItsSettings)
{
    SetupData settings;
    settings.putProfile("Meet", "SwimOrg", "3");
    settings.setTown("Bay Town");
    settings.setDefLSC("PC");
    QFile lsc(QDir(AppPaths::programDataDir()).filePath("lsclist.dat"));
    ASSERT_TRUE(lsc.open(QIODevice::WriteOnly));
    // The blank line is dropped: the box is expected to hold three codes, with NE third.
    lsc.write("PC\r\nSI\r\n\r\nNE\r\n");
    lsc.close();

    // The dialog is opened twice; the second must show the same values, so opening and closing one
    // leaves nothing that changes the next.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        ExportResults dialog(*m_db, m_sdi, m_printer, m_prompter);
        EXPECT_EQ(dialog.windowTitle(), "Export Results SD3 File");
        EXPECT_EQ(listed(dialog), QStringList({ "A/B", "BAY", "SEA" }));
        // A stored SwimOrg of "3" shows as NCAA.
        EXPECT_EQ(find<QComboBox>(dialog, "cbSwimOrg")->currentText(), "NCAA");
        EXPECT_EQ(find<QComboBox>(dialog, "cbMeetType")->currentIndex(), -1);
        EXPECT_EQ(find<QComboBox>(dialog, "cbMeetType")->count(), 13);
        auto *lscBox = find<QComboBox>(dialog, "cbLSC");
        EXPECT_EQ(lscBox->count(), 3);
        EXPECT_EQ(lscBox->itemText(2), "NE");
        EXPECT_EQ(lscBox->currentText(), "PC");
        EXPECT_EQ(find<QLineEdit>(dialog, "txTown")->text(), "Bay Town");
        EXPECT_EQ(find<QLineEdit>(dialog, "txContact")->text(), "the coach");
        EXPECT_EQ(find<QLineEdit>(dialog, "txMeetname")->text(), "Fixture Championship");
        EXPECT_EQ(find<QLineEdit>(dialog, "txStartdate")->text(), "06/12/2026");
        // The meet swims long course: the second option of each frame.
        EXPECT_TRUE(find<QRadioButton>(dialog, "prelimcourse(1)")->isChecked());
        EXPECT_TRUE(find<QRadioButton>(dialog, "finalcourse(1)")->isChecked());
        EXPECT_TRUE(find<QRadioButton>(dialog, "opCum")->isChecked());
        EXPECT_EQ(find<QLineEdit>(dialog, "txSplitdist")->text(), "50");

        auto *all = find<QCheckBox>(dialog, "Exportall");
        // A first click selects every club and a second clears them all.
        all->click();
        EXPECT_EQ(listed(dialog), QStringList({ "A/B*", "BAY*", "SEA*" }));
        all->click();
        EXPECT_EQ(listed(dialog), QStringList({ "A/B", "BAY", "SEA" }));
    }
}

TEST_F(ExportResultsTest, ProposesAFileInTheMeetsFolder)
{
    const QString db = m_dir.filePath("Spring Meet.sqlite");
    struct Case
    {
        QStringList codes;
        QString name;
    };
    // One club gives its code with '/' removed plus "Result.sd3", so "A/B" gives "ABResult.sd3"
    // and "../X" gives "..XResult.sd3"; none or several give the database's base name with ".sd3".
    const Case cases[] = {
        { {}, "Spring Meet.sd3" },
        { { "SEA" }, "SEAResult.sd3" },
        { { "A/B" }, "ABResult.sd3" },
        { { "../X" }, "..XResult.sd3" },
        { { "SEA", "BAY" }, "Spring Meet.sd3" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.codes.join(',').toStdString());
        EXPECT_EQ(ExportResults::proposedName(db, c.codes), QDir(m_dir.path()).filePath(c.name));
    }
    // Indexes 0 to 12 map in order to these codes, and -1 (no type chosen) to "0".
    const char *codes[] = { "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "A", "B", "C" };
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(ExportResults::meetTypeCode(i), codes[i]);
    EXPECT_EQ(ExportResults::meetTypeCode(-1), "0");
}

TEST_F(ExportResultsTest, ExportWritesTheChosenClubsAndSavesTheSettings)
{
    SetupData().putProfile("Meet", "SwimOrg", "3");
    ExportResults dialog(*m_db, m_sdi, m_printer, m_prompter);
    auto *list = find<QListWidget>(dialog, "lsTeams");
    // Item 2 is SEA because the list is sorted A/B, BAY, SEA.
    list->item(2)->setSelected(true); // SEA
    find<QComboBox>(dialog, "cbMeetType")->setCurrentIndex(11); // Open
    find<QLineEdit>(dialog, "txTown")->setText("Lake Town");

    // Cancelled: nothing written, the settings saved all the same.
    m_prompter.fileNames.push_back({});
    find<QPushButton>(dialog, "Export")->click();
    EXPECT_EQ(SetupData().getTown(), "Lake Town");
    EXPECT_TRUE(list->item(2)->isSelected());

    const QString target = m_dir.filePath("out.sd3");
    m_prompter.fileNames.push_back(target);
    find<QPushButton>(dialog, "Export")->click();
    const QByteArray bytes = readAll(target);
    ASSERT_FALSE(bytes.isEmpty());
    const QList<QByteArray> b1 = records(bytes, "B1");
    ASSERT_EQ(b1.size(), 1);
    // Offset 2 is column 3, the organisation code; offset 120 is column 121, where index 11 is
    // written as "B".
    EXPECT_EQ(b1.first().mid(2, 1), "3"); // NCAA
    EXPECT_EQ(b1.first().mid(120, 1), "B"); // Open
    EXPECT_EQ(records(bytes, "C1").size(), 1);
    // The club written has lost its choice.
    EXPECT_FALSE(list->item(2)->isSelected());
    EXPECT_EQ(m_prompter.status1, "Results file saved as " + target);
}

TEST_F(ExportResultsTest, AFailedExportLeavesNoFile)
{
    ExportResults dialog(*m_db, m_sdi, m_printer, m_prompter);
    // The writer is replaced by one that always fails with "disk full", so the export must report
    // that text, create no file and set no status, while still saving the typed zip.
    m_sdi.setFileWriter([](const QString &, const QByteArray &, QString *error) {
        *error = "disk full";
        return false;
    });
    const QString target = m_dir.filePath("out.sd3");
    m_prompter.fileNames.push_back(target);
    find<QLineEdit>(dialog, "txZip")->setText("99999");
    find<QPushButton>(dialog, "Export")->click();
    EXPECT_FALSE(QFile::exists(target));
    ASSERT_EQ(m_prompter.messages.size(), 1u);
    EXPECT_TRUE(m_prompter.messages.front().text.contains("disk full"));
    EXPECT_EQ(SetupData().getZip(), "99999");
    EXPECT_TRUE(m_prompter.status1.isEmpty()) << "a failure is not reported as written";
}

TEST_F(ExportResultsTest, VerificationFileUsesTheMeetNameAndCodeOne)
{
    SetupData().putProfile("Meet", "SwimOrg", "3");
    // One club, three swimmers and two individual events with no relays gives exactly three
    // swimmer records to count.
    MeetFixture::build(*m_db, [] {
        MeetFixture::Options o;
        o.clubs = 1;
        o.swimmers = 3;
        o.events = 2;
        o.relayEvents = 0;
        o.individualEntries = 3;
        o.relayEntries = 0;
        return o;
    }());
    // The SDIFile needs the database and printer before the verification dialog is built.
    m_sdi.setDB(*m_db, &m_printer);
    ExporUSSVer dialog(*m_db, m_sdi, m_prompter);
    EXPECT_EQ(dialog.windowTitle(), "Export USS verification file");
    find<QLineEdit>(dialog, "txContactname")->setText("Jo Coach");
    const QString target = m_dir.filePath("verify.sd3");
    m_prompter.fileNames.push_back(target);
    find<QPushButton>(dialog, "writeFile")->click();
    const QByteArray bytes = readAll(target);
    ASSERT_FALSE(bytes.isEmpty());
    // The organisation code of the file, the club and every swimmer record (a D3's column 3
    // starts the swimmer's ID).
    int swimmers = 0;
    for (const QByteArray &type : { QByteArray("A0"), QByteArray("C1"), QByteArray("D0") }) {
        for (const QByteArray &line : records(bytes, type)) {
            // Each record must carry "1" even though the stored SwimOrg is 3.
            EXPECT_EQ(line.mid(2, 1), "1") << line.left(20).toStdString();
            swimmers += type == "D0";
        }
    }
    EXPECT_EQ(swimmers, 3);
    // The meet name must reach debug.log in the meet's folder.
    EXPECT_TRUE(readAll(m_dir.filePath("debug.log")).contains("meet name=Fixture Championship"));
    EXPECT_EQ(m_prompter.status1, "Verification file saved as " + target);
}

// The clubs to export take Shift+click ranges and Ctrl+click toggles.
TEST_F(ExportResultsTest, TheClubListSelectsAsDesktopListsDo)
{
    team clubs;
    clubs.setDB(*m_db);
    // A fifth club gives the list four non-empty codes (A/B, BAY, SEA, TAC) for the range and
    // toggle checks.
    clubs.AddTeam(QStringLiteral("TAC"), "Club", "Club", "PC");
    ExportResults dialog(*m_db, m_sdi, m_printer, m_prompter);
    expectDesktopSelection(find<QListWidget>(dialog, "lsTeams"));
}
