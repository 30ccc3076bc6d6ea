#pragma once

// The seeding dialogs' meet: a fresh setup file with six lanes filled 3,4,2,5,1,6 and a
// recording printer behind the window's printer wrapper, so a test reads every job the dialog
// printed.

#include "seeding/SeedingDb.h"

#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinter.h"
#include "platform/profile/IniFile.h"
#include "print/clsPrinters.h"

#include <QFile>
#include <QWidget>

class SeedingDialogDb : public SeedingDb
{
protected:
    void SetUp() override
    {
        SeedingDb::SetUp();
        QFile::remove(SetupData().meetFile());
        IniFile::clearCache();
        SetupData().setLanes(6);
        SetupData().setLaneOrder(QStringLiteral("3,4,2,5,1,6"));
        auto recorder = std::make_unique<RecordingPrinter>();
        recording = recorder.get();
        std::vector<std::unique_ptr<PrinterSurface>> list;
        list.push_back(std::move(recorder));
        Printers::install(std::move(list), 0);
        wrapper = std::make_unique<clsPrinters>();
    }
    void TearDown() override
    {
        wrapper.reset();
        Printers::reset();
    }

    template<typename T>
    static T *control(QWidget &dialog, const char *name)
    {
        T *widget = dialog.findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    RecordingPrinter *recording = nullptr;
    std::unique_ptr<clsPrinters> wrapper;
};
