#include "timing/DakTimer.h"

#include "foundation/Dbgr.h"
#include "foundation/VbText.h"
#include "meet/Events.h"
#include "platform/prompts/Forms.h"
#include "platform/prompts/Prompter.h"
#include "platform/serial/SerialPort.h"
#include "timing/OtherRace.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>

#include <algorithm>
#include <cctype>

namespace {

constexpr char SYN = 22;
constexpr char SOH = 1;
constexpr char EOT = 4;
constexpr char ETB = 23;
// The longest reply taken in (a 207 list of 99 names is under 1 kB).
constexpr qsizetype MaxReplyBytes = 4096;

const QString LineSettings = QStringLiteral("9600,E,8,2");

// Marks the driver busy for the length of an exchange.
class BusyFlag
{
public:
    explicit BusyFlag(bool &flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~BusyFlag() { m_flag = false; }

private:
    bool &m_flag;
};

QString digits(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// The text at 1-based positions of a reply.
QString at(const QByteArray &reply, int position, int width)
{
    return QString::fromLatin1(reply.mid(position - 1, width));
}

// The nine characters of a lane's field in a reply packet, as far as its text holds them: a
// field past the EOT is one the console did not send, and the check sum no lane's time.
QByteArray laneField(const QByteArray &reply, int lane)
{
    const QByteArray text = reply.left(qMax<qsizetype>(0, reply.size() - 4));
    return text.mid(33 + 9 * (lane - 1), 9);
}

bool isBlank(const QByteArray &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](char c) { return c == ' '; });
}

// A lane field says a time or that there is none: its minutes (characters 1-2) digits and its
// seconds (`secondsWidth` characters from the 4th) a number with hundredths, blanks around
// each; or blanks where both stand. The separator and the ninth character are not read.
bool holdsTime(const QByteArray &field, int secondsWidth)
{
    static const QRegularExpression minutes(QStringLiteral("^ *[0-9]* *$"));
    static const QRegularExpression seconds(QStringLiteral("^ *([0-9]+(\\.[0-9]*)?|\\.[0-9]+) *$"));
    const QByteArray minutesText = field.mid(0, 2);
    const QByteArray secondsText = field.mid(3, secondsWidth);
    if (isBlank(minutesText) && isBlank(secondsText))
        return true;
    return minutes.match(QString::fromLatin1(minutesText)).hasMatch()
        && seconds.match(QString::fromLatin1(secondsText)).hasMatch();
}

} // namespace

DakTimer::DakTimer(Prompter &prompter, Forms *forms, int laneCount)
    : m_prompter(prompter)
    , m_forms(forms)
    , m_laneCount(qBound(0, laneCount, int(MaxLanes)))
{ }

DakTimer::~DakTimer() = default;

QByteArray DakTimer::packet(const QByteArray &text)
{
    QByteArray body = QByteArray("00000000") + SOH + text + EOT;
    int sum = 0;
    for (char c : body)
        sum += quint8(c);
    return SYN + body + QByteArray::number(sum % 256, 16).toUpper().rightJustified(2, '0') + ETB;
}

QString DakTimer::ageField(int minAge, int maxAge)
{
    if (minAge > 0)
        return QStringLiteral("14") + QString::number(minAge) + QString::number(maxAge);
    if (maxAge == 99)
        return QStringLiteral("03    ");
    if (maxAge < 25)
        return QStringLiteral("14") + QString::number(maxAge) + QStringLiteral("+U");
    // Open (120), and the groups from 25 up that have no code of their own (varsity 100).
    return QStringLiteral("01    ");
}

QByteArray DakTimer::eventRecord(
    int distance, const QString &sex, int minAge, int maxAge, int strokeKey)
{
    const QString record = digits(distance, 4)
        + (sex == QLatin1String("F") ? QStringLiteral("01") : QStringLiteral("02"))
        + ageField(minAge, maxAge) + QString::number(strokeKey) + QStringLiteral("05");
    return record.toLatin1();
}

QString DakTimer::setCom(SerialPort *port)
{
    m_port = port;
    m_cancelled = false;
    m_loss.reset();
    return {};
}

