#pragma once

#include "timing/ConsoleLoss.h"
#include "timing/RefusedReply.h"
#include "timing/TimingSys.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <memory>
#include <optional>

class Events;
class Prompter;

// The BestBET console on a serial port (19200,N,8,1). Commands are bare texts ("SC", "SN",
// "SL", "SEH" event heat, "SR" race, all numbers in at least two digits); each race command is
// answered by one fixed-width reply read after a half-second pause (on a monotonic clock,
// without processing window events): race, event and heat numbers (3 characters each), a date
// text (17), then an 8-character field of seconds for each lane of the pool, lane 1 first (a
// blank field for an empty lane). Each lane is read from its own field.
//
// The reply has no end mark, so it is taken only when it is whole: its numbers, its date and a
// field for each of the pool's lanes. What has begun to come within the pause and is not whole
// yet is awaited for a bound as long again, and everything that came by then is the reply; a
// reply still short, like one whose numbers name a race and stop there, is cut short. Nor is
// its length enough: each field must say what it must (its numbers digits or blanks, its date
// a date, each lane field a time in seconds or blanks, nothing after the last field but the
// line's end). A reply cut short and followed within the wait by its own start again, by
// another race's reply or by noise has the length of a whole one and more, with a date's or a
// number's characters where times stand. Nothing of a reply cut short or damaged is taken. Both
// are replies of a console that answers (RefusedReply), and end a loss said before: one whose
// numbers came but not the rest within the wait answered late (its rest, coming after, is
// dropped before the next command), and a damaged one (its length whole, a field of letters, a
// time in minutes, a date that is no date) is said as a damaged reply whose race was not read
// (damagedMessage). Each is said once until a race is read; the status line says it at every
// press (refusedText). A reply whose numbers name neither event nor heat (000) holds no race and
// is taken as it stands (its date may be blank).
//
// A reply starts with its three number fields, digits and blanks. Nothing after the pause, or
// anything that does not start so, is no reply: the console is lost (gone, off, or on another
// line setting), which is said once through the prompter (when one is given), as is a device
// that went away (ConsoleLoss). The next command opens the port afresh, drops what the console
// sent meanwhile, and asks again. What came while no command was open is dropped before each
// race command, so that it does not stand in front of the reply. GetRace finds a race only in
// a reply that names it: one naming neither event nor heat (000) is the console's answer that it
// has no such race, one naming another event or heat is said (OtherRace) and not taken. A
// GetRace that fails drops the race held; the other commands keep it when they fail. A race
// stepped to (this, next, previous, by number) whose reply names no event or no heat is shown
// but not held: the numbers kept from the reply before would name it as that race.
//
// The console gives no splits or backups: the backup of a lane is its time. A port set-up that
// fails is tried once more; after a second failure every command fails quietly until the next
// setCom.
class BestBet : public TimingSys
{
public:
    static constexpr int MaxLanes = 10;
    // The port's output buffer: longer texts go out in pieces of this size.
    static constexpr int OutputBuffer = 5000;

    // laneCount: the pool's lanes, whose fields make a reply whole (1 to 10).
    explicit BestBet(Prompter *prompter = nullptr, int laneCount = MaxLanes);
    ~BestBet() override;

    // The pause after a race command, in milliseconds (500; tests shorten it); the rest of a
    // reply begun within it is awaited as long again.
    void setReplyWait(int msecs) { m_replyWaitMs = msecs; }

    // The event download: the name line, one line per event of the cursor from where it
    // stands, SUB.
    static QByteArray downloadText(Events &events);

    bool hasSessions() override { return false; }
    bool GetRace(int event, int heat) override;
    QString setCom(SerialPort *port) override;
    float getTimes(int lane) override;
    float getBackup(int lane) override { return getTimes(lane); }
    int getRaceNumber() override { return m_race; }
    int getThisRace() override;
    int GetNextRace() override;
    int GetPreviousRace() override;
    int GetRaceByNumber(int raceNumber) override;
    int getEventNumber() override { return m_event; }
    int getHeatNumber() override { return m_heat; }
    void DownLoadEvents(Meet &meet) override;
    void setDB(Database &db) override;
    QString getDateString() override { return m_dateText; }
    void sendCommand(const QByteArray &command) override;
    QString getTimerName() override { return QStringLiteral("BestBET"); }
    bool usesPorts() override { return true; }
    bool consoleLost() override { return m_loss.lost(); }
    bool holdsRace() override { return m_held; }
    QString refusedText() override { return m_refused.text(); }

    // Said of a reply whose console answers but whose fields do not hold.
    static QString damagedMessage();

    bool portSetUp() const { return m_portSetUp; }

private:
    // The race, event and heat number fields, 3 characters each.
    static constexpr int NumberFieldsLength = 9;
    // The numbers and the date; the lane fields follow.
    static constexpr int LanesStart = NumberFieldsLength + 17;
    static constexpr int LaneFieldLength = 8;

    struct Reply
    {
        int race = 0;
        int event = 0;
        int heat = 0;
        QString dateText;
        std::array<float, MaxLanes> times {};
    };

    bool setUpPort();
    // At the start of an operation: a console lost before is asked again.
    void askAgainIfLost();
    bool sendText(const QByteArray &text);
    // Waits and parses what came; none when there was no whole reply (the loss is reported).
    std::optional<Reply> readReply();
    static bool isReply(const QByteArray &text);
    // Every field of a reply long enough says what it must: its numbers digits (or blanks), its
    // date a date (or blanks where it names no race), each lane field a time or blanks, and
    // nothing after the fields but the line's end.
    static bool holds(const QByteArray &text);
    // What has come so far could begin a reply: digits and blanks in its number fields.
    static bool startsAsReply(const QByteArray &text);
    // A reply begun whose numbers name a race lacks some of the lane fields of the pool.
    bool lacksFields(const QByteArray &text) const;
    // Makes the reply the race held.
    void take(const Reply &reply);
    // take for a race stepped to, when a reply came.
    void takeStep(const std::optional<Reply> &reply);
    // Sends a race command and reads its reply; none when the console could not be asked or
    // gave no reply.
    std::optional<Reply> raceCommand(const QByteArray &command);

    SerialPort *m_port = nullptr;
    bool m_portSetUp = false;
    bool m_portFailed = false;
    Prompter *m_prompter = nullptr;
    ConsoleLoss m_loss;
    int m_replyWaitMs = 500;
    int m_laneCount = MaxLanes;
    int m_race = 0;
    int m_event = 0;
    int m_heat = 0;
    QString m_dateText;
    std::array<float, MaxLanes> m_times {};
    // A reply naming its race was taken, and no GetRace failed since.
    bool m_held = false;
    // The last race command's reply was refused: its fields did not hold, or it came late.
    RefusedReply m_refused;
    std::unique_ptr<Events> m_events;
};
