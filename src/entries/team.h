#pragma once

#include "platform/db/Recordset.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

class Database;
class Prompter;
class clsPrinters;

// The clubs of a meet: table Teams and one cursor over every club in TeamCode order
// (ties by TeamKey, so the "first club with a code" is always the same one). The getters
// and lets work on the cursor's current club; every let stores the row at once.
// Codes from visiting clubs' files are looked up with bound parameters, trimmed and without
// regard to case. Club keys are int: nothing here limits them to 16 bits.
class team
{
public:
    team();
    ~team();

    void setDB(Database &db);
    // Creates table Teams in a new meet database and keeps the database.
    void createTable(Database &db);
    // Where importTeams reports a club list it could not read whole; none by default.
    void setPrompter(Prompter *prompter) { m_prompter = prompter; }
    // Appends the clubs of <folder>/teamlist.dat (12 lines per club) in one transaction; a
    // file that ends inside a club keeps the clubs read before it, drops the broken one and
    // says so through the prompter. Returns the number of clubs appended: 0 when the file is
    // missing, and when it cannot be read (not a regular file, unreadable), is far too large
    // to be a club list, holds binary data or holds no club (each said through the prompter).
    int importTeams(const QString &folder);

    void openTable();
    // Key of the first club whose code equals the trimmed code (case ignored), made current;
    // 0 when none.
    int getTeamKey(const QString &code);
    // TeamName of that club, "" when none.
    QString getTeamName(const QString &code);
    // getTeamKey, else appends a club holding only the code as given.
    int getAddTeamKey(const QString &code);
    void moveNext();
    bool tmEOF() const;

    QString teamcode() const;
    void setTeamcode(const QString &code);
    QString Teamname() const;
    void setTeamname(const QString &name);
    int teamkey() const;
    // Makes current the club with this key (opens the cursor when needed).
    void setTeamkey(int key);
    void closeRec();
    // The club of the code and normalised LSC (an empty LSC finds a club without one); 0 when
    // none.
    int findTeam(const QString &code, const QString &lsc);
    // Finds the club by code and normalised LSC, else adds it; leaves it current.
    int AddTeam(
        const QString &code, const QString &name, const QString &shortName, const QString &lsc);
    // Reopens the cursor on the first club, so it holds every club added since.
    void moveFirst();
    void setAddress(const QString &address1, const QString &address2, const QString &town,
        const QString &state, const QString &zip);
    void setContact(const QString &contact, const QString &coach, const QString &phone,
        const QString &fax, const QString &email);
    void setTeamTown(const QString &town, const QString &state);

    QString add1() const;
    QString Add2() const;
    QString mailTown() const;
    QString mailState() const;
    QString ZipCode() const;
    QString Phone() const;
    QString fax() const;
    QString EMail() const;
    QString teamTown() const;
    QString teamState() const;
    QString contact() const;
    QString shortName() const;
    void setShortName(const QString &shortName);
    // Coach, or "the coach" when empty.
    QString coachName() const;
    QString lsc() const;
    // Stores the first two characters, upper-cased.
    void setLsc(const QString &lsc);
    // Deletes the Teams row of that key; nothing else.
    void DeleteTeam(int key);

    // The club lists, every club in TeamCode order (case ignored), each one print job or the
    // clipboard; none moves the club cursor. "Participating Clubs": code, name at tab 10,
    // "town, state" at tab 40; the phone list puts the phone at 40 and the town at 55.
    void printClubs(clsPrinters &printer);
    void printPhoneList(clsPrinters &printer);
    // Replaces the clipboard's text with clubListText() (plain text).
    void ClubsToClipboard();
    // Code, Tab, name, Tab, "town, state" and CR LF per club; "" without clubs.
    QString clubListText();

    // The club cursor itself (open), for callers that read further fields.
    Recordset cursor() const
    {
        settle();
        return m_rs;
    }

private:
    Database &db() const;
    void writeField(const QString &field, const QVariant &value);
    void writeFields(const QList<std::pair<QString, QVariant>> &values);
    QString field(const QString &name) const;
    bool positionOnKey(int key);
    // Makes the club AddTeam added current, reopening the cursor, when one is waiting.
    void settle() const;
    // Key of the first club (in cursor order) with the trimmed code, case ignored, made
    // current; 0 when none.
    int findCode(const QString &code);

    Database *m_db = nullptr;
    Prompter *m_prompter = nullptr;
    // The club cursor. After AddTeam adds a club it is reopened (so it holds the club in its
    // place in code order) only when it is next used: a reopen per insert made a bulk load
    // grow with the square of the clubs. Until then m_pendingKey is the current club, and
    // writes to it go to its row by key.
    mutable Recordset m_rs;
    mutable bool m_open = false;
    mutable int m_pendingKey = 0;
};
