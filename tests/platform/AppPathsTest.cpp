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
