// The serial layer on a pseudo-terminal pair: the program's end opens the slave through
// [Ports] COMn, the test plays the device on the master.
#include "platform/serial/SerialPort.h"
#include "platform/paths/AppPaths.h"
#include "platform/profile/IniFile.h"
#include "support/ConsoleSimulator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSerialPort>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

QString programIni()
{
    return QDir(AppPaths::programDataDir()).filePath(QStringLiteral("Natra6.ini"));
}

class PtyPair : public ::testing::Test
{
protected:
    void SetUp() override
    {
        device = openConsoleTerminal(2, &master, &slave);
        ASSERT_FALSE(device.isEmpty());
    }
    void TearDown() override
    {
        ::close(master);
        ::close(slave);
        IniFile::write(programIni(), QStringLiteral("Ports"), QStringLiteral("COM2"), {});
    }
    QByteArray drain()
    {
        QByteArray bytes;
        char buffer[256];
        ssize_t n;
        while ((n = ::read(master, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, n);
        return bytes;
    }
    int master = -1, slave = -1;
    QString device;
};

} // namespace

TEST(SerialPortTest, SettingsTextsParseOrAreRefused)
{
    const struct
    {
        const char *text;
        bool ok;
        int parity, bits, stop;
    } cases[] = {
        { "9600,O,8,1", true, QSerialPort::OddParity, 8, QSerialPort::OneStop },
        { "9600,E,7,1", true, QSerialPort::EvenParity, 7, QSerialPort::OneStop },
        { "19200,n,8,2", true, QSerialPort::NoParity, 8, QSerialPort::TwoStop },
        { "9600,O,8", false, 0, 0, 0 },
        { "fast,O,8,1", false, 0, 0, 0 },
        { "9600,X,8,1", false, 0, 0, 0 },
        { "9600,O,9,1", false, 0, 0, 0 },
        { "9600,O,8,3", false, 0, 0, 0 },
        { "", false, 0, 0, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        qint32 baud = 0;
        int parity = -1, bits = -1, stop = -1;
        EXPECT_EQ(
            SerialPort::parseSettings(QString::fromLatin1(c.text), &baud, &parity, &bits, &stop),
            c.ok);
        if (c.ok) {
            EXPECT_EQ(parity, c.parity);
            EXPECT_EQ(bits, c.bits);
            EXPECT_EQ(stop, c.stop);
        }
    }
    SerialPort port;
    EXPECT_FALSE(port.setSettings(QStringLiteral("9600,O")));
    EXPECT_EQ(port.failure(), SerialPort::Failure::Other);
    EXPECT_EQ(port.settings(), QStringLiteral("9600,N,8,1"));
}

TEST_F(PtyPair, PortNumbersNameDevices)
{
    EXPECT_EQ(SerialPort::deviceForPort(2), device);
    EXPECT_EQ(SerialPort::deviceForPort(3), QStringLiteral("/dev/ttyS2"));
}

TEST_F(PtyPair, RawBytesBothWaysAndBoundedWaits)
{
    SerialPort port;
    port.setPortNumber(2);
    ASSERT_TRUE(port.setSettings(QStringLiteral("9600,O,8,1")));
    ASSERT_TRUE(port.open()) << port.failureText().toStdString();
    const QByteArray bytes("\x05\x00\x57\xA3\xFF\x0D\x0A", 7);
    ASSERT_TRUE(port.write(bytes));
    EXPECT_EQ(port.outputWaiting(), 0);
    EXPECT_EQ(drain(), bytes);

    // Bytes that arrive while the wait processes events end it.
    QTimer::singleShot(30, [&] { ASSERT_EQ(::write(master, "\x01\x80\x00", 3), 3); });
    EXPECT_TRUE(port.waitForBytes(3, 3000));
    EXPECT_EQ(port.bytesWaiting(), 3);
    EXPECT_EQ(port.read(10), QByteArray("\x01\x80\x00", 3));

    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(port.waitForBytes(1, 200));
    EXPECT_GE(clock.elapsed(), 150);
    EXPECT_FALSE(port.waitForBytesBlocking(1, 100));

    // An abort ends a wait at once.
    QTimer::singleShot(30, &port, &SerialPort::abortWaits);
    clock.restart();
    EXPECT_FALSE(port.waitForBytes(1, 5000));
    EXPECT_LT(clock.elapsed(), 2000);
    port.close();
    EXPECT_FALSE(port.isOpen());
}

TEST(SerialPortTest, MissingDeviceAndClosedPortFail)
{
    SerialPort port;
    port.setPortNumber(4);
    IniFile::write(programIni(), QStringLiteral("Ports"), QStringLiteral("COM4"),
        QStringLiteral("/dev/poolwick-no-such-port"));
    EXPECT_FALSE(port.open());
    EXPECT_EQ(port.failure(), SerialPort::Failure::Other);
    EXPECT_FALSE(port.write("x"));
    EXPECT_TRUE(port.read(1).isEmpty());
    EXPECT_FALSE(port.waitForBytes(1, 10));
    IniFile::write(programIni(), QStringLiteral("Ports"), QStringLiteral("COM4"), {});
}

// The handles this process holds on a device, by the names /proc gives them.
int handlesOn(const QString &device)
{
    int n = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::Files | QDir::System)) {
        if (QFile::symLinkTarget(fds.filePath(fd)).startsWith(device))
            ++n;
    }
    return n;
}

