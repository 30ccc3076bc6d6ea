// Colorado event programming against the console simulator: the bytes each step sends.
#include "timing/dialogs/CResult.h"
#include "timing/dialogs/ChangeAges.h"

#include "support/ConsoleSimulator.h"
#include "support/TestMeetDb.h"

#include "meet/Meet.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "platform/serial/SerialPort.h"
#include "timing/ColoTimer.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

QByteArray nul(int count)
{
    return QByteArray(count, '\0');
}

QByteArray entryReply(const QByteArray &text)
{
    // Builds the body of an "Rt" answer: the text is padded with NULs and cut to exactly 15 bytes,
    // then one more NUL follows, so "FREE" gives "Rt", FREE, eleven NULs and a final NUL (18
    // bytes), and longer text loses everything past byte 15.
    return QByteArray("Rt") + QByteArray(text + nul(15)).left(15) + nul(1);
}

// A console with fixed lists; "Ru" answers the events programmed so far.
class CResultTest : public TestMeetDb
{
protected:
    void SetUp() override
    {
        TestMeetDb::SetUp();
        AppPaths::setCurrentFolder(folder());
        ASSERT_TRUE(console.ok());
        lists[0] = { "WOMEN", "MEN", "GIRLS", "BOYS", "MIXED", "", "", "", "BOYS LAST" };
        lists[1] = { "8 AND UNDER", "AGE 9-10", "11-12", "13/O", "", "", "", "Senior" };
        lists[2] = { "FREE", "BACK", "BREAST", "FLY", "I.M.", "MEDLEY", "RELAY", "", "", "FREE9" };
        lists[3] = { "TIMED FINAL" };
        // Every command the driver sends goes through reply(), so editing the lists or the silent
        // flag changes what the console answers mid-test.
        console.answer = [this](const QByteArray &p) { return reply(p); };
        port.setPortNumber(1);
        // A short reply wait lets the silent-console case give up well inside the 3000 ms the
        // capacity test allows.
        driver.setReplyWait(300);
        driver.setCom(&port);
        // Later counts of sent commands start from an empty record.
        console.commands.clear();
        Meet meet;
        meet.setDB(db());
        meet.openTable();
    }
    QByteArray reply(const QByteArray &p)
    {
        // Answering nothing makes the driver wait out its reply time, as an unplugged console
        // would.
        if (silent)
            return {};
        // Writes and the "It", "Is" and "Iu" programming commands all get the same two-byte
        // acknowledgement.
        if (p == "W" || p.startsWith("It") || p.startsWith("Is") || p.startsWith("Iu"))
            return coloFrame(QByteArray("\x06\x00", 2));
        if (p.startsWith("Rt")) {
            // Byte 2 of the request picks one of the four lists and byte 3 the entry; an entry
            // past the list's end comes back as all NULs, because value() yields an empty array.
            const QList<QByteArray> &list = lists[quint8(p[2])];
            return coloFrame(entryReply(list.value(quint8(p[3]))));
        }
        if (p.startsWith("Rs"))
            return coloFrame(QByteArray("R") + "SEQ" + QByteArray::number(quint8(p[2])) + nul(16));
        if (p.startsWith("Ru"))
            return coloFrame(QByteArray("R") + p.mid(3, 2) + QByteArray("\x32\x00", 2) + char(1)
                + char(10) + char(21) + nul(4));
        return {};
    }
    int addEvent(const QString &sex, int minAge, int maxAge, int strokeKey, int distance)
    {
        Events events;
        events.setDB(db());
        events.openTable();
        events.AddNew();
        // All events share number "1"; only the returned key tells them apart, and that key is
        // what the console is programmed at.
        events.setEventNumber(QStringLiteral("1"));
        events.setStrokeKey(strokeKey);
        events.setDistance(distance);
        events.setMinage(minAge);
        events.setMaxage(maxAge);
        events.setSex(sex);
        events.setSeedCourseKey(1);
        events.update();
        return events.eventkey();
    }
    // Keeps the commands whose first bytes match the given prefix, in the order they were sent.
    QList<QByteArray> sent(const char *letters)
    {
        QList<QByteArray> out;
        for (const QByteArray &c : console.commands)
            if (c.startsWith(letters))
                out << c;
        return out;
    }
    std::unique_ptr<CResult> dialog()
    {
        auto d = std::make_unique<CResult>(driver, db());
        return d;
    }

