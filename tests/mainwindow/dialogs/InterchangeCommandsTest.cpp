#include "mainwindow/ui/InterchangeCommands.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MainMenuTree.h"
#include "mainwindow/MeetWorkspace.h"
#include "meet/Events.h"
#include "platform/db/Database.h"
#include "platform/prompts/ScriptedForms.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "support/MeetFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Window : public MainWindowHost
{
public:
    void createMeetDatabase(bool, const QString &) override { }
    void openMeetDatabase(const QString &) override { }
    void fillEventLists() override { }
    void fillTeamList() override { ++teamListFills; }
    void setStatus1(const QString &) override { }
    void setStatus2(const QString &) override { }
    QWidget *dialogParent() override { return nullptr; }

    int teamListFills = 0;
};

QByteArray record(std::initializer_list<std::pair<int, QByteArray>> fields)
{
    QByteArray out(160, ' ');
    for (const auto &[first, bytes] : fields)
        out.replace(first - 1, bytes.size(), bytes);
    return out + "\r\n";
}

} // namespace

// The Entries menu's two entries run through the registry on the open meet and refill the
// club list after a file was read; without a meet they say so and read nothing.
TEST(InterchangeCommandsTest, EntriesMenuImports)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ScriptedPrompter prompter;
    ScriptedForms forms;
    MeetWorkspace workspace(prompter, forms);
    Window window;
    CommandEnvironment env { prompter, workspace, window };
    CommandRegistry registry;
    declareMainWindowCommands(registry);
    registerInterchangeCommands(registry);
    EXPECT_TRUE(registry.isEnabled(*registry.find("mnuImportSDI")));
    EXPECT_TRUE(registry.isEnabled(*registry.find("mnuImportAll")));

    const QString clubFile = QDir(dir.path()).filePath("club.cl2");
    {
        QFile file(clubFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(record({ { 1, "A0" } }) + record({ { 1, "C1" }, { 12, "PCSSC" } })
            + record({ { 1, "Z0" } }));
    }

    prompter.fileNames.push_back(clubFile);
    registry.run("mnuImportSDI", env);
    EXPECT_EQ(prompter.fileNames.size(), 1u); // no meet: nothing asked
    ASSERT_EQ(prompter.messages.size(), 1u);

    MeetFixture::createMeet(dir.filePath("meet.sqlite"));
    workspace.open(dir.filePath("meet.sqlite"));
    ASSERT_TRUE(workspace.isOpen());
    registry.run("mnuImportSDI", env);
    EXPECT_EQ(window.teamListFills, 1);
    EXPECT_EQ(workspace.database()->scalar("SELECT TeamCode FROM Teams").toString(), "SSC");

    prompter.fileNames.push_back(clubFile);
    registry.run("mnuImportAll", env);
    EXPECT_EQ(window.teamListFills, 2);
    EXPECT_EQ(workspace.database()->scalar("SELECT COUNT(*) FROM Teams").toInt(), 1);
    EXPECT_EQ(prompter.status2, "club.cl2");
    workspace.close();
}
