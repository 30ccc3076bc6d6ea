#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class Database;
class MainWindowHost;
class Prompter;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QRadioButton;

// "Add new swimmer" (modeless): enters a swimmer who is not in the event yet into the heat the
// Results tab shows. Club by club it lists the swimmers of the event's sex (either sex for a
// mixed event "N") and age range who have an individual entry in the meet but none in this
// event.
//
// Each "Add" first saves the heats held in memory by the window's save rule (so typed times
// survive), then adds the Entry, Results and Seeding rows (Entry::AddSwimmer, NT seed, the
// meet's course) at the shown heat and a free lane, and has the window load the event again
// (heat 1). The lane is the window's free lane, or in a dual meet the first free lane of the
// club's parity: odd for the home club (its code matched to "Initials" without regard to
// case) when "Odd" is chosen, for the visitors when "Even" is. Nothing is entered, and the
// user is told, when there is no such lane or when the Results tab shows another event than
// the one the dialog was opened for.
class AddAnySwimmer : public QDialog
{
    Q_OBJECT
public:
    // The database, window and prompter must outlive the dialog.
    AddAnySwimmer(Database &db, int eventKey, int minAge, int maxAge, const QString &sex,
        MainWindowHost &window, Prompter &prompter, QWidget *parent = nullptr);

    // The clubs' and swimmers' lists' actions, also for tests.
    void chooseClub(int row);
    void add();

private:
    void guarded(const std::function<void()> &body);

    Database &m_db;
    int m_eventKey;
    int m_minAge;
    int m_maxAge;
    QString m_sex;
    MainWindowHost &m_window;
    Prompter &m_prompter;

    QListWidget *m_clubs = nullptr;
    QListWidget *m_swimmers = nullptr;
    QCheckBox *m_dual = nullptr;
    QGroupBox *m_home = nullptr;
    QLineEdit *m_initials = nullptr;
    QRadioButton *m_odd = nullptr;
    QRadioButton *m_even = nullptr;
};
