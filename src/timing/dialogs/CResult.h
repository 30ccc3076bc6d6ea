#pragma once

#include "meet/Events.h"
#include "meet/Meet.h"

#include <QDialog>

class ColoTimer;
class Database;
class QLabel;
class QListWidget;
class QPushButton;

// "Set Swimming 5 Event List": reads a Colorado console's lists (swimmer types, age groups,
// strokes, event types) and sequence names, shows a sequence's events, and replaces a chosen
// sequence by the meet's events, the event with key k going to position k. Every exchange is
// one command through the driver and its reply.
class CResult : public QDialog
{
    Q_OBJECT
public:
    CResult(ColoTimer &driver, Database &db, QWidget *parent = nullptr);

    // One event as the programming maps it to console codes.
    struct EventFacts
    {
        int key = 0;
        int distance = 0;
        QString sex;
        int minAge = 0;
        int maxAge = 0;
        QString stroke; // stroke name as the stroke table gives it
    };
    // The "Iu" payload of an event for sequence s (13 bytes), or empty when the console's
    // stroke list has no entry for its stroke (nothing is sent then).
    QByteArray eventPayload(int sequence, const EventFacts &event) const;

    void getLists();
    void showSequence();
    void programEvents();
    void changeAge(int entry);

private:
    QStringList entries(const QListWidget *list) const;
    int ageGroupPosition(int minAge, int maxAge) const;
    QString codeText(int code) const;
    // Reads position k of sequence s back; false when the sequence ends there.
    bool readSequenceEvent(int sequence, int position);
    QByteArray exchange(const QByteArray &payload);
    bool acknowledged(const QByteArray &reply);

    ColoTimer &m_driver;
    Database &m_db;
    Meet m_meet;
    Events m_events;
    QLabel *m_meetLabel;
    QListWidget *m_swmrSex;
    QListWidget *m_swmrAges;
    QListWidget *m_swmrStrokes;
    QListWidget *m_eventTypes;
    QListWidget *m_mtevents;
    QListWidget *m_timerEvents;
    QListWidget *m_list5;
    QPushButton *m_programev;
};
