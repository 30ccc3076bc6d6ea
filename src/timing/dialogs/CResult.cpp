/*
 * Builds the event-list dialog and talks to the console one command at a time through exchange,
 * which sends a payload and returns the raw reply. getLists fills the four code lists and the
 * eight sequence names, and only then enables "Program events". codeText and eventPayload both
 * turn codes into list rows and back, so their results depend on what getLists loaded.
 * showSequence and programEvents read positions back with readSequenceEvent into the timer list.
 * programEvents sends the sequence name first, then one payload per event in key order, and stops
 * at the first empty reply.
 */
#include "timing/dialogs/CResult.h"

#include "foundation/VbText.h"
#include "platform/prompts/Prompter.h"
#include "platform/text/CodePage.h"
#include "timing/ColoTimer.h"
#include "timing/dialogs/ChangeAges.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Byte length of each text entry the console takes and returns.
constexpr int EntryLength = 15;
constexpr char Ack = 6;

// Cuts the bytes to `length`, then fills with NUL bytes to exactly `length`; e.g. "Senior" (6
// bytes) at 15 gets 9 NULs.
QByteArray padded(QByteArray bytes, int length)
{
    bytes.truncate(length);
    bytes.append(QByteArray(length - bytes.size(), '\0'));
    return bytes;
}

// Reply bytes `from` to `to` (1-based) up to the first NUL.
QString field(const QByteArray &reply, int from, int to)
{
    // `from` is 1-based, hence the offset; field(reply, 3, 17) takes reply[2] to reply[16], 15
    // bytes, then decodes them as Windows-1252.
    QByteArray bytes = reply.mid(from - 1, to - from + 1);
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return CodePage::fromWindows1252(bytes);
}

int word16(const QByteArray &reply, int position)
{
    // Little-endian, 1-based: bytes 0x2C then 0x01 give 44 + 256 * 1 = 300. A position past the
    // reply's end reads as 0.
    auto at = [&](int p) { return p <= reply.size() ? int(quint8(reply[p - 1])) : 0; };
    return at(position) + 256 * at(position + 1);
}

// True when `word` starts a word of `text` (so "MEN" is not found in "WOMEN").
bool startsAWord(const QString &text, const QString &word)
{
    // Each occurrence is tried in turn, so "MEN" is found in "WOMEN / MEN", where its second
    // occurrence follows a space.
    for (qsizetype at = text.indexOf(word); at >= 0; at = text.indexOf(word, at + 1)) {
        if (at == 0 || !text[at - 1].isLetter())
            return true;
    }
    return false;
}

QListWidget *listBox(const QString &name, QWidget *parent)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(name);
    return list;
}

// Puts the caption above the widget in a box without margins; labelOut hands back the label so the
// caller can change its text later, as the constructor does for the meet name.
QWidget *captioned(
    const QString &caption, QWidget *widget, QWidget *parent, QLabel **labelOut = nullptr)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(caption, box);
    layout->addWidget(label);
    layout->addWidget(widget);
    if (labelOut)
        *labelOut = label;
    return box;
}

} // namespace