float DakTimer::getTimes(int lane)
{
    return lane >= 1 && lane <= MaxLanes ? m_race.times[lane - 1] : 0.0f;
}

float DakTimer::getBackup(int lane)
{
    return lane >= 1 && lane <= MaxLanes ? m_race.backups[lane - 1] : 0.0f;
}

QByteArray DakTimer::raceText(const char *code, int number) const
{
    return QByteArray(code) + m_fileName.toLatin1() + digits(number, 4).toLatin1();
}

bool DakTimer::GetRace(int event, int heat)
{
    const QByteArray text = QByteArray("202") + m_fileName.toLatin1() + digits(event, 3).toLatin1()
        + digits(heat, 2).toLatin1();
    const Asked asked { event, heat };
    const int result = readRace(text, &asked);
    if (result == 0)
        return true;
    if (result == AnotherRace)
        m_prompter.message(OtherRace::message(event, heat, m_sent.event, m_sent.heat));
    // The race held before is not the one asked for: nothing of it may be saved in its place.
    m_race = Race();
    return false;
}

int DakTimer::GetNextRace()
{
    return GetDakRace(raceText("201", m_race.race + 1));
}

int DakTimer::GetPreviousRace()
{
    return GetDakRace(raceText("201", m_race.race - 1));
}

int DakTimer::GetRaceByNumber(int raceNumber)
{
    GetDakRace(raceText("201", raceNumber));
    return 0;
}

QList<float> DakTimer::getSplits(int lane)
{
    if (lane < 1 || lane > m_race.rows.size())
        return {};
    return m_race.rows[lane - 1];
}

float DakTimer::laneTime(const QByteArray &reply, int lane, int secondsWidth) const
{
    const QString field = QString::fromLatin1(laneField(reply, lane));
    return float(Val(field.mid(0, 2)) * 100.0 + Val(field.mid(3, secondsWidth)));
}

bool DakTimer::lanesHoldTimes(const QByteArray &reply, int secondsWidth) const
{
    for (int lane = 1; lane <= m_laneCount; ++lane) {
        if (!holdsTime(laneField(reply, lane), secondsWidth))
            return false;
    }
    return true;
}

int DakTimer::damagedReply(const QByteArray &reply)
{
    Dbgr::printLn(
        QStringLiteral("Daktronics reply refused: a lane field that is no time in %1")
            .arg(QString::fromLatin1(reply.mid(10, qMax<qsizetype>(0, reply.size() - 14)))));
    // The packet adds up: the console answers, and its cables are not what failed.
    m_loss.answered();
    m_refused.refuse(RefusedReply::Kind::Damaged, &m_prompter);
    return NoReply;
}

void DakTimer::sendCommand(const QByteArray &command)
{
    askAgainIfLost();
    sendPacket(command);
}

void DakTimer::askAgainIfLost()
{
    // Not under a read that waits. The port is opened afresh by sendPacket, once per command.
    if (!m_busy && !m_cancelled)
        m_loss.retry();
}

int DakTimer::GetDakRace(const QByteArray &command)
{
    return readRace(command, nullptr);
}

