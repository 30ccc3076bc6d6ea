#pragma once

#include "platform/db/Recordset.h"

#include <QList>
#include <QString>

class Database;

// Groups of events that are seeded and swum together (table Combined: one row per event of
// a group, groups numbered from 1). Through these operations an event belongs to at most one
// group.
class Combined
{
public:
    void setDB(Database &db);
    void createTable(Database &db);
    // Keeps the event's rows as the current cursor; true when the event is in a group.
    bool isCombined(int eventKey);
    // The group of the current cursor's row; 0 when it is empty. Meaningful after isCombined.
    int getGroupNumber() const;
    // The event keys of a group, in table order; kept by the object.
    QList<int> getGroup(int groupNumber);
    // Dissolves the whole group of the event (every event of it); nothing when the event is
    // in no group.
    void deleteGroup(int eventKey);
    // Makes the events one new group, numbered one above the highest group present; each
    // event first leaves (and dissolves) its old group. One transaction.
    void addCombinedEvents(const QList<int> &eventKeys);
    // SQL of the seeded first swims (race type 1 or 2, not scratched) of the event's group,
    // or of the event alone, in heat and lane order. Keys are written into the text as
    // numbers: they come from the database, never from the user.
    QString getQuery(int eventKey);
    // The "(Entry.eventKey= 3) or (Entry.eventKey= 5))" condition of a group's keys.
    static QString groupCondition(const QList<int> &eventKeys);

private:
    Database &db() const;

    Database *m_db = nullptr;
    Recordset m_rs;
    QList<int> m_group;
};
