#pragma once

#include "meet/Events.h"
#include "meet/Sessions.h"

#include <QDialog>

class Database;
class Prompter;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// "Print seed card labels": the cards of the events picked in one session, as label cards
// by seed time ("Unseeded") or by heat and lane ("Preseeded"), or as Canadian seed cards with
// X and Y offsets in centimetres.
class SeedCards : public QDialog
{
    Q_OBJECT
public:
    SeedCards(Database &db, Prompter &prompter, QWidget *parent = nullptr);
    ~SeedCards() override;

private:
    void sessionChosen();
    void entireSession(bool checked);
    void canadaToggled(bool checked);
    void printIt();

    Database &m_db;
    Prompter &m_prompter;
    Events m_events;
    Sessions m_sessions;
    QListWidget *m_lsSessions = nullptr;
    QListWidget *m_lsEvents = nullptr;
    QCheckBox *m_ckSession = nullptr;
    QRadioButton *m_opUnseed = nullptr;
    QRadioButton *m_opPreseed = nullptr;
    QCheckBox *m_ckCanada = nullptr;
    QLineEdit *m_txXoff = nullptr;
    QLineEdit *m_txYoff = nullptr;
    QLabel *m_lbXoff = nullptr;
    QLabel *m_lbYoff = nullptr;
    QPushButton *m_printit = nullptr;
};
