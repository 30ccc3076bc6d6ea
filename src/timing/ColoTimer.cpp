#include "timing/ColoTimer.h"

#include "foundation/Dbgr.h"
#include "foundation/VbText.h"
#include "platform/prompts/Forms.h"
#include "platform/prompts/Prompter.h"
#include "platform/serial/SerialPort.h"
#include "timing/ColoFrame.h"
#include "timing/OtherRace.h"

#include <QDeadlineTimer>

#include <cmath>

namespace {

// The error number shown when a read finds no open line (the serial control's own number for
// "port not open").
constexpr int PortNotOpenError = 8018;

const QString LineSettings = QStringLiteral("9600,O,8,1");

// The byte at a 1-based position of a payload, 0 past its end.
quint8 byteAt(const QByteArray &bytes, int position)
{
    return position >= 1 && position <= bytes.size() ? quint8(bytes[position - 1]) : 0;
}

// Takes `count` bytes from the front; missing bytes read 0.
QByteArray take(QByteArray &bytes, int count)
{
    QByteArray field = bytes.left(count);
    bytes.remove(0, qMin<qsizetype>(count, bytes.size()));
    field.append(QByteArray(count - field.size(), '\0'));
    return field;
}

QString twoDigits(int value)
{
    return value < 10 ? QStringLiteral("0%1").arg(value) : QString::number(value);
}

} // namespace

ColoTimer::ColoTimer(Prompter &prompter, Forms *forms)
    : m_prompter(prompter)
    , m_forms(forms)
{ }

float ColoTimer::decodeTime(const QByteArray &field)
{
    if (field.size() < 4 || quint8(field[3]) >= 128)
        return 0;
    const quint32 ms = quint32(quint8(field[0])) | (quint32(quint8(field[1])) << 8)
        | (quint32(quint8(field[2])) << 16) | (quint32(quint8(field[3])) << 24);
    const float s = float(ms) / 1000.0f;
    const float m = std::floor(s / 60.0f);
    return (s - 60.0f * m) + 100.0f * m;
}

bool ColoTimer::isTimeField(const QByteArray &field)
{
    if (field.size() < 4)
        return false;
    // A last byte of 128 or more is the console's "no time".
    if (quint8(field[3]) >= 128)
        return true;
    const quint32 ms = quint32(quint8(field[0])) | (quint32(quint8(field[1])) << 8)
        | (quint32(quint8(field[2])) << 16) | (quint32(quint8(field[3])) << 24);
    return ms < MaxTimeMs;
}

bool ColoTimer::recordsHoldTimes(const QByteArray &payload)
{
    const int lanes = qMin<int>(byteAt(payload, 15), MaxLanes);
    for (int k = 0; k < lanes; ++k) {
        // Lane byte, time, backup.
        const qsizetype record = HeaderLength + 9 * qsizetype(k);
        if (!isTimeField(payload.mid(record + 1, 4)) || !isTimeField(payload.mid(record + 5, 4))) {
            Dbgr::printLn(
                QStringLiteral("Colorado reply refused: lane record %1 holds no time").arg(k + 1));
            return false;
        }
    }
    return true;
}

int ColoTimer::decodeRaceNumber(int low, int high)
{
    return (low + 256 * high) % 255;
}

QByteArray ColoTimer::raceCommand(const char *letters, int first, int second) const
{
    QByteArray command(letters);
    command.append(char(first & 0xFF));
    command.append(char(second & 0xFF));
    return command;
}

bool ColoTimer::GetRace(int event, int heat)
{
    // Found only when a race header of that event and heat answered: no line, silence, a short
    // reply or another race is a miss, and the race held before is not the one asked for.
    if (m_portSet && GetCurrentRace(m_dateText, heat, event) >= HeaderLength && !m_sent)
        return true;
    if (m_sent)
        m_prompter.message(OtherRace::message(event, heat, m_sent->event, m_sent->heat));
    dropRace();
    return false;
}

