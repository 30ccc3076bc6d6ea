#pragma once

#include "timing/ConsoleLoss.h"
#include "timing/RefusedReply.h"
#include "timing/TimingSys.h"

#include <QByteArray>
#include <QList>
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
// text (17), then an 8-character field of seconds for each lane the console is set for, lane 1
// first (a blank field for an empty lane). Each lane is read from its own field, and the race
// gives the lanes whose fields the reply holds (givesLane): a save leaves the others as the heat
// holds them.
//
// The reply has no end mark, so it is taken only when it is whole: its numbers, its date and,
// for GetRace, a field for every lane that holds a swimmer of the heat asked for
// (setSwimmerLanes; for a race stepped to, one field at least), whatever the lanes of the pool.
// What has begun to come within the pause and is not whole yet, or that ends inside a field, is
// awaited for a bound as long again, and everything that came by then is the reply; a reply
// still short of a swimmer's field is cut short. Nor is its length enough: each field must say
// what it must (its numbers digits or blanks, its date a date, each lane field a time in seconds
// or blanks, nothing after the last field but the line's end or the beginning of a field still
// coming). A reply cut short and followed within the wait by its own start again, by another
// race's reply or by noise has the length of a whole one and more, with a date's or a number's
// characters where times stand. Nothing of a reply cut short or damaged is taken. Both are
// replies of a console that answers (RefusedReply), and end a loss said before: one whose
// numbers came but not the fields of the swimmers' lanes within the wait answered late, or, when
// it ends whole after a lane field, lacks the field of a swimmer's lane (the console answered
// late, or is set for fewer lanes than the heat swims in), which is said naming the lane; a
// damaged one (its length whole, a field of letters, a time in minutes, a date that is no date)
// is said as a damaged reply whose race was not read (damagedMessage). Each is said once until a
// race is read; the status line says it at every press (refusedText). A reply whose numbers name
// neither event nor heat (000) holds no race and is taken as it stands (its date may be blank).
//
// The rest of a reply may come after the wait that read its beginning, whenever it comes: while
// the window sits idle, or after the next command in front of that command's reply. The reply
// last read is kept open; what comes after it is read as its rest as far as it continues it (its
// lane fields, then its line end), and the reply to the next command is what follows. Only where
// the rest and the reply that follows can be told apart in one way alone is that reply taken.
//
// A reply starts with its three number fields, digits and blanks. Nothing after the pause, or
// anything that does not start so, is no reply: the console is lost (gone, off, or on another
// line setting), which is said once through the prompter (when one is given), as is a device
// that went away (ConsoleLoss). The next command opens the port afresh, drops what the console
// sent meanwhile, and asks again. What came while no command was open, and is not the rest of
// the reply last read, is dropped before each race command, so that it does not stand in front
// of the reply. GetRace finds a race only in a reply that names it: one naming neither event nor
// heat (000) is the console's answer that it has no such race, one naming another event or heat
// is said (OtherRace) and not taken. A GetRace that fails drops the race held; the other commands
// keep it when they fail. A race stepped to (this, next, previous, by number) whose reply names
// no event or no heat is shown but not held: the numbers kept from the reply before would name it
// as that race.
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

    explicit BestBet(Prompter *prompter = nullptr);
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
    void setSwimmerLanes(const QList<int> &lanes) override { m_swimmerLanes = lanes; }
    bool givesLane(int lane) override { return lane >= 1 && lane <= m_lanesGiven; }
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
        int lanes = 0; // the lane fields it holds
    };

    // What a text read after a command is, for a reply that must hold `needed` lane fields.
    enum class Verdict {
        NoReply, // nothing, or what does not start as a reply
        Short, // begun, and short of its numbers or of a needed lane field
        Whole,
        WholeFieldComing, // whole, a field after the needed ones begun and not ended
        Damaged,
    };
    static Verdict verdictOf(const QByteArray &text, int needed);
    // The reply taken from what came after a command, and what stays open after it.
    struct Judged
    {
        QByteArray reply;
        Verdict verdict = Verdict::NoReply;
        bool mayGrow = false; // more that comes may make it whole
        std::optional<QByteArray> open;
        bool restCame = false; // the rest of the reply read last came: the console answers
    };
    // `open`: the reply read last, whose rest may stand in front of `text`, and what came while
    // the window sat idle.
    static Judged judge(const std::optional<QByteArray> &open, const QByteArray &text, int needed);

    bool setUpPort();
    // At the start of an operation: a console lost before is asked again.
    void askAgainIfLost();
    bool sendText(const QByteArray &text);
    // Waits and parses what came; none when there was no whole reply (the loss or refusal is
    // reported). `needed`: the lane fields that make it whole; `swimmers`: they are the lanes of
    // the swimmers of the heat asked for.
    std::optional<Reply> readReply(
        const std::optional<QByteArray> &open, int needed, bool swimmers);
    // Every field of a reply long enough says what it must: its numbers digits (or blanks), its
    // date a date (or blanks where it names no race), each lane field a time or blanks, and
    // nothing after the fields but the line's end.
    static bool holds(const QByteArray &text);
    // What has come so far could begin a reply: digits and blanks in its number fields.
    static bool startsAsReply(const QByteArray &text);
    // What has come so far could be the beginning of a reply whose rest is still to come.
    static bool couldBeginReply(const QByteArray &text);
    // Where a reply that begins `stream` may end, at `from` or after: after one of its lane
    // fields (or its date), and the line end after it.
    static QList<qsizetype> replyEnds(const QByteArray &stream, qsizetype from);
    // Makes the reply the race held.
    void take(const Reply &reply);
    // take for a race stepped to, when a reply came.
    void takeStep(const std::optional<Reply> &reply);
    // Sends a race command and reads its reply; none when the console could not be asked or
    // gave no reply. `needed` and `swimmers` as for readReply.
    std::optional<Reply> raceCommand(
        const QByteArray &command, int needed = 1, bool swimmers = false);

    SerialPort *m_port = nullptr;
    bool m_portSetUp = false;
    bool m_portFailed = false;
    Prompter *m_prompter = nullptr;
    ConsoleLoss m_loss;
    int m_replyWaitMs = 500;
    QList<int> m_swimmerLanes;
    // The reply read last, whose rest may come after it; none after a loss or a damaged reply.
    std::optional<QByteArray> m_open;
    int m_race = 0;
    int m_event = 0;
    int m_heat = 0;
    QString m_dateText;
    std::array<float, MaxLanes> m_times {};
    int m_lanesGiven = 0; // the lane fields of the reply held
    // A reply naming its race was taken, and no GetRace failed since.
    bool m_held = false;
    // The last race command's reply was refused: its fields did not hold, or it came late.
    RefusedReply m_refused;
    std::unique_ptr<Events> m_events;
};
