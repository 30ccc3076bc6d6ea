/*
 * Tests the club dialogs against a real meet database that the fixture creates in a temporary
 * directory for each test, with the settings pointed at it and "PV" as the default committee code.
 * Helpers find the dialog's child widgets by object name and drive them as a user would: typing
 * into boxes, picking from the committee combo box and the club list, and clicking buttons.
 * Results are then read back from the Teams, Swimmer, Entry and Results tables with SQL. The
 * ScriptedPrompter records every message in place of a real message box and hands out the answers
 * queued on it. The committee list file lives at one fixed path in the program data directory, so
 * it is removed after each test.
 */
#include "entries/dialogs/AddTeam.h"
#include "entries/dialogs/ChangeTeam.h"
#include "entries/dialogs/SetupMeet.h"

#include "entries/Entry.h"
#include "entries/Swimmers.h"
#include "entries/team.h"
#include "foundation/LscList.h"
#include "foundation/SetupData.h"
#include "meet/Events.h"
#include "platform/db/Database.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "support/MeetFixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

class ClubDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Stops the test before anything uses a database path inside a directory that could not be
        // made.
        ASSERT_TRUE(m_dir.isValid());
        const QString path = m_dir.filePath(QStringLiteral("meet.sqlite"));
        m_db = MeetFixture::createMeet(path);
        // The default committee code set here is what the committee box shows after the dialog
        // opens and after Clear.
        ASSERT_TRUE(settings.setDataPath(path));
        ASSERT_TRUE(settings.setDefLSC("PV"));
    }
    void TearDown() override
    {
        // lsclist.dat is written at a fixed path shared by all tests, so a list left behind would
        // change what the next test's dialogs offer.
        QFile::remove(QDir(AppPaths::programDataDir()).filePath("lsclist.dat"));
    }

    Database &db() { return *m_db; }
    // Runs a one-value query with bound values and returns it as an int; the tests use it for
    // COUNT(*).
    int count(const QString &sql, const QVariantList &values = {})
    {
        return m_db->scalar(sql, values).toInt();
    }
    // A new dialog replaces and destroys the previous one. Tests write the committee list before
    // calling this, because the combo box count is checked right after opening.
    void openAddTeam() { addTeam = std::make_unique<AddTeam>(db(), prompter); }
    // Looks up a child of the open AddTeam dialog by object name. If it is missing, the test
    // failure names the widget.
    template<typename T = QLineEdit>
    T *control(const char *name)
    {
        T *widget = addTeam->findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    void type(const char *name, const QString &text) { control(name)->setText(text); }
    QString text(const char *name) { return control(name)->text(); }
    void click(const char *name) { control<QPushButton>(name)->click(); }
    void setLsc(const QString &lsc) { control<QComboBox>("lscList")->setCurrentText(lsc); }
    // Returns the club list texts in row order.
    QStringList codes()
    {
        QStringList list;
        auto *teams = control<QListWidget>("lsTeams");
        for (int i = 0; i < teams->count(); ++i)
            list << teams->item(i)->text();
        return list;
    }
    // The field name is formatted into the statement, while the key is bound.
    QVariant clubField(int key, const char *field)
    {
        return db().scalar(
            QStringLiteral("SELECT %1 FROM Teams WHERE TeamKey = ?").arg(field), { key });
    }
    // Each box gets the tag, a dash and the four characters after the "tx" prefix. For example,
    // "one" with "txCoach" gives "one-Coac" and with "txEmail" gives "one-Emai". The two state
    // boxes, limited to two characters, get the tag's first two letters, such as "on".
    void fillDetails(const QString &tag)
    {
        const char *boxes[] = { "txTeamName", "txShortname", "txContact", "txCoach", "txAdd1",
            "txAdd2", "txTown", "txZip", "txPhone", "txFax", "txTeamTown", "txEmail" };
        for (const char *box : boxes)
            type(box, tag + QLatin1Char('-') + QLatin1String(box).mid(2, 4));
        type("txState", tag.left(2));
        type("txTeamState", tag.left(2));
    }

    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;
    SetupData settings;
    ScriptedPrompter prompter;
    std::unique_ptr<AddTeam> addTeam;
};

} // namespace

