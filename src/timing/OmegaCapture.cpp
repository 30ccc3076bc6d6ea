#include "timing/OmegaCapture.h"

#include "foundation/SetupData.h"
#include "platform/prompts/Prompter.h"
#include "platform/serial/SerialPort.h"
#include "timing/OmegaWriter.h"

#include <QDir>

namespace {

// Resets a flag when the tick ends, however it ends.
class TickGuard
{
public:
    explicit TickGuard(bool &flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~TickGuard() { m_flag = false; }

private:
    bool &m_flag;
};

} // namespace

OmegaCapture::OmegaCapture(Prompter &prompter)
    : m_prompter(prompter)
{ }

OmegaCapture::~OmegaCapture() = default;

void OmegaCapture::start(const QString &folder, SerialPort *com)
{
    const QString raceFile = QDir(folder).absoluteFilePath(QStringLiteral("timer.dat"));
    const bool sameFile = m_writer && m_writer->fileName() == raceFile;
    // Another race file: what was heard for the one before is handed over to it first.
    if (m_writer && !sameFile)
        handOverHeard(com);
    m_portChecked = false;
    m_loss.reset();
    if (sameFile) {
        // The race begun and the text collected go on, so that what the console sends next
        // completes them. The port is opened afresh at the next tick.
        return;
    }
    // The log of the meet before is let go now, not at the next tick.
    m_log.close();
    m_pending.clear();
    m_folder = folder;
    m_writer = std::make_unique<OmegaWriter>(raceFile);
}

bool OmegaCapture::tick(SerialPort &com)
{
    if (m_inTick)
        return m_writer != nullptr;
    if (!m_writer)
        return false;
    TickGuard guard(m_inTick);

    if (m_loss.retry()) {
        // The loss has been said: the device is tried again, quietly, until it is back.
        if (openPort(com))
            m_loss.answered();
        else
            m_loss.lose(&com, &m_prompter);
    } else if (!m_portChecked || !com.isOpen()) {
        const QString logFile = QDir(m_folder).filePath(QStringLiteral("omegat.dat"));
        if (m_log.fileName() != logFile) {
            m_log.close();
            m_log.setFileName(logFile);
            m_logReported = false;
        }
        // What came since the start on a port still open is the console's and is kept: the
        // port is opened afresh below, which drops what it holds.
        const bool took = take(com);
        if (!openPort(com)) {
            const QString handed = handOverAll();
            release();
            m_prompter.message(QStringLiteral("Serial port is already in use"));
            if (!handed.isEmpty())
                m_prompter.message(handed);
            return false;
        }
        m_portChecked = true;
        // The line was not quiet.
        if (took)
            return true;
    }

    const qint64 waiting = m_loss.check(&com, &m_prompter) ? 0 : com.bytesWaiting();
    if (waiting > 0) {
        const QByteArray piece = com.read(qMin<qint64>(waiting, MaxPending));
        log(piece);
        m_pending.append(piece);
        if (m_pending.size() < MaxPending)
            return true;
        // Never quiet: hand over what is whole, keep the message begun last.
        const qsizetype last = m_pending.lastIndexOf(OmegaWriter::MessageStart);
        return handOver(last > 0 ? last : m_pending.size());
    }
    if (!m_pending.isEmpty())
        return handOver(m_pending.size());
    return true;
}

bool OmegaCapture::openPort(SerialPort &com)
{
    com.close();
    com.setPortNumber(SetupData().getTimingPort(1));
    com.setSettings(QStringLiteral("9600,E,7,1"));
    return com.open();
}

void OmegaCapture::log(const QByteArray &piece)
{
    if (!m_log.isOpen() && !m_log.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (!m_logReported)
            m_prompter.message(QStringLiteral("Cannot write the Omega log ") + m_log.fileName()
                + QStringLiteral(": ") + m_log.errorString());
        m_logReported = true;
        return;
    }
    const QByteArray line = piece + "\r\n";
    if ((m_log.write(line) != line.size() || !m_log.flush()) && !m_logReported) {
        m_logReported = true;
        m_prompter.message(QStringLiteral("Cannot write the Omega log ") + m_log.fileName()
            + QStringLiteral(": ") + m_log.errorString());
    }
}

bool OmegaCapture::handOver(qsizetype length)
{
    const QByteArray text = m_pending.left(length);
    m_pending.remove(0, length);
    if (m_writer->putDataString(text))
        return true;
    const QString message = writeFailure();
    release();
    m_prompter.message(message);
    return false;
}

QString OmegaCapture::writeFailure() const
{
    return QStringLiteral("Cannot write the race file ") + m_writer->fileName()
        + QStringLiteral(": ") + m_writer->errorText()
        + QStringLiteral("\nThe Omega capture has stopped.");
}

bool OmegaCapture::take(SerialPort &com)
{
    if (!com.isOpen() || com.failure() == SerialPort::Failure::DeviceLost)
        return false;
    const qint64 waiting = com.bytesWaiting();
    if (waiting <= 0)
        return false;
    const QByteArray piece = com.read(waiting);
    log(piece);
    m_pending.append(piece);
    return true;
}

QString OmegaCapture::handOverAll()
{
    if (!m_writer || m_pending.isEmpty())
        return {};
    const QByteArray text = m_pending;
    m_pending.clear();
    return m_writer->putDataString(text) ? QString() : writeFailure();
}

void OmegaCapture::handOverHeard(SerialPort *com)
{
    if (com)
        take(*com);
    const QString failure = handOverAll();
    if (!failure.isEmpty())
        m_prompter.message(failure);
}

void OmegaCapture::stop(SerialPort *com)
{
    if (m_writer)
        handOverHeard(com);
    release();
}

void OmegaCapture::release()
{
    m_writer.reset();
    m_pending.clear();
    m_log.close();
}
