#pragma once

#include "timing/RoundOfRace.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Database;
class Meet;
class SerialPort;

// A timing system as the timing window and the event-programming dialogs see it. Every
// driver implements the operations it serves; the rest keep the empty bodies here (0, false,
// an empty text or list). Times are packed swim times (minutes x 100 + seconds), 0 when a
// lane has none. Lanes are numbered from 1. All calls run on the window thread; a driver that
// waits for its console processes window events meanwhile, with a bound on every wait.
class TimingSys
{
public:
    virtual ~TimingSys() = default;

    virtual bool hasSessions() { return false; }
    // Makes the race of that event and heat current; true only when it was found.
    virtual bool GetRace(int event, int heat)
    {
        Q_UNUSED(event);
        Q_UNUSED(heat);
        return false;
    }
    // Lends the driver the window's serial control (not owned; it outlives the driver's use
    // of it). The result is informational.
    virtual QString setCom(SerialPort *port)
    {
        Q_UNUSED(port);
        return {};
    }
    virtual float getTimes(int lane)
    {
        Q_UNUSED(lane);
        return 0;
    }
    virtual float getBackup(int lane)
    {
        Q_UNUSED(lane);
        return 0;
    }
    virtual int getRaceNumber() { return 0; }
    virtual int getThisRace() { return 0; }
    virtual int GetCurrentRace(QString &dateText, int heat, int event)
    {
        Q_UNUSED(dateText);
        Q_UNUSED(heat);
        Q_UNUSED(event);
        return 0;
    }
    virtual bool isBusy() { return false; }
    virtual int GetNextRace() { return 0; }
    virtual int GetPreviousRace() { return 0; }
    virtual int GetRaceByNumber(int raceNumber)
    {
        Q_UNUSED(raceNumber);
        return 0;
    }
    // Valid after readSplits; first split first.
    virtual QList<float> getSplits(int lane)
    {
        Q_UNUSED(lane);
        return {};
    }
    virtual QString prevSession() { return {}; }
    virtual QString nextSession() { return {}; }
    virtual QStringList getSessions() { return {}; }
    virtual void moveToSession(const QString &session) { Q_UNUSED(session); }
    virtual QString getRaceString() { return {}; }
    virtual int getEventNumber() { return 0; }
    virtual int getHeatNumber() { return 0; }
    virtual QString getNextRaceString() { return {}; }
    virtual QString getPrevRaceString() { return {}; }
    virtual void DownLoadEvents(Meet &meet) { Q_UNUSED(meet); }
    // The open meet database, kept for DownLoadEvents (not owned).
    virtual void setDB(Database &db) { Q_UNUSED(db); }
    virtual void readSplits() { }
    virtual QString getDateString() { return {}; }
    // Raw console commands: a command's payload bytes, and the payload of its reply with its
    // length (unchanged when the driver answers at once with nothing).
    virtual void sendCommand(const QByteArray &command) { Q_UNUSED(command); }
    virtual QByteArray getCommand(int &length)
    {
        Q_UNUSED(length);
        return {};
    }
    virtual QString getTimerName() { return {}; }
    virtual bool usesPorts() { return false; }
    // Ends a wait for the console at once as "no reply", and every later one until the next
    // setCom (the window closes meanwhile; the operation that waited finishes without the
    // console).
    virtual void cancelWait() { }
    // True when the last operation lost the console: its device went away, or it sent no reply
    // or none of its protocol. The loss is said once, until the console answers again; every
    // later operation opens the port afresh and asks it again.
    virtual bool consoleLost() { return false; }
    // After a GetRace that found no race because what the console sent, or the file it left,
    // was damaged and refused (the driver has said so through the prompter): the status line's
    // word for it, in place of "not found". Empty after any other GetRace.
    virtual QString refusedText() { return {}; }
    // True while the driver holds a race read from the console, whose lanes a save may take:
    // none before the first read, and none after a GetRace that failed (its lanes read 0).
    virtual bool holdsRace() { return false; }
    // The lanes of the heat the next GetRace asks for that hold a swimmer: a race that says
    // nothing of one of them is no whole race of that heat. None given: no lane is asked for.
    // A console whose race gives every lane of the pool ignores them.
    virtual void setSwimmerLanes(const QList<int> &lanes) { Q_UNUSED(lanes); }
    // Tells the races of the event and heat the next GetRace asks for to be of the round the
    // results tab shows. A console whose file keeps the races of every round under the same
    // numbers (Omega's race file) takes the newest race the judge calls this round's, and none
    // when it calls none so; none given, every race of the numbers is the round's. The others
    // ignore it.
    virtual void setRoundJudge(RoundJudge judge) { Q_UNUSED(judge); }
    // The race held as the round judge sees it, for a race reached by a step (next, previous, by
    // number, "T"), which no judge chose. None while no race is held, and from a console whose
    // file keeps no races of several rounds under the same numbers.
    virtual std::optional<ConsoleRace> heldRace() { return std::nullopt; }
    // A race the console's file keeps as no heat's (Omega arrivals the capture could not tell to
    // be any race's), by race number, 0 for none: after a GetRace, the one right after the race
    // taken (or, none taken, the one after the heat before, where the heat's own race would lie);
    // after a step, the race held when it is one. Consoles that keep no such races give none.
    virtual int noHeatRace() { return 0; }
    // False for a lane the race held says nothing of (a race file with no line for it): its
    // time is not known, which is not "no time", and a save leaves the lane as it is.
    virtual bool givesLane(int lane)
    {
        Q_UNUSED(lane);
        return true;
    }
};
