#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class QSerialPort;

// The serial control a console driver talks through: one port, raw bytes in and out (never
// decoded text), over QSerialPort.
//
// Port n is the device named by [Ports] COMn of the program-wide settings file (Natra6.ini
// in the program data folder), else /dev/ttyS(n-1). Line settings are given as the text
// "baud,parity,data bits,stop bits" ("9600,O,8,1"); a text that does not parse is refused
// and the previous settings stay.
//
// Failures are typed: DeviceLost (the device went away or timed out: the caller's "check
// cables" case) and Other (not open, refused settings, write failure). The last failure and
// its text stay until the next operation that fails or `clearFailure`. A port whose device
// went away while it was open gives up its handle at once but still counts as open: every
// read, write and wait fails as DeviceLost until its owner closes or reopens it.
//
// Every wait has a bound. `waitForBytes` runs a local event loop, so window events are
// processed meanwhile; `abortWaits` (also called when the port is closed or destroyed and
// when the application is about to quit) ends a running wait at once as "not enough bytes".
// Input waiting to be read is bounded: beyond MaxInputBytes (far more than any console's
// reply to one command) the oldest bytes are dropped as new ones arrive, so a console that
// streams while nobody reads cannot grow memory without bound.
//
// Owned by one object on the window thread; not thread-safe.
class SerialPort : public QObject
{
    Q_OBJECT
public:
    enum class Failure { None, DeviceLost, Other };
    static constexpr qint64 MaxInputBytes = 64 * 1024;

    explicit SerialPort(QObject *parent = nullptr);
    ~SerialPort() override;

    // The device file of port number n as the settings file names it.
    static QString deviceForPort(int portNumber);
    // Parses "9600,O,8,1"; parity N, O, E, M or S; data bits 5-8; stop bits 1, 1.5 or 2.
    static bool parseSettings(const QString &text, qint32 *baud = nullptr, int *parity = nullptr,
        int *dataBits = nullptr, int *stopBits = nullptr);

    void setPortNumber(int portNumber);
    int portNumber() const { return m_portNumber; }
    // Also applied to an open port. False (Other) for a text that does not parse.
    bool setSettings(const QString &text);
    QString settings() const { return m_settings; }

    bool open();
    void close();
    // Closes the port and opens it again on these line settings with nothing waiting to be
    // read, not even what the system still held for the port (a reopened line keeps it): what a
    // console sent before is no reply to what is asked next. False when it does not open.
    bool reopen(const QString &settings);
    bool isOpen() const;

    // Bytes received and not yet read.
    qint64 bytesWaiting() const;
    // Drops every byte received and not yet read, also those the system still holds for the
    // port: what a console sent before a request is no reply to it.
    void discardInput();
    // Up to maxBytes of the bytes waiting; never blocks.
    QByteArray read(qint64 maxBytes);
    // Writes all bytes and waits (bounded) until they have left the output buffer.
    bool write(const QByteArray &bytes);
    // Bytes written and not yet sent.
    qint64 outputWaiting() const;

    // Processes window events until `count` bytes are waiting, `msecs` have passed, the port
    // fails or a wait is aborted. True when the bytes are there.
    bool waitForBytes(qint64 count, int msecs);
    // As waitForBytes, without processing window events (only this port's input is read).
    bool waitForBytesBlocking(qint64 count, int msecs);
    void abortWaits();
    bool isWaiting() const { return m_waitDepth > 0; }

    Failure failure() const { return m_failure; }
    QString failureText() const { return m_failureText; }
    // The QSerialPort error number of the last failure (0 when none).
    int failureCode() const { return m_failureCode; }
    void clearFailure();

signals:
    void waitAborted();

private:
    void fail(Failure failure, int code, const QString &text);
    void checkPortError();
    void failGone();
    void dropFlood();

    std::unique_ptr<QSerialPort> m_port;
    int m_portNumber = 1;
    QString m_settings = QStringLiteral("9600,N,8,1");
    Failure m_failure = Failure::None;
    QString m_failureText;
    int m_failureCode = 0;
    quint64 m_failureCount = 0; // failures recorded so far, to tell a new one from an old one
    bool m_gone = false; // open on a device that went away; its handle already given up
    int m_waitDepth = 0;
    quint64 m_abortGeneration = 0;
};
