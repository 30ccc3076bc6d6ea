#include "timing/ISTTimer.h"

#include "foundation/VbText.h"
#include "foundation/times.h"
#include "platform/files/WholeFile.h"
#include "platform/prompts/Prompter.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// A time field in seconds as a packed swim time.
float swimTime(const QString &field)
{
    times t;
    t.setSeconds(float(Val(field)));
    return t.getSingle();
}

bool isSwimTime(float packed)
{
    return std::isfinite(packed) && packed >= 0.0f && packed < 10000.0f;
}

QString digits(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// Empty, or a number of seconds (blanks around it, a sign before it): a time in minutes
// ("1:01.19") or a field with letters would read as its leading number, or as none.
bool isTimeField(const QString &field)
{
    static const QRegularExpression seconds(
        QStringLiteral("^\\s*[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)\\s*$"));
    const QString text = field.trimmed();
    return text.isEmpty() || seconds.match(text).hasMatch();
}

// A lane line's first field names its lane: digits (blanks around them) of that number.
bool namesLane(const QString &field, int lane)
{
    const QString text = field.trimmed();
    bool number = false;
    const int named = text.toInt(&number);
    return number && named == lane && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.isDigit() && c.unicode() < 128;
    });
}

// A field as a message quotes it: a field of garbage may be as long as the file.
QString shown(const QString &field)
{
    constexpr qsizetype Longest = 20;
    const QString text = field.trimmed();
    return text.size() > Longest ? text.left(Longest) + QStringLiteral("...") : text;
}