int DakTimer::readRace(const QByteArray &command, const Asked *asked)
{
    askAgainIfLost();
    if (m_busy || m_cancelled || !m_port || m_loss.lost())
        return NoReply;
    m_refused.clear();
    BusyFlag busy(m_busy);
    Race race = m_race;
    bool made = false;
    bool other = false;
    int row = 1;
    QByteArray lastRow;
    if (!sendPacket(command))
        return NoReply;
    for (int replies = 0;; ++replies) {
        QByteArray reply;
        if (replies >= MaxReplies) {
            // Reply after reply and never the race: no console of this kind.
            noPacket(true);
            return NoReply;
        }
        if (!readPacket(&reply))
            return NoReply;
        const int error = replyError(reply);
        const bool isRow = error <= 0 && reply.size() >= 11 && reply[10] == '1';
        if (!isRow)
            m_loss.answered();
        if (error > 0)
            return error;
        if (!isRow)
            continue; // "90000" and anything else that is no row
        const QByteArray code = reply.mid(10, 3);
        const QByteArray lastCode = reply.mid(13, 3);
        race.race = ValInt(at(reply, 25, 4));
        race.event = ValInt(at(reply, 29, 3));
        race.heat = ValInt(at(reply, 32, 2));
        if (asked && !other && (race.event != asked->event || race.heat != asked->heat)) {
            other = true;
            m_sent = { race.event, race.heat };
        }
        if (!made) {
            made = true;
            race.rowCount = qBound(0, ValInt(QString::fromLatin1(lastCode)) - 100, 99);
            race.rows = QList<QList<float>>(m_laneCount, QList<float>(race.rowCount, 0.0f));
        }
        // Rows beyond the announced count are acknowledged and not kept.
        if (row <= race.rowCount) {
            // A lane field that is neither a time nor blanks would read as its leading number
            // or as no time: the race is not read, and nothing of it held.
            if (!lanesHoldTimes(reply, 5))
                return damagedReply(reply);
            for (int lane = 1; lane <= m_laneCount; ++lane)
                race.rows[lane - 1][row - 1] = laneTime(reply, lane, 5);
            lastRow = reply;
        }
        m_loss.answered();
        sendAck();
        ++row;
        if (code == lastCode)
            break;
    }
    if (other)
        return AnotherRace;

    if (!sendPacket(raceText("203", race.race)))
        return NoReply;
    for (int replies = 0;; ++replies) {
        QByteArray reply;
        if (replies >= MaxReplies) {
            // Reply after reply and never the race: no console of this kind.
            noPacket(true);
            return NoReply;
        }
        if (!readPacket(&reply))
            return NoReply;
        if (reply.mid(10, 2) != "16") {
            m_loss.answered();
            continue;
        }
        if (!lanesHoldTimes(reply, 4))
            return damagedReply(reply);
        m_loss.answered();
        race.times.fill(0.0f);
        race.backups.fill(0.0f);
        for (int lane = 1; lane <= m_laneCount; ++lane) {
            race.backups[lane - 1] = laneTime(reply, lane, 4);
            if (!lastRow.isEmpty())
                race.times[lane - 1] = laneTime(lastRow, lane, 5);
        }
        break;
    }
    race.held = true;
    m_race = race;
    m_refused.raceRead();
    return 0;
}

bool DakTimer::sendPacket(const QByteArray &text)
{
    if (!m_port || m_loss.lost())
        return false;
    // What the console sent before this command is no reply to it.
    const bool wasOpen = m_port->isOpen();
    m_rest.clear();
    if (!m_port->reopen(LineSettings)) {
        // Open a moment ago and now gone, the device went away while the window was idle; or
        // the console lost before is still gone.
        if (wasOpen || m_loss.unanswered())
            m_loss.lose(m_port, &m_prompter);
        return false;
    }
    if (m_port->write(packet(text)))
        return true;
    m_loss.check(m_port, &m_prompter);
    return false;
}

bool DakTimer::readPacket(QByteArray *reply)
{
    const QDeadlineTimer deadline(m_replyWaitMs);
    while (true) {
        if (m_rest.size() >= 6) {
            const qsizetype etb = m_rest.indexOf(ETB);
            if (etb >= 0 && m_rest.indexOf(EOT) >= 0) {
                *reply = m_rest.left(etb + 1);
                m_rest.remove(0, etb + 1);
                break;
            }
        }
        if (m_cancelled || !m_port->isOpen())
            return noPacket(false);
        if (m_rest.size() > MaxReplyBytes || deadline.hasExpired())
            return noPacket(true);
        if (m_port->bytesWaiting() == 0
            && !m_port->waitForBytes(1, int(qMax<qint64>(1, deadline.remainingTime()))))
            return noPacket(!m_cancelled && m_port->isOpen());
        m_rest.append(m_port->read(MaxReplyBytes + 1 - m_rest.size()));
    }
    if (!isWholePacket(*reply))
        return noPacket(true);
    return true;
}

