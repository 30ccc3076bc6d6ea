#include "platform/serial/SerialPort.h"

#include "platform/paths/AppPaths.h"
#include "platform/profile/IniFile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QPointer>
#include <QSerialPort>
#include <QTimer>

namespace {
// How long a write may take to leave the output buffer.
constexpr int WriteBoundMs = 2000;

// The failure kind of a QSerialPort error: a device that went away is the "check cables" case.
// A read error is one too: the port said there was input and none could be read, which on a
// terminal line is its hang-up (an unplugged adapter, a console's end closed), and it stays so.
SerialPort::Failure kindOf(QSerialPort::SerialPortError error)
{
    return error == QSerialPort::ResourceError || error == QSerialPort::ReadError
        ? SerialPort::Failure::DeviceLost
        : SerialPort::Failure::Other;
}
} // namespace

SerialPort::SerialPort(QObject *parent)
    : QObject(parent)
    , m_port(std::make_unique<QSerialPort>())
{
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            &SerialPort::abortWaits);
    connect(m_port.get(), &QSerialPort::errorOccurred, this, [this] { checkPortError(); });
    connect(m_port.get(), &QSerialPort::readyRead, this, &SerialPort::dropFlood);
}

SerialPort::~SerialPort()
{
    abortWaits();
    close();
}

QString SerialPort::deviceForPort(int portNumber)
{
    const QString ini = QDir(AppPaths::programDataDir()).filePath(QStringLiteral("Natra6.ini"));
    const QString named = IniFile::read(
        ini, QStringLiteral("Ports"), QStringLiteral("COM%1").arg(portNumber), QString());
    if (!named.isEmpty())
        return named;
    return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
}

bool SerialPort::parseSettings(
    const QString &text, qint32 *baud, int *parity, int *dataBits, int *stopBits)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return false;
    bool ok = false;
    const qint32 rate = parts[0].trimmed().toInt(&ok);
    if (!ok || rate <= 0)
        return false;
    const QString p = parts[1].trimmed().toUpper();
    int par;
    if (p == QLatin1String("N"))
        par = QSerialPort::NoParity;
    else if (p == QLatin1String("O"))
        par = QSerialPort::OddParity;
    else if (p == QLatin1String("E"))
        par = QSerialPort::EvenParity;
    else if (p == QLatin1String("M"))
        par = QSerialPort::MarkParity;
    else if (p == QLatin1String("S"))
        par = QSerialPort::SpaceParity;
    else
        return false;
    const int bits = parts[2].trimmed().toInt(&ok);
    if (!ok || bits < 5 || bits > 8)
        return false;
    const QString s = parts[3].trimmed();
    int stop;
    if (s == QLatin1String("1"))
        stop = QSerialPort::OneStop;
    else if (s == QLatin1String("1.5"))
        stop = QSerialPort::OneAndHalfStop;
    else if (s == QLatin1String("2"))
        stop = QSerialPort::TwoStop;
    else
        return false;
    if (baud)
        *baud = rate;
    if (parity)
        *parity = par;
    if (dataBits)
        *dataBits = bits;
    if (stopBits)
        *stopBits = stop;
    return true;
}

void SerialPort::setPortNumber(int portNumber)
{
    m_portNumber = portNumber;
}

bool SerialPort::setSettings(const QString &text)
{
    qint32 baud;
    int parity, dataBits, stopBits;
    if (!parseSettings(text, &baud, &parity, &dataBits, &stopBits)) {
        fail(Failure::Other, QSerialPort::UnsupportedOperationError,
            QStringLiteral("Invalid port settings \"%1\"").arg(text));
        return false;
    }
    m_settings = text.trimmed();
    if (m_port->isOpen()) {
        // A pseudo-terminal takes no line settings; that is no failure of ours.
        m_port->setBaudRate(baud);
        m_port->setParity(static_cast<QSerialPort::Parity>(parity));
        m_port->setDataBits(static_cast<QSerialPort::DataBits>(dataBits));
        m_port->setStopBits(static_cast<QSerialPort::StopBits>(stopBits));
        m_port->clearError();
    }
    return true;
}

bool SerialPort::open()
{
    // A handle on a device that went away is dropped and the device opened afresh.
    if (m_gone)
        close();
    if (m_port->isOpen())
        return true;
    if (m_portNumber < 1) {
        fail(Failure::Other, QSerialPort::DeviceNotFoundError,
            QStringLiteral("Invalid port number %1").arg(m_portNumber));
        return false;
    }
    m_port->setPortName(deviceForPort(m_portNumber));
    if (!m_port->open(QIODevice::ReadWrite)) {
        fail(Failure::Other, m_port->error(),
            QStringLiteral("Cannot open %1: %2").arg(m_port->portName(), m_port->errorString()));
        m_port->clearError();
        return false;
    }
    setSettings(m_settings);
    return true;
}

void SerialPort::close()
{
    abortWaits();
    m_gone = false;
    if (m_port->isOpen())
        m_port->close();
    m_port->clearError();
}

bool SerialPort::reopen(const QString &settings)
{
    close();
    clearFailure();
    if (!setSettings(settings) || !open())
        return false;
    discardInput();
    return true;
}

bool SerialPort::isOpen() const
{
    return m_port->isOpen() || m_gone;
}

qint64 SerialPort::bytesWaiting() const
{
    return m_port->isOpen() ? m_port->bytesAvailable() : 0;
}

