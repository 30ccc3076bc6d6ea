#pragma once

#include "platform/db/Recordset.h"

#include <QHash>
#include <QString>
#include <QStringList>

class Database;

// The swimmers who swam the legs of a relay result (table RelayNames), and the text forms of
// their names that printouts, labels and interchange files use. Result keys are int (the
// table's Long) throughout.
class RelayNames
{
public:
    void setDB(Database &db);
    void createTable(Database &db);
    // Adds one leg; the table cursor opens on the first call and stays open.
    void addRelayKid(int resultKey, int swimmerKey, int leg);
    // One "Frname Lname" per leg.
    QStringList getRelayNames(int resultKey);
    // One "F Lname" (first letter of the first name) per leg.
    QStringList getShortRelayNames(int resultKey);
    // "Frname Lname" and, when the swimmer's AgeClass is above 0, a blank and the age.
    QStringList getRelayNameAges(int resultKey);
    // getRelayNameAges of every swim of an event that has legs, by result key, read with one
    // query for the whole event (for pages that list many relays).
    QHash<int, QStringList> relayNameAgesOfEvent(int eventKey);
    // The legs with ResultKey, Frname, Lname, ID, Order, Sex, Birthday and AgeClass.
    Recordset getRelayNameRecord(int resultKey);

private:
    Database &db() const;
    Recordset legsQuery(const QString &columns, int resultKey);
    QStringList legNames(int resultKey, bool shortFirstName);

    Database *m_db = nullptr;
    Recordset m_rs;
    bool m_open = false;
};
