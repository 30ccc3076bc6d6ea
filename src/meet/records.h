#pragma once

#include "meet/RecordHolder.h"
#include "meet/RecordNames.h"
#include "platform/db/Recordset.h"

#include <QList>
#include <QString>

class Database;
class Forms;
class Prompter;

// The meet records of each event (tables RecordNames and Records): loads an event's records,
// gives the mark a result earns, and imports a records file of the older program version.
class records
{
public:
    // The forms are where editRecNames and editRecs open the records dialogs (not owned; they
    // must outlive this object). Without them those two do nothing.
    explicit records(Forms *forms = nullptr)
        : m_forms(forms)
    { }

    // Keeps the database and creates RecordNames and Records when it lacks them.
    void setDB(Database &db);
    void openTable();
    void createTable();
    // The setup menu's "Record names" and "Meet records": the names dialog and the records
    // dialog on this object's database, shown modally. Do nothing before setDB.
    void editRecNames();
    void editRecs();
    // The event's records in recordKey order, each name marked by its position; kept for
    // getThisRecChar.
    QList<RecordHolder> getRecords(int eventKey);
    // The mark of the first record (in list order) of the last getRecords whose time is above
    // 0 and above the given one; for a diving event, whose records are scores, below the given
    // score (a result code beats none). " " when none is beaten. Equal results earn no mark.
    QString getThisRecChar(float time) const;
    // "*", "+", "|", "!", "#" for positions 1 to 5; "#" for any other.
    static QString getRecChar(int position);
    // Replaces every record name and record by those of a records file (four lines per event,
    // "time holder", times packed) and the names Record1 to Record4 of the older settings
    // file "rivo5.ini" beside it; the n-th line of an event is RecordN's, and the lines of a
    // slot without a name are left out. The whole file is read and checked first; a missing
    // or bad file changes nothing and tells the user why. Returns true when the records were
    // replaced.
    bool import(const QString &path, Prompter &prompter);

private:
    Database &db() const;

    Forms *m_forms = nullptr;
    Database *m_db = nullptr;
    RecordNames m_names;
    Recordset m_rs;
    bool m_open = false;
    QList<RecordHolder> m_last;
    bool m_diving = false; // the event of the last getRecords
};
