#include "timing/OmegaWriter.h"

#include "foundation/times.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>

const QByteArray OmegaWriter::MessageStart = QByteArray("\x01\x02\x08"
                                                        "2");
const QByteArray OmegaWriter::DataMarker = QByteArray("\x01\x02\x08");

namespace {

// A numeric field of the console: digits, blanks passed over; no digits give 0. A field holding
// any other character is no number (false): bytes of another message or noise after a cut.
bool fieldNumber(const QByteArray &field, int *value)
{
    int number = 0;
    for (char c : field) {
        if (c == ' ')
            continue;
        if (c < '0' || c > '9')
            return false;
        number = number * 10 + (c - '0');
    }
    *value = number;
    return true;
}

// A field that holds a number: digits, blanks around them, at least one digit.
bool heldNumber(const QByteArray &field, int *value)
{
    return std::any_of(field.cbegin(), field.cend(), [](char c) { return c >= '0' && c <= '9'; })
        && fieldNumber(field, value);
}

// The time text of a time field (11 characters): a packed number or m:ss.hh (h:mm:ss.hh) with
// blanks around it, read by the times class; blank text is no time (0). A time cut short and
// followed by other bytes ("2" and noise where "28.54" was sent) is no time (false).
bool fieldTime(const QByteArray &field, float *value)
{
    static const QRegularExpression form(
        QStringLiteral("\\A *(?:[0-9]+(?::[0-9]+){0,2}(?:\\.[0-9]*)?)? *\\z"));
    const QString text = QString::fromLatin1(field);
    if (!form.match(text).hasMatch())
        return false;
    times time;
    time.setText(text);
    *value = time.getSingle();
    return true;
}

constexpr qsizetype TimeFieldLength = 15; // lane, split (2), one character, time text (11)
// Where a start's and an intermediate's numbers lie, from the kind: split count, event, heat.
constexpr qsizetype CountAt = 4;
constexpr qsizetype EventAt = 6;
constexpr qsizetype HeatAt = 9;
constexpr qsizetype NumbersEnd = 11;

} // namespace

OmegaWriter::OmegaWriter(const QString &raceFile)
    : m_path(raceFile)
    , m_clock([] { return QDateTime::currentDateTime(); })
{
    // Made when missing; opened again for each race written, so that no handle outlives a
    // write (a file deleted and made anew meanwhile takes the next race).
    QFile file(m_path);
    m_opened = file.open(QIODevice::ReadWrite);
    if (!m_opened)
        m_error = file.errorString();
}

bool OmegaWriter::putDataString(const QByteArray &text)
{
    m_writeFailed = false;
    m_arrivedOrder.clear();
    for (Race &race : m_races)
        race.arrived = false;
    if (m_noHeat)
        m_noHeat->arrived = false;
    qsizetype at = text.indexOf(MessageStart);
    while (at >= 0) {
        // A message ends where the next one begins: a message cut short is read no further than
        // its bytes, and the next one is read from its own start, never as the rest of the cut
        // one. (The data marker is the message start's first bytes, so a search for it must
        // not run past the message.)
        const qsizetype from = at + MessageStart.size();
        at = text.indexOf(MessageStart, from);
        const QByteArray message = text.mid(from, at < 0 ? -1 : at - from);
        const QByteArray kind = message.left(2);
        if (kind == "S " || kind == "SM")
            startMessage(message);
        else if (kind == "I " || kind == "IM")
            intermediateMessage(message);
        else if (kind == "A " || kind == "AM")
            arrivalMessage(message);
    }
    // Each race that took arrivals is written with every time it holds, in the order its
    // arrivals began; one a start of another race wrote since holds nothing more to write.
    for (const Key &key : std::as_const(m_arrivedOrder)) {
        Race *race = key == NoHeatKey ? (m_noHeat ? &*m_noHeat : nullptr) : held(key);
        if (race && race->pending) {
            race->pending = false;
            writeRace(*race);
        }
    }
    m_arrivedOrder.clear();
    return !m_writeFailed;
}

OmegaWriter::Race *OmegaWriter::held(int event, int heat)
{
    for (Race &race : m_races) {
        if (race.event == event && race.heat == heat)
            return &race;
    }
    return nullptr;
}

