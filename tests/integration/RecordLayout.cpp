#include "RecordLayout.h"

#include "support/Windows1252.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>

namespace RecordLayout {

namespace {

constexpr int Columns = 160;

struct Record
{
    QString text;
    int line = 0;
    QString type() const { return text.left(2); }
    QString c(int first, int width) const { return text.mid(first - 1, width); }
    QString t(int first, int width) const { return c(first, width).trimmed(); }
    // The value of the field's leading digits; 0 when it starts with none.
    int n(int first, int width) const
    {
        const QString field = t(first, width);
        int value = 0;
        for (const QChar ch : field) {
            if (ch < u'0' || ch > u'9')
                break;
            value = value * 10 + (ch.unicode() - u'0');
        }
        return value;
    }
};

// A time field as MeetDump writes a stored time: "1:05.32" is 105.32; blank and "NT" are no
// time, and the codes stay codes.
QString timeOf(const QString &field)
{
    const QString text = field.trimmed().toUpper();
    if (text.isEmpty() || text == u"NT")
        return QStringLiteral("NT");
    if (text == u"DQ")
        return QStringLiteral("DQ");
    if (text.startsWith(u'S'))
        return QStringLiteral("SCR");
    const qsizetype colon = text.indexOf(u':');
    const double value = colon < 0
        ? text.toDouble()
        : text.left(colon).toInt() * 100 + text.mid(colon + 1).toDouble();
    return QString::number(value, 'f', 2);
}

QString courseOf(const QString &letter)
{
    if (letter == u"Y")
        return QStringLiteral("course 1");
    if (letter == u"L")
        return QStringLiteral("course 2");
    if (letter == u"S")
        return QStringLiteral("course 3");
    return QStringLiteral("course ? ('%1')").arg(letter);
}

// A swim's course; none for a swim without a time (an unswum swim's course is its seed's, which
// a results file does not give).
QString swimCourse(const QString &time, const QString &letter)
{
    return time == u"NT" || time == u"SCR" ? QStringLiteral("course -") : courseOf(letter);
}

// The name a record's 28 name columns would hold of "Last, First".
QString columns(const QString &text)
{
    return text.left(28).simplified();
}

struct Swimmer
{
    QString club;
    bool fromD0 = false;
    QString name; // the D0's or F0's name columns
    QString preferred; // D3 17-31
    QString id;
    QString birth, sex, attach;
    int age = 0;
};

// A split of a swim as its G0 gives it: in a slot of the swim's own G0 records, or of a leg's.
struct Split
{
    int swimmer = -1; // -1: a relay team, named by team
    QString team;
    QString event;
    int raceType = 0;
    int leg = 0; // 0: the swim's own G0
    int relayDistance = 0;
    int distance = 0; // the G0's split distance
    int slot = 0;
    QString time;
    int line = 0;
};

class Reader
{
public:
    Reader(const QByteArray &file, const Reading &reading)
        : m_reading(reading)
    {
        const QList<QByteArray> lines = file.split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QByteArray bytes = lines.at(i);
            if (i == lines.size() - 1 && bytes.isEmpty())
                break;
            if (!bytes.endsWith('\r'))
                issue(int(i + 1), QStringLiteral("does not end in CR LF"));
            else
                bytes.chop(1);
            if (bytes.size() != Columns)
                issue(int(i + 1), QStringLiteral("holds %1 columns").arg(bytes.size()));
            m_records << Record { Windows1252::decode(bytes.leftJustified(Columns, ' ')),
                int(i + 1) };
        }
    }

