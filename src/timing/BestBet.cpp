#include "timing/BestBet.h"

#include "foundation/VbText.h"
#include "foundation/times.h"
#include "meet/Events.h"
#include "platform/serial/SerialPort.h"
#include "platform/text/CodePage.h"

#include <QDeadlineTimer>

namespace {

// The longest reply taken at once: numbers, date and ten lanes are 106 characters.
constexpr qint64 MaxReplyBytes = 4096;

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

// One lane time: up to 8 characters of seconds, as a packed swim time.
float takeTime(QByteArray &text)
{
    const QByteArray field = text.left(8);
    text.remove(0, field.size());
    times t;
    t.setSeconds(float(Val(QString::fromLatin1(field))));
    return t.getSingle();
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
    if (!m_port)
        return {};
    if (wasSetUp && m_port->isOpen())
        m_port->close();
    // One more try when the set-up fails; then the commands fail quietly.
    if (!setUpPort()) {
        m_port->close();
        if (!setUpPort())
            m_portFailed = true;
    }
    return {};
}

bool BestBet::setUpPort()
{
    m_portSetUp = true;
    if (!m_port->setSettings(QStringLiteral("19200,N,8,1")) || !m_port->open())
        return false;
    if (!sendText("W"))
        return false;
    m_port->read(m_port->bytesWaiting());
    return true;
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

bool BestBet::readReply()
{
    // The pause does not process window events: only this port's input is read meanwhile.
    const QDeadlineTimer deadline(m_replyWaitMs);
    while (!deadline.hasExpired() && m_port->isOpen())
        m_port->waitForBytesBlocking(MaxReplyBytes, int(qMax<qint64>(1, deadline.remainingTime())));
    if (m_loss.check(m_port, m_prompter))
        return false;
    QByteArray text = m_port->read(MaxReplyBytes);
    // Three number fields at the least; anything shorter changes nothing.
    if (text.size() < 9)
        return false;
    const int race = ValInt(QString::fromLatin1(takeField(text, 3)));
    const int event = ValInt(QString::fromLatin1(takeField(text, 3)));
    const int heat = ValInt(QString::fromLatin1(takeField(text, 3)));
    if (race > 0)
        m_race = race;
    if (event > 0)
        m_event = event;
    if (heat > 0)
        m_heat = heat;
    m_dateText = QString::fromLatin1(takeField(text, 17));
    m_times.fill(0.0f);
    text = text.trimmed();
    for (int lane = 1; lane <= MaxLanes && !text.isEmpty(); ++lane)
        m_times[lane - 1] = takeTime(text);
    return true;
}

bool BestBet::raceCommand(const QByteArray &command)
{
    if (m_loss.lost())
        return false;
    if (m_port && !m_portFailed)
        m_port->clearFailure();
    if (!sendText(command)) {
        m_loss.check(m_port, m_prompter);
        return false;
    }
    return readReply();
}

bool BestBet::GetRace(int event, int heat)
{
    return raceCommand("SEH" + twoDigits(event) + twoDigits(heat));
}

float BestBet::getTimes(int lane)
{
    return lane >= 1 && lane <= MaxLanes ? m_times[lane - 1] : 0.0f;
}

int BestBet::getThisRace()
{
    raceCommand("SC");
    return 0;
}

int BestBet::GetNextRace()
{
    raceCommand("SN");
    return 0;
}

int BestBet::GetPreviousRace()
{
    raceCommand("SL");
    return 0;
}

int BestBet::GetRaceByNumber(int raceNumber)
{
    raceCommand("SR" + twoDigits(raceNumber));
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
    m_events->openTable();
    sendText(downloadText(*m_events));
}