OmegaWriter::Race *OmegaWriter::held(const std::optional<Key> &key)
{
    return key ? held(key->first, key->second) : nullptr;
}

OmegaWriter::Race *OmegaWriter::current()
{
    if (m_namedSwum || !m_started)
        return held(m_named);
    return held(m_started);
}

void OmegaWriter::touch(Race &race)
{
    race.touched = ++m_touches;
}

OmegaWriter::Race &OmegaWriter::makeRace(int event, int heat, int n)
{
    // The race touched longest ago goes (never the started race, nor the one named since),
    // written first with the times it holds when some are not written yet.
    while (m_races.size() >= HeldRaces) {
        qsizetype oldest = -1;
        for (qsizetype i = 0; i < m_races.size(); ++i) {
            const Race &race = m_races.at(i);
            const Key key { race.event, race.heat };
            if (key == m_started || key == m_named)
                continue;
            if (oldest < 0 || race.touched < m_races.at(oldest).touched)
                oldest = i;
        }
        if (oldest < 0)
            break;
        if (m_races[oldest].pending)
            writeRace(m_races[oldest]);
        const auto key = qMakePair(m_races.at(oldest).event, m_races.at(oldest).heat);
        m_arrivedOrder.removeAll(key);
        m_races.removeAt(oldest);
    }
    Race race = makeRecords(event, heat, n);
    touch(race);
    m_races.append(race);
    return m_races.last();
}

OmegaWriter::Race OmegaWriter::makeRecords(int event, int heat, int n) const
{
    Race race;
    race.event = event;
    race.heat = heat;
    race.splitCount = n;
    race.records = QList<OmegaRecord>(n);
    for (int k = 1; k <= n; ++k) {
        OmegaRecord &record = race.records[k - 1];
        record.event = event;
        record.heat = heat;
        record.split = k == n ? -1 : k;
    }
    return race;
}

void OmegaWriter::endRacesBefore()
{
    // The race before is written with the times it holds, under its own numbers; it stays held,
    // so a late message of it still finds its times. The arrivals of no heat since the start
    // before are written as a race of their own, and the next start's begin a new one.
    if (Race *race = current(); race && race->pending) {
        race->pending = false;
        writeRace(*race);
    }
    if (m_noHeat && m_noHeat->pending)
        writeRace(*m_noHeat);
    m_noHeat.reset();
    m_named.reset();
    m_namedSwum = false;
}

void OmegaWriter::startMessage(const QByteArray &message)
{
    // Kind (2), lane flags (2), split count (2), event (3), heat (2); the rest is not read.
    int n = 0;
    int event = 0;
    int heat = 0;
    if (!raceFields(message, &n, &event, &heat)) {
        // A start whose numbers did not come whole (damaged, or cut by a pulled cable): a race
        // began that the writer cannot name. What follows is not the race before's.
        endRacesBefore();
        m_started.reset();
        m_startUnread = true;
        return;
    }
    const Key key { event, heat };
    Race *race = held(key);
    if (key != m_started || !race) {
        endRacesBefore();
        // A race started again, its start swum anew: made afresh of the split count it gives.
        if (Race *before = held(key)) {
            m_arrivedOrder.removeAll(key);
            m_races.removeAt(before - m_races.data());
        }
        m_started = key;
        race = &makeRace(event, heat, n);
    } else {
        // The same race started again: nothing named since is swum in its stead.
        if (m_noHeat && m_noHeat->pending)
            writeRace(*m_noHeat);
        m_noHeat.reset();
        m_named.reset();
        m_namedSwum = false;
    }
    m_startUnread = false;
    // A start clears the race's times, also a repeated one of the same race.
    for (int k = 1; k <= race->records.size(); ++k) {
        OmegaRecord &record = race->records[k - 1];
        record = OmegaRecord();
        record.event = race->event;
        record.heat = race->heat;
        record.split = k;
    }
    if (!race->records.isEmpty())
        race->records.last().split = -1;
    race->pending = false;
    race->timed = false;
    race->passing = 0;
    race->finished = 0;
    touch(*race);
}