    Decoded read()
    {
        for (qsizetype i = 0; i < m_records.size(); ++i) {
            const Record &rec = m_records.at(i);
            const QString type = rec.type();
            if (type != u"C2" && !m_pendingClub.isEmpty()) {
                issue(rec.line, QStringLiteral("a C1 without its C2 before it"));
                m_pendingClub.clear();
            }
            if (type == u"C1") {
                // LSC 12-13, then the code's last four of 12-17 and 150; name 18-47.
                m_club = rec.t(14, 4) + rec.t(150, 1);
                m_clubColumns = rec.c(12, 6);
                m_pendingClub
                    = QStringList { "C", m_club, "lsc " + rec.t(12, 2), rec.t(18, 30) }.join(u'|');
                m_lastD0 = -1;
            } else if (type == u"C2") {
                // Its code as the C1's (12-17); the coach's name 18-47.
                if (m_pendingClub.isEmpty() || rec.c(12, 6) != m_clubColumns)
                    issue(
                        rec.line, "a C2 of " + rec.c(12, 6) + " after the C1 of " + m_clubColumns);
                else
                    m_rows << m_pendingClub + "|coach " + rec.t(18, 30);
                m_pendingClub.clear();
            } else if (type == u"B1") {
                // The meet's name 12-41, first and last day 122-129 and 130-137, course 150.
                auto day = [&rec](int column) {
                    return QDate::fromString(rec.t(column, 8), QStringLiteral("MMddyyyy"))
                        .toString(Qt::ISODate);
                };
                m_rows << QStringList { "B", rec.t(12, 30), day(122), day(130),
                    courseOf(rec.c(150, 1)) }
                              .join(u'|');
            } else if (type == u"D0") {
                i = readD0(i);
            } else if (type == u"E0") {
                i = readE0(i);
            } else if (type == u"Z0") {
                break;
            } else if (type != u"A0") {
                issue(rec.line, QStringLiteral("a %1 where none belongs").arg(type));
            }
        }
        return finish();
    }

private:
    bool results() const { return m_reading.kind == Kind::ResultsFile; }

    void issue(int line, const QString &what)
    {
        m_issues << "!|line " + QString::number(line) + " " + what;
    }

    static QString who(int swimmer) { return "@" + QString::number(swimmer) + "@"; }

    void event(const QString &number, QString sex, int distance, const QString &stroke,
        const QString &ages, int finals)
    {
        if (sex == u"X")
            sex = QStringLiteral("N");
        QString row
            = QStringList { "V", "ev " + number, sex, QString::number(distance), stroke, ages }
                  .join(u'|');
        if (finals >= 0)
            row += finals ? QStringLiteral("|final 1") : QStringLiteral("|final 0");
        m_events.insert(row);
    }

    qsizetype readD0(qsizetype i)
    {
        const Record &d0 = m_records.at(i);
        const bool withD3 = i + 1 < m_records.size() && m_records.at(i + 1).type() == u"D3";
        const QString name = d0.c(12, 28).simplified();
        int swimmer = -1;
        if (!withD3 && m_lastD0 >= 0 && m_lastD0Name == name) {
            swimmer = m_lastD0;
        } else {
            if (!withD3)
                issue(d0.line, "a D0 of " + name + " without the D3 of a swimmer's first D0");
            Swimmer s;
            s.club = m_club;
            s.fromD0 = true;
            s.name = name;
            s.birth = d0.t(56, 8);
            s.age = d0.n(64, 2);
            s.sex = d0.t(66, 1);
            s.attach = d0.c(52, 1) == u"U" ? QStringLiteral("U") : QStringLiteral("A");
            if (withD3) {
                s.id = m_records.at(i + 1).t(3, 14).toUpper();
                s.preferred = m_records.at(i + 1).t(17, 15);
                m_d3Id = m_records.at(i + 1).c(3, 14);
            }
            swimmer = int(m_swimmers.size());
            m_swimmers << s;
        }
        m_lastD0 = swimmer;
        m_lastD0Name = name;

        const QString number = QString::number(d0.n(73, 4));
        const QString ev = "ev " + number;
        const QString seed = timeOf(d0.c(89, 8));
        qsizetype next = i + (withD3 ? 2 : 1);
        if (!results()) {
            event(number, d0.t(67, 1), d0.n(68, 4), d0.t(72, 1), d0.c(77, 4), -1);
            const bool realSeed = seed != u"NT" && seed.toDouble() > 0;
            m_rows << "E|" + who(swimmer) + "|" + ev + "|seed " + seed
                    + (realSeed ? "|" + courseOf(d0.c(97, 1)) : QString());
            return next - 1;
        }
        const bool finals = !d0.t(98, 8).isEmpty() || !d0.t(106, 1).isEmpty()
            || !d0.t(125, 4).isEmpty() || !d0.t(133, 3).isEmpty();
        event(number, d0.t(67, 1), d0.n(68, 4), d0.t(72, 1), d0.c(77, 4), finals ? 1 : 0);
        m_rows << "E|" + who(swimmer) + "|" + ev + "|seed " + seed + "|pts "
                + QString::number(d0.n(139, 4));
        const QString swim = who(swimmer) + "|" + ev;
        const bool final
            = !d0.t(116, 8).isEmpty() || !d0.t(124, 1).isEmpty() || !d0.t(129, 4).isEmpty();
        if (finals) {
            m_rows << "R|" + swim + "|rt 2|" + timeOf(d0.c(98, 8)) + "|h"
                    + QString::number(d0.n(125, 2)) + " l" + QString::number(d0.n(127, 2))
                    + "|place " + QString::number(d0.n(133, 3)) + "|"
                    + swimCourse(timeOf(d0.c(98, 8)), d0.c(106, 1));
            if (final)
                m_rows << "R|" + swim + "|rt 3|" + timeOf(d0.c(116, 8)) + "|h"
                        + QString::number(d0.n(129, 2)) + " l" + QString::number(d0.n(131, 2))
                        + "|place " + QString::number(d0.n(136, 3)) + "|"
                        + swimCourse(timeOf(d0.c(116, 8)), d0.c(124, 1));
        } else {
            const int place = d0.t(133, 3).isEmpty() ? d0.n(136, 3) : d0.n(133, 3);
            m_rows << "R|" + swim + "|rt 1|" + timeOf(d0.c(116, 8)) + "|h"
                    + QString::number(d0.n(129, 2)) + " l" + QString::number(d0.n(131, 2))
                    + "|place " + QString::number(place) + "|"
                    + swimCourse(timeOf(d0.c(116, 8)), d0.c(124, 1));
        }
        // The swim's own G0 records: "P" the prelim's splits, "F" the final's (or the timed
        // final's); each names the D0's name columns and the first 12 of the D3's ID.
        while (next < m_records.size() && m_records.at(next).type() == u"G0") {
            const Record &g0 = m_records.at(next);
            const QString code = g0.c(144, 1);
            const int raceType = !finals ? 1 : code == u"P" ? 2 : code == u"F" ? 3 : 0;
            if (raceType == 0)
                issue(g0.line, "a G0 of code '" + code + "'");
            if (g0.t(16, 28) != d0.t(12, 28) || g0.t(44, 12) != m_d3Id.left(12).trimmed())
                issue(g0.line,
                    "a G0 naming " + g0.t(16, 28) + " #" + g0.t(44, 12) + " after the D0 of "
                        + d0.t(12, 28));
            Split split;
            split.swimmer = swimmer;
            split.event = ev;
            split.raceType = raceType;
            next = readG0(next, split);
        }
        return next - 1;
    }

