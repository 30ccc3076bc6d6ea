#pragma once

#include "platform/db/Recordset.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class Database;
class Events;
class Meet;
class splits;
class RelayNames;
class Comments;
class records;
class Scoring;
class SetupData;
class printPage;
class clsPrinters;
class DTimes;

// Table Results (one row per swim of an entry) and the read queries of one event that
// seeding, the time line, the programs, the result printouts and the web pages walk.
//
// Every query is SQL with bound parameters; equal rows are ordered by key as the last sort
// term, so a printout never changes from run to run. Booleans are stored -1/0, so DESC on
// DQ or Scratch puts the false rows first. The lists of a diving event that rank (the three
// parts of the psych sheet, results, prelim results, final results) run from the highest score
// down, with the dives without a score (0 or a code) after the scored ones. Besides the fields
// each query names, every query selects the keys of the rows it joins, so its cursor is
// updatable through the database layer: Results.ResultKey, Entry.Entrykey, Swimmer.SwimmerKey,
// Teams.TeamKey and, where Seeding is joined, Seeding.SeedKey. Where Results is joined twice,
// "ResultKey", "DQ" and "Scratch" are the later swim's; "Result" is the later swim's in
// getFinalsAndPrelims (the prelim's is "Prelims.Result", its key "Prelims.ResultKey") and the first
// swim's in getResultsAndPrelims/getSemisAndPrelims (its key "Results_1.ResultKey"), as those
// queries name them. The earlier swim's fields are read-only there: a write through such a cursor
// reaches the later swim's row only.
class RESULTS
{
public:
    // Writes the two-column tab list to the meet settings ("ColumnList" of [Printer]).
    RESULTS();
    ~RESULTS();

    // Keeps the database and hands it on to the companions (events, splits, meet, relay
    // names, comments, records), opens the meet record (which may upgrade an older
    // database) and finally hands it to the scoring companion.
    void setDB(Database &db);
    void createTable(Database &db);
    // A new table cursor on Results, kept as the current one and returned.
    Recordset openTable();
    // Adds the row of a later swim (final 3, semifinal 6, swim-off 4): Result and Backup 0.
    int addRecord(int raceType, int entryKey, float prelimSeed, int courseKey);
    // 1: one column per page, tabs 5,12,32,37,46,56; else two columns, 1,5,25,28,35,43.
    void setColumns(int columns);
    // Tab positions 1..6 (index 0 unused), in widths of the digit "9".
    const QList<int> &tabList() const { return m_tabs; }
    int columns() const { return m_columns; }
    // Page number of the printer the last printout of this object printed on; ask only after
    // a printout has given the page buffer its printer.
    int getPageNum() const;

    // The query family; each takes an event key and returns a query cursor. What a query needs
    // of the event (its stroke, its finals flag) is read from the event's row: none of them
    // moves the events companion's cursor, which a printout places itself.
    Recordset getEntryOrder(int eventKey);
    Recordset getPrelimTF(int eventKey);
    Recordset getNonConformPrelimTF(int eventKey);
    Recordset getBonusEntries(int eventKey);
    Recordset seededPrelimRows(int eventKey);
    // The result lists carry the place the placing stored ("Place", 0 for none), which also
    // orders equal results. getFinalsAndPrelims lists a disqualified final (by its flag, or by
    // "DQ" typed as its time) whatever its result holds (no time too), as the placing of the
    // final heats takes it; getPrelimResults a disqualified first swim likewise.
    Recordset getPrelimResults(int eventKey);
    Recordset getResults(int eventKey);
    Recordset getFinalsAndPrelims(int eventKey);
    Recordset getSwimmersInFinals(int eventKey);
    // The final (semifinal) swims with the first swim's "Result" and their own "PrelimSeed",
    // the earlier round's time that seeded them.
    Recordset getResultsAndPrelims(int eventKey);
    Recordset getSemisAndPrelims(int eventKey);
    Recordset getFinalsSeeding(int eventKey);
    Recordset getSemiSeeding(int eventKey);
    // Keys of the time-trial events (flag set) or of every other event, in rule-book order.
    QList<int> getRulebookOrder(bool timeTrial);

    // Companions, for the printouts that are operations of this class. Valid after setDB.
    Events &events();
    Meet &meet();
    splits &splitTimes();
    RelayNames &relayNames();
    Comments &comments();
    records &meetRecords();
    Scoring &scoring();
    // The page buffer the printouts lay their pages out with.
    printPage &page();

