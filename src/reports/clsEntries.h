#pragma once

#include "foundation/AgeGroup.h"
#include "meet/clsEvent.h"
#include "reports/printEvent.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

class Database;
class Prompter;
class clsPrinters;

// The entry report of one club. For the whole meet (session key 0): a header with the club's
// address and the meet, a grid per sex and age group (one row per swimmer, one column per
// event, the seed times in the cells), the relay entries, the relay-only swimmers and the fee
// table "Total Swims and Fees". For a session: the club's scratch sheet, with the session's
// name and a message in the header, that session's events only and no fee table.
//
// Each printEntry is one print job with pages numbered from 1. The club's swimmers, their
// entries and the meet's events are read once per report and the grid is built in memory;
// the report writes nothing. Failures of the database or of the printer pass to the caller.
class clsEntries
{
public:
    // The prompter (not owned; may be null) shows the busy pointer while a report prints.
    explicit clsEntries(Prompter *prompter = nullptr);

    void setDB(Database &db);
    // Every later report of this object prints in landscape.
    void setLandscape() { m_landscape = true; }
    // Fee per swimmer of the fee table.
    void setSwimmerFee(float fee) { m_swimmerFee = fee; }
    // Prints the report of the club on the printer (one job). A session key of 0 prints the
    // whole meet; the message is printed on a scratch sheet only, one line per line of the
    // text (CR, LF or CR LF). A club key that names no club prints nothing.
    void printEntry(clsPrinters &printer, int clubKey, int sessionKey, const QString &message);

    // True when the club has an entry (any stroke, scratched or not) in an event of that sex
    // (case ignored) and max age that is linked to a session (to this one when not 0).
    bool IsAnyInAgeSex(int maxAge, const QString &sex, int sessionKey, int clubKey);

    // "$####.00": "$", the whole part without leading zeros, two decimals, rounded ("$.00",
    // "$12.50").
    static QString money(double amount);

    // One row of the fee table: its label, the numbers and the amounts as printed (cents).
    struct FeeRow
    {
        QString label;
        bool relay = false; // relay rows show no distance, event or swimmer-fee column
        int distance = 0;
        int swimmers = 0;
        int events = 0;
        qint64 swimmerFeeCents = 0;
        qint64 entryFeeCents = 0;
    };
    // The rows of the fee table of a club (the total is the sum of their amounts).
    QList<FeeRow> feeRows(int clubKey);

private:
    struct EventInfo
    {
        clsEvent event; // EventNumber holds the key
        QString number; // the printed number, as stored
        QString oneLine; // geteventstringNoTabs
        QString sex;
        int minage = 0;
        int maxage = 0;
        int strokeKey = 0;
        int distance = 0;
        float price = 0;
        bool senior = false;
        bool over = false;
        bool relay = false; // strokes 6 and 7
    };
    struct FirstSwim // an entry with its first swim (race type 1 or 2)
    {
        int eventKey = 0;
        float seedTime = 0;
        int seedCourse = 0;
        bool bonus = false;
        bool scratch = false;
    };
    struct ClubSwimmer
    {
        int key = 0;
        QString frname;
        QString lname;
        QString id;
        QString sex;
        int age = 0;
        bool attached = false;
        bool relayOnly = false;
        std::vector<FirstSwim> swims; // by event key, then result key
    };
    struct ClubEntry // an Entry row of the club, whatever its results
    {
        int swimmerKey = 0;
        int eventKey = 0;
        bool firstSwim = false; // has a Results row of race type 1 or 2
    };

    Database &db() const;
    void loadEvents();
    void loadSessionLinks();
    bool loadClub(int clubKey);
    void buildAgeGroups();
    void loadClubSwimmers(int clubKey);
    bool gate(int maxAge, const QString &sex, int sessionKey) const;

    void printClubHeader(int sessionKey);
    void printMessage(const QString &message);
    void selectEventColumns(int maxAge, const QString &sex, int sessionKey);
    void selectRelayColumns(int maxAge, const QString &sex, int sessionKey);
    bool qualifiesByEntry(const ClubSwimmer &swimmer, int sessionKey) const;
    void selectSwimmerRows(const AgeGroup &group, const QString &sex, int sessionKey);
    void selectRelayTeams(int sessionKey);
    void sortRows();
    void markColumns();
    void printColumnHeadings();
    void printSwimmerGrid();
    void printRelayEntries();
    void printRelayOnlySwimmers();
    void printFeeTable();
    QList<FeeRow> computeFeeRows() const;
    static int unscratched(const ClubSwimmer &swimmer);
    static QString timeText(float value);

    Database *m_db = nullptr;
    Prompter *m_prompter = nullptr;
    bool m_landscape = false;
    float m_swimmerFee = 0;

    // Of one report.
    clsPrinters *m_printer = nullptr;
    int m_clubKey = 0;
    QString m_message;
    float m_nameWidth = 1.5f; // W, inches
    float m_eventEdge = 1.75f; // E, inches
    int m_meetCourse = 1;
    std::vector<EventInfo> m_events; // stored order
    QHash<int, int> m_eventIndex; // key -> index in m_events
    QHash<int, QSet<int>> m_linksByEvent; // event key -> session keys
    QList<AgeGroup> m_ageGroups;
    std::vector<ClubSwimmer> m_swimmers; // swimmer-key order
    std::vector<ClubEntry> m_clubEntries;
    std::vector<printEvent> m_columns;
    std::vector<const ClubSwimmer *> m_rows;
};