    // The slots of the G0 at i and the records that continue it; the index after them.
    qsizetype readG0(qsizetype i, Split split)
    {
        const Record &first = m_records.at(i);
        const int count = first.n(57, 2);
        split.distance = first.n(59, 4);
        split.line = first.line;
        if (first.c(56, 1) != u"1")
            issue(first.line, "a G0 whose sequence is '" + first.c(56, 1) + "', not 1");
        const int records = qMax(1, (count + 9) / 10);
        for (int r = 0; r < records; ++r) {
            const qsizetype at = i + r;
            if (at >= m_records.size() || m_records.at(at).type() != u"G0"
                || m_records.at(at).n(56, 1) != r + 1 || m_records.at(at).n(57, 2) != count
                || m_records.at(at).c(144, 1) != first.c(144, 1)) {
                issue(first.line,
                    QStringLiteral("a G0 of %1 slots not continued in record %2")
                        .arg(count)
                        .arg(r + 1));
                return at;
            }
            for (int k = 0; k < 10 && r * 10 + k < count; ++k) {
                const QString slot = m_records.at(at).c(64 + 8 * k, 8);
                if (slot.trimmed().isEmpty())
                    continue;
                split.slot = r * 10 + k + 1;
                split.time = timeOf(slot);
                m_splits << split;
            }
        }
        return i + records;
    }