CResult::CResult(ColoTimer &driver, Database &db, QWidget *parent)
    : QDialog(parent)
    , m_driver(driver)
    , m_db(db)
{
    setObjectName(QStringLiteral("CResult"));
    setWindowTitle(QStringLiteral("Set Swimming 5 Event List"));
    // Both tables are opened here because the constructor's last lines read the meet name and walk
    // the events.
    m_meet.setDB(db);
    m_meet.openTable();
    m_events.setDB(db);
    m_events.openTable();

    m_swmrSex = listBox(QStringLiteral("SwmrSex"), this);
    m_swmrAges = listBox(QStringLiteral("SwmrAges"), this);
    m_swmrAges->setToolTip(QStringLiteral("Click here to change or add an age group"));
    m_swmrStrokes = listBox(QStringLiteral("SwmrStrokes"), this);
    m_eventTypes = listBox(QStringLiteral("EventTypes"), this);
    m_mtevents = listBox(QStringLiteral("mtevents"), this);
    m_timerEvents = listBox(QStringLiteral("timer_events"), this);
    m_list5 = listBox(QStringLiteral("List5"), this);
    auto *getSeq = new QPushButton(QStringLiteral("Get lists from timer"), this);
    getSeq->setObjectName(QStringLiteral("GetSeq"));
    getSeq->setToolTip(QStringLiteral("Load lists from current timer settings"));
    m_programev = new QPushButton(QStringLiteral("Program events ->"), this);
    m_programev->setObjectName(QStringLiteral("Programev"));
    m_programev->setToolTip(QStringLiteral("Set current meet events into selected meet"));
    // Stays off until getLists has filled the code lists, since eventPayload finds every code in
    // them.
    m_programev->setEnabled(false);
    auto *closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setObjectName(QStringLiteral("Closit"));

    auto *top = new QHBoxLayout;
    top->addWidget(captioned(QStringLiteral("Swimmer types"), m_swmrSex, this));
    top->addWidget(captioned(QStringLiteral("Age groups"), m_swmrAges, this));
    top->addWidget(captioned(QStringLiteral("Strokes"), m_swmrStrokes, this));
    top->addWidget(captioned(QStringLiteral("Event types"), m_eventTypes, this));
    auto *middle = new QHBoxLayout;
    middle->addWidget(captioned(QStringLiteral("Meet Events"), m_mtevents, this, &m_meetLabel));
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(getSeq);
    buttons->addWidget(m_programev);
    buttons->addWidget(captioned(QStringLiteral("Sequence to replace"), m_list5, this));
    buttons->addWidget(closeButton);
    middle->addLayout(buttons);
    middle->addWidget(captioned(QStringLiteral("Event list in timer"), m_timerEvents, this));
    auto *outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(middle);

    connect(getSeq, &QPushButton::clicked, this, &CResult::getLists);
    connect(m_programev, &QPushButton::clicked, this, &CResult::programEvents);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // showSequence takes the clicked row through currentRow; row r is sequence r + 1.
    connect(m_list5, &QListWidget::itemClicked, this, [this] { showSequence(); });
    connect(m_swmrAges, &QListWidget::itemClicked, this,
        [this](QListWidgetItem *item) { changeAge(m_swmrAges->row(item)); });

    m_meetLabel->setText(m_meet.Meetname().trimmed());
    // Meet events are numbered from 1 in the order the table gives them.
    int counter = 1;
    for (m_events.moveFirst(); !m_events.eof(); m_events.moveNext())
        m_mtevents->addItem(
            QString::number(counter++) + QLatin1Char(' ') + m_events.getEventString(0));
}

QByteArray CResult::exchange(const QByteArray &payload)
{
    m_driver.sendColComd(payload);
    int length = 0;
    return m_driver.getColComd(length);
}

// A reply that is no acknowledgement is reported with its first byte and the work goes on;
// no reply at all stops the work (a silent console would cost a wait per event).
bool CResult::acknowledged(const QByteArray &reply)
{
    if (reply.isEmpty()) {
        m_driver.prompter().message(QStringLiteral("Error programming:"));
        return false;
    }
    // A reply other than Ack is reported but still returns true, so programming goes on.
    if (reply[0] != Ack)
        m_driver.prompter().message(
            QStringLiteral("Error programming:") + Str(int(quint8(reply[0]))));
    return true;
}

void CResult::getLists()
{
    BusyPointer busy(m_driver.prompter());
    // Before reading, writes "Senior" as entry 7 of list 1, the list ChangeAges also writes age
    // groups into. An empty reply abandons the read with the old lists left as they were; a reply
    // other than Ack is reported and the read goes on.
    const QByteArray first
        = exchange(QByteArray("It") + char(1) + char(7) + padded("Senior", EntryLength));
    if (first.isEmpty())
        return;
    if (first[0] != Ack)
        m_driver.prompter().message(QStringLiteral("Error programming:"));
    // How many entries of each list are read; a list's index in this array is the list number sent
    // with "Rt".
    const struct
    {
        QListWidget *list;
        int count;
    } lists[]
        = { { m_swmrSex, 9 }, { m_swmrAges, 20 }, { m_swmrStrokes, 10 }, { m_eventTypes, 10 } };
    for (const auto &l : lists)
        l.list->clear();
    m_list5->clear();
    for (int number = 0; number < 4; ++number) {
        for (int entry = 0; entry < lists[number].count; ++entry) {
            const QByteArray reply = exchange(
                QByteArray("Rt") + char(number) + char(entry) + QByteArray(EntryLength, '\0'));
            // A reply under 18 bytes still adds an empty row, so row n stays entry n, which
            // codeText relies on.
            lists[number].list->addItem(reply.size() < 18 ? QString() : field(reply, 3, 17));
        }
    }
    // The eight sequence names; each name is reply bytes 2 to 20.
    for (int s = 1; s <= 8; ++s) {
        const QByteArray reply = exchange(QByteArray("Rs") + char(s) + QByteArray(15, '\0'));
        m_list5->addItem(field(reply, 2, 20));
    }
    m_programev->setEnabled(true);
}

