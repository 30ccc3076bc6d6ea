/*
 * Plays a timing console on a pseudo-terminal. openConsoleTerminal makes a terminal pair whose
 * slave end the program's serial port n opens, and the console reads the program's bytes from the
 * master end. It reads either through a socket notifier on the event loop or, after
 * answerOnItsOwnThread, on a polling thread. Both paths feed takeIn, which cuts the bytes into
 * commands, records them and writes each answer back. While the thread runs, m_mutex guards the
 * commands, the answer and the master descriptor, and m_commandCame wakes waitForCommands.
 * coloFrame, le32 and ColoRace build the bytes that the console's replies carry.
 */
#include "support/ConsoleSimulator.h"

#include "platform/paths/AppPaths.h"
#include "platform/profile/IniFile.h"
#include "platform/serial/SerialPort.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QSocketNotifier>
#include <QTimer>

#include <utility>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/inotify.h>
#include <termios.h>
#include <unistd.h>

QString openConsoleTerminal(int port, int *master, int *slave)
{
    // Terminals are numbered for the whole machine, and a program takes a lock per terminal
    // name while its port is open: a terminal just made can bear the name of one that another
    // program's test let go of a moment ago while its port still holds the lock. Such a one would
    // not open; it is set aside, so that the next one made bears another name.
    std::vector<int> aside;
    QString found;
    // Up to 16 terminals are tried. A failed one stays open in `aside` until the loop ends, so the
    // next openpty cannot hand back its name. For example, when the first two fail and the third
    // opens, four descriptors are closed below and the caller gets the third pair.
    for (int attempt = 0; attempt < 16 && found.isEmpty(); ++attempt) {
        char name[256] = {};
        if (openpty(master, slave, name, nullptr, nullptr) != 0)
            break;
        // Raw bytes both ways: no echo, no line editing, no CR/LF translation.
        termios raw {};
        tcgetattr(*slave, &raw);
        cfmakeraw(&raw);
        tcsetattr(*slave, TCSANOW, &raw);
        fcntl(*master, F_SETFL, fcntl(*master, F_GETFL) | O_NONBLOCK);
        // The port mapping is written before the probe, so the probe opens exactly the device just
        // made, as the program would.
        IniFile::write(QDir(AppPaths::programDataDir()).filePath(QStringLiteral("Natra6.ini")),
            QStringLiteral("Ports"), QStringLiteral("COM%1").arg(port),
            QString::fromLocal8Bit(name));
        SerialPort probe;
        probe.setPortNumber(port);
        if (probe.open()) {
            found = QString::fromLocal8Bit(name);
            break;
        }
        aside.push_back(*master);
        aside.push_back(*slave);
    }
    for (int fd : aside)
        ::close(fd);
    // After 16 failures or an openpty error, no pair is handed out; every failed pair has already
    // been closed above.
    if (found.isEmpty())
        *master = *slave = -1;
    return found;
}

ConsoleSimulator::ConsoleSimulator(int port)
{
    m_slaveName = openConsoleTerminal(port, &m_master, &m_slave);
    // With no terminal there is no watch and no notifier. ok() then reports false, and the read
    // and write paths here see m_master below 0.
    if (m_master < 0)
        return;
    // Closes are watched too: the kernel folds an event into the same one queued just before it,
    // so that opens with no close between would count once.
    m_watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_watch >= 0)
        inotify_add_watch(m_watch, m_slaveName.toLocal8Bit().constData(), IN_OPEN | IN_CLOSE);
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ConsoleSimulator::onReadable);
}

ConsoleSimulator::~ConsoleSimulator()
{
    stopThread();
    vanish();
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_watch >= 0)
        ::close(m_watch);
}