    qsizetype readE0(qsizetype i)
    {
        const Record &e0 = m_records.at(i);
        m_lastD0 = -1;
        const QString number = QString::number(e0.n(27, 4));
        const QString ev = "ev " + number;
        const QString seed = timeOf(e0.c(46, 8));
        // Named by its seed too where two E0 of the club's letter list the relay (finish).
        const QString listed = m_club + " relay " + e0.c(12, 1);
        const QString team = listed + "{" + seed + "}";
        ++m_listings[listed + "|" + ev];
        const bool finals = results() && (!e0.t(55, 8).isEmpty() || !e0.t(63, 1).isEmpty());
        const bool final = finals && (!e0.t(73, 8).isEmpty() || !e0.t(81, 1).isEmpty());
        event(number, e0.c(21, 1), e0.n(22, 4), e0.t(26, 1), e0.c(31, 4),
            results() ? (finals ? 1 : 0) : -1);
        const int relayDistance = e0.n(22, 4);
        if (results()) {
            m_rows << "E|" + team + "|" + ev + "|seed " + seed + "|pts "
                    + QString::number(e0.n(96, 4));
            if (finals) {
                m_rows << "R|" + team + "|" + ev + "|rt 2|" + timeOf(e0.c(55, 8)) + "|h"
                        + QString::number(e0.n(82, 2)) + " l" + QString::number(e0.n(84, 2))
                        + "|place " + QString::number(e0.n(90, 3)) + "|"
                        + swimCourse(timeOf(e0.c(55, 8)), e0.c(63, 1));
                if (final)
                    m_rows << "R|" + team + "|" + ev + "|rt 3|" + timeOf(e0.c(73, 8)) + "|h"
                            + QString::number(e0.n(86, 2)) + " l" + QString::number(e0.n(88, 2))
                            + "|place " + QString::number(e0.n(93, 3)) + "|"
                            + swimCourse(timeOf(e0.c(73, 8)), e0.c(81, 1));
            } else {
                const int place = e0.t(93, 3).isEmpty() ? e0.n(90, 3) : e0.n(93, 3);
                m_rows << "R|" + team + "|" + ev + "|rt 1|" + timeOf(e0.c(73, 8)) + "|h"
                        + QString::number(e0.n(86, 2)) + " l" + QString::number(e0.n(88, 2))
                        + "|place " + QString::number(place) + "|"
                        + swimCourse(timeOf(e0.c(73, 8)), e0.c(81, 1));
            }
        } else {
            m_rows << "E|" + team + "|" + ev + "|seed " + seed;
        }

        // The relay's own G0 records (before its first F0), then its legs, each F0 followed
        // by the G0 records of the splits that leg swam.
        int swimmers = 0;
        int prelimAlternate = 5;
        int finalAlternate = 5;
        const Record *leg = nullptr;
        int legSwimmer = -1;
        int prelimOrder = 0;
        int finalOrder = 0;
        qsizetype next = i + 1;
        while (next < m_records.size()) {
            const Record &rec = m_records.at(next);
            if (rec.type() == u"F0") {
                ++swimmers;
                leg = &rec;
                legSwimmer = legOf(rec);
                auto order = [&rec](int column, int &alternate) {
                    const QString text = rec.c(column, 1);
                    return text == u"A" ? alternate++ : rec.n(column, 1);
                };
                prelimOrder = order(77, prelimAlternate);
                finalOrder = order(79, finalAlternate);
                const QString legName = who(legSwimmer);
                if (!results()) {
                    m_rows << "L|" + team + "|" + ev + "|leg " + QString::number(prelimOrder) + "|"
                            + legName;
                } else if (finals) {
                    if (prelimOrder > 0)
                        m_rows << "L|" + team + "|" + ev + "|rt 2|leg "
                                + QString::number(prelimOrder) + "|" + legName;
                    // Column 79 repeats 77 for a relay that swam no final.
                    if (finalOrder > 0 && final)
                        m_rows << "L|" + team + "|" + ev + "|rt 3|leg "
                                + QString::number(finalOrder) + "|" + legName;
                } else {
                    if (prelimOrder != finalOrder)
                        issue(rec.line, "a timed final's leg with two orders");
                    m_rows << "L|" + team + "|" + ev + "|rt 1|leg " + QString::number(finalOrder)
                            + "|" + legName;
                }
                ++next;
            } else if (rec.type() == u"G0" && results()) {
                const QString code = rec.c(144, 1);
                Split split;
                split.team = team;
                split.event = ev;
                split.relayDistance = relayDistance;
                split.raceType = !finals ? 1 : code == u"P" ? 2 : code == u"F" ? 3 : 0;
                if (split.raceType == 0)
                    issue(rec.line, "a G0 of code '" + code + "'");
                if (leg) {
                    split.leg = code == u"F" && finals ? finalOrder : prelimOrder;
                    if (split.leg < 1 || split.leg > 4)
                        issue(rec.line, "a G0 of a leg that holds no quarter of the relay");
                    if (rec.t(16, 28) != leg->t(23, 28) || rec.t(44, 12) != leg->t(51, 12))
                        issue(rec.line,
                            "a G0 naming " + rec.t(16, 28) + " after the F0 of " + leg->t(23, 28));
                }
                next = readG0(next, split);
            } else {
                break;
            }
        }
        if (results() && e0.n(19, 2) != swimmers)
            issue(e0.line,
                QStringLiteral("an E0 counting %1 swimmers before %2 F0 records")
                    .arg(e0.n(19, 2))
                    .arg(swimmers));
        return next - 1;
    }

