#pragma once

#include "timing/ConsoleLoss.h"
#include "timing/RefusedReply.h"
#include "timing/TimingSys.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class Forms;
class Prompter;

// The Colorado IV or V console on a serial port (9600,O,8,1). Each exchange is one command
// frame (ColoFrame) and one reply frame, read within a bounded wait during which window
// events are processed. A race reply is a 47-byte header (event, heat, race number, time of
// day, date, lane-record count, split count) and up to 10 lane records of time and backup.
//
// Only a reply to the request just made is read: what the console sent while no request was
// open (a frame it sent unasked, line noise) is dropped before each command. A race reply
// must add up (its check bytes), carry the lane records its header announces, give a time of
// day and hold times in its lane records (isTimeField: one that adds up over a time that is
// none is a damaged reply of a console that answers, RefusedReply, said once until a race is
// read and the status line's word at every press); a reply that names another event or heat
// than the one asked for is said (OtherRace) and not taken, and a split reply that names another
// event or heat than the race held gives no splits.
//
// A console that sends no frame within the wait, or bytes that make none (a length out of
// bounds, a frame cut short, check bytes that do not add up, a race reply whose header or lane
// records do not hold), is lost for the driver's own exchanges (races, sessions, splits):
// said once (ConsoleLoss), asked nothing more in that operation, and asked again by the next
// one on a port opened afresh, with what the console sent meanwhile dropped. A whole frame too
// short for a race header is the console's answer that it has no such race. The set-up's "W",
// whose reply is dropped, and the raw exchanges of the programming dialogs (sendColComd,
// getColComd), which judge their replies themselves, report only a device that went away.
// Whichever fault an operation meets is said once in it: a loss once until the console's next
// reply that holds, and a port that takes no command (not open, held by another program) once
// per operation, which then sends and awaits nothing more.
//
// Times are held as packed swim times for lanes 1-10; a lane that the last race read did not
// carry reads 0. A GetRace that fails drops the race held (its times, backups and splits; the date
// text of the last race read stays, where the next race search stops). A session step whose
// header names another event or heat leaves the times in place but holds no race: nothing
// names them any more, and the console's splits are then the other race's. Messages go through
// the prompter; the event-programming dialog opens through Forms. The serial control is lent by the
// timing window and must outlive this driver's use of it.
class ColoTimer : public TimingSys
{
public:
    static constexpr int MaxLanes = 10;
    static constexpr int HeaderLength = 47;
    // Bounds on the race search through neighbouring sessions and on the session walks.
    static constexpr int MaxSearchSteps = 16;
    static constexpr int MaxSessionSteps = 100;

    ColoTimer(Prompter &prompter, Forms *forms);

    // Wait for the start of a reply and for its rest (2000 ms; tests shorten it).
    void setReplyWait(int msecs) { m_replyWaitMs = msecs; }

    // Decoding of a 4-byte time field (milliseconds, low byte first) into a packed swim time;
    // 0 when the last byte is 128 or more or the field is short.
    static float decodeTime(const QByteArray &field);
    // Whether a 4-byte time field holds a time or the console's "no time" (a last byte of 128 or
    // more): a count of 100 minutes or more is no swim's time (it would read as a result code),
    // but bytes damaged on the way ("abcd" reads as 467 hours).
    static bool isTimeField(const QByteArray &field);
    static constexpr quint32 MaxTimeMs = 100 * 60 * 1000;
    // The race number of header bytes 5 and 6: (low + 256 x high) modulo 255.
    static int decodeRaceNumber(int low, int high);