TEST_F(ClubDialogsTest, AddTeamStoresAndFindsClubs)
{
    // The list uses CRLF line ends, with each line being a code and then the committee name.
    QFile list(QDir(AppPaths::programDataDir()).filePath("lsclist.dat"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("NY Niagara\r\nPV Potomac Valley\r\n");
    list.close();
    openAddTeam();
    auto *lsc = control<QComboBox>("lscList");
    ASSERT_EQ(lsc->count(), 2);
    EXPECT_EQ(lsc->itemText(0), "NY Niagara");
    // "PV" here comes from the default code in the settings, not from an item's full text.
    EXPECT_EQ(lsc->currentText(), "PV");
    EXPECT_FALSE(control<QPushButton>("saveChanges")->isEnabled());
    EXPECT_EQ(control("txTeamCode")->maxLength(), 10);
    EXPECT_EQ(control("txState")->maxLength(), 2);

    // Nothing typed: nothing added.
    click("AddTeam");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Teams"), 0);

    type("txTeamCode", "abc");
    // The code typed in lower case is stored as "ABC", and the lower-case pick "ny Niagara" is
    // stored as just "NY". getNewTeam still returns the code as typed.
    setLsc("ny Niagara");
    fillDetails("one");
    click("AddTeam");
    ASSERT_EQ(count("SELECT COUNT(*) FROM Teams"), 1);
    const int abc = addTeam->newTeamKey();
    EXPECT_EQ(addTeam->getNewTeam(), "abc");
    EXPECT_EQ(clubField(abc, "TeamCode").toString(), "ABC");
    EXPECT_EQ(clubField(abc, "LSC").toString(), "NY");
    EXPECT_EQ(clubField(abc, "Coach").toString(), "one-Coac");
    EXPECT_EQ(clubField(abc, "Email").toString(), "one-Emai");
    EXPECT_EQ(codes(), QStringList({ "ABC" }));

    // The same code and LSC again: no second row; address and contact rewritten, the name
    // kept.
    type("txTeamCode", "ABC");
    // The committee box still holds "NY" from the first add, so code and committee both match the
    // stored club.
    fillDetails("two");
    click("AddTeam");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Teams"), 1);
    EXPECT_EQ(addTeam->newTeamKey(), abc);
    EXPECT_EQ(clubField(abc, "Contact").toString(), "two-Cont");
    EXPECT_EQ(clubField(abc, "Address").toString(), "two-Add1");
    EXPECT_EQ(clubField(abc, "TeamName").toString(), "one-Team");

    // Clear, then a new club: none of the first club's data.
    click("Clearit");
    EXPECT_EQ(text("txCoach"), "");
    EXPECT_EQ(control<QComboBox>("lscList")->currentText(), "PV");
    type("txTeamCode", "abc");
    click("AddTeam");
    ASSERT_EQ(count("SELECT COUNT(*) FROM Teams"), 2);
    const int second = addTeam->newTeamKey();
    ASSERT_NE(second, abc);
    EXPECT_EQ(clubField(second, "LSC").toString(), "PV");
    // The second club had only its code typed, so every other field reads back as an empty string.
    for (const char *field : { "Coach", "Fax", "Contact", "Address", "Email", "TeamName" })
        EXPECT_EQ(clubField(second, field).toString(), "") << field;

    // Two clubs with one code: each list entry shows its own club; one without a coach shows
    // "the coach".
    auto *teams = control<QListWidget>("lsTeams");
    // Both rows show the same code, so each row's club is told apart by the key stored under
    // Qt::UserRole.
    ASSERT_EQ(codes(), QStringList({ "ABC", "ABC" }));
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        teams->setCurrentRow(row);
        const int key = teams->item(row)->data(Qt::UserRole).toInt();
        EXPECT_EQ(control<QComboBox>("lscList")->currentText(), key == abc ? "NY" : "PV");
        EXPECT_EQ(text("txCoach"), key == abc ? "two-Coac" : "the coach");
        EXPECT_TRUE(control<QPushButton>("saveChanges")->isEnabled());
    }

    // Save changes writes the picked club.
    type("txTeamName", "Renamed");
    type("txFax", "555-9");
    click("saveChanges");
    // After the loop the current row is the last one set, row 1.
    const int picked = teams->currentItem()->data(Qt::UserRole).toInt();
    EXPECT_EQ(clubField(picked, "TeamName").toString(), "Renamed");
    EXPECT_EQ(clubField(picked, "Fax").toString(), "555-9");
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(ClubDialogsTest, DeleteTeamAsksAndTakesEverythingTheClubHolds)
{
    // Relay entries and the results written by swim give the doomed club relay swimmers and Splits
    // rows for the delete to clear.
    MeetFixture::Options options;
    options.clubs = 2;
    options.swimmers = 10;
    options.relayEntries = 4;
    const MeetFixture::Contents meet = MeetFixture::build(db(), options);
    MeetFixture::swim(db(), meet);
    const int doomed = meet.clubKeys[0];
    const int kept = meet.clubKeys[1];
    // Counted before the delete, so the total afterwards can show the kept club lost no results.
    const int keptSwims = count("SELECT COUNT(*) FROM Results INNER JOIN Entry ON "
                                "Results.Entrykey = Entry.Entrykey INNER JOIN Swimmer ON "
                                "Entry.SwimmerKey = Swimmer.SwimmerKey WHERE Swimmer.TeamKey = ?",
        { kept });
    // These guards make sure the relay and split paths of the delete have something to remove.
    ASSERT_GT(
        count("SELECT COUNT(*) FROM Swimmer WHERE TeamKey = ? AND RelayTeam <> 0", { doomed }), 0);
    ASSERT_GT(count("SELECT COUNT(*) FROM Splits"), 0);
    openAddTeam();
    auto *teams = control<QListWidget>("lsTeams");

    click("DeleteTeam"); // none picked
    EXPECT_TRUE(prompter.messages.empty());

    // The list order is not assumed; the doomed club's row is found by its key.
    int row = -1;
    for (int i = 0; i < teams->count(); ++i) {
        if (teams->item(i)->data(Qt::UserRole).toInt() == doomed)
            row = i;
    }
    ASSERT_GE(row, 0);
    teams->setCurrentRow(row);
    const QString code = teams->item(row)->text();
    // The queued No makes the first delete a refusal. The second click, with no answer queued,
    // goes ahead.
    prompter.answers.push_back(Prompter::No);
    click("DeleteTeam");
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.contains(code));
    // The low three bits of the style hold the button set, which must be Yes/No.
    EXPECT_EQ(prompter.messages[0].style & 7, Prompter::YesNo);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Teams"), 2);

    click("DeleteTeam");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Teams WHERE TeamKey = ?", { doomed }), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Swimmer WHERE TeamKey = ?", { doomed }), 0);
    // Nothing of the club's swims is left behind, and the other club keeps all of its own.
    const char *orphans[] = {
        "SELECT COUNT(*) FROM Entry WHERE SwimmerKey NOT IN (SELECT SwimmerKey FROM Swimmer)",
        "SELECT COUNT(*) FROM Results WHERE Entrykey NOT IN (SELECT Entrykey FROM Entry)",
        "SELECT COUNT(*) FROM Seeding WHERE ResultKey NOT IN (SELECT ResultKey FROM Results)",
        "SELECT COUNT(*) FROM Splits WHERE ResultKey NOT IN (SELECT ResultKey FROM Results)",
        "SELECT COUNT(*) FROM RelayNames WHERE ResultKey NOT IN (SELECT ResultKey FROM Results)",
    };
    // Each query counts rows whose parent row is gone, following the chain Swimmer → Entry →
    // Results → Seeding, Splits and RelayNames.
    for (const char *sql : orphans)
        EXPECT_EQ(count(QString::fromLatin1(sql)), 0) << sql;
    EXPECT_EQ(count("SELECT COUNT(*) FROM Results"), keptSwims);
    EXPECT_EQ(codes().size(), 1);
    // The list was filled again: nothing is picked, so nothing is saved or deleted.
    click("saveChanges");
    click("DeleteTeam");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Teams"), 1);
}

