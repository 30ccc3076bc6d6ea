#pragma once

#include <QList>
#include <QString>

#include <optional>

// What the timing window needs of the main window: store one lane of the current heat, show the
// new times, and tell which lanes of a heat hold a swimmer. The main window keeps the heat;
// nothing reaches the database until the user saves the heat there.
class TimingHost
{
public:
    virtual ~TimingHost() = default;
    // Stores the lane's time, backup time and splits (packed swim times, 0 for none) on the
    // current heat's lane entry; lanes outside the heat or without a swimmer are skipped.
    virtual void saveTime(int lane, float time, float backup, const QList<float> &splits) = 0;
    // Rebinds and refreshes the results grid.
    virtual void refreshResults() = 0;
    // The lanes of heat `heat` of the event, in the view `round` (named as setEventHeat names
    // it), that hold a swimmer; none when the host does not hold that heat.
    virtual std::optional<QList<int>> swimmerLanes(int event, int heat, const QString &round)
    {
        Q_UNUSED(event);
        Q_UNUSED(heat);
        Q_UNUSED(round);
        return std::nullopt;
    }
};
