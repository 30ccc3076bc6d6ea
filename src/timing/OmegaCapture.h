#pragma once

#include "timing/ConsoleLoss.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

class OmegaWriter;
class Prompter;
class SerialPort;

// The capture of the Omega console's output, ticked by the main window's timer (5000 ms) on the
// main window's own serial control. Everything a tick reads is appended to the raw log
// "omegat.dat" (one line per piece, CR LF) and collected; once a tick finds the line quiet the
// collected text goes to the OmegaWriter, which writes the races into "timer.dat". Both files
// lie in the folder given to `start`.
//
// The collected text is bounded: a console that never pauses is handed over when it reaches
// MaxPending (up to its last message start; the message begun there waits for the next).
// The port is opened (9600,E,7,1, port [Timing] 1) on the first tick after each start; a port
// that cannot be opened shows "Serial port is already in use" and stops the capture, as does a
// race file that cannot be written (reported once). A closed port is never read.
//
// A device that goes away while the capture runs (an unplugged adapter) is said once as a lost
// console (ConsoleLoss); the capture goes on, and every tick tries the port again until it
// opens, then reads it as before. What was collected before the loss is handed over as usual.
//
// A capture that stops holds nothing: the race file is opened only for each race written, and
// the log is closed when the capture stops or starts again; the serial control is its owner's,
// who closes it with `stop` so that another console can open the port at once.
class OmegaCapture
{
public:
    static constexpr qsizetype MaxPending = 64 * 1024;

    explicit OmegaCapture(Prompter &prompter);
    ~OmegaCapture();

    // Starts (again): empties the collected text and makes a new writer on "timer.dat" in
    // `folder`; the race held by the previous writer is dropped.
    void start(const QString &folder);
    // One tick on the serial control. False when the capture is stopped; the caller then stops
    // its timer and closes the control. A tick that runs while another is showing a message
    // does nothing.
    bool tick(SerialPort &com);
    // Stops: the collected text and the race held are dropped, and the log is closed.
    void stop();

    bool isRunning() const { return m_writer != nullptr; }
    QString logPath() const { return m_log.fileName(); }
    const QByteArray &collected() const { return m_pending; }

private:
    bool openPort(SerialPort &com);
    void log(const QByteArray &piece);
    bool handOver(qsizetype length);

    Prompter &m_prompter;
    std::unique_ptr<OmegaWriter> m_writer;
    QString m_folder;
    QFile m_log;
    bool m_logReported = false;
    bool m_portChecked = false;
    bool m_inTick = false;
    ConsoleLoss m_loss;
    QByteArray m_pending;
};