// The file's lines without their line ends, and without the empty lines at its end.
QStringList linesOf(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The number of splits per lane of a first line; -1 when it gives none.
int splitCount(const QString &firstLine)
{
    const QString field = firstLine.split(QLatin1Char(';')).value(2).trimmed();
    if (field.isEmpty() || !field[0].isDigit() || field[0].unicode() >= 128)
        return -1;
    return ValInt(field);
}

QStringList resultFiles(const QString &folder)
{
    QDir dir(folder);
    return dir.entryList({ QStringLiteral("*.gen") }, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

} // namespace

ISTTimer::ISTTimer(const QString &dataFolder, Prompter *prompter)
    : m_prompter(prompter)
{
    QDir data(dataFolder);
    if (!data.exists(QStringLiteral("ist")))
        data.mkdir(QStringLiteral("ist"));
    m_folder = data.filePath(QStringLiteral("ist"));
    const QStringList files = resultFiles(m_folder);
    if (!files.isEmpty())
        m_prefix = files.first().left(3);
}

bool ISTTimer::matches(const QString &name, const QString &prefix, int event, int heat)
{
    const QString middle = QLatin1Char('-') + digits(event, 3) + QLatin1Char('-') + digits(heat, 2)
        + QLatin1Char('F');
    const QString extension = QStringLiteral(".gen");
    if (name.size() < prefix.size() + middle.size() + extension.size())
        return false;
    return name.startsWith(prefix, Qt::CaseInsensitive)
        && name.mid(prefix.size(), middle.size()).compare(middle, Qt::CaseInsensitive) == 0
        && name.endsWith(extension, Qt::CaseInsensitive);
}

bool ISTTimer::GetRace(int event, int heat)
{
    m_refused.clear();
    // The folder as it stands at this press, its prefix included: a window opened before the
    // meet's first result file was written finds that file once it is there.
    const QStringList files = resultFiles(m_folder);
    m_prefix = files.isEmpty() ? QString() : files.first().left(3);
    for (const QString &name : files) {
        if (!matches(name, m_prefix, event, heat))
            continue;
        const QString path = QDir(m_folder).filePath(name);
        const WholeFile::ReadResult file = WholeFile::read(path, MaxFileBytes);
        const QString text = file.ok() ? WholeFile::decodeText(file.bytes) : QString();
        const QString damaged = file.ok() ? damage(text) : QString();
        if (!file.ok() || !damaged.isEmpty()) {
            if (m_prompter) {
                m_prompter->message(file.ok()
                        ? QStringLiteral("The result file %1 is not a whole race (%2) and was not "
                                         "read.")
                              .arg(QDir::toNativeSeparators(path), damaged)
                        : WholeFile::describe(file, QStringLiteral("The result file"), path));
            }
            refuse(name);
            break;
        }
        readResultText(text);
        // A swimmer's lane after the last line: the file was cut at a line end (or the system
        // times fewer lanes than the heat swims in). Her lane would read as no time.
        const auto missing = std::find_if(m_swimmerLanes.cbegin(), m_swimmerLanes.cend(),
            [this](int lane) { return !givesLane(lane); });
        if (missing != m_swimmerLanes.cend()) {
            if (m_prompter) {
                m_prompter->message(
                    QStringLiteral("The result file %1 is not a whole race (it has no line for "
                                   "lane %2, which holds a swimmer of the heat) and was not read.")
                        .arg(QDir::toNativeSeparators(path))
                        .arg(*missing));
            }
            refuse(name);
            break;
        }
        m_event = event;
        m_heat = heat;
        m_held = true;
        return true;
    }
    // The race held before is not the one asked for: nothing of it may be saved in its place.
    m_times.fill(0.0f);
    m_backups.fill(0.0f);
    for (QList<float> &splits : m_splits)
        splits.clear();
    m_event = m_heat = 0;
    m_lanesGiven = 0;
    m_held = false;
    return false;
}

bool ISTTimer::isWholeRace(const QString &text)
{
    return damage(text).isEmpty();
}

QString ISTTimer::damage(const QString &text)
{
    const QString cut = QStringLiteral("cut short or damaged");
    const QStringList lines = linesOf(text);
    if (lines.size() < 2)
        return cut;
    const int n = splitCount(lines.first());
    // No line of a bounded file holds more fields than the file has bytes.
    if (n < 0 || n > MaxFileBytes)
        return cut;
    // A file cut while it was written or copied ends inside its last line, whose last time
    // would read short. Without a line end after it, the last line is whole only with every
    // field of a lane: its final time is then followed by the backup's separator.
    const bool ended = text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'));
    for (qsizetype k = 1; k < lines.size(); ++k) {
        const QStringList fields = lines[k].split(QLatin1Char(';'));
        const bool last = k == lines.size() - 1;
        if (fields.size() < n + (last && !ended ? 2 : 1))
            return cut;
        // A line of another lane: a file cut inside a line and written again after it reads
        // the next lanes' lines one lane early.
        if (!namesLane(fields.first(), int(k))) {
            return QStringLiteral("its line for lane %1 begins with \"%2\"")
                .arg(k)
                .arg(shown(fields.first()));
        }
        // The splits, and the backup after them.
        for (qsizetype f = 1; f <= n + 1 && f < fields.size(); ++f) {
            if (!isTimeField(fields[f])) {
                return QStringLiteral("lane %1 has \"%2\" where a time in seconds stands")
                    .arg(k)
                    .arg(shown(fields[f]));
            }
            // A number that is no swim's time (negative, or of 100 minutes and more, which
            // would read as a result code): read as none, it would store NT over the time the
            // heat holds.
            if (!fields[f].trimmed().isEmpty() && !isSwimTime(swimTime(fields[f]))) {
                return QStringLiteral("lane %1 has \"%2\", which is no swim's time")
                    .arg(k)
                    .arg(shown(fields[f]));
            }
        }
    }
    return {};
}

void ISTTimer::refuse(const QString &fileName)
{
    m_refused = QStringLiteral("Result file %1 refused: not a whole race").arg(fileName);
}

bool ISTTimer::readResultText(const QString &text)
{
    if (!isWholeRace(text))
        return false;
    const QStringList lines = linesOf(text);
    m_times.fill(0.0f);
    m_backups.fill(0.0f);
    for (QList<float> &splits : m_splits)
        splits.clear();
    const int n = splitCount(lines.first());
    for (int lane = 1; lane < lines.size() && lane <= MaxLanes; ++lane)
        readLaneLine(lines[lane], lane, n);
    m_lanesGiven = int(qMin<qsizetype>(lines.size() - 1, MaxLanes));
    return true;
}

void ISTTimer::readLaneLine(const QString &line, int lane, int n)
{
    const QStringList fields = line.split(QLatin1Char(';'));
    // Only the split fields present are read: a count larger than the line makes no times.
    const int present = qMin<qsizetype>(n, fields.size() - 1);
    QList<float> splits;
    for (int k = 1; k <= present; ++k)
        splits.append(swimTime(fields[k]));
    const QString backupField = n + 1 < fields.size() ? fields[n + 1] : QString();
    const bool hasBackup = !backupField.trimmed().isEmpty();
    const float backup = hasBackup ? swimTime(backupField) : 0.0f;
    m_splits[lane - 1] = splits;
    m_times[lane - 1] = n > 0 && n < fields.size() ? splits.value(n - 1) : 0.0f;
    if (hasBackup)
        m_backups[lane - 1] = backup;
}

float ISTTimer::getTimes(int lane)
{
    return lane >= 1 && lane <= MaxLanes ? m_times[lane - 1] : 0.0f;
}

float ISTTimer::getBackup(int lane)
{
    return lane >= 1 && lane <= MaxLanes ? m_backups[lane - 1] : 0.0f;
}

QList<float> ISTTimer::getSplits(int lane)
{
    return lane >= 1 && lane <= MaxLanes ? m_splits[lane - 1] : QList<float>();
}
