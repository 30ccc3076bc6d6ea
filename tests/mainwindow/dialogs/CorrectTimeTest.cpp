#include "mainwindow/dialogs/correctTime.h"

#include "foundation/SetupData.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/WindowTestSupport.h"
#include "platform/paths/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace {

// A window whose shown heat is a table of (time, backup) per lane; an absent lane is empty
// (time NT, backup 0), as the results tab gives it. saveNewTime records what it was handed.
class HeatWindow : public QuietWindow
{
public:
    float getTime(int lane) override { return lanes.value(lane, { 10000.0f, 0.0f }).first; }
    float getBackup(int lane) override { return lanes.value(lane, { 10000.0f, 0.0f }).second; }
    void saveNewTime(int lane, float time, float backup) override
    {
        saved << std::make_tuple(lane, time, backup);
    }

    QMap<int, std::pair<float, float>> lanes;
    QList<std::tuple<int, float, float>> saved;
};

class CorrectTimeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // No meet recorded: the meet settings are those of the data folder, fresh per test.
        forgetMeetToReopen();
        SetupData setup;
        setup.setLanes(6);
        // Six lanes: lane 1 and 2 agree to within 0.3 s (differences 0.10 and -0.02, mean
        // 0.04), lane 3 has no time, lanes 5 and 6 are empty.
        window.lanes[1] = { 30.12f, 30.02f };
        window.lanes[2] = { 29.95f, 29.97f };
        window.lanes[3] = { 10000.0f, 30.50f };
        window.lanes[4] = { 32.10f, 31.50f };
    }

    template<typename T>
    T *control(QWidget &dialog, const char *name)
    {
        T *widget = dialog.findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    HeatWindow window;
};

} // namespace

// The mean of the agreeing lanes is added to the backup, also past a minute, and the method
// is remembered; "Using backup time" puts the backup as the time.
TEST_F(CorrectTimeTest, CorrectsFromTheMeanOrTakesTheBackup)
{
    {
        correctTime dialog(window, 4);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Correct times"));
        EXPECT_EQ(control<QLabel>(dialog, "lbCorrect")->text(),
            QStringLiteral("Correct time in lane 4 by:"));
        EXPECT_EQ(control<QRadioButton>(dialog, "opUSS")->text(),
            QStringLiteral("Adding 0.04 to backup"));
        EXPECT_TRUE(control<QRadioButton>(dialog, "opUSS")->isChecked());
        ASSERT_TRUE(control<QPushButton>(dialog, "OK")->isEnabled());
        control<QPushButton>(dialog, "OK")->click();
    }
    ASSERT_EQ(window.saved.size(), 1);
    EXPECT_EQ(std::get<0>(window.saved[0]), 4);
    EXPECT_NEAR(std::get<1>(window.saved[0]), 31.54f, 0.001f);
    EXPECT_EQ(std::get<2>(window.saved[0]), 31.50f);
    EXPECT_EQ(SetupData().getTiming(), QStringLiteral("USS"));

    window.saved.clear();
    window.lanes[4] = { 106.10f, 105.32f };
    {
        correctTime dialog(window, 4);
        control<QPushButton>(dialog, "OK")->click();
    }
    ASSERT_EQ(window.saved.size(), 1);
    EXPECT_NEAR(std::get<1>(window.saved[0]), 105.36f, 0.001f);

    window.saved.clear();
    {
        correctTime dialog(window, 4);
        control<QRadioButton>(dialog, "opbackup")->setChecked(true);
        control<QPushButton>(dialog, "OK")->click();
    }
    ASSERT_EQ(window.saved.size(), 1);
    EXPECT_EQ(std::get<1>(window.saved[0]), 105.32f);
    EXPECT_EQ(std::get<2>(window.saved[0]), 105.32f);
    EXPECT_EQ(SetupData().getTiming(), QStringLiteral("Backup"));
    {
        // The method last used is the one offered next.
        correctTime dialog(window, 4);
        EXPECT_TRUE(control<QRadioButton>(dialog, "opbackup")->isChecked());
        control<QPushButton>(dialog, "Cancel")->click();
    }
    EXPECT_EQ(window.saved.size(), 1);
}

// The situations in which nothing can be corrected: each says why, with "OK" disabled.
TEST_F(CorrectTimeTest, RefusesWhatCannotBeCorrected)
{
    struct Case
    {
        const char *name;
        std::function<void(HeatWindow &)> change;
        QString label;
    };
    const QList<Case> cases = {
        { "selected lane agrees",
            [](HeatWindow &w) {
                w.lanes[4] = { 32.10f, 31.85f };
            },
            QStringLiteral("Lane 4 does not need correction") },
        // 30.30 - 30.00 is a hair below 0.3 in float; it still needs correction.
        { "exactly 0.30 apart needs correction, so lane 2 leaves the mean",
            [](HeatWindow &w) {
                w.lanes[2] = { 30.30f, 30.00f };
            },
            QStringLiteral("Not enough lanes to compute from") },
        { "a lane with a NT backup leaves the mean",
            [](HeatWindow &w) {
                w.lanes[2] = { 29.95f, 10000.0f };
            },
            QStringLiteral("Not enough lanes to compute from") },
        { "no backup on the selected lane",
            [](HeatWindow &w) {
                w.lanes[4] = { 32.10f, 0.0f };
            },
            QStringLiteral("Lane 4 has no backup time to correct from") },
        { "NT backup on the selected lane",
            [](HeatWindow &w) {
                w.lanes[4] = { 32.10f, 10000.0f };
            },
            QStringLiteral("Lane 4 has no backup time to correct from") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HeatWindow heat;
        heat.lanes = window.lanes;
        c.change(heat);
        correctTime dialog(heat, 4);
        EXPECT_EQ(control<QLabel>(dialog, "lbCorrect")->text(), c.label);
        EXPECT_FALSE(control<QPushButton>(dialog, "OK")->isEnabled());
        dialog.accept();
        EXPECT_TRUE(heat.saved.isEmpty());
    }
}
