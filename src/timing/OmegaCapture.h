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
// A capture that stops holds nothing, and loses nothing it heard: what the port holds is read
// and logged, and the collected text handed over to the writer (a message cut at its end is
// skipped), before the writer and the log go. A start on another race file does the same for
// the file before; a start on the same race file keeps the writer, its race and the collected
// text, so that what the console sends next completes them. The port is opened afresh on the
// first tick after a start, after what it holds has been taken: nothing the console sent since
// is lost. The race file is opened only for each race written; the serial control is its
// owner's, who closes it after `stop` so that another console can open the port at once.
class OmegaCapture
{
public:
    static constexpr qsizetype MaxPending = 64 * 1024;

    explicit OmegaCapture(Prompter &prompter);
    ~OmegaCapture();

    // Starts (again) on "timer.dat" in `folder`. A capture running on another race file first
    // hands over what it heard (also what `com` holds, when given) to that file; then a new
    // writer is made, without a race. On the same race file the writer and what was collected
    // stay.
    void start(const QString &folder, SerialPort *com = nullptr);
    // One tick on the serial control. False when the capture is stopped; the caller then stops
    // its timer and closes the control. A tick that runs while another is showing a message
    // does nothing.
    bool tick(SerialPort &com);
    // Stops: what `com` holds (when given) is read and logged, the collected text is handed
    // over to the writer (a failing write is said), then the writer, its race and the log go.
    void stop(SerialPort *com = nullptr);

    bool isRunning() const { return m_writer != nullptr; }
    QString logPath() const { return m_log.fileName(); }
    const QByteArray &collected() const { return m_pending; }

private:
    bool openPort(SerialPort &com);
    void log(const QByteArray &piece);
    bool handOver(qsizetype length);
    // Reads and logs what an open port holds into the collected text; false when nothing.
    bool take(SerialPort &com);
    // Hands over everything collected; the message of a failing write, else empty.
    QString handOverAll();
    // Takes what `com` (the capture's own control) holds, hands over everything collected, and
    // says a failing write.
    void handOverHeard(SerialPort *com);
    QString writeFailure() const;
    // Lets go of the writer, the collected text and the log.
    void release();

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
