/*
 * Builds swimmer IDs, ages and export file names, and keeps the meet's events in memory for
 * lookup, cut checks, headings and lists of events a swimmer may enter. DeskEvents::load must run
 * first: find, findByNumber, outsideCuts and heading's callers work on its list. eligible also
 * queries Events in the database and drops keys the loaded list lacks.
 */
#include "entries/EntryDesk.h"

#include "foundation/AgeGroup.h"
#include "foundation/VbText.h"
#include "foundation/course.h"
#include "foundation/stroke.h"
#include "platform/db/Database.h"

#include <algorithm>
#include <utility>

namespace EntryDesk {

namespace {

// The stroke key whose heading shows the letter M in place of the seed course's short string.
constexpr int DivingKey = 8;

// Pads on the right with '*'; longer text comes back unchanged.
QString padded(QString text, int width)
{
    while (text.size() < width)
        text += QLatin1Char('*');
    return text;
}

// Longer than four with an apostrophe in the first four gives the first letter plus the three
// after it: "O'Brien" gives "OBri". Otherwise it gives the first four, padded: "Li" gives "Li**".
QString lastNamePart(const QString &lastName)
{
    const QString first4 = lastName.left(4);
    const qsizetype apostrophe = first4.indexOf(QLatin1Char('\''));
    if (lastName.size() > 4 && apostrophe >= 0)
        return padded(lastName.left(1) + lastName.mid(apostrophe + 1, 3), 4);
    return padded(first4, 4);
}

} // namespace

// Fills problems with every missing part, or with an empty list, before returning; any problem
// gives an empty ID. Example: 5 March 2010, "Anna", no initial, "Smith" gives "030510ANN*SMIT".
QString swimmerId(const QString &legalName, const QString &initial, const QString &lastName,
    const QDate &birthday, QList<IdProblem> *problems)
{
    QList<IdProblem> missing;
    if (legalName.trimmed().isEmpty())
        missing << IdProblem::NoLegalName;
    if (lastName.trimmed().isEmpty())
        missing << IdProblem::NoLastName;
    if (!birthday.isValid())
        missing << IdProblem::NoBirthday;
    if (problems)
        *problems = missing;
    if (!missing.isEmpty())
        return {};
    const QString init = initial.trimmed().isEmpty() ? QStringLiteral("*") : initial.trimmed();
    return (birthday.toString(QStringLiteral("MMddyy")) + padded(legalName.left(3), 3) + init
        + lastNamePart(lastName))
        .toUpper();
}

// One year less while the meet's month and day precede the birthday's: born 15 June 2010, a meet
// on 14 June 2024 gives 13.
int ageOn(const QDate &birthday, const QDate &meetDate)
{
    int age = meetDate.year() - birthday.year();
    if (meetDate.month() * 100 + meetDate.day() < birthday.month() * 100 + birthday.day())
        --age;
    return age;
}

QString exportFileName(const QString &lsc, const QString &clubCode)
{
    QString name;
    for (const QChar c : lsc.trimmed() + clubCode) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || QStringLiteral("/\\:*?\"<>|").contains(c))
            continue;
        name += c;
    }
    return name + QStringLiteral(".sd3");
}

// DeskEvents ------------------------------------------------------------------------------

void DeskEvents::load(Database &db)
{
    // Both are cleared so a reload replaces them; m_byKey holds each event's index in m_events.
    m_events.clear();
    m_byKey.clear();
    Statement &q = db.prepare(QStringLiteral(
        "SELECT EventKey, Sex, Minage, Maxage, Distance, StrokeKey, SeedCourseKey, SlowCut, "
        "FastCut, EventNumber FROM Events ORDER BY EventKey"));
    while (q.step()) {
        Event e;
        e.key = q.intValue(0);
        e.sex = q.textValue(1);
        e.minage = q.intValue(2);
        e.maxage = q.intValue(3);
        e.distance = q.intValue(4);
        e.strokeKey = q.intValue(5);
        e.seedCourse = q.intValue(6);
        e.slowcut = float(q.value(7).toDouble());
        e.fastcut = float(q.value(8).toDouble());
        e.number = q.textValue(9).trimmed();
        m_byKey.insert(e.key, m_events.size());
        m_events << e;
    }
    q.reset();
}

// The pointer points into m_events and holds only until the next load.
const DeskEvents::Event *DeskEvents::find(int eventKey) const
{
    const auto it = m_byKey.constFind(eventKey);
    return it == m_byKey.cend() ? nullptr : &m_events.at(*it);
}

