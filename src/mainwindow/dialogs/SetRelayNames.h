#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

class Database;
class Prompter;
class QLabel;
class QListWidget;
class QPushButton;

// "Enter relay names": for each relay result of an event the user picks up to four swimmers
// of the relay's club, stored as its legs (table RelayNames, Order 1 to 4).
//
// The relays listed are those of the round in view: the first swims (race types 1 and 2) in
// relay view mode 1 or 2, the semifinals (race type 6) in mode 6, and the finals (race type 3)
// otherwise. Eligible are the attached swimmers of the relay's club who are not relay teams,
// of the event's sex (either for a mixed event "N") and of an age class within the event's
// range.
//
// A relay's entrants are stored when another relay is chosen or the dialog closes with
// changes: its legs are deleted and the first four entrants written, in one transaction.
// "Clear" deletes the chosen relay's legs at once. Database errors are shown through the
// prompter.
class SetRelayNames : public QDialog
{
    Q_OBJECT
public:
    // The database and prompter must outlive the dialog.
    SetRelayNames(Database &db, Prompter &prompter, QWidget *parent = nullptr);

    // Fills the relay list for the event in the given relay view mode (1, 3 or 6).
    void setEvent(int eventKey, int relayMode);

    // The controls' actions, also for tests: choose the relay at a row, add the eligible
    // swimmer at a row, clear, close.
    void chooseRelay(int row);
    void addEntrant();
    void clearEntrants();
    void done(int result) override;

private:
    void clearRelayNames();
    void saveRelayNames();
    void showTooMany();
    void guarded(const std::function<void()> &body);

    Database &m_db;
    Prompter &m_prompter;
    int m_eventKey = 0;
    int m_relayMode = 1;
    QList<int> m_teamKeys;
    QStringList m_teamCodes;
    int m_resultKey = 0;
    bool m_changed = false;

    QListWidget *m_relays = nullptr;
    QListWidget *m_eligible = nullptr;
    QListWidget *m_entrants = nullptr;
    QLabel *m_lbTeamCode = nullptr;
    QLabel *m_lbTooMany = nullptr;
    QPushButton *m_add = nullptr;
};