QString ColoTimer::setCom(SerialPort *port)
{
    const bool wasSet = m_portSet && m_port != nullptr;
    m_cancelled = false;
    m_writeFailed = false;
    m_loss.reset();
    m_port = port;
    if (!m_port)
        return QStringLiteral("Error");
    const bool wasOpen = m_port->isOpen();
    if (wasOpen && wasSet)
        m_port->close();
    m_portSet = true;
    if (!m_port->setSettings(LineSettings))
        return QStringLiteral("Error");
    if (!m_port->isOpen() && !m_port->open()) {
        // Open a moment ago and now gone: the device went away while the window was idle.
        if (wasOpen)
            m_loss.lose(m_port, &m_prompter);
        return QStringLiteral("Error");
    }
    if (!m_port->write(ColoFrame::make("W"))) {
        m_loss.check(m_port, &m_prompter);
        return QStringLiteral("Error");
    }
    int length = 0;
    return QString::fromLatin1(getColComd(length));
}

float ColoTimer::getTimes(int lane)
{
    return lane >= 1 && lane <= MaxLanes ? m_times[lane - 1] : 0.0f;
}

float ColoTimer::getBackup(int lane)
{
    return lane >= 1 && lane <= MaxLanes ? m_backups[lane - 1] : 0.0f;
}

int ColoTimer::getThisRace()
{
    askAgainIfLost();
    const Race asked { m_header[0], m_header[1] };
    send(raceCommand("SBE", asked.heat, asked.event));
    const int n = readRace(&m_dateText, &asked);
    // Another race is not this one: the race held stays.
    if (m_sent)
        m_prompter.message(
            OtherRace::message(asked.event, asked.heat, m_sent->event, m_sent->heat));
    return n;
}

int ColoTimer::GetCurrentRace(QString &dateText, int heat, int event)
{
    askAgainIfLost();
    // The command carries one byte of each, and the header answers with that byte.
    const Race asked { event & 0xFF, heat & 0xFF };
    const QByteArray search = raceCommand("SBE", heat, event);
    send(search);
    int n = readRace(&dateText, &asked);
    // Not in this session: look one session back, then one forward, asking again until the
    // race answers, the console falls silent or the session of the last race read is reached.
    // A damaged reply is the race's, refused: it is not looked for elsewhere.
    for (const char *step : { "M-", "M+" }) {
        if (n > 6 || m_refused.refused())
            break;
        readHeaderOnly(step);
        const QString reached = buildDateText();
        for (int i = 0; i < MaxSearchSteps; ++i) {
            send(search);
            n = readRace(&dateText, &asked);
            if (n > HeaderLength || n == 0 || n == 2 || reached == dateText || m_sent
                || m_refused.refused())
                break;
        }
    }
    return n;
}

int ColoTimer::GetNextRace()
{
    askAgainIfLost();
    send("SBN");
    return readRace(&m_dateText);
}

int ColoTimer::GetPreviousRace()
{
    askAgainIfLost();
    send("SBL");
    return readRace(&m_dateText);
}

int ColoTimer::GetRaceByNumber(int raceNumber)
{
    askAgainIfLost();
    send(raceCommand("SBR", raceNumber % 256, (raceNumber / 256) % 256));
    return readRace(&m_dateText);
}

QList<float> ColoTimer::getSplits(int lane)
{
    return lane >= 1 && lane <= m_splits.size() ? m_splits[lane - 1] : QList<float>();
}

QString ColoTimer::prevSession()
{
    askAgainIfLost();
    readHeaderOnly("M-");
    return buildDateText();
}

QString ColoTimer::nextSession()
{
    askAgainIfLost();
    readHeaderOnly("M+");
    return buildDateText();
}

QStringList ColoTimer::getSessions()
{
    m_sessions.clear();
    askAgainIfLost();
    readHeaderOnly("M-");
    const QString first = getRaceString();
    m_sessions.append(first);
    for (int i = 0; i < MaxSessionSteps; ++i) {
        readHeaderOnly("M-");
        const QString text = getRaceString();
        if (text == first)
            break;
        m_sessions.append(text);
    }
    return m_sessions;
}

