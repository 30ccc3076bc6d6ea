#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class Database;

// The rules of the entry desk that need no form: the federation ID, the age on the meet
// date, the export's proposed file name, and the events side's view of the meet's events.
namespace EntryDesk {

// Why a federation ID cannot be made; none of these when it can.
enum class IdProblem { NoLegalName, NoLastName, NoBirthday };

// The federation ID of a swimmer: MMDDYY of the birthday, the first three letters of the legal
// name ("*" filling a shorter one), the trimmed initial or "*", and four letters of the last
// name ("*" filling a shorter one; a name longer than four whose first four hold an
// apostrophe gives its first letter and the three after the apostrophe: O'Brien -> OBri),
// upper-cased. An invalid birthday or an empty (after trimming) legal or last name makes no
// ID: *problems then lists every missing part and the result is empty.
QString swimmerId(const QString &legalName, const QString &initial, const QString &lastName,
    const QDate &birthday, QList<IdProblem> *problems = nullptr);

// Whole years on the meet date: a swimmer is a year older from the birthday's month and day
// on. Negative when the birthday lies after the meet date.
int ageOn(const QDate &birthday, const QDate &meetDate);

// The name the export proposes: the trimmed LSC, the club code and ".sd3", without the
// characters that cannot stand in a file name here or on the systems clubs send files from
// (/ \ : * ? " < > | and control characters).
QString exportFileName(const QString &lsc, const QString &clubCode);

// The meet's events as the events side of the desk reads them: loaded with one query when a
// swimmer is shown, so the list of eligible events and the "err" column of the entry grid look
// their events up in memory, not with a query per listed event or drawn row.
class DeskEvents
{
public:
    struct Event
    {
        int key = 0;
        QString number; // the number the meet shows, trimmed
        QString sex;
        int minage = 0;
        int maxage = 0;
        int distance = 0;
        int strokeKey = 0;
        int seedCourse = 0;
        float slowcut = 0; // packed swim times; 0 none
        float fastcut = 0;
    };

    // Reads every event of the meet again.
    void load(Database &db);
    // nullptr when no event has that key (or nothing is loaded).
    const Event *find(int eventKey) const;
    // The keys of the events whose shown number is the typed one: the same text whatever
    // the case, or the same whole number ("014" is "14"). Keys and numbers differ in a meet
    // whose events were read from a file.
    QList<int> findByNumber(const QString &typed) const;

    // True when the seed time breaks one of the event's cuts: above a slow cut that is set,
    // or below the fast cut. No time (10000) is above every slow cut.
    bool outsideCuts(int eventKey, float seedTime) const;

    // The event's heading as the event lists show it without tabs ("Girls  10&U  50 Y
    // Freestyle"), the same text as Events::getEventString(0) of the event.
    static QString heading(const Event &event);

    // What the list of eligible events is drawn for.
    struct Filter
    {
        bool relayMode = false;
        bool allow = false; // "Allow": the swimmer's own and higher age groups
        bool require = false; // "Require": only groups above the swimmer's own
        int age = 0;
        QString sex; // "F" or "M"; a relay team's also "N" (mixed)
        QSet<int> entered; // events the swimmer is entered in already
    };
    struct Listed
    {
        int key = 0;
        QString text; // a blank, the event's number, a blank and the heading
    };
    // The events the swimmer may still enter, ordered by highest age, then key. In
    // individual mode only individual events are listed, in relay mode only relays (strokes
    // 6 and 7): without a swim-up box ticked, those of the team's sex and the mixed ones (a
    // mixed team's, every relay). With "Require" and no age group of the meet reaching the
    // age, none.
    QList<Listed> eligible(Database &db, const Filter &filter) const;

private:
    QList<Event> m_events; // in key order
    QHash<int, qsizetype> m_byKey;
};

} // namespace EntryDesk