bool OmegaWriter::raceFields(const QByteArray &message, int *count, int *event, int *heat)
{
    return message.size() >= NumbersEnd && fieldNumber(message.mid(CountAt, 2), count)
        && fieldNumber(message.mid(EventAt, 3), event) && fieldNumber(message.mid(HeatAt, 2), heat);
}

OmegaWriter::Header OmegaWriter::arrivalHeader(
    const QByteArray &message, qsizetype marker, int *count, int *event, int *heat)
{
    // The numbers lie wholly in the header, where they hold digits; a split count that is no
    // number is none (0).
    const bool hasEvent = marker >= EventAt + 3 && heldNumber(message.mid(EventAt, 3), event);
    const bool hasHeat = marker >= NumbersEnd && heldNumber(message.mid(HeatAt, 2), heat);
    if (marker < CountAt + 2 || !fieldNumber(message.mid(CountAt, 2), count))
        *count = 0;
    if (hasEvent && hasHeat)
        return Header::Names;
    if (!hasEvent && !hasHeat)
        return Header::NamesNone;
    // One number held: the current race's where it agrees with it, else a race it names only
    // in part.
    const Race *now = current();
    const bool agrees = now && (hasEvent ? *event == now->event : *heat == now->heat);
    return agrees ? Header::NamesNone : Header::Unreadable;
}

OmegaWriter::Race *OmegaWriter::raceOf(int event, int heat, int n)
{
    const Key key { event, heat };
    Race *race = held(key);
    const bool begun = race != nullptr;
    if (!race) {
        // A message of a race not held (its start damaged, cut by a pulled cable, or never
        // sent) begins its own race, of the split count it gives, under its own numbers.
        if (n <= 0)
            return nullptr;
        makeRace(event, heat, n);
    }
    if (key == m_started) {
        // The started race's own message: it is the race swum.
        m_namedSwum = false;
    } else if (!begun) {
        // Its start lost, or a stray of a race sent again or of a second console. It is the
        // race swum at once only where the started race, a race with intermediates, has taken
        // none since its start (a cable pulled after that start and put back during this
        // one's); a message of the started race makes that one the race swum again.
        m_named = key;
        const Race *started = held(m_started);
        m_namedSwum = started && !started->timed && started->splitCount >= 2;
    }
    race = held(key);
    touch(*race);
    return race;
}

OmegaWriter::Race *OmegaWriter::plainArrivalRace(int lane, int split)
{
    Race *started = held(m_started);
    Race *named = held(m_named);
    // A lane finishes once in a race: an arrival of a lane that has finished is another race's;
    // so is one of a split the race does not have.
    auto open = [lane, split](const Race *race) {
        return race && !race->finishedLane(lane) && split >= 1 && split <= race->splitCount;
    };
    if (m_namedSwum)
        return open(named) ? named : noHeatRace(lane, split);
    if (!started) {
        // After a start that could not be read, the race named since is the one swum.
        if (open(named))
            return named;
        return named || m_startUnread ? noHeatRace(lane, split) : nullptr;
    }
    if (open(started))
        return started;
    // Finished in the started race: the named race's where the started race is over or the
    // lane passed its intermediate in the named race; else a resend or a race whose start was
    // lost, and nothing tells which.
    if (open(named) && (started->over() || (named->passing & (1u << lane))))
        return named;
    return noHeatRace(lane, split);
}

OmegaWriter::Race *OmegaWriter::noHeatRace(int lane, int split)
{
    if (split < 1)
        return nullptr;
    if (m_noHeat && !m_noHeat->finishedLane(lane) && m_noHeat->splitCount == split)
        return &*m_noHeat;
    if (m_noHeat && m_noHeat->pending)
        writeRace(*m_noHeat);
    m_noHeat = makeRecords(0, 0, split);
    return &*m_noHeat;
}

