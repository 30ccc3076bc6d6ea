#include "timing/BestBet.h"

#include "foundation/Dates.h"
#include "foundation/Dbgr.h"
#include "foundation/VbText.h"
#include "foundation/times.h"
#include "meet/Events.h"
#include "platform/prompts/Prompter.h"
#include "platform/serial/SerialPort.h"
#include "platform/text/CodePage.h"
#include "timing/OtherRace.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The longest reply taken at once: numbers, date and ten lanes are 106 characters.
constexpr qint64 MaxReplyBytes = 4096;

const QString LineSettings = QStringLiteral("19200,N,8,1");

QByteArray twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')).toLatin1();
}

// The first `width` characters, removed from the text; empty, and the text left as it is,
// when it is shorter.
QByteArray takeField(QByteArray &text, int width)
{
    if (text.size() < width)
        return {};
    const QByteArray field = text.left(width);
    text.remove(0, width);
    return field;
}

// One lane field of seconds as a packed swim time; a blank field (an empty lane) gives 0.
float fieldTime(const QByteArray &field)
{
    times t;
    t.setSeconds(float(Val(QString::fromLatin1(field))));
    return t.getSingle();
}

// A number field: digits with blanks around them, or blanks alone (no number).
bool isNumberField(const QByteArray &field)
{
    static const QRegularExpression form(QStringLiteral("^ *[0-9]* *$"));
    return form.match(QString::fromLatin1(field)).hasMatch();
}

// A lane field: blanks (an empty lane), or a time in seconds with hundredths between blanks,
// under 100 minutes (a time no swim can have would read as a result code).
bool isLaneField(const QByteArray &field)
{
    static const QRegularExpression form(QStringLiteral("^ *([0-9]{1,4}(\\.[0-9]{1,2})?)? *$"));
    return form.match(QString::fromLatin1(field)).hasMatch() && fieldTime(field) < 10000.0f;
}

// The date field: a date (month first, or the year first), and beside it only the time of day
// (digits, ":", ".", AM or PM), whatever the console's own form of it. Blanks alone: no date.
bool isDateField(const QByteArray &field, bool blankAllowed)
{
    static const QRegularExpression timeOfDay(QStringLiteral("^[0-9:.]*([AaPp][Mm])?$"));
    const QStringList words
        = QString::fromLatin1(field).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return blankAllowed;
    int dates = 0;
    for (const QString &word : words) {
        if (Dates::parseDate(word).isValid())
            ++dates;
        else if (!timeOfDay.match(word).hasMatch())
            return false;
    }
    return dates == 1;
}

// What may follow the last field: the line's end, blanks.
bool isLineEnd(const QByteArray &text)
{
    return std::all_of(
        text.cbegin(), text.cend(), [](char c) { return c == ' ' || c == '\r' || c == '\n'; });
}

// The beginning of a lane field whose end is still to come: blanks, then the beginning of a time.
bool isFieldBegun(const QByteArray &part)
{
    static const QRegularExpression form(QStringLiteral("^ *([0-9]{1,4}(\\.[0-9]{0,2})?)? *$"));
    return form.match(QString::fromLatin1(part)).hasMatch();
}

