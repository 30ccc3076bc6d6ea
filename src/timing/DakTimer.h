#pragma once

#include "timing/ConsoleLoss.h"
#include "timing/RefusedReply.h"
#include "timing/TimingSys.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <memory>

class Events;
class Forms;
class Prompter;

// The Daktronics console on a serial port (9600,E,8,2, set again before every command). Every
// exchange is a framed text packet: SYN, address "00000000", SOH, the text, EOT, a two-digit
// upper-case hexadecimal check sum (the sum of the characters from the address to EOT, modulo
// 256), ETB; replies are framed the same way, and a reply is a packet only when its sum adds up
// and it holds no SYN but its first. A race comes back as one reply per split row (codes 101,
// 102, ...), each acknowledged, then the backup times in the reply to a 203 command.
//
// Positions in a reply count from its SYN as 1: the code stands in 11-13, its data from 14.
//
// Every wait for the console has a bound (setReplyWait) and processes window events. A wait
// that runs out, or bytes that frame no packet (a packet cut short and followed within the wait
// by more, which ends at the next ETB and does not add up), lose the console: said once
// (ConsoleLoss), asked nothing more in that operation, and asked again by the next one. A packet
// that adds up whose lane fields read are neither a time ("mm:ss.hh", digits) nor blanks is a
// damaged reply of a console that answers (RefusedReply: said once until a race is read, the
// status line's word at every press): letters would read as no time, a time in minutes as its
// leading number. An error
// reply ("900" and a number other than 00) is the console's answer that it has no such race. Either
// ends the exchange as failed: a GetRace that fails drops the race held, a step to another race
// keeps it, its numbers included. At most 10 lanes are read.
//
// The port is opened afresh before every command, and what the console sent before it is read
// out and dropped then: a reopened line keeps it. A race asked for by event and heat whose rows
// name another is said (OtherRace) and not taken: its rows are acknowledged to the last, so the
// console ends its exchange, and its backups are not asked for.
class DakTimer : public TimingSys
{
public:
    static constexpr int MaxLanes = 10;
    // Replies one exchange takes at most (a race has at most 99 rows).
    static constexpr int MaxReplies = 200;
    // The exchange ended without a reply (no port, silence, garbage).
    static constexpr int NoReply = -1;
    // The console answered a request by event and heat with another race.
    static constexpr int AnotherRace = -2;

    // laneCount: the meet's lane count, the lanes read from each reply (at most 10).
    DakTimer(Prompter &prompter, Forms *forms, int laneCount);
    ~DakTimer() override;

    // The bound on each wait for a reply, in milliseconds (3000; tests shorten it).
    void setReplyWait(int msecs) { m_replyWaitMs = msecs; }

    // The packet of a command text.
    static QByteArray packet(const QByteArray &text);
    // A reply as the console frames it: SYN (its only one), address, SOH, text, EOT, and a
    // check sum that adds up, ETB.
    static bool isWholePacket(const QByteArray &packet);
    // The age field of the event download.
    static QString ageField(int minAge, int maxAge);
    // One event record of the 206 download (sex "F" is women's).
    static QByteArray eventRecord(
        int distance, const QString &sex, int minAge, int maxAge, int strokeKey);

    bool hasSessions() override { return false; }
    bool GetRace(int event, int heat) override;
    QString setCom(SerialPort *port) override;
    float getTimes(int lane) override;
    float getBackup(int lane) override;
    int getRaceNumber() override { return m_race.race; }
    bool isBusy() override { return m_busy; }
    int GetNextRace() override;
    int GetPreviousRace() override;
    int GetRaceByNumber(int raceNumber) override;
    QList<float> getSplits(int lane) override;
    QString nextSession() override;
    // Lists the race files stored in the console and lets the user choose one; returns none.
    QStringList getSessions() override;
    int getEventNumber() override { return m_race.event; }
    int getHeatNumber() override { return m_race.heat; }
    void DownLoadEvents(Meet &meet) override;
    void setDB(Database &db) override;
    void sendCommand(const QByteArray &command) override;
    QString getTimerName() override { return QStringLiteral("Daktonics 6000"); }
    bool usesPorts() override { return true; }
    void cancelWait() override;
    bool consoleLost() override { return m_loss.lost(); }
    bool holdsRace() override { return m_race.held; }
    QString refusedText() override { return m_refused.text(); }

    QString raceFileName() const { return m_fileName; }

    // Sends a race request (201 or 202 text) and reads the race; 0 on success, the console's
    // error number, or NoReply. Only a complete race replaces the one held.
    int GetDakRace(const QByteArray &command);

private:
    struct Asked
    {
        int event = 0;
        int heat = 0;
    };
    // GetDakRace; a race whose rows name another event or heat than `asked` is not taken
    // (AnotherRace, the race named in m_sent).
    int readRace(const QByteArray &command, const Asked *asked);

    struct Race
    {
        int race = 0;
        int event = 0;
        int heat = 0;
        std::array<float, MaxLanes> times {};
        std::array<float, MaxLanes> backups {};
        int rowCount = 0;
        QList<QList<float>> rows; // rows[lane - 1][row - 1]
        bool held = false; // read whole from the console
    };

    // At the start of an operation that sends through sendPacket: a console lost before is
    // asked again.
    void askAgainIfLost();
    bool sendPacket(const QByteArray &text);
    // The next reply packet, within the bound; false on silence or a reply not framed as a packet
    // (the console is then lost) and when the wait was ended by the window. The caller ends a
    // loss (answered) once the reply holds what it must.
    bool readPacket(QByteArray *reply);
    // No packet came: reports the loss when the console was listened to (not when the window
    // ended the wait). False.
    bool noPacket(bool listened);
    static int replyError(const QByteArray &reply);
    void sendAck();
    float laneTime(const QByteArray &reply, int lane, int secondsWidth) const;
    // Every lane field read from the reply holds a time or blanks.
    bool lanesHoldTimes(const QByteArray &reply, int secondsWidth) const;
    // A packet that adds up whose lane fields hold no time: a damaged reply, said once until a
    // race is read. NoReply.
    int damagedReply(const QByteArray &reply);
    QByteArray raceText(const char *code, int number) const;

    Prompter &m_prompter;
    Forms *m_forms = nullptr;
    int m_laneCount = 6;
    int m_replyWaitMs = 3000;
    SerialPort *m_port = nullptr;
    QByteArray m_rest; // bytes received after the last reply of this exchange
    QString m_fileName = QStringLiteral("CURRFILE");
    Race m_race;
    Asked m_sent; // the race another-race replies named
    bool m_busy = false;
    bool m_cancelled = false;
    ConsoleLoss m_loss;
    RefusedReply m_refused; // the last race read's reply, refused as damaged
    std::unique_ptr<Events> m_events;
};