// Matches the stored number case-insensitively, or as whole numbers so "07" finds "7". Several
// events may share a number, hence a list.
QList<int> DeskEvents::findByNumber(const QString &typed) const
{
    const QString wanted = typed.trimmed();
    if (wanted.isEmpty())
        return {};
    bool wantedWhole = false;
    const qlonglong wantedValue = wanted.toLongLong(&wantedWhole);
    QList<int> keys;
    for (const Event &event : m_events) {
        bool whole = false;
        const qlonglong value = event.number.toLongLong(&whole);
        if (event.number.compare(wanted, Qt::CaseInsensitive) == 0
            || (wantedWhole && whole && value == wantedValue))
            keys << event.key;
    }
    return keys;
}

bool DeskEvents::outsideCuts(int eventKey, float seedTime) const
{
    const Event *event = find(eventKey);
    if (!event)
        return false;
    // An unknown event is never outside. A slow cut of 0 or less is no cut. The fast cut always
    // applies, so a fast cut of 0 excludes only negative seeds.
    return (event->slowcut > 0 && seedTime > event->slowcut) || seedTime < event->fastcut;
}

QString DeskEvents::heading(const Event &event)
{
    AgeGroup group;
    group.setMinage(event.minage);
    group.setMaxage(event.maxage);
    const QString age = QLatin1Char(' ') + group.AgeString() + QLatin1Char(' ');
    QString sex;
    // Any sex other than N and F reads as Boys or Mens.
    if (event.sex == QLatin1String("N"))
        sex = QStringLiteral("Mixed");
    else if (event.maxage < 18)
        sex = event.sex == QLatin1String("F") ? QStringLiteral("Girls") : QStringLiteral("Boys");
    else
        sex = event.sex == QLatin1String("F") ? QStringLiteral("Womens") : QStringLiteral("Mens");
    const QString letter = event.strokeKey == DivingKey
        ? QStringLiteral("M")
        : course().getShortCourseString(event.seedCourse);
    return sex + QLatin1Char(' ') + age + Str(event.distance) + QLatin1Char(' ') + letter
        + QLatin1Char(' ') + stroke().getStrokeName(event.strokeKey);
}

QList<DeskEvents::Listed> DeskEvents::eligible(Database &db, const Filter &filter) const
{
    QString condition;
    QVariantList values;
    // Four modes. require lists groups above the swimmer's own; allow lists the own age and every
    // younger-limit group above it. Otherwise individuals get their sex or mixed at their age.
    // Relays get no age test.
    if (filter.require) {
        // The swimmer's own group is the first of the meet's groups (by lowest, then highest
        // age) that reaches the age; the list holds the groups above it. A swimmer older
        // than every group has none above.
        QList<std::pair<int, int>> groups;
        for (const Event &e : m_events)
            groups << std::pair { e.minage, e.maxage };
        std::sort(groups.begin(), groups.end());
        // Groups (9,10), (11,12), (13,14) and age 11 pick (11,12), so only events with Maxage
        // above 12 are listed.
        const auto own = std::find_if(groups.cbegin(), groups.cend(),
            [&filter](const std::pair<int, int> &g) { return g.second >= filter.age; });
        if (own == groups.cend())
            return {};
        // Unlike the individual mode, this takes no mixed events.
        condition = QStringLiteral("WHERE Events.Sex = ? AND ? < Events.Maxage ");
        values = { filter.sex, own->second };
    } else if (filter.allow) {
        condition = QStringLiteral("WHERE Events.Sex = ? AND ((Events.Minage <= ? AND "
                                   "Events.Maxage >= ?) OR ? < Events.Minage) ");
        values = { filter.sex, filter.age, filter.age, filter.age };
    } else if (!filter.relayMode) {
        condition = QStringLiteral("WHERE (Events.Sex = ? OR Events.Sex = ?) AND "
                                   "Events.Minage <= ? AND Events.Maxage >= ? ");
        values = { filter.sex, QStringLiteral("N"), filter.age, filter.age };
    } else if (filter.sex != QLatin1String("N")) {
        // A girls' team swims girls' and mixed relays, not boys'; a mixed team swims any.
        condition = QStringLiteral("WHERE (Events.Sex = ? OR Events.Sex = ?) ");
        values = { filter.sex, QStringLiteral("N") };
    }
    Statement &q = db.prepare(QStringLiteral("SELECT Events.EventKey FROM Events ") + condition
        + QStringLiteral("ORDER BY Events.Maxage, Events.EventKey"));
    q.bindAll(values);
    QList<int> keys;
    while (q.step())
        keys << q.intValue(0);
    q.reset();

    const stroke strokes;
    QList<Listed> list;
    for (const int key : std::as_const(keys)) {
        const Event *event = find(key);
        if (!event || filter.entered.contains(key))
            continue;
        // Keeps relays only in relay mode and individual events only outside it, whichever
        // condition chose the keys.
        if (strokes.isRelay(event->strokeKey) != filter.relayMode)
            continue;
        list.push_back(
            { key, QLatin1Char(' ') + event->number + QLatin1Char(' ') + heading(*event) });
    }
    return list;
}

} // namespace EntryDesk
