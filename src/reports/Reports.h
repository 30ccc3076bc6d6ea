#pragma once

#include "meet/Meet.h"

#include <QList>
#include <QString>

class Database;
class clsPrinters;

// Two reports for the meet director, printed straight to the printer wrapper as one job
// each; both only read the meet database.
//
// "Meet Managers Report": per club (code order) the swimmers, all first swims, unscratched
// swims, swims over the event's slow cut, relays and unscratched relays, then the six totals.
// Relays are the entries of relay events; every other entry, a dive too, is an individual
// swim, as the fee table and the surcharge bill it.
//
// "Swimmers Entered in Relays": every relay leg of every relay swim (prelims and finals
// alike) under the leg swimmer's own club, by last name and event number (as text).
class Reports
{
public:
    struct ClubCounts
    {
        QString club;
        int swimmers = 0;
        int allSwims = 0;
        int unscratchedSwims = 0;
        int overCut = 0;
        int relays = 0;
        int unscratchedRelays = 0;
    };
    struct RelayLeg
    {
        QString club;
        QString eventNumber;
        int distance = 0;
        QString strokeName;
        qint64 swimmerKey = 0;
        QString firstName;
        QString lastName;
    };

    // Both must outlive the object.
    void setDB(Database &db, clsPrinters &printer);

    void printMeetManagerReport();
    void printRelaySwimmers();

    // The rows the two reports print.
    QList<ClubCounts> managerRows();
    QList<RelayLeg> relayLegs();
    // The location stored in the meet row.
    QString meetLocation();

private:
    Database &db() const;

    Database *m_db = nullptr;
    clsPrinters *m_printer = nullptr;
    Meet m_meet;
};
