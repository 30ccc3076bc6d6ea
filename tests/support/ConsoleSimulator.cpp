#include "support/ConsoleSimulator.h"

#include "platform/paths/AppPaths.h"
#include "platform/profile/IniFile.h"

#include <QDir>
#include <QSocketNotifier>

#include <utility>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

ConsoleSimulator::ConsoleSimulator(int port)
{
    char name[256] = {};
    if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        m_master = m_slave = -1;
        return;
    }
    // Raw bytes both ways: no echo, no line editing, no CR/LF translation.
    termios raw {};
    tcgetattr(m_slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(m_slave, TCSANOW, &raw);
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_slaveName = QString::fromLocal8Bit(name);
    IniFile::write(QDir(AppPaths::programDataDir()).filePath(QStringLiteral("Natra6.ini")),
        QStringLiteral("Ports"), QStringLiteral("COM%1").arg(port), m_slaveName);
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ConsoleSimulator::onReadable);
}

ConsoleSimulator::~ConsoleSimulator()
{
    stopWatcher();
    vanish();
}

void ConsoleSimulator::vanishOnNextBytes()
{
    if (m_master < 0 || m_watcher.joinable())
        return;
    if (m_notifier) {
        m_notifier->setEnabled(false);
        m_notifier->deleteLater();
        m_notifier = nullptr;
    }
    int stop[2];
    if (::pipe2(stop, O_CLOEXEC) != 0)
        return;
    m_stopWatcher[0] = stop[0];
    m_stopWatcher[1] = stop[1];
    // The watcher owns the console's descriptors from here on.
    const int master = std::exchange(m_master, -1);
    const int slave = std::exchange(m_slave, -1);
    m_watcher = std::thread([master, slave, stopRead = stop[0]] {
        pollfd fds[2] = { { master, POLLIN, 0 }, { stopRead, POLLIN, 0 } };
        while (::poll(fds, 2, -1) < 0 && errno == EINTR) { }
        ::close(master);
        ::close(slave);
    });
}

void ConsoleSimulator::stopWatcher()
{
    if (!m_watcher.joinable())
        return;
    const char byte = 0;
    [[maybe_unused]] const ssize_t n = ::write(m_stopWatcher[1], &byte, 1);
    m_watcher.join();
    ::close(m_stopWatcher[0]);
    ::close(m_stopWatcher[1]);
    m_stopWatcher[0] = m_stopWatcher[1] = -1;
}

void ConsoleSimulator::vanish()
{
    // May be called from an answer, inside the notifier's own signal.
    if (m_notifier) {
        m_notifier->setEnabled(false);
        m_notifier->deleteLater();
        m_notifier = nullptr;
    }
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    m_master = m_slave = -1;
}

void ConsoleSimulator::send(const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
}

void ConsoleSimulator::onReadable()
{
    char buffer[4096];
    while (true) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        received.append(buffer, n);
        m_pending.append(buffer, n);
    }
    while (commandLength && !m_pending.isEmpty()) {
        const qsizetype length = qMin(commandLength(m_pending), m_pending.size());
        if (length <= 0)
            break;
        const QByteArray command = m_pending.left(length);
        m_pending.remove(0, length);
        commands.append(command);
        if (answer) {
            const QByteArray reply = answer(command);
            if (!reply.isEmpty())
                send(reply);
        }
    }
    while (!commandLength && m_pending.size() >= 2) {
        const int length = quint8(m_pending[0]) + 256 * quint8(m_pending[1]);
        if (length < 4) {
            m_pending.clear();
            break;
        }
        if (m_pending.size() < length)
            break;
        const QByteArray payload = m_pending.mid(2, length - 4);
        m_pending.remove(0, length);
        commands.append(payload);
        if (answer) {
            const QByteArray reply = answer(payload);
            if (!reply.isEmpty())
                send(reply);
        }
    }
}

QByteArray coloFrame(const QByteArray &payload)
{
    const int n = int(payload.size()) + 4;
    QByteArray frame;
    frame.append(char(n & 0xFF));
    frame.append(char((n >> 8) & 0xFF));
    frame.append(payload);
    quint32 sum = 0;
    for (char c : frame)
        sum += quint8(c);
    const quint16 check = quint16(0xFFFF - (sum & 0xFFFF));
    frame.append(char(check & 0xFF));
    frame.append(char(check >> 8));
    return frame;
}

QByteArray le32(quint32 value)
{
    QByteArray bytes;
    for (int i = 0; i < 4; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
    return bytes;
}

QByteArray ColoRace::header() const
{
    QByteArray h(47, '\0');
    h[0] = char(event);
    h[1] = char(heat);
    h[4] = char(raceLow);
    h[5] = char(raceHigh);
    h[6] = char(sec);
    h[7] = char(min);
    h[8] = char(hour);
    h[10] = char(d1);
    h[11] = char(d2);
    h[12] = char(d3);
    h[14] = char(laneCount >= 0 ? laneCount : int(qMax(lanes.size(), splits.size())));
    h[15] = char(splitCount);
    return h;
}

QByteArray ColoRace::racePayload() const
{
    QByteArray p = header();
    for (int i = 0; i < lanes.size(); ++i) {
        p.append(char(i + 1));
        p.append(le32(lanes[i].first));
        p.append(le32(lanes[i].second));
    }
    return p;
}

QByteArray ColoRace::splitPayload() const
{
    QByteArray p = header();
    for (int i = 0; i < splits.size(); ++i) {
        p.append(char(i + 1));
        for (quint32 t : splits[i])
            p.append(le32(t));
    }
    return p;
}