    // How well an F0's name fits a swimmer of a D0: 2 as "Last, First I" with the stored first
    // name (the D3's) or the legal one (the D0's), 1 as "Last, First", 0 not at all.
    static int fit(const QString &legName, const Swimmer &s)
    {
        const qsizetype comma = s.name.indexOf(u',');
        if (comma < 0)
            return legName == s.name ? 2 : 0;
        const QString last = s.name.left(comma);
        QString legal = s.name.mid(comma + 1).trimmed();
        QString initial;
        const QStringList words = legal.split(u' ', Qt::SkipEmptyParts);
        if (words.size() == 1 && words.first().size() == 1) {
            initial = legal;
            legal.clear();
        } else if (words.size() >= 2 && words.last().size() == 1) {
            initial = words.last();
            legal = words.mid(0, words.size() - 1).join(u' ');
        }
        int best = 0;
        for (const QString &first : { s.preferred, legal }) {
            if (!initial.isEmpty() && legName == columns(last + ", " + first + " " + initial))
                best = 2;
            else if (legName == columns(last + ", " + first))
                best = qMax(best, initial.isEmpty() ? 2 : 1);
        }
        return best;
    }

    // The swimmer an F0 names: the swimmer of a D0 of the relay's club with its ID, or without
    // an ID the one its name columns fit best of its birth date, sex and age; else a swimmer of
    // the leg alone (of its ID, else of its name columns, birth date, sex and age).
    int legOf(const Record &f0)
    {
        const QString id = f0.t(93, 14).toUpper();
        const QString name = f0.c(23, 28).simplified();
        const QString birth = f0.t(66, 8);
        QList<std::pair<int, int>> fits; // swimmer, rank
        for (int s = 0; s < m_swimmers.size(); ++s) {
            const Swimmer &sw = m_swimmers.at(s);
            if (!sw.fromD0 || sw.club != m_club || sw.id != id)
                continue;
            // Without an ID, the birth date, sex and age tell namesakes apart.
            if (id.isEmpty()
                && (sw.birth != birth || sw.sex != f0.t(76, 1) || sw.age != f0.n(74, 2)))
                continue;
            const int rank = fit(name, sw);
            if (rank > 0)
                fits.append({ s, rank });
        }
        int best = 0;
        for (const auto &f : fits)
            best = qMax(best, f.second);
        QList<int> chosen;
        for (const auto &f : fits)
            if (f.second == best)
                chosen << f.first;
        if (chosen.size() == 1)
            return chosen.first();
        if (chosen.size() > 1)
            issue(f0.line,
                "an F0 of " + name + " that fits " + QString::number(chosen.size())
                    + " swimmers of the club");
        // A leg of an earlier F0 alone: of its ID, else of its name columns, birth date, sex and
        // age (a last name that fills the 28 columns leaves no first name to tell a girl and a
        // boy of the club apart).
        for (int s = 0; s < m_swimmers.size(); ++s) {
            const Swimmer &sw = m_swimmers.at(s);
            if (!sw.fromD0 && sw.club == m_club && sw.id == id
                && (!id.isEmpty()
                    || (sw.name == name && sw.birth == birth && sw.sex == f0.t(76, 1)
                        && sw.age == f0.n(74, 2))))
                return s;
        }
        Swimmer s;
        s.club = m_club;
        s.name = name;
        s.id = id;
        s.birth = birth;
        s.age = f0.n(74, 2);
        s.sex = f0.t(76, 1);
        s.attach = QStringLiteral("A");
        m_swimmers << s;
        return int(m_swimmers.size() - 1);
    }