bool CResult::readSequenceEvent(int sequence, int position)
{
    // The position goes as two bytes, low byte first, followed by 8 NUL bytes.
    const QByteArray reply = exchange(QByteArray("Ru") + char(sequence) + char(position & 0xFF)
        + char((position >> 8) & 0xFF) + QByteArray(8, '\0'));
    // A reply too short to hold a position and a code ends the sequence.
    if (reply.size() < 6)
        return false;
    const int a = word16(reply, 2);
    const int b = word16(reply, 4);
    // A zero first word or a zero first code also ends the sequence.
    if (a == 0 || quint8(reply[5]) == 0)
        return false;
    QString text;
    QString firstCodeText;
    // Up to six codes at bytes 6 to 11, stopping at the first zero byte or the reply's end.
    for (int p = 6; p <= 11 && p <= reply.size() && quint8(reply[p - 1]) != 0; ++p) {
        const QString code = codeText(quint8(reply[p - 1]));
        if (p == 6)
            firstCodeText = code;
        text += QLatin1Char(' ') + code;
    }
    m_timerEvents->addItem(Str(a) + Str(b) + text);
    // The read also ends where the first code maps to no loaded list entry.
    return !firstCodeText.isEmpty();
}

void CResult::showSequence()
{
    const int row = m_list5->currentRow();
    if (row < 0)
        return;
    const int sequence = row + 1;
    // Sequences 1 to 6 hold 100 positions, 7 and 8 hold 500, the same limits programEvents checks.
    const int capacity = sequence < 7 ? 100 : 500;
    m_timerEvents->clear();
    for (int k = 1; k <= capacity; ++k) {
        if (!readSequenceEvent(sequence, k))
            break;
    }
}

QStringList CResult::entries(const QListWidget *list) const
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

QString CResult::codeText(int code) const
{
    // Code ranges per list: e.g. code 23 is row 23 - 20 = 3 of the age list. A code outside every
    // range, or a row not loaded, gives an empty text.
    const struct
    {
        const QListWidget *list;
        int first, last;
    } ranges[] = { { m_swmrSex, 1, 9 }, { m_swmrStrokes, 10, 19 }, { m_swmrAges, 20, 39 },
        { m_eventTypes, 40, 49 } };
    for (const auto &r : ranges) {
        if (code >= r.first && code <= r.last) {
            const int entry = code - r.first;
            return entry < r.list->count() ? r.list->item(entry)->text() : QString();
        }
    }
    return {};
}

int CResult::ageGroupPosition(int minAge, int maxAge) const
{
    const QString lo = QString::number(minAge);
    const QString hi = QString::number(maxAge);
    QString a, b;
    // Two spellings are tried per age group: 11-12 looks for "11-12" or "AGE 11-12", 0-10 for "10
    // AND UNDER" or "10/U", 13-99 for "13 AND OVER" or "13/O".
    if (minAge == 0 && maxAge == 99)
        a = b = QStringLiteral("SENIOR");
    else if (minAge > 0 && maxAge == 99)
        a = lo + QStringLiteral(" AND OVER"), b = lo + QStringLiteral("/O");
    else if (minAge > 0)
        a = lo + QLatin1Char('-') + hi, b = QStringLiteral("AGE ") + lo + QLatin1Char('-') + hi;
    else
        a = hi + QStringLiteral(" AND UNDER"), b = hi + QStringLiteral("/U");
    const QStringList ages = entries(m_swmrAges);
    // Only rows 0 to 18 are searched, upper-cased.
    for (int i = 0; i <= 18 && i < ages.size(); ++i) {
        const QString text = ages[i].toUpper();
        if (text.contains(a) || text.contains(b))
            return i;
    }
    // No match falls back to row 0, so the payload gets age code 20.
    return 0;
}