// The characters of a date and time of day, in whatever form the console writes them.
bool isDateBegun(const QByteArray &part)
{
    return std::all_of(part.cbegin(), part.cend(), [](char c) {
        return c == ' ' || c == '/' || c == '-' || c == '.' || c == ':' || (c >= '0' && c <= '9')
            || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

} // namespace

BestBet::BestBet(Prompter *prompter)
    : m_prompter(prompter)
{ }
BestBet::~BestBet() = default;

QString BestBet::setCom(SerialPort *port)
{
    const bool wasSetUp = m_portSetUp && m_port == port;
    m_port = port;
    m_portFailed = false;
    m_loss.reset();
    m_open.reset();
    if (!m_port)
        return {};
    const bool wasOpen = m_port->isOpen();
    if (wasSetUp && wasOpen)
        m_port->close();
    // One more try when the set-up fails; then the commands fail quietly.
    if (!setUpPort()) {
        m_port->close();
        if (!setUpPort()) {
            m_portFailed = true;
            // Open a moment ago and now gone: the device went away while the window was idle.
            if (wasOpen && !m_port->isOpen())
                m_loss.lose(m_port, m_prompter);
        }
    }
    return {};
}

bool BestBet::setUpPort()
{
    m_portSetUp = true;
    if (!m_port->setSettings(LineSettings) || !m_port->open())
        return false;
    if (!sendText("W"))
        return false;
    m_port->read(m_port->bytesWaiting());
    return true;
}

void BestBet::askAgainIfLost()
{
    if (m_loss.lost())
        m_portFailed = !m_loss.askAgain(m_port, LineSettings, m_prompter);
}

void BestBet::sendCommand(const QByteArray &command)
{
    askAgainIfLost();
    sendText(command);
}

bool BestBet::sendText(const QByteArray &text)
{
    if (!m_port || m_portFailed || !m_port->isOpen())
        return false;
    for (qsizetype at = 0; at < text.size(); at += OutputBuffer) {
        if (!m_port->write(text.mid(at, OutputBuffer)))
            return false;
    }
    return true;
}

std::optional<BestBet::Reply> BestBet::readReply(
    const std::optional<QByteArray> &open, int needed, bool swimmers)
{
    // The pause does not process window events: only this port's input is read meanwhile.
    const QDeadlineTimer deadline(m_replyWaitMs);
    while (!deadline.hasExpired() && m_port->isOpen()
        && m_port->failure() != SerialPort::Failure::DeviceLost)
        m_port->waitForBytesBlocking(MaxReplyBytes, int(qMax<qint64>(1, deadline.remainingTime())));
    QByteArray text = m_port->read(MaxReplyBytes);
    Judged judged = judge(open, text, needed);
    // A reply begun within the pause and not whole yet may still be coming: what comes within a
    // bound as long again is read with it. All of it is taken at once, so that a rest followed
    // by more (a reply cut short, then sent again) is seen whole, not as a reply and a tail.
    if (judged.mayGrow) {
        const QDeadlineTimer restDeadline(m_replyWaitMs);
        while (!restDeadline.hasExpired() && m_port->isOpen()
            && m_port->failure() != SerialPort::Failure::DeviceLost)
            m_port->waitForBytesBlocking(
                MaxReplyBytes, int(qMax<qint64>(1, restDeadline.remainingTime())));
        text += m_port->read(MaxReplyBytes - text.size());
        judged = judge(open, text, needed);
    }
    if (m_loss.check(m_port, m_prompter))
        return std::nullopt;
    const QByteArray &taken = judged.reply;
    // Nothing at all, or what no BestBET console sends: the console is off, unplugged or on
    // another line setting. Its numbers would be noise, so none is taken. So is a beginning too
    // short for its numbers, unless the rest of the reply before came: the console answers.
    if (judged.verdict == Verdict::NoReply
        || (judged.verdict == Verdict::Short && taken.size() < NumberFieldsLength
            && !judged.restCame)) {
        m_loss.lose(m_port, m_prompter);
        return std::nullopt;
    }
    if (judged.verdict == Verdict::Short) {
        // Without an end mark, what is missing would read as blank fields, and a cut inside
        // the date or a time as other times: a reply cut short is no race.
        // Its numbers came, so the console answered, but not all of it within the wait: it
        // answered late (its rest, coming after, is the rest of this reply, whenever it comes),
        // or its line went quiet in the middle. The cables are not what it says. A reply whole
        // up to the end of a lane field that stops before a swimmer's lane is said naming that
        // lane: the console may be set for fewer lanes than the heat swims in.
        Dbgr::printLn(QStringLiteral("BestBET reply cut short: %1 of %2 characters")
                          .arg(taken.size())
                          .arg(LanesStart + LaneFieldLength * needed));
        m_loss.answered();
        m_open = judged.open;
        const int lanes
            = taken.size() < LanesStart ? 0 : int((taken.size() - LanesStart) / LaneFieldLength);
        int missing = 0;
        for (const int lane : m_swimmerLanes) {
            if (lane > lanes && (missing == 0 || lane < missing))
                missing = lane;
        }
        const QByteArray tail = taken.mid(LanesStart + LaneFieldLength * lanes);
        if (swimmers && lanes >= 1 && missing > 0 && holds(taken)
            && std::all_of(
                tail.cbegin(), tail.cend(), [](char c) { return c == '\r' || c == '\n'; }))
            m_refused.refuse(RefusedReply::Kind::NoLaneField, m_prompter, missing);
        else
            m_refused.refuse(RefusedReply::Kind::Late, m_prompter);
        return std::nullopt;
    }
    if (judged.verdict == Verdict::Damaged) {
        // Long enough, and still no reply: a reply cut short and followed by another, by its own
        // start again or by noise puts the date's characters or another reply's numbers where
        // times stand, and a field of letters or a time in minutes is no time. Nothing of it is
        // a race. The console is answering: the cables are not what failed.
        Dbgr::printLn(QStringLiteral("BestBET reply damaged: %1 characters").arg(taken.size()));
        m_loss.answered();
        m_refused.refuse(RefusedReply::Kind::Damaged, m_prompter);
        return std::nullopt;
    }
    m_loss.answered();
    m_open = judged.open;
    QByteArray rest = taken;
    Reply reply;
    reply.race = ValInt(QString::fromLatin1(takeField(rest, 3)));
    reply.event = ValInt(QString::fromLatin1(takeField(rest, 3)));
    reply.heat = ValInt(QString::fromLatin1(takeField(rest, 3)));
    reply.dateText = QString::fromLatin1(takeField(rest, 17));
    // Lane k's field stands at its own place: a blank field of an empty lane before it, or a
    // time of another width, moves no other lane's time. The lanes are those whose fields came
    // whole, whatever the lanes of the pool.
    for (int lane = 1; lane <= MaxLanes; ++lane) {
        const QByteArray field = takeField(rest, LaneFieldLength);
        if (field.isEmpty())
            break;
        reply.times[lane - 1] = fieldTime(field);
        reply.lanes = lane;
    }
    return reply;
}

BestBet::Verdict BestBet::verdictOf(const QByteArray &text, int needed)
{
    if (text.isEmpty() || !startsAsReply(text))
        return Verdict::NoReply;
    if (text.size() < NumberFieldsLength)
        return Verdict::Short;
    // Numbers that name neither event nor heat hold no race: nothing more is needed of it.
    if (ValInt(QString::fromLatin1(text.mid(3, 3))) == 0
        && ValInt(QString::fromLatin1(text.mid(6, 3))) == 0)
        return holds(text) ? Verdict::Whole : Verdict::Damaged;
    if (text.size() < LanesStart + qsizetype(LaneFieldLength) * needed)
        return Verdict::Short;
    const int lanes = int(qMin<qsizetype>((text.size() - LanesStart) / LaneFieldLength, MaxLanes));
    const qsizetype end = LanesStart + qsizetype(LaneFieldLength) * lanes;
    const QByteArray tail = text.mid(end);
    if (lanes < MaxLanes && !isLineEnd(tail) && isFieldBegun(tail))
        return holds(text.left(end)) ? Verdict::WholeFieldComing : Verdict::Damaged;
    return holds(text) ? Verdict::Whole : Verdict::Damaged;
}

BestBet::Judged BestBet::judge(
    const std::optional<QByteArray> &open, const QByteArray &text, int needed)
{
    const Verdict alone = verdictOf(text, needed);
    if (open) {
        // What came is the rest of the reply read last, as far as it continues it, and then the
        // reply asked for: taken only where the two can be told apart in one way alone.
        const QByteArray stream = *open + text;
        const QList<qsizetype> ends = replyEnds(stream, open->size());
        QList<qsizetype> whole;
        for (const qsizetype end : ends) {
            if (verdictOf(stream.mid(end), needed) == Verdict::Whole)
                whole << end;
        }
        if (whole.size() == 1 && (alone != Verdict::Whole || stream.mid(whole.first()) == text)) {
            const QByteArray reply = stream.mid(whole.first());
            return { reply, Verdict::Whole, false, reply, whole.first() > open->size() };
        }
        if (!whole.isEmpty())
            return { text, Verdict::Damaged, false, std::nullopt, false };
        if (alone != Verdict::Whole) {
            for (const qsizetype end : ends) {
                // The rest came; the reply asked for is begun, or not yet.
                const QByteArray after = stream.mid(end);
                const Verdict verdict = verdictOf(after, needed);
                if ((after.isEmpty() && end > open->size()) || verdict == Verdict::Short
                    || verdict == Verdict::WholeFieldComing) {
                    return { after, after.isEmpty() ? Verdict::Short : verdict, true, after,
                        end > open->size() };
                }
            }
            // The rest of the reply read last is still coming.
            if (ends.isEmpty() && stream.size() > open->size() && couldBeginReply(stream))
                return { QByteArray(), Verdict::Short, true, stream, true };
        }
    }
    const bool begun = alone == Verdict::Short && couldBeginReply(text);
    std::optional<QByteArray> stays;
    if (alone == Verdict::Whole || alone == Verdict::WholeFieldComing || begun)
        stays = text;
    return { text, alone, alone == Verdict::Short || alone == Verdict::WholeFieldComing, stays,
        false };
}

QList<qsizetype> BestBet::replyEnds(const QByteArray &stream, qsizetype from)
{
    QList<qsizetype> ends;
    // Only a reply naming no race ends without a lane field.
    const bool namesRace = ValInt(QString::fromLatin1(stream.mid(3, 3))) != 0
        || ValInt(QString::fromLatin1(stream.mid(6, 3))) != 0;
    for (int lanes = namesRace ? 1 : 0; lanes <= MaxLanes; ++lanes) {
        const qsizetype at = LanesStart + qsizetype(LaneFieldLength) * lanes;
        if (at > stream.size())
            break;
        if (!holds(stream.left(at)))
            continue;
        qsizetype end = at;
        while (end < stream.size() && end - at < 2 && (stream[end] == '\r' || stream[end] == '\n'))
            ++end;
        if (end >= from)
            ends << end;
    }
    return ends;
}

bool BestBet::couldBeginReply(const QByteArray &text)
{
    if (!startsAsReply(text) || text.size() > LanesStart + LaneFieldLength * MaxLanes + 2)
        return false;
    for (qsizetype at = 0; at + 3 <= qMin<qsizetype>(text.size(), NumberFieldsLength); at += 3) {
        if (!isNumberField(text.mid(at, 3)))
            return false;
    }
    if (text.size() < LanesStart)
        return isDateBegun(text.mid(NumberFieldsLength));
    const qsizetype end = LanesStart
        + LaneFieldLength * qMin<qsizetype>((text.size() - LanesStart) / LaneFieldLength, MaxLanes);
    const QByteArray tail = text.mid(end);
    return holds(text.left(end)) && (isLineEnd(tail) || isFieldBegun(tail));
}

bool BestBet::holds(const QByteArray &text)
{
    for (int at = 0; at < NumberFieldsLength; at += 3) {
        if (!isNumberField(text.mid(at, 3)))
            return false;
    }
    const bool namesRace = ValInt(QString::fromLatin1(text.mid(3, 3))) != 0
        || ValInt(QString::fromLatin1(text.mid(6, 3))) != 0;
    QByteArray rest = text.mid(NumberFieldsLength);
    if (rest.size() < LanesStart - NumberFieldsLength)
        return isLineEnd(rest);
    if (!isDateField(takeField(rest, LanesStart - NumberFieldsLength), !namesRace))
        return false;
    for (int lane = 1; lane <= MaxLanes && rest.size() >= LaneFieldLength; ++lane) {
        if (!isLaneField(takeField(rest, LaneFieldLength)))
            return false;
    }
    return isLineEnd(rest);
}

bool BestBet::startsAsReply(const QByteArray &text)
{
    const qsizetype numbers = qMin<qsizetype>(text.size(), NumberFieldsLength);
    for (qsizetype i = 0; i < numbers; ++i) {
        const char c = text[i];
        if (c != ' ' && (c < '0' || c > '9'))
            return false;
    }
    return true;
}

void BestBet::take(const Reply &reply)
{
    // A number field of 000 (or blanks) carries no number: the one before stays.
    if (reply.race > 0)
        m_race = reply.race;
    if (reply.event > 0)
        m_event = reply.event;
    if (reply.heat > 0)
        m_heat = reply.heat;
    m_dateText = reply.dateText;
    m_times = reply.times;
    m_lanesGiven = reply.lanes;
    m_held = true;
    m_refused.raceRead();
}

void BestBet::takeStep(const std::optional<Reply> &reply)
{
    if (!reply)
        return;
    take(*reply);
    // A number field of 000 keeps the number before, which is another race's: the times are
    // shown, and not offered to that race's heat.
    if (reply->event == 0 || reply->heat == 0)
        m_held = false;
}

QString BestBet::damagedMessage()
{
    return RefusedReply::message(RefusedReply::Kind::Damaged);
}

std::optional<BestBet::Reply> BestBet::raceCommand(
    const QByteArray &command, int needed, bool swimmers)
{
    m_refused.clear();
    askAgainIfLost();
    std::optional<QByteArray> open;
    open.swap(m_open);
    if (m_loss.lost())
        return std::nullopt;
    if (m_port && !m_portFailed) {
        m_port->clearFailure();
        // The reply is all that waits after the pause: what came while no command was open
        // (a stream while the window sat idle) would stand in front of it. The rest of the reply
        // read last is that reply's, whenever it comes: what came is read with it, and what
        // follows it dropped.
        if (open)
            *open += m_port->read(SerialPort::MaxInputBytes);
        else
            m_port->discardInput();
    }
    if (!sendText(command)) {
        m_loss.check(m_port, m_prompter);
        return std::nullopt;
    }
    return readReply(open, needed, swimmers);
}

bool BestBet::GetRace(int event, int heat)
{
    // Whole with the field of every lane that holds a swimmer of the heat, whatever the lanes of
    // the pool: the console sends the lanes it is set for.
    int needed = 1;
    for (const int lane : m_swimmerLanes)
        needed = qMax(needed, qMin(lane, int(MaxLanes)));
    const std::optional<Reply> reply
        = raceCommand("SEH" + twoDigits(event) + twoDigits(heat), needed, true);
    // The console's answer when it has no such race names no race (a field of 000 names
    // nothing); one naming another race is said. Neither is taken for the race asked for, nor
    // may the race held before be saved in its place.
    const bool other = reply && (reply->event != 0 || reply->heat != 0)
        && ((reply->event != 0 && reply->event != event)
            || (reply->heat != 0 && reply->heat != heat));
    if (other && m_prompter) {
        // A number the reply does not carry is the one asked for.
        m_prompter->message(OtherRace::message(
            event, heat, reply->event ? reply->event : event, reply->heat ? reply->heat : heat));
    }
    if (!reply || (reply->event == 0 && reply->heat == 0) || other) {
        m_race = m_event = m_heat = 0;
        m_dateText.clear();
        m_times.fill(0.0f);
        m_lanesGiven = 0;
        m_held = false;
        return false;
    }
    take(*reply);
    return true;
}

float BestBet::getTimes(int lane)
{
    return lane >= 1 && lane <= MaxLanes ? m_times[lane - 1] : 0.0f;
}

int BestBet::getThisRace()
{
    takeStep(raceCommand("SC"));
    return 0;
}

int BestBet::GetNextRace()
{
    takeStep(raceCommand("SN"));
    return 0;
}

int BestBet::GetPreviousRace()
{
    takeStep(raceCommand("SL"));
    return 0;
}

int BestBet::GetRaceByNumber(int raceNumber)
{
    takeStep(raceCommand("SR" + twoDigits(raceNumber)));
    return 0;
}

void BestBet::setDB(Database &db)
{
    m_events = std::make_unique<Events>();
    m_events->setDB(db);
}

QByteArray BestBet::downloadText(Events &events)
{
    QByteArray text("GEQVRmeet.rv4\n");
    for (int n = 1; !events.eof(); ++n) {
        const QString line = QString::number(n) + QStringLiteral("  ")
            + QString::number(events.Distance()) + QStringLiteral("  ") + QString::number(n)
            + QLatin1Char(' ') + events.getEventString(0);
        text += CodePage::toWindows1252(line) + '\n';
        events.moveNext();
    }
    text += '\x1A';
    return text;
}

void BestBet::DownLoadEvents(Meet &meet)
{
    Q_UNUSED(meet);
    if (!m_events)
        return;
    askAgainIfLost();
    m_events->openTable();
    sendText(downloadText(*m_events));
}