    // ---- Programs and printed results (defined under src/printouts) ----------------------
    // Each prints the listed events, in list order, as one print job through the page buffer
    // on the given printer wrapper, whose page numbers start at firstPage (the page reached
    // is read back with getPageNum). They only read the meet. A database or printer failure
    // reaches the caller. The page header block is printed only when header is not empty.
    //
    // Psych sheet: the entries before seeding, in seed order, then the other-course and the
    // bonus entries. relayNames adds the legs of the relays of the main list.
    void printHeatSheets(clsPrinters &printer, const QList<int> &eventKeys, const QString &header,
        const QString &subheader, int firstPage, bool relayNames);
    // The first swims heat by heat; an event without seeding rows prints as an entry list.
    void printPreseeded(clsPrinters &printer, const QList<int> &eventKeys, const QString &header,
        const QString &subheader, int firstPage, bool relayNames);
    // Final heats with seed and prelim times and two alternates; a timed final with heats
    // swum at finals prints those heats and the results of the heats already swum.
    void printFinalsProgram(clsPrinters &printer, const QList<int> &eventKeys,
        const QString &header, const QString &subheader, int firstPage);
    // The last [Meet] FinalHeats heats of the seeded first swims under the final-heat names,
    // with a line for the timers, and the two lowest seeds of the heat before as alternates.
    void printTfFinalsProgram(clsPrinters &printer, const QList<int> &eventKeys,
        const QString &header, const QString &subheader, int firstPage);
    void printSemisProgram(clsPrinters &printer, const QList<int> &eventKeys, const QString &header,
        const QString &subheader, int firstPage);
    // Results in stored order with places counted as printed (nothing is placed or scored).
    void printResults(clsPrinters &printer, const QList<int> &eventKeys, const QString &header,
        const QString &subheader, int firstPage, bool splits);
    // Results by sex (girls, boys, mixed teams) and age group ("agegrps.dat",
    // "relagegrps.dat"): the timed finals, or the final of an event with finals, the fastest
    // final heat first.
    void printResultsByAge(clsPrinters &printer, const QList<int> &eventKeys, const QString &header,
        const QString &subheader, int firstPage, bool splits);
    // What printResultsByAge of these events would lack: the age group list of their
    // individual events or of their relays missing, empty or unreadable (AgeGroupList::
    // lacking). Empty when it has the groups it needs.
    QString ageGroupsLacking(const QList<int> &eventKeys);
    // The club scores and the first [Meet] Lanes places of each event in run-on text.
    void printPressResults(clsPrinters &printer, const QList<int> &eventKeys, const QString &header,
        const QString &subheader);
    // The same as a UTF-8 text file with CR LF line ends, written whole (a temporary file
    // renamed over the target). On failure returns false with the system's reason in *error,
    // and a file already at that path is left as it was.
    bool printPressResultsToFile(const QString &fileName, const QList<int> &eventKeys,
        const QString &header, const QString &subheader, QString *error = nullptr);
    // The press text itself: the lines of the file, without line ends.
    QStringList pressResultLines(
        const QList<int> &eventKeys, const QString &header, const QString &subheader);
    // The time formatter the printouts show times with; it keeps the stroke key of the last
    // event printed.
    DTimes &timeFormatter();

    // Text and bound values of the query opened last (for the benchmark that runs the same
    // SQL bare).
    const QString &lastQuerySql() const { return m_lastSql; }
    const QVariantList &lastQueryValues() const { return m_lastValues; }

private:
    Recordset run(const QString &sql, const QVariantList &values);
    Database &db() const;
    // The event's stroke key and Final flag as the events companion reads them, read from its
    // row without moving the events cursor (defined in RESULTS.cpp).
    class EventRow;
    int meetCourse();
    Recordset finalsAndPrelims(int eventKey, bool diving);
    Recordset finalsWithFirstSwim(int eventKey, int raceType);
    Recordset seedingOfRound(int eventKey, int raceType);

    Database *m_db = nullptr;
    Recordset m_table;
    QString m_lastSql;
    QVariantList m_lastValues;
    QList<int> m_tabs;
    int m_columns = 2;
    std::unique_ptr<SetupData> m_settings;
    std::unique_ptr<printPage> m_page;
    std::unique_ptr<Events> m_events;
    std::unique_ptr<splits> m_splits;
    std::unique_ptr<Meet> m_meet;
    std::unique_ptr<RelayNames> m_relayNames;
    std::unique_ptr<Comments> m_comments;
    std::unique_ptr<records> m_records;
    std::unique_ptr<Scoring> m_scoring;
    std::unique_ptr<DTimes> m_time;
};
