#pragma once

#include "foundation/SetupData.h"
#include "mainwindow/CommandRegistry.h"
#include "platform/paths/AppPaths.h"

#include <QDir>
#include <QFile>

// A main window that shows nothing: the host for commands and dialogs run without the real
// window. It counts its list refills; a test overrides whatever else it watches.
class QuietWindow : public MainWindowHost
{
public:
    void createMeetDatabase(bool, const QString &) override { }
    void openMeetDatabase(const QString &) override { }
    void fillEventLists() override { ++eventListFills; }
    void fillTeamList() override { ++teamListFills; }
    void setStatus1(const QString &) override { }
    void setStatus2(const QString &) override { }
    QWidget *dialogParent() override { return nullptr; }

    int eventListFills = 0;
    int teamListFills = 0;
};

// Start-up reads the meet to reopen and the lane count from the settings files of the program
// data folder, which a whole test program shares: a window test starts without both, so it
// never reopens an earlier test's meet, and with the data folder as the current folder.
inline void forgetMeetToReopen()
{
    const QDir home(AppPaths::programDataDir());
    QFile::remove(home.filePath(QString::fromLatin1(SetupData::ProgramFileName)));
    QFile::remove(home.filePath(QString::fromLatin1(SetupData::MeetFileName)));
    AppPaths::setCurrentFolder({});
}