QByteArray CResult::eventPayload(int sequence, const EventFacts &event) const
{
    // Layout: "Iu", sequence, key low/high, distance low/high, the swimmer-type code, the stroke
    // code or codes, and the age code, padded to 13 bytes.
    QByteArray payload("Iu");
    payload.append(char(sequence));
    payload.append(char(event.key & 0xFF));
    payload.append(char((event.key >> 8) & 0xFF));
    payload.append(char(event.distance & 0xFF));
    payload.append(char((event.distance >> 8) & 0xFF));

    const bool female = event.sex == QLatin1String("F");
    // An age limit above 18 picks the adult word; any sex other than "F" counts as male.
    const QString who = event.maxAge > 18
        ? (female ? QStringLiteral("WOMEN") : QStringLiteral("MEN"))
        : (female ? QStringLiteral("GIRLS") : QStringLiteral("BOYS"));
    const QStringList types = entries(m_swmrSex);
    // The type code is row + 1; the last row of the list is not searched.
    for (int i = 0; i + 1 < types.size(); ++i) {
        if (startsAWord(types[i].toUpper(), who)) {
            payload.append(char(i + 1));
            break;
        }
    }

    // The table's stroke name is upper-cased and turned into the console's word; the console's
    // entries are matched as they were read, without upper-casing.
    QString word = event.stroke.toUpper();
    if (word == QLatin1String("IM"))
        word = QStringLiteral("I.M.");
    else if (word == QLatin1String("MEDLEY RELAY"))
        word = QStringLiteral("MEDLEY");
    else if (word == QLatin1String("FREE RELAY"))
        word = QStringLiteral("RELAY");
    const QStringList strokes = entries(m_swmrStrokes);
    // Only the first nine stroke rows are searched, giving codes 10 to 18.
    const int searched = int(qMin<qsizetype>(9, strokes.size()));
    bool found = false;
    for (int i = 0; i < searched; ++i) {
        if (strokes[i].contains(word)) {
            payload.append(char(i + 10));
            found = true;
            break;
        }
    }
    // A medley event gets a second stroke code for the relay entry, and needs it: found is reset,
    // so without a relay entry the payload is empty. E.g. "MEDLEY" in row 4 and "RELAY" in row 5
    // give bytes 14 and 15.
    if (word == QLatin1String("MEDLEY")) {
        // The relay entry: the first (non-empty) entry that "RELAY" contains.
        found = false;
        for (int i = 0; i < searched; ++i) {
            if (!strokes[i].isEmpty() && QStringLiteral("RELAY").contains(strokes[i])) {
                payload.append(char(i + 10));
                found = true;
                break;
            }
        }
    }
    // The age code is appended before the check, but an empty result throws the whole payload
    // away.
    payload.append(char(20 + ageGroupPosition(event.minAge, event.maxAge)));
    if (!found)
        return {};
    return padded(payload, 13);
}

void CResult::programEvents()
{
    const int row = m_list5->currentRow();
    if (row < 0) {
        m_driver.prompter().message(QStringLiteral("Choose the sequence to replace first."));
        return;
    }
    BusyPointer busy(m_driver.prompter());
    const int sequence = row + 1;
    const int capacity = sequence < 7 ? 100 : 500;

    std::vector<EventFacts> events;
    for (m_events.moveFirst(); !m_events.eof(); m_events.moveNext())
        events.push_back({ m_events.eventkey(), m_events.Distance(), m_events.sex(),
            m_events.minage(), m_events.maxage(), m_events.stroke() });
    // Sorting by key puts the highest key last for the capacity check and sends the events in key
    // order.
    std::sort(events.begin(), events.end(),
        [](const EventFacts &a, const EventFacts &b) { return a.key < b.key; });
    // Events go to the position of their key, so the highest key must fit.
    if (!events.empty() && events.back().key > capacity) {
        m_driver.prompter().message(capacity == 100
                ? QStringLiteral("Only sequences 7 and 8 can have more than 100 events!")
                : QStringLiteral("No sequence can have more than 500 events!"));
        return;
    }

    m_timerEvents->clear();
    const QString name = m_meet.Meetname();
    // The meet name is cut to 21 characters, encoded as Windows-1252, and padded or cut to 21
    // bytes. The sequence's row shows the new name before the reply is checked.
    const QByteArray reply = exchange(
        QByteArray("Is") + char(sequence) + padded(CodePage::toWindows1252(name.left(21)), 21));
    m_list5->item(row)->setText(name);
    if (!acknowledged(reply))
        return;
    for (const EventFacts &event : events) {
        const QByteArray payload = eventPayload(sequence, event);
        // An event without a payload is not sent but is still read back; only an empty reply stops
        // the loop.
        if (!payload.isEmpty() && !acknowledged(exchange(payload)))
            return;
        // Reads back the position of the event's key to show what the console now holds; its
        // result is not used.
        readSequenceEvent(sequence, event.key);
    }
}

void CResult::changeAge(int entry)
{
    if (entry < 0)
        return;
    // The modal dialog rewrites row `entry` of the age list itself and sends it to the console.
    ChangeAges dialog(m_driver, *m_swmrAges, entry, this);
    dialog.exec();
}
