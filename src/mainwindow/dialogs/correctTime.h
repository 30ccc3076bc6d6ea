#pragma once

#include <QDialog>

class MainWindowHost;
class QLabel;
class QPushButton;
class QRadioButton;

// "Correct times": replaces the time of one lane of the heat the Results tab shows when its
// primary and backup times differ by 0.3 s or more, either by the backup corrected by the mean
// primary-minus-backup difference of the other lanes that agree to within 0.3 s (at least two
// of them), or by the backup itself. Differences are compared in whole hundredths, so a lane
// whose two times are 0.30 apart always counts as disagreeing.
//
// It changes only the heats in memory (through the window's getTime, getBackup and
// saveNewTime); "Save times..." stores them. "OK" remembers the method chosen as [Timing]
// Correction. A lane without a backup time (NT or 0) is not corrected.
class correctTime : public QDialog
{
    Q_OBJECT
public:
    // lane is the selected lane of the shown heat (1-based; the grid's row + 1). The window
    // must outlive the dialog.
    correctTime(MainWindowHost &window, int lane, QWidget *parent = nullptr);

    // The mean difference in seconds computed on load (0 until two lanes count).
    float mean() const { return m_mean; }

    // "OK": does nothing while it is disabled.
    void accept() override;

private:
    void load();

    MainWindowHost &m_window;
    int m_lane;
    int m_lanes = 0;
    float m_backup = 0;
    float m_seconds = 0;
    float m_mean = 0;
    QLabel *m_lbCorrect = nullptr;
    QRadioButton *m_opUSS = nullptr;
    QRadioButton *m_opbackup = nullptr;
    QPushButton *m_ok = nullptr;
};
