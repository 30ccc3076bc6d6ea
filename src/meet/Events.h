#pragma once

#include "platform/db/Recordset.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class AgeGroup;
class Database;
class Meet;
class clsPrinters;

// The program's one access path to table Events: a cursor over either the whole table (a
// table cursor in key order, positioned by a seek on EventKey) or the events of one session
// (a query cursor, positioned by a find). Every field is a property of the cursor's current
// row; the headings of an event are formed from that row as well.
//
// Cursor states: closed (after construction, setDB, createTable, closeSession, or openTable on
// an empty table), table mode (openTable, moveFirst, setEventKey, maxevents when it reopens,
// getSession with a key of 0 or less) and session mode (getSession with a key above 0).
// getEvent/getCEvent/isRelay on a closed object reopen the whole table, which ends a session
// walk: callers that look events up inside a session call openTable before getSession.
//
// Event keys are int here (the table's Long), so a meet past key 32767 still works.
// Not copyable: the object owns its cursor and its wording state.
class Events
{
public:
    Events();
    ~Events();
    Events(const Events &) = delete;
    Events &operator=(const Events &) = delete;

    // Lifecycle and cursor.
    void setDB(Database &db);
    void createTable(Database &db);
    void openTable();
    void moveFirst();
    void moveNext();
    // True before the first row or past the last one; an empty or closed cursor is at its end.
    // (The table classes call this EOF; that name is a macro of the C library.)
    bool eof() const;
    void getSession(int sessionKey, int raceType);
    void closeSession();
    // Positions the cursor on the event and returns it (a copy sharing the same position);
    // the caller tests noMatch().
    Recordset getEvent(int eventKey);
    void setEventKey(int eventKey);
    // An independent clone positioned on the event; the cursor itself does not move.
    Recordset getCEvent(int eventKey);
    void AddNew();
    void Edit();
    // Saves the new or edited row and makes it the current row.
    void update();
    void setFinalUpdate();
    // Rows of the cursor (of the session on a session cursor); leaves it on its first row.
    int eventCount();
    // The highest event key (the key of the table's last row when it was last opened).
    int maxevents();

    // Properties of the current row. Lets only assign: bracket them with AddNew/Edit and
    // update. Gets of final and strokeKey never fail (false/0 without a current row); the
    // others pass DbError on when there is no current row.
    bool final() const;
    void setFinal(bool value);
    int Finalheats() const;
    float fastcut() const; // packed swim time; 0 none
    void setFastcut(float value);
    int SeedCourseKey() const;
    void setSeedCourseKey(int value);
    float slowcut() const; // packed swim time; 0 none
    void setSlowcut(float value);
    QString stroke() const;
    void setStroke(const QString &strokeText);
    int strokeKey() const;
    void setStrokeKey(int value);
    int Distance() const;
    void setDistance(int value);
    bool Scoring() const;
    void setScoring(bool value);
    bool TimeTrial() const;
    void setTimeTrial(bool value);
    QString EventNumber() const;
    void setEventNumber(const QString &value);
    int maxage() const;
    void setMaxage(int value);
    int minage() const;
    void setMinage(int value);
    QString sex() const;
    void setSex(const QString &value);
    int eventkey() const;
    int getSessionKey() const; // session mode only
    int getScoreClass() const; // score plan; 1 when empty or 0

    // Tests.
    bool isOver() const;
    bool isSenior() const;
    bool isDiving() const;
    bool isRelay(int eventKey);
    bool ageOK(int age) const;

    // Queries; each opens a cursor of its own and leaves the object's cursor untouched.
    QStringList getSexList();
    int countAgeGroups();
    AgeGroup getAgeGroup(int n) const; // 1-based, of the last countAgeGroups
    Recordset getEventList(int maxage, const QString &sex);
    Recordset getTimeTrialList();

    // Brings the table of a database older than 6.57 to that layout (adds HeatsAtNight and
    // ScoreNameKey, plan 1 for every existing event). Called by the version upgrade only.
    void update657();

    // Headings of the current row. AgeString sets the age-group object that SexString and
    // shortSexString read; getEventString keeps its age and sex wordings, which
    // getShortEventString and getEventName reuse.
    QString AgeString();
    QString SexString() const;
    QString shortSexString() const;
    QString getEventString(int tabs);
    QString getShortEventString();
    QString geteventstringNoTabs();
    QString getEventName() const;
    QString getEventLabel() const;
    // The event's printed number as a line shows it where a number stands: one blank, then
    // the label without the blanks around it (" 12", " 12A"). The events editor stores Str of
    // the key, so for its events this is the text Str(key) gave.
    QString numberText() const;
    static QString numberText(const QString &label);
    QString SdiAgeString() const;
    // The same four characters for an event's lowest and highest age as stored.
    static QString SdiAgeString(int minage, int maxage);

    // The meet's event list, two events to a line, in key order; events whose stroke has no
    // Strokes row are left out. Neither moves the object's cursor.
    struct ListedEvent
    {
        QString numberSex; // numberText, a blank, the sex: the left half's first piece
        QString sexNumber; // the sex, a blank, numberText: the right half's last piece
        QString age; // the age-group text
        QString distance; // Str(distance), a blank, the course letter
        QString stroke; // strokeName
        QString slowCut; // swim-time text; "NT" for 0
        QString fastCut;
    };
    QList<ListedEvent> eventList();
    // The printer wrapper printEvents prints through (not owned; it must outlive the object).
    void setPrinter(clsPrinters &printer);
    // Prints the list under the meet's name, stored location and date (MM/dd/yyyy). Does
    // nothing before setPrinter.
    void printEvents(Meet &meet);
    // The list as tab-separated text, the right half of each line mirrored, lines ended by
    // CR LF; a lone last event ends with its fast cut and a Tab. "" without events.
    QString eventListText();
    // Replaces the clipboard's contents with eventListText() as plain text. Without a GUI
    // application (no clipboard) it does nothing.
    void toClipBoard();

    // The open cursor, for code that reads further fields of the current row.
    Recordset &cursor() { return m_rs; }

private:
    Database &db() const;
    void closeCursor();
    void ensureOpen();
    QString courseLetter() const;
    QString sexWording(bool shortForm) const;

    Database *m_db = nullptr;
    clsPrinters *m_printer = nullptr;
    Recordset m_rs;
    bool m_open = false;
    bool m_session = false;
    int m_lastKey = 0;
    std::unique_ptr<AgeGroup> m_ageGroup;
    std::vector<AgeGroup> m_ageGroups;
    QStringList m_sexList;
    QString m_keptAge;
    QString m_keptSex;
};
