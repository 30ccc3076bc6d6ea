/*
 * A dialog that corrects one lane's time in the heats held in memory. The constructor builds the
 * controls and then calls load, which needs them in place. load compares the lane's primary and
 * backup times and computes the mean primary-minus-backup difference of the other lanes that
 * agree; it enables OK only when a correction can be made. accept writes either the backup plus
 * that mean or the backup alone through the window, and stores the method chosen so the next
 * dialog preselects it.
 */
#include "mainwindow/dialogs/correctTime.h"

#include "foundation/SetupData.h"
#include "foundation/VbText.h"
#include "foundation/times.h"
#include "mainwindow/CommandRegistry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Two times agree when they lie less than 0.3 s apart. Float differences of times typed to the
// hundredth land a hair either side of 0.30 (30.30 - 30.00 gives 0.2999992), so the difference
// is taken in whole hundredths: 0.30 apart never agrees.
bool agree(float first, float second)
{
    // For example, 30.29 against 30.00 rounds to 29 hundredths and agrees; 30.30 against 30.00
    // rounds to 30 and does not.
    return std::lround(std::fabs(double(first - second)) * 100.0) < 30;
}

} // namespace

// load runs last because it sets the text and checked state of the controls made above, and
// decides whether OK is enabled.
correctTime::correctTime(MainWindowHost &window, int lane, QWidget *parent)
    : QDialog(parent)
    , m_window(window)
    , m_lane(lane)
{
    setObjectName(QStringLiteral("correctTime"));
    setWindowTitle(QStringLiteral("Correct times"));
    m_lbCorrect = new QLabel(this);
    m_lbCorrect->setObjectName(QStringLiteral("lbCorrect"));
    m_opUSS = new QRadioButton(QStringLiteral("None"), this);
    m_opUSS->setObjectName(QStringLiteral("opUSS"));
    m_opbackup = new QRadioButton(QStringLiteral("Using backup time ( SELDOM for USS)"), this);
    m_opbackup->setObjectName(QStringLiteral("opbackup"));
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OK"));
    m_ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    connect(m_ok, &QPushButton::clicked, this, &correctTime::accept);
    connect(cancel, &QPushButton::clicked, this, &correctTime::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lbCorrect);
    layout->addWidget(m_opUSS);
    layout->addWidget(m_opbackup);
    layout->addLayout(buttons);
    load();
}

void correctTime::load()
{
    // The method stored by the last accept picks the radio button: "USS" checks the mean
    // correction, anything else the backup.
    const SetupData setup;
    if (setup.getTiming() == QLatin1String("USS"))
        m_opUSS->setChecked(true);
    else
        m_opbackup->setChecked(true);

    m_lbCorrect->setText(
        QStringLiteral("Correct time in lane") + Str(m_lane) + QStringLiteral(" by:"));
    m_lanes = setup.getLanes();
    // The text is reset to "None" here and changes only when at least two lanes give a mean below.
    m_opUSS->setText(QStringLiteral("None"));

    const times conv;
    // m_backup keeps the raw backup for saving; m_seconds is the same backup in seconds, which
    // accept adds the mean to.
    m_backup = m_window.getBackup(m_lane);
    m_seconds = conv.getSeconds(m_backup);
    const float t = conv.getSeconds(m_window.getTime(m_lane));
    if (agree(t, m_seconds)) {
        m_lbCorrect->setText(
            QStringLiteral("Lane") + Str(m_lane) + QStringLiteral(" does not need correction"));
        m_ok->setEnabled(false);
        return;
    }
    // Neither method can make a time from a backup that was never taken.
    if (m_backup == conv.NT() || m_backup <= 0) {
        m_lbCorrect->setText(QStringLiteral("Lane") + Str(m_lane)
            + QStringLiteral(" has no backup time to correct from"));
        m_ok->setEnabled(false);
        return;
    }

    float sum = 0;
    int counted = 0;
    // Only the other lanes count, from 1 up to the lane count in the settings.
    for (int j = 1; j <= m_lanes; ++j) {
        if (j == m_lane)
            continue;
        const float time = m_window.getTime(j);
        const float backup = m_window.getBackup(j);
        // A lane missing either time cannot give a difference.
        if (time == conv.NT() || backup == conv.NT())
            continue;
        const float tj = conv.getSeconds(time);
        const float bj = conv.getSeconds(backup);
        // Only lanes whose two times agree go into the mean. For example, 30.10/30.00 and
        // 31.25/31.05 give differences 0.10 and 0.20, and so a mean of 0.15; a lane at 32.00/31.50
        // is 0.50 apart and is left out.
        if (agree(tj, bj)) {
            sum += tj - bj;
            ++counted;
        }
    }
    // A single agreeing lane is not enough; with two or more, OK is enabled and the mean is shown
    // on the first option.
    if (counted >= 2) {
        m_ok->setEnabled(true);
        m_mean = sum / float(counted);
        m_opUSS->setText(QStringLiteral("Adding ") + QString::number(m_mean, 'f', 2)
            + QStringLiteral(" to backup"));
    } else {
        m_lbCorrect->setText(QStringLiteral("Not enough lanes to compute from"));
        m_ok->setEnabled(false);
    }
}

void correctTime::accept()
{
    if (!m_ok->isEnabled())
        return;
    SetupData setup;
    if (m_opUSS->isChecked()) {
        times corrected;
        // The backup in seconds plus the mean; with the example above, a backup of 29.90 becomes
        // 30.05.
        corrected.setSeconds(m_seconds + m_mean);
        // The corrected time replaces the lane's time, and the original backup is kept as its
        // backup.
        m_window.saveNewTime(m_lane, corrected.getSingle(), m_backup);
        setup.setTiming(QStringLiteral("USS"));
    } else {
        // The backup replaces the lane's time and stays as its backup.
        m_window.saveNewTime(m_lane, m_backup, m_backup);
        setup.setTiming(QStringLiteral("Backup"));
    }
    QDialog::accept();
}
