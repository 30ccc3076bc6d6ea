#pragma once

#include <QDialog>

class BoundTableModel;
class Database;
class Prompter;
class QCheckBox;
class QIdentityProxyModel;
class QLineEdit;
class QListWidget;
class QModelIndex;
class QRadioButton;
class QTableView;

// "Add and Edit Meet events": every event of the meet in an editable grid, written to table
// Events as each cell is changed, and a panel below it that adds events (one sex, or the same
// event for both sexes), sets the seed course of every event at once, edits the age list the
// panel offers ("ages.dat" in the current folder) and saves the events as the meet's own
// meet file.
//
// The three check columns ("Pr/Final", "TmTrl", "Scoring") flip on a click inside the cell.
// An event that any entry refers to is not deleted (silently; the red label tells the user
// where such an event is changed). Errors are shown through the prompter.
class EditMeetEvents : public QDialog
{
    Q_OBJECT
public:
    // The database and the prompter must outlive the dialog.
    EditMeetEvents(Database &db, Prompter &prompter, QWidget *parent = nullptr);
    ~EditMeetEvents() override;

    BoundTableModel *model() const { return m_model; }

    // Grid columns.
    enum Column {
        KeyColumn,
        NumColumn,
        SexColumn,
        MinageColumn,
        MaxageColumn,
        DistColumn,
        StrokeColumn,
        SlowcutColumn,
        FastcutColumn,
        FinalColumn,
        TimeTrialColumn,
        CourseColumn,
        ScoringColumn,
        HeatsColumn,
    };

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillAges();
    void addEvent();
    void addOneEvent(const QString &sex);
    void changeAll();
    void editAges();
    void saveMeetFile();
    void cellClicked(const QModelIndex &index);
    void deleteSelectedEvents();
    int chosenCourse() const; // 0 when no course option is selected
    template<class F>
    void guarded(F &&work);

    Database &m_db;
    Prompter &m_prompter;
    BoundTableModel *m_model;
    QIdentityProxyModel *m_view;
    QTableView *m_evGrid;
    QListWidget *m_lsAges;
    QLineEdit *m_txDist;
    QListWidget *m_lsDist;
    QRadioButton *m_opSex[3];
    QCheckBox *m_addBoth;
    QRadioButton *m_opStroke[8];
    QRadioButton *m_opCourse[3];
    QRadioButton *m_opEvent[2];
    QCheckBox *m_ckTimetrial;
    QCheckBox *m_ckScoring;
};
