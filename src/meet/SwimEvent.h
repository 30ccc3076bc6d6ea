#pragma once

#include "foundation/DTimes.h"
#include "meet/Combined.h"
#include "platform/db/Recordset.h"

#include <QList>
#include <QString>

#include <memory>

class Database;
class TextMeasure;

// A cursor over the swimmers of one event, opened in one of seven modes: entries by seed time
// (0), first-swim results (1), first-swim seeding (2), final results (3), final seeding (4),
// swim-off seeding (5) and semifinal seeding (6). It gives each row's swimmer, club, heat,
// lane, times and flags, makes the display line of the main window's lists, and renumbers the
// heats of the event (insertHeat, deleteHeat).
//
// Walk: setDB, getEvent (or one opener), then while !eof(): read the row, moveNext. Right
// after getEvString returned the empty line that opens a new heat, moveNext stays on the row
// so the next getEvString gives its line.
//
// Keys are int throughout (result keys too), so a meet past key 32767 works. Getters read
// the current row; without one (past the end, or an empty cursor) they return 0, "" or false,
// as getHeat and getLane must. A getter asked for a field its mode does not carry gives the
// same neutral value.
//
// Times are packed swim times (minutes x 100 + seconds), or the codes 10000 NT, 20000 DQ,
// 30000 scratch; in a diving event they are points, shown as points and ranked from the
// highest down.
class SwimEvent
{
public:
    SwimEvent();
    ~SwimEvent();
    SwimEvent(const SwimEvent &) = delete;
    SwimEvent &operator=(const SwimEvent &) = delete;

    // The modes; the numbers are the ones the program has always stored for them.
    enum Mode : int {
        EPrelim = 0, // entries by seed time
        EResults = 1, // first-swim results
        ESeeding = 2, // first-swim seeding
        EFinals = 3, // final results
        FSeeding = 4, // final seeding
        ESwimOff = 5, // swim-off seeding
        ESemis = 6, // semifinal seeding
    };

    void setDB(Database &db);
    // The measure of display-line widths (not owned; it must outlive this object). Without
    // one, the application's default font is used, as the main window's lists show it.
    void setMeasure(const TextMeasure *measure);

    // Remembers the mode and opens the cursor of that mode on the event; any other mode value
    // opens nothing.
    void getEvent(int eventKey, Mode mode);
    // The openers of modes 0 to 6. Called alone they do not change the remembered mode that
    // getEvString goes by.
    void getEventbySeedTime(int eventKey);
    void getEventByResultTime(int eventKey);
    // For an event of a combined group: the first swims of every event of the group.
    void getPrelimSeeding(int eventKey);
    void geteventbyFinalTime(int eventKey);
    void getFinalsSeeding(int eventKey);
    void getSwimoffSeeding(int eventKey);
    void getSemiSeeding(int eventKey);

    // The display line of the current row for the remembered mode: a ranking line (place,
    // name, club, time) in modes 0, 1 and 3, a seeding line (heat, lane, name, club, time) in
    // modes 2 and 4, and "" in modes 5 and 6. In modes 2, 3 and 4 a row of another heat than
    // the last first gives "" (the line that separates heats); modes 2 and 4 start from heat
    // 1, mode 3 (highest heat first) from its first row's heat, so it opens with a swimmer.
    QString getEvString();
    void moveNext();
    // Past the last row, or no rows. (The table classes call this EOF, a macro of the C
    // library.)
    bool eof() const;
    void moveFirst();
    void recClose();

    int getCount() const; // rows when opened, or when a renumbering read them again
    int getEventNumber() const; // event key of the current row; 0 without one
    int getSwimmerKey() const;
    QString getName() const; // first name, a blank, last name
    int getHeat() const; // 0 past the last row or when not seeded
    int getLane() const; // 0 past the last row
    QString getClub() const;
    // The swim's result; in final-seeding mode the final's result (the display line shows
    // the first swim's).
    float getTime() const;
    float getBackup() const;
    bool getDQ() const;
    bool getScratch() const; // final-seeding mode: the first swim's flag
    bool getUnoff() const;
    int getResultKey() const;

    // Moves heat h and every later row of the cursor up by one heat, leaving heat h empty;
    // rows before the first row of heat h keep their heat. Nothing changes when no row has
    // heat h. The rows are read again first, so heats saved since the cursor was opened
    // count. One transaction: on failure no Seeding row has changed and the cursor is
    // closed. Afterwards the cursor stands past its last row.
    void insertHeat(int heat);
    // Unseeds heat h (heat 0, lanes kept) and moves every row from the first one of heat h+1
    // to the end down by one heat. One transaction, as insertHeat.
    void deleteHeat(int heat);

private:
    void open(Mode mode, const QString &sql, const QVariantList &values);
    // Seeding rows of the given race types; with wholeGroup, of every event of the event's
    // combined group.
    void openSeeding(Mode mode, int eventKey, const QList<int> &raceTypes, bool wholeGroup);
    QVariant field(const char *name) const;
    QString rankingLine(float time, bool dq);
    QString seedingLine(float time);
    // The text, a tab, and a second tab when the text is narrow, so club codes line up.
    QString withTabs(const QString &text);
    bool heatChanged();
    // Runs the cursor's query again: a renumbering goes by the heats stored now, which the
    // results entry may have saved since the cursor was opened, not by the rows read then.
    void reread();
    // Positions on the first row whose heat is h; false at the end.
    bool seekHeat(int heat);
    void setHeat(int heat);
    const TextMeasure &measure();

    Database *m_db = nullptr;
    Combined m_combined;
    Recordset m_rs;
    QString m_sql; // the open cursor's query and its bound values
    QVariantList m_values;
    bool m_open = false;
    Mode m_mode = EPrelim; // remembered mode (getEvent)
    int m_count = 0;
    int m_place = 1;
    int m_currentHeat = 1;
    bool m_blankLine = false;
    DTimes m_time; // diving-aware: a dive's score reads as points
    const TextMeasure *m_measure = nullptr;
    std::unique_ptr<TextMeasure> m_ownMeasure;
};
