#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class QSocketNotifier;

// A timing console on a pseudo-terminal pair (openpty). The slave's device name goes into
// [Ports] COM<port> of the program-wide settings file in the test's program data folder, so
// SerialPort port n opens it. Commands arrive as Colorado frames; `answer` gives the reply
// bytes for a command payload (raw bytes, a whole frame or anything else), written at once.
// Everything received is kept.
//
// The console answers from the program's event loop, while the program waits serving window
// events; after `answerOnItsOwnThread` it answers from a thread of its own, as a device does,
// also while the program waits without serving them. `answer` and `commandLength` then run on
// that thread: set them before, or through `setAnswer`, and read what came through
// `commandsSoFar` and `waitForCommands`, which serve both ways.
class ConsoleSimulator : public QObject
{
public:
    explicit ConsoleSimulator(int port = 1);
    ~ConsoleSimulator() override;

    bool ok() const { return m_master >= 0; }
    QString slaveName() const { return m_slaveName; }

    // Reply bytes for a command payload; empty: the console stays silent.
    std::function<QByteArray(const QByteArray &payload)> answer;
    // For consoles that do not speak in Colorado frames: the length of the first whole command
    // in the bytes received so far (0 while it is incomplete); the command is then the whole
    // run of bytes, given to `answer` as its payload.
    std::function<qsizetype(const QByteArray &pending)> commandLength;
    // The command payloads received, in order.
    QList<QByteArray> commands;
    QByteArray received;

    void answerOnItsOwnThread();
    void setAnswer(std::function<QByteArray(const QByteArray &payload)> reply);
    QList<QByteArray> commandsSoFar() const;
    // Until `count` commands have come in all, within a bound: true when they have.
    bool waitForCommands(qsizetype count, int msecs = 10000);

    // How often the program has opened the console's device since the console was made.
    int opensSoFar();

    // Writes bytes to the program now.
    void send(const QByteArray &bytes);
    // The device goes away, as an unplugged console does: the program's end is hung up and
    // its device name no longer opens. The console keeps its end of the terminal until it is
    // destroyed, so that no terminal made meanwhile, here or by another program, takes the
    // name the program may still try.
    void vanish();
    // The device goes away as soon as the program's next bytes reach it, from a thread of its
    // own: also while the program waits without serving window events. Nothing more is
    // received or answered.
    void vanishOnNextBytes();

private:
    void onReadable();
    // Takes bytes received, splits them into commands and answers each.
    void takeIn(const QByteArray &bytes);
    // Unlocked: `send` locks the console's state first; answers are written by whoever holds it.
    void writeToProgram(const QByteArray &bytes);
    void stopThread();
    void closeMaster();

    int m_master = -1;
    int m_slave = -1;
    std::thread m_thread; // reads and answers, or waits to vanish
    bool m_vanishOnNextBytes = false;
    int m_stopThread[2] = { -1, -1 }; // a pipe: written to end the thread
    QString m_slaveName;
    int m_watch = -1; // inotify on the device: its opens and closes
    int m_opens = 0;
    QSocketNotifier *m_notifier = nullptr;
    QByteArray m_pending;
    mutable std::mutex m_mutex; // while a thread answers: the console's state
    std::condition_variable m_commandCame;
};

// A pseudo-terminal pair in raw mode whose slave port n opens ([Ports] COM<port> of the
// program-wide settings file names it), the master non-blocking; its slave's name, or an empty
// one (and both descriptors -1) when none could be made.
QString openConsoleTerminal(int port, int *master, int *slave);

// A frame as the console sends it.
QByteArray coloFrame(const QByteArray &payload);
// A race reply payload: 47-byte header and lane records of (time, backup) in milliseconds.
struct ColoRace
{
    int event = 0, heat = 0, raceLow = 0, raceHigh = 0;
    int sec = 0, min = 0, hour = 0, d1 = 0, d2 = 0, d3 = 0;
    int laneCount = -1; // header byte 15; -1: the number of lanes given
    int splitCount = 0; // header byte 16
    QList<QPair<quint32, quint32>> lanes;
    QList<QList<quint32>> splits; // split replies: the times of each lane record
    QByteArray header() const;
    QByteArray racePayload() const;
    QByteArray splitPayload() const;
};
QByteArray le32(quint32 value);