bool DakTimer::isWholePacket(const QByteArray &p)
{
    // SYN, address, SOH, text, EOT, check sum, ETB.
    const qsizetype n = p.size();
    if (n < 14 || p[0] != SYN || p[n - 4] != EOT)
        return false;
    // A SYN inside begins another packet: the bytes before it are one cut short.
    if (p.indexOf(SYN, 1) >= 0)
        return false;
    // The sum is computed as for a command, from the address to EOT.
    int sum = 0;
    for (qsizetype i = 1; i <= n - 4; ++i)
        sum += quint8(p[i]);
    bool hex = false;
    const int sent = QByteArray(p.constData() + n - 3, 2).toInt(&hex, 16);
    return hex && std::isxdigit(quint8(p[n - 3])) && std::isxdigit(quint8(p[n - 2]))
        && sent == sum % 256;
}

bool DakTimer::noPacket(bool listened)
{
    // Silence or bytes that frame no packet: the console is off, unplugged or on another line
    // setting. A wait the window ended heard nothing of the console.
    if (!m_loss.check(m_port, &m_prompter) && listened)
        m_loss.lose(m_port, &m_prompter);
    return false;
}

int DakTimer::replyError(const QByteArray &reply)
{
    if (reply.mid(10, 3) != "900")
        return 0;
    return ValInt(at(reply, 14, 2));
}

void DakTimer::sendAck()
{
    m_port->write(packet("90000"));
    QCoreApplication::processEvents();
}

QString DakTimer::nextSession()
{
    getSessions();
    return QStringLiteral("Using: ") + m_fileName;
}

QStringList DakTimer::getSessions()
{
    askAgainIfLost();
    if (m_busy || m_cancelled || !m_port || m_loss.lost())
        return {};
    QStringList names;
    {
        BusyFlag busy(m_busy);
        QByteArray reply;
        if (sendPacket("207") && readPacket(&reply)) {
            m_loss.answered();
            const int count = ValInt(at(reply, 14, 2));
            // Names lie between position 16 and the EOT.
            const qsizetype end = reply.size() - 4;
            for (int i = 0; i < count; ++i) {
                const qsizetype start = 15 + 8 * qsizetype(i);
                if (start + 8 > end)
                    break;
                names << QString::fromLatin1(reply.mid(start, 8));
            }
        }
    }
    // A console lost during the request has been reported; there is no list to choose from.
    if (m_loss.lost())
        return {};
    QString chosen;
    if (m_forms && m_forms->selectStored(names, chosen)) {
        // Another file: the race held belongs to the one before; the next step asks for 2.
        m_fileName = chosen;
        m_race = Race();
        m_race.race = 1;
    }
    return {};
}

void DakTimer::setDB(Database &db)
{
    m_events = std::make_unique<Events>();
    m_events->setDB(db);
    m_events->openTable();
}

void DakTimer::DownLoadEvents(Meet &meet)
{
    Q_UNUSED(meet);
    if (!m_events || m_busy || m_cancelled || !m_port)
        return;
    // The download goes out on the port as it is: a console lost before is asked on one opened
    // afresh here.
    m_loss.askAgain(m_port, LineSettings, &m_prompter);
    if (m_loss.lost())
        return;
    BusyPointer pointer(m_prompter);
    BusyFlag busy(m_busy);
    QByteArray text("206");
    while (!m_events->eof()) {
        text += eventRecord(m_events->Distance(), m_events->sex(), m_events->minage(),
            m_events->maxage(), m_events->strokeKey());
        m_events->moveNext();
    }
    // Sent with the line settings of the exchange before, without reopening the port.
    m_port->clearFailure();
    if (!m_port->isOpen() || !m_port->write(packet(text))) {
        m_loss.check(m_port, &m_prompter);
        return;
    }
    QCoreApplication::processEvents();
    m_port->read(m_port->bytesWaiting());
    const QDeadlineTimer deadline(m_replyWaitMs);
    while (m_port->bytesWaiting() < 5 && !deadline.hasExpired() && !m_cancelled) {
        if (!m_port->waitForBytes(5, int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
    }
}

void DakTimer::cancelWait()
{
    m_cancelled = true;
    if (m_port)
        m_port->abortWaits();
}