void ColoTimer::moveToSession(const QString &session)
{
    askAgainIfLost();
    for (int i = 0; i < MaxSessionSteps; ++i) {
        readHeaderOnly("M-");
        if (getRaceString() == session)
            return;
    }
}

QString ColoTimer::getRaceString()
{
    return m_dateText + QStringLiteral(" Race#:") + Str(m_raceNumber) + QStringLiteral(" Event:")
        + Str(m_event) + QStringLiteral(" Heat:") + Str(m_heat);
}

QString ColoTimer::getNextRaceString()
{
    askAgainIfLost();
    readHeaderOnly("SN");
    return getRaceString();
}

QString ColoTimer::getPrevRaceString()
{
    askAgainIfLost();
    readHeaderOnly("SL");
    return getRaceString();
}

void ColoTimer::DownLoadEvents(Meet &meet)
{
    Q_UNUSED(meet);
    if (m_forms)
        m_forms->coloradoEvents(*this, m_db);
}

void ColoTimer::readSplits()
{
    // The splits of the race read before must not pass for this one's when the console
    // gives none: a lane without a reply has no splits.
    m_splits.clear();
    askAgainIfLost();
    send("SSC");
    int length = 0;
    QByteArray reply = readReply(length);
    Dbgr::printLn(Str(length) + QLatin1Char(':') + QString::fromLatin1(reply));
    if (reply.size() < HeaderLength + 1) {
        answered();
        return;
    }
    const int perLane = byteAt(reply, 16);
    if (!headerHolds(reply, 1 + 4 * perLane)) {
        m_loss.lose(m_port, &m_prompter);
        return;
    }
    answered();
    // Splits of another race than the one held are not this race's, and its header not ours.
    if (m_held && (byteAt(reply, 1) != m_header[0] || byteAt(reply, 2) != m_header[1])) {
        Dbgr::printLn(QStringLiteral("Colorado splits of event %1 heat %2 refused")
                          .arg(byteAt(reply, 1))
                          .arg(byteAt(reply, 2)));
        return;
    }
    parseHeader(reply);
    const int lanes = qMin<int>(m_header[14], MaxLanes);
    for (int k = 1; k <= lanes; ++k) {
        take(reply, 1); // lane byte
        QList<float> splits;
        for (int i = 0; i < perLane; ++i) {
            const float t = decodeTime(take(reply, 4));
            if (t != 0.0f && t < 50000.0f)
                splits.append(t);
        }
        m_splits.append(splits);
    }
}

QString ColoTimer::getDateString()
{
    return buildDateText();
}

QString ColoTimer::buildDateText()
{
    m_event = m_header[0];
    m_heat = m_header[1];
    m_raceNumber = m_decodedRace;
    return Str(int(m_header[10])) + QLatin1Char('/') + QString::number(m_header[11])
        + QLatin1Char('/') + QString::number(m_header[12]) + QStringLiteral("  ")
        + Str(int(m_header[8])) + QLatin1Char(':') + twoDigits(m_header[7]) + QLatin1Char(':')
        + twoDigits(m_header[6]);
}

void ColoTimer::cancelWait()
{
    m_cancelled = true;
    if (m_port)
        m_port->abortWaits();
}

void ColoTimer::sendColComd(const QByteArray &command)
{
    askAgainIfLost();
    send(command);
}

void ColoTimer::askAgainIfLost()
{
    // Not under a read that waits: its port stays as it is.
    if (m_busy || m_cancelled)
        return;
    m_writeFailed = false;
    m_loss.askAgain(m_port, LineSettings, &m_prompter);
}