    Decoded finish()
    {
        QHash<QString, int> holders;
        for (const Swimmer &s : m_swimmers)
            if (!s.id.isEmpty())
                ++holders[s.club + "#" + s.id];
        QStringList keys;
        Decoded out;
        for (const Swimmer &s : m_swimmers) {
            const QString &name = s.name;
            const bool byId = !s.id.isEmpty() && holders.value(s.club + "#" + s.id) == 1;
            const QString key = s.club + " "
                + (byId ? "#" + s.id
                        : (s.id.isEmpty() ? QString() : "#" + s.id + " ") + name + " b" + s.birth);
            keys << key;
            out.rows << "S|" + key + "|"
                    + QStringList { name, s.fromD0 ? s.preferred : QString(), s.sex,
                          QString::number(s.age), s.birth, s.attach }
                          .join(u'|');
        }
        auto named = [&keys](QString row) {
            for (qsizetype at = row.indexOf(u'@'); at >= 0; at = row.indexOf(u'@')) {
                const qsizetype end = row.indexOf(u'@', at + 1);
                row.replace(at, end - at + 1, keys.at(row.mid(at + 1, end - at - 1).toInt()));
            }
            return row;
        };
        // A relay team as MeetDump names it: by club and letter, and by its seed where two E0 of
        // the club's letter list the relay (a girls' and a boys' team of one letter).
        static const QRegularExpression listing(QStringLiteral("([^|]* relay .)\\{([^}]*)\\}"));
        auto teamNamed = [this](QString row) {
            for (QRegularExpressionMatch m = listing.match(row); m.hasMatch();
                 m = listing.match(row)) {
                const QString ev = row.mid(m.capturedEnd()).section(u'|', 1, 1);
                const bool shared = m_listings.value(m.captured(1) + "|" + ev) > 1;
                row.replace(m.capturedStart(), m.capturedLength(),
                    m.captured(1) + (shared ? " seed " + m.captured(2) : QString()));
            }
            return row;
        };
        for (const QString &row : std::as_const(m_rows))
            out.rows << teamNamed(named(row));
        QSet<QString> misplaced;
        for (const Split &split : std::as_const(m_splits)) {
            const QString swim
                = teamNamed((split.swimmer >= 0 ? keys.at(split.swimmer) : split.team) + "|"
                    + split.event + "|rt " + QString::number(split.raceType));
            const QList<int> aparts = m_reading.splitDistances.values(swim);
            const int apart = aparts.isEmpty() ? m_reading.exportSplitDistance : aparts.first();
            if (split.leg == 0) {
                // A swim's own G0 gives its splits by slot, as far apart as the G0 states: the
                // export's distance, or the meet's own where its splits are finer (either
                // swim's, for the two relay teams of one name).
                const bool stated
                    = aparts.isEmpty() ? split.distance == apart : aparts.contains(split.distance);
                if (!stated && !misplaced.contains(swim)) {
                    misplaced.insert(swim);
                    out.rows << "!|line " + QString::number(split.line) + " " + swim
                            + "|a G0 whose splits are " + QString::number(split.distance)
                            + " apart";
                }
                out.rows << "P|" + swim + "|split " + QString::number(split.slot) + "|"
                        + split.time;
                continue;
            }
            // A leg's G0 gives the splits of its quarter of the relay, its slots the G0's
            // distance apart from the leg's start.
            const int yards
                = (split.leg - 1) * split.relayDistance / 4 + split.slot * split.distance;
            if (split.relayDistance % 4 != 0 || apart <= 0 || yards % apart != 0)
                out.rows << "P|" + swim + "|at " + QString::number(yards) + " of leg "
                        + QString::number(split.leg) + "|" + split.time;
            else
                out.rows << "P|" + swim + "|split " + QString::number(yards / apart) + "|"
                        + split.time;
        }
        out.rows << m_issues;
        out.rows.sort();
        out.events = QStringList(m_events.begin(), m_events.end());
        out.events.sort();
        return out;
    }

    const Reading &m_reading;
    QList<Record> m_records;
    QList<Swimmer> m_swimmers;
    QStringList m_rows;
    QList<Split> m_splits;
    QSet<QString> m_events;
    QHash<QString, int> m_listings; // E0 records of "club relay letter|ev N"
    QStringList m_issues;
    QString m_club;
    QString m_clubColumns; // C1 12-17
    QString m_pendingClub; // the C row of a C1 until its C2
    int m_lastD0 = -1;
    QString m_lastD0Name;
    QString m_d3Id; // of the last D3 read with its D0
};

} // namespace

Decoded read(const QByteArray &file, const Reading &reading)
{
    return Reader(file, reading).read();
}

} // namespace RecordLayout