void OmegaWriter::intermediateMessage(const QByteArray &message)
{
    // Kind (2), lane flags (2), split count (2), event (3), heat (2), 3 more; then the data
    // marker, 2 characters and the time field.
    int count = 0;
    int event = 0;
    int heat = 0;
    TimeField field;
    if (message.size() < 14 || !raceFields(message, &count, &event, &heat)
        || !timeField(message, 14, &field))
        return;
    Race *race = raceOf(event, heat, count);
    if (!race)
        return;
    // Only the records made by the race's first message are ever written.
    race->splitCount = qMin<int>(count, int(race->records.size()));
    // An intermediate is no finish: one naming a split whose finish a lane holds (a message
    // of another race whose digits were damaged into this one's) leaves that finish.
    if (field.split >= 1 && field.split <= race->splitCount) {
        const OmegaRecord &record = race->records.at(field.split - 1);
        if (record.isFinish() && record.times[field.lane] > 0)
            return;
    }
    storeTime(*race, field);
    if (field.split >= 1 && field.split <= race->splitCount)
        race->passing |= quint16(1u << field.lane);
}

void OmegaWriter::arrivalMessage(const QByteArray &message)
{
    // Kind (2), then a header up to the data marker, 2 characters and the time field. A header
    // laid out as an intermediate's names the race; one that holds no numbers there (the kind,
    // two flag characters and the marker) is the current race's.
    const qsizetype marker = message.indexOf(DataMarker, 2);
    TimeField field;
    if (marker < 0 || !timeField(message, 2, &field))
        return;
    int count = 0;
    int event = 0;
    int heat = 0;
    Race *race = nullptr;
    switch (arrivalHeader(message, marker, &count, &event, &heat)) {
    case Header::Names:
        race = raceOf(event, heat, count > 0 ? count : field.split);
        break;
    case Header::NamesNone:
        race = plainArrivalRace(field.lane, field.split);
        break;
    case Header::Unreadable:
        return;
    }
    // Arrivals before any race begun land nowhere.
    if (!race)
        return;
    storeTime(*race, field);
    if (field.split >= 1 && field.split <= race->splitCount) {
        race->records[field.split - 1].arrival = -1;
        race->finished |= quint16(1u << field.lane);
        if (!race->arrived) {
            race->arrived = true;
            m_arrivedOrder.append(
                m_noHeat && race == &*m_noHeat ? NoHeatKey : Key { race->event, race->heat });
        }
    }
}

bool OmegaWriter::timeField(const QByteArray &message, qsizetype from, TimeField *field)
{
    const qsizetype marker = message.indexOf(DataMarker, from);
    if (marker < 0)
        return false;
    const qsizetype at = marker + DataMarker.size() + 2;
    if (message.size() < at + TimeFieldLength)
        return false;
    const char laneChar = message[at];
    // A lane character that is no digit counts as lane 0, which no window asks for.
    field->lane = laneChar >= '0' && laneChar <= '9' ? laneChar - '0' : 0;
    return fieldNumber(message.mid(at + 1, 2), &field->split)
        && fieldTime(message.mid(at + 4, 11), &field->time);
}

void OmegaWriter::storeTime(Race &race, const TimeField &field)
{
    // Split numbers outside the race land nowhere.
    if (field.split >= 1 && field.split <= race.splitCount) {
        race.records[field.split - 1].times[field.lane] = field.time;
        race.pending = true;
        race.timed = true;
    }
}

bool OmegaWriter::writeRace(Race &race)
{
    const int n = qMin<int>(race.splitCount, int(race.records.size()));
    if (n <= 0)
        return true;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadWrite)) {
        m_error = file.errorString();
        m_writeFailed = true;
        return false;
    }
    const qint64 oldSize = file.size();
    const qint64 whole = oldSize / OmegaRecord::Size;
    int raceNumber = 1;
    if (whole > 0) {
        if (!file.seek((whole - 1) * OmegaRecord::Size)) {
            m_error = file.errorString();
            m_writeFailed = true;
            return false;
        }
        raceNumber = OmegaRecord::decode(file.read(OmegaRecord::Size)).raceNumber + 1;
    }
    const QDateTime now = m_clock();
    QByteArray bytes;
    for (int k = 0; k < n; ++k) {
        race.records[k].setWritten(now);
        race.records[k].raceNumber = raceNumber;
        bytes.append(race.records[k].encode());
    }
    if (!file.seek(whole * OmegaRecord::Size) || file.write(bytes) != bytes.size()
        || !file.flush()) {
        m_error = file.errorString();
        file.resize(oldSize);
        m_writeFailed = true;
        return false;
    }
    return true;
}
