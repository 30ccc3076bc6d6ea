#pragma once

#include <QDialog>
#include <QList>

#include <functional>
#include <memory>

class Database;
class Meet;
class PointsListModel;
class Prompter;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTableView;
class QGroupBox;
class Scoring;
class SetupData;

// How the set-up dialog starts and stops the capture of the Omega console, which the main
// window runs on its timer.
struct OmegaHooks
{
    std::function<void()> start; // the window's TurnOnOmega
    std::function<void()> stop; // Timer1 to 10000 ms and disabled
};

// "Set up meet data": the meet's name and dates, printout headings, final and semifinal heats,
// lanes and lane order, fees, home team and default LSC, printer measures, score plans and
// timing system.
//
// Loads everything when made. OK checks every number box against its range first (a value
// outside refuses OK with a message naming the box, and nothing is written), then writes the
// settings, the selected plan's two points lists, the meet name (as typed) and the meet dates;
// the database writes run in one transaction. A failed write is reported and the dialog stays
// open. Cancel writes nothing; what is written before OK is the heats to score (by the USS and
// NCAA presets), new plans and the event prices (their own dialog), and the Omega restart at
// load.
class SetupMeet : public QDialog
{
    Q_OBJECT
public:
    // The database and the prompter must outlive the dialog.
    SetupMeet(Database &db, Prompter &prompter, OmegaHooks omega, QWidget *parent = nullptr);
    ~SetupMeet() override;

    PointsListModel *scoreModel() const { return m_scoreModel; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildMeetTab();
    QWidget *buildDefaultsTab();
    QWidget *buildScoringTab();
    QWidget *buildTimingTab();
    void load();
    void loadPlans();
    void choosePlan();
    // Keeps the grid's list as the list of the shown type, then shows the list of type.
    void showScoreType(int type);
    void keepShownList();
    void finalHeatsLeft();
    void addScoreName();
    void clearLists();
    void defaultUSS();
    void defaultNCAA();
    void defaultHS();
    // Stores the heats-to-score box; false (after a message) when it is out of range.
    bool storeScoreHeats(int *heats);
    void timingChosen();
    void ok();
    void write();
    // The writes of OK after the checks, in their order; put reports a failed settings write
    // and throws. The database writes run in one transaction; a failure puts the settings
    // file back as it was before (a kept copy), so OK changed nothing.
    void writeDatabaseAndSettings(int lanes, int total, int finals, int semis, int indMax,
        int relayMax, const std::function<void(bool)> &put);
    void writeRest(int plan, int finals, int semis, int indMax, int relayMax,
        const std::function<void(bool)> &put);
    void writeTiming(const std::function<void(bool)> &put);
    int selectedPlanKey() const;
    QList<float> &listOf(int type) { return type == 1 ? m_individual : m_relay; }

    Database &m_db;
    Prompter &m_prompter;
    OmegaHooks m_omega;
    std::unique_ptr<Meet> m_meet;
    std::unique_ptr<Scoring> m_scoring;
    std::unique_ptr<SetupData> m_setup;
    QList<float> m_individual;
    QList<float> m_relay;
    int m_shownType = 0; // 1 individual, 2 relay; 0 before the first is shown

    // Every control is null until the constructor has made it; the event filter, installed
    // while the form is being built, acts only once `m_built` is set.
    bool m_built = false;
    QLineEdit *m_meetName = nullptr;
    QLineEdit *m_header = nullptr;
    QLineEdit *m_subTitle = nullptr;
    QLineEdit *m_startDate = nullptr;
    QLineEdit *m_endDate = nullptr;
    QLineEdit *m_finalHeats = nullptr;
    QLineEdit *m_heatName[4] {};
    QLabel *m_heatLabel[4] {};
    QLineEdit *m_semiHeats = nullptr;
    QLineEdit *m_lanes = nullptr;
    QLineEdit *m_seedOrder = nullptr;
    QLineEdit *m_totalLanes = nullptr;
    QComboBox *m_lscList = nullptr;
    QLineEdit *m_splash = nullptr;
    QLineEdit *m_perRelay = nullptr;
    QLineEdit *m_perSwimmer = nullptr;
    QLineEdit *m_leftMargin = nullptr;
    QLineEdit *m_nameCol = nullptr;
    QLineEdit *m_homeTeam = nullptr;
    QComboBox *m_defSex = nullptr;
    QCheckBox *m_errorMesg = nullptr;
    QTableView *m_scoreGrid = nullptr;
    PointsListModel *m_scoreModel = nullptr;
    QRadioButton *m_indiv = nullptr;
    QRadioButton *m_relayOption = nullptr;
    QListWidget *m_scorePlans = nullptr;
    QLineEdit *m_numHtScore = nullptr;
    QLineEdit *m_indMax = nullptr;
    QLineEdit *m_relayMax = nullptr;
    QRadioButton *m_opNone = nullptr;
    QRadioButton *m_opColorado = nullptr;
    QRadioButton *m_opDaktronics = nullptr;
    QRadioButton *m_opBest = nullptr;
    QRadioButton *m_opOmega = nullptr;
    QRadioButton *m_opIST = nullptr;
    QGroupBox *m_comFrame = nullptr;
    QRadioButton *m_com[4] {};
};
