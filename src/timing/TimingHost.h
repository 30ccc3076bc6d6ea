#pragma once

#include <QList>

// What the timing window needs of the main window: store one lane of the current heat and
// show the new times. The main window keeps the heat; nothing reaches the database until the
// user saves the heat there.
class TimingHost
{
public:
    virtual ~TimingHost() = default;
    // Stores the lane's time, backup time and splits (packed swim times, 0 for none) on the
    // current heat's lane entry; lanes outside the heat or without a swimmer are skipped.
    virtual void saveTime(int lane, float time, float backup, const QList<float> &splits) = 0;
    // Rebinds and refreshes the results grid.
    virtual void refreshResults() = 0;
};