    ConsoleSimulator console;
    SerialPort port;
    ScriptedPrompter prompter;
    ColoTimer driver { prompter, nullptr };
    // Indexed by byte 2 of an "Rt" request; entries are answered by position within the list.
    QList<QByteArray> lists[4];
    bool silent = false;
};

} // namespace

TEST_F(CResultTest, ListsAreReadEntryByEntry)
{
    auto d = dialog();
    // Programming stays disabled until the lists have been read.
    EXPECT_FALSE(d->findChild<QPushButton *>(QStringLiteral("Programev"))->isEnabled());
    d->getLists();
    ASSERT_FALSE(console.commands.isEmpty());
    EXPECT_EQ(console.commands[0].toHex(), QByteArray("4974010753656e696f72000000000000000000"));
    EXPECT_TRUE(console.commands.contains(QByteArray("Rt") + char(2) + char(4) + nul(15)));
    // Reads one "Rt" request per entry, including the empty ones.
    EXPECT_EQ(sent("Rt").size(), 9 + 20 + 10 + 10);
    EXPECT_EQ(sent("Rs").size(), 8);
    auto *strokes = d->findChild<QListWidget *>(QStringLiteral("SwmrStrokes"));
    ASSERT_EQ(strokes->count(), 10);
    EXPECT_EQ(strokes->item(4)->text(), QStringLiteral("I.M."));
    EXPECT_EQ(d->findChild<QListWidget *>(QStringLiteral("List5"))->item(2)->text(),
        QStringLiteral("SEQ3"));
    EXPECT_TRUE(d->findChild<QPushButton *>(QStringLiteral("Programev"))->isEnabled());
}

TEST_F(CResultTest, EventsMapToConsoleCodes)
{
    auto d = dialog();
    d->getLists();
    const struct
    {
        const char *name;
        CResult::EventFacts event;
        // The payload is 13 bytes: "Iu", sequence, key, a zero, distance and a zero, then up to
        // six code bytes padded with NULs.
        QByteArray codes; // after "Iu", s, k, distance
    } cases[] = {
        { "girls 9-10 50 free", { 1, 50, "F", 9, 10, "Free" }, QByteArray("\x03\x0a\x15", 3) },
        { "men skip WOMEN", { 2, 100, "M", 13, 99, "Back" }, QByteArray("\x02\x0b\x17", 3) },
        { "medley relay", { 3, 200, "F", 0, 8, "Medley Relay" },
            QByteArray("\x03\x0f\x10\x14", 4) },
        { "free relay", { 4, 200, "M", 0, 8, "Free Relay" }, QByteArray("\x04\x10\x14", 3) },
        { "IM", { 5, 100, "M", 11, 12, "IM" }, QByteArray("\x04\x0e\x16", 3) },
        { "senior", { 6, 100, "F", 0, 99, "Fly" }, QByteArray("\x01\x0d\x1b", 3) },
        { "varsity", { 7, 100, "F", 0, 100, "Fly" }, QByteArray("\x01\x0d\x14", 3) },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray payload = d->eventPayload(2, c.event);
        ASSERT_EQ(payload.size(), 13);
        EXPECT_EQ(payload.left(7),
            QByteArray("Iu") + char(2) + char(c.event.key) + char(0) + char(c.event.distance)
                + char(0));
        // Codes shorter than six bytes are compared against NUL padding, so a stray extra code
        // byte fails the case.
        EXPECT_EQ(payload.mid(7).toHex(), (c.codes + nul(6)).left(6).toHex());
    }
    // Diving has no stroke entry: nothing is sent for it.
    EXPECT_TRUE(d->eventPayload(2, { 8, 1, "F", 0, 99, "Diving" }).isEmpty());
}