QByteArray SerialPort::read(qint64 maxBytes)
{
    if (m_gone && !m_port->isOpen()) {
        failGone();
        return {};
    }
    if (!m_port->isOpen()) {
        fail(Failure::Other, QSerialPort::NotOpenError, QStringLiteral("The port is not open"));
        return {};
    }
    return m_port->read(maxBytes);
}

void SerialPort::discardInput()
{
    if (m_port->isOpen())
        m_port->clear(QSerialPort::Input);
}

bool SerialPort::write(const QByteArray &bytes)
{
    if (m_gone) {
        failGone();
        return false;
    }
    if (!m_port->isOpen()) {
        fail(Failure::Other, QSerialPort::NotOpenError, QStringLiteral("The port is not open"));
        return false;
    }
    // A device that goes away says so through the port's error signal; that failure is the
    // one reported, not the write error or time-out that follows it.
    const quint64 failuresBefore = m_failureCount;
    if (m_port->write(bytes) != bytes.size()) {
        const QSerialPort::SerialPortError error = m_port->error();
        if (m_failureCount == failuresBefore)
            fail(kindOf(error), error == QSerialPort::NoError ? QSerialPort::WriteError : error,
                m_port->errorString());
        return false;
    }
    QDeadlineTimer deadline(WriteBoundMs);
    while (m_port->bytesToWrite() > 0 && !deadline.hasExpired()) {
        if (!m_port->waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
    }
    if (m_port->bytesToWrite() > 0) {
        if (m_failureCount == failuresBefore || m_failure != Failure::DeviceLost)
            fail(Failure::Other, QSerialPort::TimeoutError, QStringLiteral("Write timed out"));
        return false;
    }
    return true;
}

qint64 SerialPort::outputWaiting() const
{
    return m_port->isOpen() ? m_port->bytesToWrite() : 0;
}

bool SerialPort::waitForBytes(qint64 count, int msecs)
{
    if (m_gone && bytesWaiting() < count) {
        failGone();
        return false;
    }
    if (!m_port->isOpen())
        return false;
    if (m_port->bytesAvailable() >= count)
        return true;
    // The port may be destroyed by an event handled in the loop below (a window closed
    // meanwhile); the guard tells, and nothing of this object is touched afterwards.
    QPointer<SerialPort> self(this);
    const quint64 generation = m_abortGeneration;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(this, &SerialPort::waitAborted, &loop, &QEventLoop::quit);
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    connect(m_port.get(), &QSerialPort::readyRead, &loop, [this, count, &loop] {
        if (m_port->bytesAvailable() >= count)
            loop.quit();
    });
    connect(m_port.get(), &QSerialPort::errorOccurred, &loop, &QEventLoop::quit);
    connect(m_port.get(), &QSerialPort::aboutToClose, &loop, &QEventLoop::quit);
    timer.start(msecs);
    ++m_waitDepth;
    loop.exec();
    if (!self)
        return false;
    --m_waitDepth;
    if (generation != m_abortGeneration || !m_port->isOpen())
        return false;
    return m_port->bytesAvailable() >= count;
}

bool SerialPort::waitForBytesBlocking(qint64 count, int msecs)
{
    if (m_gone && bytesWaiting() < count) {
        failGone();
        return false;
    }
    QDeadlineTimer deadline(msecs);
    while (
        m_port->isOpen() && !m_gone && m_port->bytesAvailable() < count && !deadline.hasExpired()) {
        if (!m_port->waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())))) {
            if (m_port->error() != QSerialPort::NoError
                && m_port->error() != QSerialPort::TimeoutError)
                checkPortError();
            break;
        }
    }
    return m_port->isOpen() && m_port->bytesAvailable() >= count;
}

void SerialPort::abortWaits()
{
    ++m_abortGeneration;
    emit waitAborted();
}

void SerialPort::clearFailure()
{
    m_failure = Failure::None;
    m_failureText.clear();
    m_failureCode = 0;
}

void SerialPort::fail(Failure failure, int code, const QString &text)
{
    ++m_failureCount;
    m_failure = failure;
    m_failureCode = code;
    m_failureText = text;
}

void SerialPort::checkPortError()
{
    const QSerialPort::SerialPortError error = m_port->error();
    switch (error) {
    case QSerialPort::NoError:
    case QSerialPort::TimeoutError:
        return;
    default:
        fail(kindOf(error), error, m_port->errorString());
        break;
    }
    m_port->clearError();
    if (m_failure == Failure::DeviceLost && m_port->isOpen() && !m_gone) {
        // The handle of a hung-up line reads as ready for ever: kept open, the port would read
        // and fail in a busy loop while the window waits for the user. It is closed once the
        // port's own signal has returned; the port still counts as open (on a device that is
        // gone) until its owner closes or reopens it, so the driver tells the loss as before.
        m_gone = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_gone && m_port->isOpen())
                    m_port->close();
            },
            Qt::QueuedConnection);
    }
}

void SerialPort::failGone()
{
    // The failure that made the port give up its handle, said again to whoever asks next.
    fail(Failure::DeviceLost, QSerialPort::ResourceError,
        QStringLiteral("The device of port %1 is gone").arg(m_portNumber));
}

void SerialPort::dropFlood()
{
    // Only the newest bytes are kept: a console streaming into a window that reads nothing
    // holds at most the bound in memory.
    const qint64 excess = m_port->bytesAvailable() - MaxInputBytes;
    if (excess > 0)
        m_port->skip(excess);
}
