#include "platform/paths/AppPaths.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Names without a folder follow the open meet, and go back to the data folder with none.
TEST(AppPaths, CurrentFolderFollowsTheOpenMeet)
{
    QTemporaryDir meetDir;
    AppPaths::setCurrentFolder(meetDir.path());
    EXPECT_EQ(AppPaths::inCurrentFolder("ages.dat"), meetDir.path() + "/ages.dat");
    EXPECT_EQ(AppPaths::inCurrentFolder("/tmp/x.dat"), "/tmp/x.dat");
    AppPaths::setCurrentFolder({});
    EXPECT_EQ(AppPaths::currentFolder(), AppPaths::programDataDir());
    EXPECT_EQ(AppPaths::programDataDir(), QDir::cleanPath(qEnvironmentVariable("POOLWICK_HOME")));
}

// A private program home keeps its meets with it, so a test run never writes to the user's
// own meets folder.
TEST(AppPaths, MeetsFolderFollowsAPrivateHome)
{
    EXPECT_EQ(AppPaths::defaultMeetsDir(),
              QDir::cleanPath(qEnvironmentVariable("POOLWICK_HOME") + "/meets"));
    EXPECT_TRUE(QDir(AppPaths::defaultMeetsDir()).exists());
}