TEST_F(ClubDialogsTest, ChangeTeamMovesTheSwimmerWithItsEntries)
{
    // The club, swimmer, event and entry are made through the model objects, so the swimmer has
    // exactly one entry.
    team clubs;
    clubs.setDB(db());
    const int from = clubs.AddTeam("AAA", "A club", {}, "NY");
    const int to = clubs.AddTeam("BBB", "B club", {}, "NY");
    Swimmers swimmers;
    swimmers.setDB(db());
    QString sex = "F";
    const int kid
        = swimmers.AddSwimmer("Ann", {}, "Lee", "Ann", 10, QDate(), sex, {}, from, { true, false });
    Events events;
    events.setDB(db());
    events.openTable();
    events.AddNew();
    events.setEventNumber("1");
    events.setStrokeKey(1);
    events.setDistance(50);
    events.setMaxage(10);
    events.setSex("F");
    events.update();
    Entry entry;
    entry.setDB(db());
    // A single entry, which also leaves one Results row, as the last check expects.
    entry.AddSwimmer(kid, events.eventkey(), 1, 30.0f, 0, 0);

    {
        // Change stays disabled until a club is picked. Cancel must leave the swimmer's club
        // unchanged.
        ChangeTeam dialog(db(), prompter, kid, "Ann Lee 10");
        EXPECT_EQ(dialog.findChild<QLabel *>("lbKidname")->text(), "Ann Lee 10");
        auto *change = dialog.findChild<QPushButton *>("btChange");
        EXPECT_FALSE(change->isEnabled());
        dialog.findChild<QPushButton *>("btCancel")->click();
        EXPECT_EQ(db().scalar("SELECT TeamKey FROM Swimmer").toInt(), from);
    }
    ChangeTeam dialog(db(), prompter, kid, "Ann Lee 10");
    auto *teams = dialog.findChild<QListWidget *>("lsTeams");
    ASSERT_EQ(teams->count(), 2);
    teams->setCurrentRow(1);
    ASSERT_EQ(teams->item(1)->data(Qt::UserRole).toInt(), to);
    dialog.findChild<QPushButton *>("btChange")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(db().scalar("SELECT TeamKey FROM Swimmer").toInt(), to);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Entry WHERE SwimmerKey = ?", { kid }), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Results"), 1);
}

