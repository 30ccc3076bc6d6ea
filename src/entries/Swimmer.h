#pragma once

#include "platform/db/Recordset.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>

class Database;
class Events;

// One swimmer (or relay team) of table Swimmer, chosen by key, with the queries of its
// entries. Getters read the row loaded by setSwimmerKey; with a key that no swimmer has,
// they give empty values.
class Swimmer
{
public:
    Swimmer();
    ~Swimmer();

    void setDB(Database &db);
    void setSwimmerKey(int swimmerKey);
    int swimmerKey() const { return m_key; }
    bool isAttached() const;
    // LegalName, or Frname when that is empty.
    QString legalName() const;
    QString Nickname() const;
    QString LastName() const;
    // ID in upper case.
    QString getID() const;
    int getAge() const;
    bool relayOnly() const;
    void openTable();
    int scratchedEntrycount() const { return 0; }
    int scratchedDistanceCount() const { return 0; }
    QString sex() const;
    QString getInitial() const;
    // Moves the swimmer (with its entries) to another club.
    void setTeamKey(int clubKey);
    // Birthday as "mmddyyyy" for interchange files; a missing birthday (before 1901) is
    // taken from the leading MMDDYY of an ID of the dated form (USSID::isDated), with a
    // two-digit year never after the meet's year.
    // A Birthday that holds no date (NULL) gives empty text.
    QString fBirthday() const;
    // fBirthday of a swimmer row's stored Birthday, ID, LegalName and Frname, for callers that
    // read many rows at once; yearLimit (idYear, say) is called only when the date comes from
    // the ID.
    static QString fBirthday(const QDate &birthday, const QString &id, const QString &legalName,
        const QString &firstName, const std::function<int()> &yearLimit);
    // The year a dated ID's two-digit year may not pass: the meet's, else this year's.
    static int idYear(Database &db);
    void closeRec();
    // The swimmer's first swims (race type 1 or 2), scratched ones included, by event key.
    // Handed out again from its first row until setSwimmerKey, closeRec or getSessionEntries.
    Recordset getEntries();
    bool isRelay() const { return m_relay; }
    // Unscratched first swims in events of that session, by event key.
    Recordset getSessionEntries(int sessionKey);
    // Deletes every entry of the swimmer: its Entry rows with all their Results rows and
    // those rows' Seeding, Splits and RelayNames rows, in one transaction.
    void deleteEvents();
    // Finals (race type 3) of that swimmer in that event, with seeding, club code and LSC.
    Recordset getFinal(int swimmerKey, int eventKey);

private:
    Database &db() const;

    Database *m_db = nullptr;
    std::unique_ptr<Events> m_events;
    bool m_tableOpen = false;
    int m_key = 0;
    bool m_found = false;
    struct Row
    {
        QString frname, lname, legalName, sex, initial, id;
        QDate birthday; // invalid when the field holds no value
        int ageClass = 0;
        bool attached = false, relayOnly = false;
    } m_row;
    Recordset m_entries;
    bool m_entriesAreFirstSwims = false;
    bool m_entriesOpen = false;
    bool m_relay = false;
    Recordset m_final;
};
