#pragma once

#include "scoring/EventPlacing.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

class Database;
class Prompter;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class Scoring;
class clsPrinters;

// "Place and Score Event": places and scores the chosen events at the type of places chosen
// here (not the stored level), prints their places on the window's printer and prints award
// labels. Printing stores no place or points, at any type: the meet's are kept by its placing
// (at the meet's type they are what prints here). "Save and
// Close" keeps the type of places, the group names and the basis in the meet settings, and
// where the type changed places the meet again at it; "Cancel" writes nothing.
//
// "By heat" labels come from the caller's `labelsAllHeats` (the timed-final heats of one
// event, a job of their own). `meetOpen`, when given, tells whether the meet is still open;
// every command asks it first.
class ScoreEvent : public QDialog
{
    Q_OBJECT
public:
    ScoreEvent(Database &db, clsPrinters &printer, Prompter &prompter,
        std::function<void(int eventKey)> labelsAllHeats, std::function<bool()> meetOpen = {},
        QWidget *parent = nullptr);
    ~ScoreEvent() override;

    // Makes "Print labels" the button that Enter presses (the Award labels command).
    void makeLabelsDefault();

    // Places, scores and prints the places of one event at the chosen type of places.
    void printResults(int eventKey);
    void printPlacesClicked();
    void printLabelsClicked();
    void saveAndClose();

    // Every label the last "Print labels" handed to the label printer, in order (for tests).
    const QList<QStringList> &printedLabels() const { return m_printed; }

private:
    enum class Level { Single, Two, Three, Flights };
    Level level() const;
    // The type of places chosen in the window.
    Scoring::PlaceType chosenType() const;
    void setLevel(Level level);
    template<class Body>
    void guarded(Body body);
    void fillEvents();
    EventPlacing::LabelEvent labelEvent(int eventKey);
    void printPlaces(
        const Scoring::PlaceGroup &rows, const QString &title, bool relay, bool diving);
    void labelGroup(const Scoring::PlaceGroup &rows, const EventPlacing::LabelEvent &event,
        const QString &title, int count);
    void labelsByAge(int eventKey, int count);
    std::vector<Scoring::PlaceGroup> placeAtLevel(int eventKey, QStringList *titles);

    Database &m_db;
    clsPrinters &m_printer;
    Prompter &m_prompter;
    std::function<void(int)> m_labelsAllHeats;
    std::function<bool()> m_meetOpen;
    std::unique_ptr<Scoring> m_scoring;
    EventPlacing m_placing;
    std::function<void(const QStringList &)> m_labelSink;
    QList<QStringList> m_printed;

    QRadioButton *m_single;
    QRadioButton *m_two;
    QRadioButton *m_three;
    QRadioButton *m_flights;
    QTabWidget *m_sesTab;
    QRadioButton *m_twoSeed;
    QRadioButton *m_twoResults;
    QRadioButton *m_threeSeed;
    QRadioButton *m_threeResults;
    QRadioButton *m_seedFlight;
    QRadioButton *m_resultFlight;
    QCheckBox *m_minflight;
    QLineEdit *m_minInFlight;
    QList<QLineEdit *> m_tx2grp;
    QList<QLineEdit *> m_tx3grp;
    QList<QLineEdit *> m_txFltgrp;
    QLineEdit *m_txNumLabels;
    QListWidget *m_lsSessions;
    QListWidget *m_lsEvents;
    QPushButton *m_printit;
    QPushButton *m_printLabels;
    QCheckBox *m_ckbyAge;
    QCheckBox *m_ckByHeat;
};