TEST_F(CResultTest, ProgrammingSendsEachEventAtItsKey)
{
    const int first = addEvent(QStringLiteral("F"), 9, 10, 1, 50);
    addEvent(QStringLiteral("M"), 0, 99, 8, 1); // diving: not sent, still read back
    auto d = dialog();
    d->getLists();
    auto *list5 = d->findChild<QListWidget *>(QStringLiteral("List5"));
    // Row 2 holds SEQ3, so the "Is" and "Iu" commands carry sequence byte 3.
    list5->setCurrentRow(2);
    console.commands.clear();
    d->programEvents();
    ASSERT_EQ(sent("Is").size(), 1);
    EXPECT_EQ(sent("Is")[0].left(3), QByteArray("Is") + char(3));
    ASSERT_EQ(sent("Iu").size(), 1);
    EXPECT_EQ(sent("Iu")[0],
        QByteArray("Iu") + char(3) + char(first) + char(0) + QByteArray("\x32\x00\x03\x0a\x15", 5)
            + nul(3));
    // Both events are read back, the diving one included, though only one was programmed.
    EXPECT_EQ(sent("Ru").size(), 2);
    EXPECT_EQ(d->findChild<QListWidget *>(QStringLiteral("timer_events"))->count(), 2);
    // A clean run raises no prompt.
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(CResultTest, CapacityAndSilenceStopTheProgramming)
{
    auto d = dialog();
    d->getLists();
    auto *list5 = d->findChild<QListWidget *>(QStringLiteral("List5"));

    // No sequence chosen: nothing is sent.
    console.commands.clear();
    // With no row chosen in List5, the call returns before anything reaches the port.
    d->programEvents();
    EXPECT_TRUE(console.commands.isEmpty());

    // A highest key of 101 does not fit sequence 3.
    for (int i = 0; i < 101; ++i)
        addEvent(QStringLiteral("F"), 9, 10, 1, 50);
    // Row 2 is sequence 3; the key check runs before any command is sent.
    list5->setCurrentRow(2);
    prompter.messages.clear();
    d->programEvents();
    EXPECT_TRUE(console.commands.isEmpty());
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text,
        QStringLiteral("Only sequences 7 and 8 can have more than 100 events!"));

    // Sequence 7 takes them; a silent console stops after one wait.
    list5->setCurrentRow(6);
    silent = true;
    prompter.messages.clear();
    QElapsedTimer clock;
    clock.start();
    d->programEvents();
    EXPECT_LT(clock.elapsed(), 3000);
    // Only the first command goes out; the missing reply ends the run instead of a retry on each
    // event.
    EXPECT_EQ(console.commands.size(), 1);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0].text, QStringLiteral("Error programming:"));
}

TEST_F(CResultTest, ChangeAgesRewritesOneEntry)
{
    auto d = dialog();
    d->getLists();
    auto *ages = d->findChild<QListWidget *>(QStringLiteral("SwmrAges"));
    console.commands.clear();
    // Opens the editor on row 3 of the ages list, whose text it shows for editing.
    ChangeAges change(driver, *ages, 3);
    auto *text = change.findChild<QLineEdit *>(QStringLiteral("AgeText"));
    EXPECT_EQ(text->text(), QStringLiteral("13/O"));
    text->setText(QStringLiteral("11-12"));
    change.findChild<QPushButton *>(QStringLiteral("Saveit"))->click();
    ASSERT_EQ(console.commands.size(), 1);
    // Saving sends one "It" with list 1, entry 3 and the new text padded with NULs to 15 bytes.
    EXPECT_EQ(console.commands[0], QByteArray("It") + char(1) + char(3) + "11-12" + nul(10));
    EXPECT_EQ(ages->item(3)->text(), QStringLiteral("11-12"));
    text->setText(QStringLiteral("ABCDEFGHIJKLMNOPQRS"));
    // The line edit caps input at 15 characters, the width of a console entry.
    EXPECT_EQ(text->text().size(), 15);
}

TEST_F(CResultTest, SequenceReadEndsAtPositionZero)
{
    auto d = dialog();
    d->getLists();
    // From here every "Ru" is answered with a zero-filled body and every other command gets no
    // answer.
    console.answer = [](const QByteArray &p) {
        return p.startsWith("Ru") ? coloFrame(QByteArray("R") + nul(12)) : QByteArray();
    };
    auto *list5 = d->findChild<QListWidget *>(QStringLiteral("List5"));
    list5->setCurrentRow(0);
    console.commands.clear();
    d->showSequence();
    // A position of zero in the first reply ends the read after one request, and nothing is
    // listed.
    EXPECT_EQ(console.commands.size(), 1);
    EXPECT_EQ(d->findChild<QListWidget *>(QStringLiteral("timer_events"))->count(), 0);
}