    bool hasSessions() override { return true; }
    bool GetRace(int event, int heat) override;
    QString setCom(SerialPort *port) override;
    float getTimes(int lane) override;
    float getBackup(int lane) override;
    int getRaceNumber() override { return m_raceNumber; }
    int getThisRace() override;
    int GetCurrentRace(QString &dateText, int heat, int event) override;
    bool isBusy() override { return m_busy; }
    int GetNextRace() override;
    int GetPreviousRace() override;
    int GetRaceByNumber(int raceNumber) override;
    QList<float> getSplits(int lane) override;
    QString prevSession() override;
    QString nextSession() override;
    QStringList getSessions() override;
    void moveToSession(const QString &session) override;
    QString getRaceString() override;
    int getEventNumber() override { return m_event; }
    int getHeatNumber() override { return m_heat; }
    QString getNextRaceString() override;
    QString getPrevRaceString() override;
    void DownLoadEvents(Meet &meet) override;
    void setDB(Database &db) override { m_db = &db; }
    Database *database() const { return m_db; }
    void readSplits() override;
    QString getDateString() override;
    void sendCommand(const QByteArray &command) override { sendColComd(command); }
    QByteArray getCommand(int &length) override { return getColComd(length); }
    QString getTimerName() override { return QStringLiteral("Colorado IV or V"); }
    bool usesPorts() override { return true; }
    void cancelWait() override;
    bool consoleLost() override { return m_loss.lost(); }
    bool holdsRace() override { return m_held; }
    QString refusedText() override { return m_refused.text(); }

    // The prompter the driver and its programming dialogs talk to the user through.
    Prompter &prompter() const { return m_prompter; }

    // Sends nothing while a read waits for the console (isBusy).
    void sendColComd(const QByteArray &command);
    // The payload of the next reply; empty with length 0 when none came within the wait, and
    // empty with length unchanged when a read is already waiting.
    QByteArray getColComd(int &length);

private:
    // How the last getColComd ended.
    enum class Read {
        NoExchange, // nothing was awaited: busy, cancelled, lost, no line or a failed port
        Frame,
        Silence, // not even the two length bytes within the wait
        Garbage, // a length out of bounds, or a frame cut short
    };

    // At the start of an operation: a console lost before is asked again, on a port opened
    // afresh.
    void askAgainIfLost();
    void send(const QByteArray &command);
    // getColComd without ending a loss: the frame read, or none (m_lastRead says how it ended).
    QByteArray readFrame(int &length);
    // readFrame for the driver's own exchanges: no frame reports the console lost.
    QByteArray readReply(int &length);
    // The frame just read holds: a loss said before is over.
    void answered();
    struct Race
    {
        int event = 0;
        int heat = 0;
    };
    void dropRace();
    // Reads a race reply: the payload length, or 0 when the reply is no race that holds (the
    // console is then lost). A race of another event or heat than `asked` is not taken; it is
    // noted in m_sent.
    int readRace(QString *dateText, const Race *asked = nullptr);
    // Whether a race or split header's fields hold, and the payload carries the `recordLength`
    // bytes of each lane record it announces.
    bool headerHolds(const QByteArray &payload, int recordLength) const;
    // Whether every lane record read from a race payload (header first) holds a time and a
    // backup that are times or "no time".
    static bool recordsHoldTimes(const QByteArray &payload);
    void readHeaderOnly(const QByteArray &command);
    bool parseHeader(QByteArray &payload);
    QString buildDateText();
    QByteArray raceCommand(const char *letters, int first, int second) const;

    Prompter &m_prompter;
    Forms *m_forms = nullptr;
    int m_replyWaitMs = 2000;

    std::array<quint8, 16> m_header {}; // header bytes 1-16 (index 0 is byte 1)
    int m_decodedRace = 0;
    std::array<float, MaxLanes> m_times {};
    std::array<float, MaxLanes> m_backups {};
    // A race was read, and since then no GetRace failed and no header of another race (a
    // session step) replaced its numbers.
    bool m_held = false;
    std::optional<Race> m_sent; // the race of another event or heat the last race read brought
    QString m_dateText;
    int m_raceNumber = 0;
    SerialPort *m_port = nullptr;
    bool m_portSet = false;
    QStringList m_sessions;
    int m_event = 0;
    int m_heat = 0;
    bool m_busy = false;
    bool m_cancelled = false; // from cancelWait until the next setCom: every read is empty
    // A write of the operation under way failed (and was said): it sends and awaits nothing more.
    bool m_writeFailed = false;
    Read m_lastRead = Read::NoExchange;
    ConsoleLoss m_loss;
    RefusedReply m_refused; // the last race reply read, refused as damaged
    QList<QList<float>> m_splits; // lane record k at index k - 1
    Database *m_db = nullptr;
};