void ColoTimer::send(const QByteArray &command)
{
    // Nothing goes out while a read waits (a command pressed meanwhile in the window): the
    // wait would take its reply for the one it awaits. Nor after a write of this operation
    // failed: that failure is said once, not once more for each step of a race search.
    if (m_busy || !m_portSet || !m_port || m_loss.lost() || m_writeFailed)
        return;
    m_port->clearFailure();
    // What came while no request was open (a frame sent unasked, noise) is no reply to this
    // command.
    m_port->discardInput();
    if (m_port->write(ColoFrame::make(command)))
        return;
    m_writeFailed = true;
    if (!m_loss.check(m_port, &m_prompter))
        m_prompter.message(QStringLiteral("Error ") + Str(m_port->failureCode())
            + QStringLiteral(" communicating with Colorado-4000"));
}

QByteArray ColoTimer::getColComd(int &length)
{
    QByteArray reply = readFrame(length);
    // The programming dialogs judge their replies themselves: a frame is an answer.
    if (m_lastRead == Read::Frame)
        m_loss.answered();
    return reply;
}

QByteArray ColoTimer::readFrame(int &length)
{
    m_lastRead = Read::NoExchange;
    if (m_busy)
        return {};
    length = 0;
    // A command that did not go out has no reply to await; its failure has been said.
    if (m_cancelled || m_loss.lost() || m_writeFailed)
        return {};
    if (!m_port || !m_port->isOpen()) {
        m_prompter.message(QStringLiteral("Run time error #") + Str(PortNotOpenError)
            + QStringLiteral(" in Get ColComd"));
        return {};
    }
    // The port outlives this call only if the window keeps it while a wait runs (it does:
    // closing the window first cancels the wait).
    SerialPort *port = m_port;
    m_busy = true;
    port->clearFailure();
    QByteArray result;
    Read outcome = Read::Silence;
    if (port->waitForBytes(2, m_replyWaitMs)) {
        ColoFrame::Reader reader;
        const QDeadlineTimer deadline(m_replyWaitMs);
        while (true) {
            QByteArray bytes = port->read(reader.missing());
            reader.feed(bytes);
            if (reader.state() != ColoFrame::Reader::State::NeedMore || deadline.hasExpired()
                || port->failure() != SerialPort::Failure::None || m_cancelled)
                break;
            // The rest of a frame is awaited as its start was: the window's events go on, so a
            // console that stops half way does not freeze it.
            if (!port->waitForBytes(1, int(qMax<qint64>(1, deadline.remainingTime()))))
                break;
        }
        switch (reader.state()) {
        case ColoFrame::Reader::State::Done:
            result = reader.payload();
            outcome = Read::Frame;
            break;
        case ColoFrame::Reader::State::Rejected:
            Dbgr::printLn(QStringLiteral("Colorado reply refused: ") + reader.reason());
            port->read(port->bytesWaiting()); // what follows a refused length is no frame
            outcome = Read::Garbage;
            break;
        case ColoFrame::Reader::State::NeedMore:
            if (port->failure() == SerialPort::Failure::None)
                Dbgr::printLn(QStringLiteral("Colorado reply cut short: %1 bytes missing")
                                  .arg(reader.missing()));
            outcome = Read::Garbage;
            break;
        }
    }
    m_busy = false;
    if (m_loss.check(port, &m_prompter))
        return {};
    if (port->failure() != SerialPort::Failure::None) {
        m_prompter.message(QStringLiteral("Run time error #") + Str(port->failureCode())
            + QStringLiteral(" in Get ColComd"));
        return {};
    }
    // A wait ended by the window (cancelled, or the port closed under it) heard no console.
    if (outcome == Read::Frame || (!m_cancelled && port->isOpen()))
        m_lastRead = outcome;
    length = int(result.size());
    return result;
}

QByteArray ColoTimer::readReply(int &length)
{
    QByteArray reply = readFrame(length);
    // A driver operation that heard no frame has lost the console (the raw exchanges judge
    // their replies themselves). A frame ends a loss only once the caller finds that it holds
    // (answered): a frame whose header does not hold is a second fault of the same loss.
    if (m_lastRead == Read::Silence || m_lastRead == Read::Garbage)
        m_loss.lose(m_port, &m_prompter);
    return reply;
}

void ColoTimer::answered()
{
    if (m_lastRead == Read::Frame)
        m_loss.answered();
}