// Both dialogs of this module that offer the committee codes read them through one bound: a
// list at the bound is offered whole, a larger file is reported and offers nothing.
TEST_F(ClubDialogsTest, CommitteeListOverItsBoundIsReported)
{
    const QString path = QDir(AppPaths::programDataDir()).filePath("lsclist.dat");
    const QByteArray line = "PV Potomac Valley\r\n";
    // Repeats the 19-byte line as many whole times as fit in MaxBytes, so the file is at most the
    // bound. One more line puts it over.
    const QByteArray atBound = line.repeated(LscList::MaxBytes / line.size());
    const struct
    {
        const char *name;
        // The dialog is stored in the caller's pointer so it stays alive while its combo box is
        // inspected.
        std::function<QComboBox *(ScriptedPrompter &, std::unique_ptr<QDialog> &)> open;
    } dialogs[] = {
        { "AddTeam",
            [this](ScriptedPrompter &p, std::unique_ptr<QDialog> &d) {
                d = std::make_unique<AddTeam>(db(), p);
                return d->findChild<QComboBox *>("lscList");
            } },
        { "SetupMeet",
            [this](ScriptedPrompter &p, std::unique_ptr<QDialog> &d) {
                // SetupMeet is given two callbacks that do nothing.
                d = std::make_unique<SetupMeet>(db(), p, OmegaHooks { [] {}, [] {} });
                return d->findChild<QComboBox *>("lscList");
            } },
    };
    for (const auto &dialog : dialogs) {
        SCOPED_TRACE(dialog.name);
        for (const bool over : { false, true }) {
            SCOPED_TRACE(over ? "over the bound" : "at the bound");
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(atBound + (over ? line : QByteArray()));
            file.close();
            // A fresh prompter for each case, so the message count covers only this opening.
            ScriptedPrompter shown;
            std::unique_ptr<QDialog> opened;
            QComboBox *list = dialog.open(shown, opened);
            ASSERT_NE(list, nullptr);
            // At the bound, every line of the file becomes one item.
            EXPECT_EQ(list->count(), over ? 0 : atBound.size() / line.size());
            ASSERT_EQ(shown.messages.size(), over ? 1u : 0u);
            if (over) {
                EXPECT_TRUE(shown.messages[0].text.contains("too large"))
                    << shown.messages[0].text.toStdString();
            }
        }
    }
}

// A club code pasted into its box past the field's size: the emoji that would be cut in two
// is left out whole, and the club is stored with the letters before it.
TEST_F(ClubDialogsTest, CodeCutAtTheBoxLimitKeepsWholeCharacters)
{
    openAddTeam();
    auto *code = control("txTeamCode");
    ASSERT_EQ(code->maxLength(), 10);
    // Nine letters plus one four-byte UTF-8 character, which takes two UTF-16 units. That makes
    // eleven units against a limit of ten, so a plain cut would split the pair.
    code->insert(QStringLiteral("ABCDEFGHI") + QString::fromUtf8("\xF0\x9F\x8F\x8A"));
    EXPECT_EQ(code->text(), QStringLiteral("ABCDEFGHI"));
    setLsc("PV");
    fillDetails("one");
    click("AddTeam");
    EXPECT_EQ(clubField(addTeam->newTeamKey(), "TeamCode").toString(), QStringLiteral("ABCDEFGHI"));
}
