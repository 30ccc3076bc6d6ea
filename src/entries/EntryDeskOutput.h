#pragma once

#include <QString>

class Database;
class clsPrinters;

// What the entry desk's File menu hands to the subsystems above the entries layer: a club's
// entry report (the reports) and a club's entries file (the interchange writer). The main
// window's command file implements it over clsEntries and SDIFile; tests record the calls.
class EntryDeskOutput
{
public:
    virtual ~EntryDeskOutput() = default;

    // The club's entry report for the whole meet, landscape, with the per-swimmer fee of the
    // meet's settings, as one print job on the printer. Failures pass to the caller.
    virtual void printTeamEntry(Database &db, clsPrinters &printer, int clubKey) = 0;

    // What an entries file of one club is written from.
    struct TeamFile
    {
        QString path; // as the user chose it; ".sd3" is added when it holds none
        int clubKey = 0;
        int swimOrg = 1; // organisation type, 1 to 9 (USS first)
        QString contact; // of the club
        QString phone;
        QString defaultLsc; // for a club without an LSC
    };
    // Writes the club's entries file (entries file code "01"). The file is put into place
    // whole or not at all: on false *error says why and no file is left behind.
    virtual bool writeTeamFile(
        Database &db, clsPrinters &printer, const TeamFile &file, QString *error)
        = 0;
};