// A device that goes away while the port idles (the console's end of the line closed, as an
// unplugged adapter's is): its handle reads as ready for ever, so the port gives it up at once
// rather than read and fail in a busy loop until somebody asks it something; it still counts
// as open, and everything asked of it fails as a lost device until it is opened again.
TEST_F(PtyPair, DeviceGoneWhileIdleIsGivenUpAndReportedAsLost)
{
    SerialPort port;
    port.setPortNumber(2);
    ASSERT_TRUE(port.open());
    ASSERT_EQ(handlesOn(device), 2); // the port's and the fixture's own
    ::close(master);
    ::close(slave);
    master = slave = -1;
    // The window goes on serving events: the port notices and lets go.
    EXPECT_TRUE(QTest::qWaitFor([&] { return handlesOn(device) == 0; }, 10000));
    EXPECT_EQ(port.failure(), SerialPort::Failure::DeviceLost);
    EXPECT_TRUE(port.isOpen());
    port.clearFailure();
    EXPECT_FALSE(port.write("SEH0101"));
    EXPECT_EQ(port.failure(), SerialPort::Failure::DeviceLost);
    port.clearFailure();
    EXPECT_FALSE(port.waitForBytesBlocking(1, 50));
    EXPECT_FALSE(port.waitForBytes(1, 50));
    EXPECT_EQ(port.failure(), SerialPort::Failure::DeviceLost);
    EXPECT_FALSE(port.open());
    EXPECT_FALSE(port.isOpen());
}

// What the device sent while the port was closed waits for the next opener (a terminal keeps
// it): reopened, the port starts with nothing to read, and takes what comes after.
TEST_F(PtyPair, ReopenDropsWhatTheDeviceSentBefore)
{
    SerialPort port;
    port.setPortNumber(2);
    ASSERT_EQ(::write(master, "stale", 5), 5);
    ASSERT_TRUE(port.reopen(QStringLiteral("9600,E,8,2")));
    EXPECT_EQ(port.settings(), QStringLiteral("9600,E,8,2"));
    ASSERT_EQ(::write(master, "fresh", 5), 5);
    ASSERT_TRUE(port.waitForBytes(5, 10000));
    EXPECT_EQ(port.read(100), QByteArray("fresh"));
}

// A device that streams while nobody reads: what waits to be read stays within the bound,
// and what is kept is the newest input, in order.
TEST_F(PtyPair, StreamWhileNobodyReadsKeepsTheNewestWithinTheBound)
{
    SerialPort port;
    port.setPortNumber(2);
    ASSERT_TRUE(port.open());
    QByteArray chunk(4096, '\0');
    qint64 sent = 0;
    QElapsedTimer clock;
    clock.start();
    while (sent < 4 * SerialPort::MaxInputBytes && clock.elapsed() < 10000) {
        for (qsizetype i = 0; i < chunk.size(); ++i)
            chunk[i] = char((sent + i) % 251);
        const ssize_t n = ::write(master, chunk.constData(), size_t(chunk.size()));
        if (n > 0)
            sent += n;
        port.waitForBytes(SerialPort::MaxInputBytes + 1, 5);
        ASSERT_LE(port.bytesWaiting(), SerialPort::MaxInputBytes);
    }
    ASSERT_GE(sent, 4 * SerialPort::MaxInputBytes);
    // Whatever the line still holds arrives too.
    while (port.waitForBytes(SerialPort::MaxInputBytes + 1, 50)) { }
    const QByteArray kept = port.read(SerialPort::MaxInputBytes + 1);
    ASSERT_FALSE(kept.isEmpty());
    EXPECT_LE(kept.size(), SerialPort::MaxInputBytes);
    for (qsizetype i = 0; i < kept.size(); ++i)
        ASSERT_EQ(quint8(kept[i]), quint8((sent - kept.size() + i) % 251)) << i;
}