int ConsoleSimulator::opensSoFar()
{
    alignas(inotify_event) char buffer[4096];
    ssize_t n;
    // The watch is non-blocking: reading drains whatever events are queued, and the count grows
    // across calls in m_opens.
    while (m_watch >= 0 && (n = ::read(m_watch, buffer, sizeof buffer)) > 0) {
        for (ssize_t at = 0; at < n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            if (event->mask & IN_OPEN)
                ++m_opens;
            // Each record is a fixed header followed by `len` bytes of name, so the next record
            // starts that far on.
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    return m_opens;
}

void ConsoleSimulator::answerOnItsOwnThread()
{
    if (m_master < 0 || m_thread.joinable())
        return;
    // Only one reader may drain the master: the notifier is switched off before the thread starts,
    // so no command is split between the two paths.
    if (m_notifier) {
        m_notifier->setEnabled(false);
        m_notifier->deleteLater();
        m_notifier = nullptr;
    }
    if (::pipe2(m_stopThread, O_CLOEXEC) != 0)
        return;
    m_thread = std::thread([this] {
        pollfd fds[2] = { { m_master, POLLIN, 0 }, { m_stopThread[0], POLLIN, 0 } };
        while (true) {
            // Blocks with no timeout; a byte written to the stop pipe is how stopThread makes it
            // return.
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            if (fds[1].revents != 0)
                return;
            QByteArray bytes;
            char buffer[4096];
            ssize_t n;
            while ((n = ::read(fds[0].fd, buffer, sizeof buffer)) > 0)
                bytes.append(buffer, n);
            if (bytes.isEmpty())
                continue;
            // The lock is held through takeIn, so `answer`, `commands` and the write back happen
            // as one step against setAnswer, send and waitForCommands.
            std::lock_guard lock(m_mutex);
            if (m_vanishOnNextBytes) {
                // The bytes that trigger the vanish are neither recorded nor answered. The thread
                // ends on its own, and stopThread later only joins it.
                closeMaster();
                return;
            }
            takeIn(bytes);
            m_commandCame.notify_all();
        }
    });
}

void ConsoleSimulator::setAnswer(std::function<QByteArray(const QByteArray &)> reply)
{
    std::lock_guard lock(m_mutex);
    answer = std::move(reply);
}

QList<QByteArray> ConsoleSimulator::commandsSoFar() const
{
    std::lock_guard lock(m_mutex);
    return commands;
}

bool ConsoleSimulator::waitForCommands(qsizetype count, int msecs)
{
    // In thread mode the condition variable, notified after each takeIn, decides. The predicate is
    // checked under the lock first, so commands that came before the call count at once.
    if (m_thread.joinable()) {
        std::unique_lock lock(m_mutex);
        return m_commandCame.wait_for(
            lock, std::chrono::milliseconds(msecs), [&] { return commands.size() >= count; });
    }
    const QDeadlineTimer deadline(msecs);
    while (commands.size() < count && !deadline.hasExpired()) {
        // Wakes on the console's input, or within a short while to look at the bound.
        QTimer::singleShot(50, [] {});
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return commands.size() >= count;
}

void ConsoleSimulator::vanishOnNextBytes()
{
    {
        std::lock_guard lock(m_mutex);
        m_vanishOnNextBytes = true;
    }
    answerOnItsOwnThread();
}

void ConsoleSimulator::stopThread()
{
    if (!m_thread.joinable())
        return;
    const char byte = 0;
    // One byte makes the stop pipe readable, so poll returns. The thread may already have ended
    // after a vanish, and join still reaps it.
    [[maybe_unused]] const ssize_t n = ::write(m_stopThread[1], &byte, 1);
    m_thread.join();
    ::close(m_stopThread[0]);
    ::close(m_stopThread[1]);
    m_stopThread[0] = m_stopThread[1] = -1;
}

void ConsoleSimulator::closeMaster()
{
    if (m_master >= 0)
        ::close(m_master);
    // Setting -1 makes a second call a no-op; the destructor, vanish and the thread may each reach
    // this.
    m_master = -1;
}

void ConsoleSimulator::vanish()
{
    // May be called from an answer, inside the notifier's own signal (not from the thread's).
    if (m_notifier) {
        m_notifier->setEnabled(false);
        // deleteLater rather than delete, because the notifier may be emitting the very signal
        // this runs from.
        m_notifier->deleteLater();
        m_notifier = nullptr;
    }
    stopThread();
    closeMaster();
}

void ConsoleSimulator::send(const QByteArray &bytes)
{
    // Not from an answer given on the console's own thread: the answer is what it returns.
    std::lock_guard lock(m_mutex);
    writeToProgram(bytes);
}

void ConsoleSimulator::writeToProgram(const QByteArray &bytes)
{
    qsizetype done = 0;
    while (m_master >= 0 && done < bytes.size()) {
        // A short write continues from where it stopped. A zero or failed write ends the loop,
        // such as EAGAIN on the non-blocking master when its buffer is full, and the rest is not
        // written.
        const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
}

void ConsoleSimulator::onReadable()
{
    QByteArray bytes;
    char buffer[4096];
    while (true) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        bytes.append(buffer, n);
    }
    takeIn(bytes);
}

void ConsoleSimulator::takeIn(const QByteArray &bytes)
{
    // `received` keeps every byte; `m_pending` holds only what has not yet formed a whole command.
    received.append(bytes);
    m_pending.append(bytes);
    const auto reply = [this](const QByteArray &command) {
        commands.append(command);
        if (answer)
            writeToProgram(answer(command));
    };
    while (commandLength && !m_pending.isEmpty()) {
        // The length is clamped to what is pending, so a larger reported length takes the whole
        // buffer; 0 or less waits for more bytes.
        const qsizetype length = qMin(commandLength(m_pending), m_pending.size());
        if (length <= 0)
            break;
        const QByteArray command = m_pending.left(length);
        m_pending.remove(0, length);
        reply(command);
    }
    while (!commandLength && m_pending.size() >= 2) {
        // The two length bytes, low byte first, count the whole frame, including themselves and
        // the two trailing check bytes. A length below 4 cannot hold that, so everything pending
        // is dropped.
        const int length = quint8(m_pending[0]) + 256 * quint8(m_pending[1]);
        if (length < 4) {
            m_pending.clear();
            break;
        }
        if (m_pending.size() < length)
            break;
        // For a frame of length 6, bytes 2 and 3 are the payload; the two check bytes go out with
        // the frame and are not compared.
        const QByteArray payload = m_pending.mid(2, length - 4);
        m_pending.remove(0, length);
        reply(payload);
    }
}

QByteArray coloFrame(const QByteArray &payload)
{
    // For example, payload "AB" (0x41 0x42) gives n = 6 and starts the frame 06 00 41 42. The byte
    // sum is 137 (0x89), so the check is 0xFF76 and the frame ends 76 FF, six bytes long as its
    // length says.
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
    // With laneCount at -1, the header counts the records that follow, taking whichever of lanes
    // or splits is longer.
    h[14] = char(laneCount >= 0 ? laneCount : int(qMax(lanes.size(), splits.size())));
    h[15] = char(splitCount);
    return h;
}

QByteArray ColoRace::racePayload() const
{
    QByteArray p = header();
    // Each lane record is nine bytes: its lane number from 1, then the time and the backup, so two
    // lanes make a 65-byte payload.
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
    // A split record is its lane number followed by four bytes per time, so records differ in
    // length when lanes have different numbers of splits.
    for (int i = 0; i < splits.size(); ++i) {
        p.append(char(i + 1));
        for (quint32 t : splits[i])
            p.append(le32(t));
    }
    return p;
}