int ColoTimer::readRace(QString *dateText, const Race *asked)
{
    m_sent.reset();
    m_refused.clear();
    int n = 0;
    QByteArray reply = readReply(n);
    if (reply.size() < HeaderLength) {
        // A whole frame too short for a race: the console's answer that it has none.
        answered();
        return n;
    }
    if (!headerHolds(reply, 9)) {
        m_loss.lose(m_port, &m_prompter);
        return 0;
    }
    answered();
    // A frame that adds up with a lane's time of letters would list it as hours, and one of
    // 100 minutes or more as a result code: a damaged reply of a console that answers.
    if (!recordsHoldTimes(reply)) {
        m_refused.refuse(RefusedReply::Kind::Damaged, &m_prompter);
        return 0;
    }
    const Race named { byteAt(reply, 1), byteAt(reply, 2) };
    if (asked && (named.event != asked->event || named.heat != asked->heat)) {
        m_sent = named;
        return n;
    }
    parseHeader(reply);
    *dateText = buildDateText();
    m_raceNumber = m_decodedRace;
    m_held = true;
    m_refused.raceRead();
    // A race read replaces every lane: lanes it does not carry, and lanes a short reply
    // lacks, read 0, so an earlier race's times never pass for this one's.
    m_times.fill(0.0f);
    m_backups.fill(0.0f);
    const int lanes = qMin<int>(m_header[14], MaxLanes);
    for (int k = 0; k < lanes && !reply.isEmpty(); ++k) {
        take(reply, 1); // lane byte
        m_times[k] = decodeTime(take(reply, 4));
        m_backups[k] = decodeTime(take(reply, 4));
    }
    return n;
}

bool ColoTimer::headerHolds(const QByteArray &payload, int recordLength) const
{
    // Seconds, minutes and hours of the time of day; the lane records announced must be there
    // whole (a frame of race length made of noise rarely adds up, and then rarely holds).
    const int seconds = byteAt(payload, 7);
    const int minutes = byteAt(payload, 8);
    const int hours = byteAt(payload, 9);
    const qsizetype records = HeaderLength + qsizetype(byteAt(payload, 15)) * recordLength;
    if (seconds < 60 && minutes < 60 && hours < 24 && payload.size() >= records)
        return true;
    Dbgr::printLn(QStringLiteral("Colorado reply refused: a header of %1:%2:%3 and %4 lane records "
                                 "in %5 bytes")
                      .arg(hours)
                      .arg(minutes)
                      .arg(seconds)
                      .arg(byteAt(payload, 15))
                      .arg(payload.size()));
    return false;
}

void ColoTimer::dropRace()
{
    // Only what a save would store goes: the date text of the last race read stays, as the
    // session where the next race search stops stepping.
    m_times.fill(0.0f);
    m_backups.fill(0.0f);
    m_splits.clear();
    m_held = false;
}

void ColoTimer::readHeaderOnly(const QByteArray &command)
{
    send(command);
    int length = 0;
    QByteArray reply = readReply(length);
    answered();
    const int event = m_header[0];
    const int heat = m_header[1];
    // A header replaces the event, heat and race numbers too, not the date of the last race.
    if (!parseHeader(reply))
        return;
    buildDateText();
    // The numbers now name another race than the times held (a session step): those times are
    // no longer this header's race, and the console's splits would be the other race's.
    if (m_header[0] != event || m_header[1] != heat)
        m_held = false;
}

bool ColoTimer::parseHeader(QByteArray &payload)
{
    if (payload.size() < HeaderLength)
        return false;
    for (int i = 0; i < 4; ++i)
        m_header[i] = byteAt(payload, i + 1);
    m_decodedRace = decodeRaceNumber(byteAt(payload, 5), byteAt(payload, 6));
    m_header[4] = byteAt(payload, 5);
    m_header[5] = byteAt(payload, 6);
    for (int i = 6; i < 16; ++i)
        m_header[i] = byteAt(payload, i + 1);
    payload.remove(0, HeaderLength);
    return true;
}
