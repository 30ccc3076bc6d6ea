#include "support/MeetGenerator.h"

#include "entries/Swimmer.h"
#include "entries/Swimmers.h"
#include "meet/Meet.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "support/MeetFixture.h"
#include "support/Windows1252.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <random>

namespace {

const QDate ZeroDate(1899, 12, 30);
const QDate MeetDate(2026, 6, 12);
constexpr float NoTime = 10000.0f;

class Draw
{
public:
    explicit Draw(unsigned seed)
        : m_gen(seed)
    { }
    int below(int n) { return n <= 0 ? 0 : int(m_gen() % unsigned(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    bool percent(int p) { return below(100) < p; }
    double unit() { return double(m_gen()) / double(m_gen.max()); }
    template<typename T>
    const T &pick(const QList<T> &list)
    {
        return list.at(below(int(list.size())));
    }

private:
    std::mt19937 m_gen;
};

// The shapes added after the first ones draw from a sequence of their own, so a seed keeps the
// meet it drew before and gains the new shapes beside it.
unsigned laterSeed(unsigned seed)
{
    return seed * 2654435761u + 0x5bd1e995u;
}

struct Name
{
    QString last;
    QString first; // the preferred name, stored in Frname
    QString legal; // empty: the first name is the legal one
    QString initial;
};

const QList<QString> Girls { "Mary", "Anna", "Grace", "Chloé", "Zoë", "Nora", "Isla", "Ruby",
    "Hannah", "Ava" };
const QList<QString> Boys { "James", "Liam", "Noah", "José", "Oliver", "Lucas", "Owen", "Jack",
    "Henry", "Leo" };
const QList<QString> GirlsTwoWord { "Mary Ann", "Anna Sofia", "Mary Kate", "Lou Ann", "Ruby Mae" };
const QList<QString> BoysTwoWord { "Jean Luc", "John Paul", "Juan Carlos", "Mark Anthony" };
const QList<QString> Lasts { "Smith", "Nguyen", "O'Brien", "Garcia", "Lee", "MacLeod", "Ng",
    "Wilson", "Smith-Jones", "Perez", "Van Dyke", "De la Cruz" };
// Accents in either case, as clubs type them.
const QList<Name> Accented { { "Muñoz", "José", {}, {} }, { "MUÑOZ", "JOSÉ", {}, {} },
    { "Bélanger", "Élodie", {}, {} }, { "BÉLANGER", "ÉLODIE", {}, "M" },
    { "Åberg", "Märta", {}, {} }, { "Ó Súilleabháin", "Aoife", {}, {} },
    { "Müller", "Jürgen", {}, "K" } };
// Letters that Windows-1252 lacks: a file writes "?" for each.
const QList<Name> OutsideCodePage { { "Ng", "Łucja", {}, {} }, { "Dvořák", "Jiří", {}, {} },
    { "Şahin", "Elif", {}, "A" }, { "Kowalczyk", "Małgorzata", {}, {} },
    { "Nowak", "Paweł", {}, {} } };
// Preferred names beside legal ones.
const QList<Name> Preferred { { "Smith", "Kate", "Katherine", {} },
    { "Hughes", "Beth", "Elizabeth", "R" }, { "Ivanova", "Sasha", "Alexandra", {} },
    { "Turner", "Will", "William", {} }, { "Cole", "Mia", "Maria Isabel", {} } };
const QString LongLast = QStringLiteral("Featherstonehaugh-Montgomeryss"); // Lname holds 30
// A last name whose first 26 to 30 letters leave no room for a first name in 28 columns.
const QString LongestLast = QStringLiteral("Wolfeschlegelsteinhausenberger");

bool isGirlName(const QString &first)
{
    return Girls.contains(first) || GirlsTwoWord.contains(first)
        || QStringList { "Élodie", "ÉLODIE", "Märta", "Aoife", "Łucja", "Elif", "Małgorzata",
               "Kate", "Beth", "Sasha", "Mia", "Christina", "Alexandria" }
               .contains(first);
}

// The name a record's 28 columns carry: "Last, First I" (a D0 gives the legal first name, an F0
// the stored one) in the file's code page, cut.
QString columnsName(const QString &last, const QString &first, const QString &initial)
{
    const QString text = last + QStringLiteral(", ") + first + QLatin1Char(' ') + initial;
    return Windows1252::carried(text).left(28).simplified();
}

QString inFile(const QString &text, int width)
{
    return Windows1252::carried(text).left(width).trimmed();
}

struct SwimmerRow
{
    Name name;
    QString sex;
    int age = 0;
    QDate birthday; // ZeroDate: none stored
    QString id;
    bool relayOnly = false;
    int key = 0;
    // Drawn from the later sequence: its entries are drawn from it too.
    bool later = false;
    // Drawn from a sequence of its own (namesakes told apart by one thing alone): so are its
    // entries.
    Draw *own = nullptr;
    // The swimmer (index in the club's list) whose first event this one enters as well.
    int sameEventAs = -1;
    // Swims a leg of some relay of her club.
    bool mustSwimLeg = false;
    // Of the same names and initial as a swimmer typed at the desk before her, so a club's file
    // brings her (the desk shows the one it holds for what is typed).
    bool fromFile = false;
    // Her names typed in capitals, kept so at the desk ("Save swimmer changes").
    bool capitals = false;
};

struct EventRow
{
    int key = 0;
    QString number;
    QString sex;
    int distance = 0;
    int stroke = 0;
    bool final = false;
    bool later = false;
};

float packTime(double seconds)
{
    return MeetFixture::packTime(seconds);
}

double seconds(float packed)
{
    const double minutes = std::floor(packed / 100.0);
    return minutes * 60.0 + (packed - minutes * 100.0);
}

// A seed as the desk's boxes take it: "1:05.32", "28.40", "NT"; a diving seed in points.
QString typedSeed(float seed, bool diving)
{
    if (seed >= NoTime)
        return QStringLiteral("NT");
    if (diving)
        return QString::number(seed, 'f', 2);
    const int minutes = int(std::floor(seed / 100.0f));
    const double rest = std::round((double(seed) - minutes * 100.0) * 100.0) / 100.0;
    return minutes > 0 ? QStringLiteral("%1:%2").arg(minutes).arg(rest, 5, 'f', 2, QLatin1Char('0'))
                       : QString::number(rest, 'f', 2);
}

using Person = std::function<SwimmerRow &(
    Draw &, const Name &, const QString &sex, bool withId, bool withBirthday, bool relayOnly)>;

// Namesakes of one club told apart by the middle initial alone, neither with an ID nor a birth
// date ("Lee, James C" and "Lee, James H"): both swim one event, the second swims a relay leg.
void namesakesByInitial(Draw &more, const Person &person, QList<SwimmerRow> &kids)
{
    if (!more.percent(60))
        return;
    const bool girl = more.percent(50);
    const QString last = more.pick(Lasts);
    const QString first = more.pick(girl ? Girls : Boys);
    const QString one(QChar(u'A' + more.below(13)));
    const QString other(QChar(u'N' + more.below(13)));
    const int firstOne = int(kids.size());
    person(more, { last, first, {}, one }, girl ? "F" : "M", false, false, false);
    SwimmerRow &second
        = person(more, { last, first, {}, other }, girl ? "F" : "M", false, false, false);
    second.sameEventAs = firstOne;
    second.mustSwimLeg = true;
}

// Twins whose dated ID is one: born the same day, the same initial and last name, first names
// that begin alike (Jacob and Jackson).
void twinsOfOneId(Draw &more, const Person &person, QList<SwimmerRow> &kids,
    QHash<QString, QDate> &drawnBirths)
{
    if (!more.percent(30))
        return;
    const bool girls = more.percent(50);
    const QString last = more.pick(Lasts);
    const QString initial = more.percent(50) ? QString(QChar(u'A' + more.below(26))) : QString();
    const QStringList firsts
        = girls ? QStringList { "Madison", "Madeline" } : QStringList { "Jacob", "Jackson" };
    const bool withBirthday = more.percent(50);
    for (const QString &first : firsts)
        person(more, { last, first, {}, initial }, girls ? "F" : "M", false, withBirthday, false);
    SwimmerRow &a = kids[kids.size() - 2];
    SwimmerRow &b = kids[kids.size() - 1];
    b.age = a.age;
    const QDate born = MeetDate.addYears(-a.age).addDays(-1 - more.below(360));
    if (withBirthday)
        a.birthday = b.birthday = born;
    QString lastPart;
    for (const QChar c : last.toUpper())
        if (c >= u'A' && c <= u'Z')
            lastPart += c;
    a.id = b.id = born.toString(QStringLiteral("MMddyy")) + firsts.at(0).left(3).toUpper()
        + (initial.isEmpty() ? QStringLiteral("*") : initial)
        + lastPart.left(4).leftJustified(4, u'*');
    drawnBirths.insert(a.id.toUpper(), born);
}

// Swimmers without an ID whose names the 28 columns cut: to the last name alone
// ("Wolfeschlegelsteinhausenber," for "..., Emma"), a one-letter first name ("MacLeod, K"), a
// first name whose last word is one letter ("Smith, Ann B"); athletes and relay-only legs.
void cutNamesWithoutId(Draw &more, const Person &person)
{
    for (int i = 0, n = more.between(0, 3); i < n; ++i) {
        const bool girl = more.percent(50);
        const bool relayOnly = more.percent(30);
        const bool withBirthday = more.percent(60);
        Name name;
        switch (more.below(3)) {
        case 0:
            name = { LongestLast.left(more.between(26, 30)), girl ? "Emma" : "Felix", {},
                more.percent(40) ? QString(QChar(u'A' + more.below(26))) : QString() };
            break;
        case 1:
            name = { more.pick(Lasts), QString(QChar(u'A' + more.below(26))), {}, {} };
            break;
        default:
            name = { more.pick(Lasts),
                (girl ? QStringLiteral("Ann ") : QStringLiteral("Jon "))
                    + QChar(u'A' + more.below(26)),
                {}, {} };
            break;
        }
        SwimmerRow &s = person(more, name, girl ? "F" : "M", false, withBirthday, relayOnly);
        s.mustSwimLeg = relayOnly;
    }
}

} // namespace

MeetGenerator::Meet MeetGenerator::build(Database &db, unsigned seed, Desk &desk)
{
    Meet meet;
    meet.seed = seed;
    Draw draw(seed);
    Draw more(laterSeed(seed));
    // How the director works the desk and the export, from a sequence of its own.
    Draw how(seed * 2246822519u + 0x27d4eb2fu);
    meet.finalHeats = draw.between(1, 3);
    meet.exportSplitDistance = draw.pick(QList<int> { 25, 50, 100 });
    meet.splitDistance = meet.exportSplitDistance > 25 && draw.percent(35)
        ? meet.exportSplitDistance / 2
        : meet.exportSplitDistance;
    // The meet's course; in some meets the prelims or the finals were swum in another, as the
    // export says of them.
    auto otherCourse = [&how](int course) { return 1 + (course + how.below(2)) % 3; };
    meet.course = 1 + how.below(3);
    meet.prelimCourse = how.percent(25) ? otherCourse(meet.course) : meet.course;
    meet.finalCourse = how.percent(25) ? otherCourse(meet.course) : meet.course;
    // The LSC the director types into the results export's box, from a sequence of its own.
    {
        Draw lsc(seed * 2891336453u + 0x3c6ef372u);
        if (lsc.percent(60))
            meet.exportLsc = lsc.pick(QList<QString> { "PC", "NE", "SI" });
    }
    {
        ::Meet row;
        row.setDB(db);
        row.openTable();
        row.setCoursekey(meet.course);
        row.setMeetDate(MeetDate);
        row.setEndDate(MeetDate.addDays(2));
        row.setMeetname(QStringLiteral("Generated Open %1").arg(seed));
    }
    const QString courseNames[] = { {}, "yds", "lcm", "scm" };

    auto insert = [&](const QString &sql, const QVariantList &values) {
        db.exec(sql, values);
        return int(db.lastInsertRowId());
    };

    // Clubs, typed in the club window: some without an LSC; some without a coach, a contact
    // or a phone (drawn from a sequence of their own).
    const int clubCount = draw.between(2, 3);
    const QStringList codes { "SEA", "RVR", "LAKE" };
    Draw reach(seed * 3266489917u + 0x165667b1u);
    for (int c = 0; c < clubCount; ++c) {
        MeetGenerator::Desk::Club club { codes.at(c), codes.at(c) + " Swim Club",
            codes.at(c) + " SC", how.percent(40) ? QString() : QStringLiteral("PC"),
            QStringLiteral("Pat Coach"), QStringLiteral("Lee Contact"),
            QStringLiteral("%1 Pool Road").arg(c + 1), "Town", "CA",
            QStringLiteral("9400%1").arg(c) };
        if (reach.percent(30))
            club.coach.clear();
        if (reach.percent(25))
            club.contact.clear();
        if (!reach.percent(30))
            club.phone = reach.percent(30) ? QStringLiteral("555%1").arg(1000 + c)
                                           : QStringLiteral("415-555-%1").arg(2000 + c);
        if (reach.percent(50))
            club.fax = QStringLiteral("415-555-%1").arg(3000 + c);
        if (reach.percent(50))
            club.email = QStringLiteral("club%1@example.org").arg(c + 1);
        meet.clubKeys << desk.addClub(club);
    }

    // Events: individual ones of both sexes, some with finals, one diving event, relays of girls,
    // boys and mixed.
    QList<EventRow> events;
    int number = 100 + draw.below(50);
    auto addEvent = [&](Draw &d, const QString &sex, int distance, int stroke, bool final) {
        EventRow e { 0, QString::number(number), sex, distance, stroke, final, &d == &more };
        e.key = insert("INSERT INTO Events (EventNumber, strokeKey, Distance, Minage, Maxage, Sex, "
                       "SeedCourseKey, SlowCut, FastCut, Final, Price, TimeTrial, Scoring, "
                       "HeatsAtNight, ScoreNameKey) VALUES (?, ?, ?, 0, 18, ?, 1, 0, 0, ?, 0, 0, "
                       "-1, 0, 1)",
            { QString::number(number), stroke, distance, sex, final ? -1 : 0 });
        number += 1 + d.below(3);
        events << e;
        meet.eventKeys << e.key;
        if (final)
            meet.finalsEventKeys << e.key;
        if (stroke >= 6 && stroke <= 7)
            meet.relayEventKeys << e.key;
        if (stroke == 8)
            meet.divingEventKeys << e.key;
    };
    for (const QString &sex : { QStringLiteral("F"), QStringLiteral("M") }) {
        addEvent(draw, sex, 50, 1, true);
        addEvent(draw, sex, draw.pick(QList<int> { 100, 200 }), 1 + draw.below(5), false);
        addEvent(draw, sex, 100, 2 + draw.below(3), draw.percent(50));
    }
    addEvent(draw, draw.percent(50) ? "F" : "M", 1, 8, draw.percent(50));
    addEvent(draw, "F", 200, 6, false);
    addEvent(draw, "M", 200, 7, false);
    addEvent(draw, draw.percent(50) ? "F" : "M", 400, 6, true);
    // A mixed relay ("N"), which the desk enters with girls', boys' and mixed teams.
    addEvent(
        more, "N", more.pick(QList<int> { 200, 200, 400 }), 6 + more.below(2), more.percent(30));

    // Swimmers of each club.
    QHash<int, QList<SwimmerRow>> clubSwimmers;
    QSet<QString> ids;
    // Most IDs are the federation's: the birth date, then the first letters of the legal first
    // name, the initial and the last name ("061210JONASMYT"); others are of letters that say
    // nothing of the name.
    auto newId = [&](Draw &d, const QDate &born, const Name &name) {
        for (;;) {
            QString id = born.toString("MMddyy");
            for (int i = 0; i < 8; ++i)
                id += QChar(i == 7 && d.percent(30) ? u'*' : char16_t(u'A' + d.below(26)));
            if (more.percent(60)) {
                auto letters = [](const QString &text, int n) {
                    QString out;
                    for (const QChar c : text.normalized(QString::NormalizationForm_D).toUpper())
                        if (c >= u'A' && c <= u'Z' && out.size() < n)
                            out += c;
                    return out.leftJustified(n, u'*');
                };
                id = born.toString("MMddyy")
                    + letters(name.legal.isEmpty() ? name.first : name.legal, 3)
                    + letters(name.initial, 1) + letters(name.last, 4);
            }
            if (!ids.contains(id)) {
                ids.insert(id);
                meet.drawnBirths.insert(id.toUpper(), born);
                return id;
            }
        }
    };
    // Namesakes told apart by one thing alone draw from a sequence of their own.
    Draw apart(seed * 3674653429u + 0x4f1bbcdcu);
    auto drawOf = [&](const SwimmerRow &s) -> Draw & {
        return s.own ? *s.own : s.later ? more : draw;
    };
    // The case IDs are typed in, and the seeds of a club's two relay teams of one letter in one
    // relay, from sequences of their own.
    Draw idCase(seed * 668265263u + 0x7f4a7c15u);
    Draw sameSeed(seed * 1103515245u + 12345u);
    // Every swimmer and relay team the desk or a file added, so a typed one the desk took for
    // another shows.
    QSet<int> known;
    // A swimmer typed at the desk (relay-only ones saved before they enter anything), or one a
    // club's file adds; the names as stored come back into the row.
    auto addSwimmer
        = [&](int club, SwimmerRow &s, bool attached) {
              const QDate birthday = s.birthday == ZeroDate ? QDate() : s.birthday;
              if (s.fromFile) {
                  Swimmers swimmers;
                  swimmers.setDB(db);
                  QString sex = s.sex;
                  s.key = swimmers.insertSwimmer(s.name.first, s.name.initial, s.name.last,
                      s.name.legal, s.age, birthday, sex, s.id, club, { attached, false });
                  if (s.relayOnly)
                      db.exec("UPDATE Swimmer SET RelayOnly = -1 WHERE SwimmerKey = ?", { s.key });
              } else {
                  // Some IDs typed in small letters.
                  s.key = desk.addSwimmer(club,
                      { s.name.first, s.name.initial, s.name.last, s.name.legal, s.sex, s.age,
                          birthday, idCase.percent(12) ? s.id.toLower() : s.id, attached });
                  if (s.key <= 0 || known.contains(s.key))
                      ADD_FAILURE()
                          << "seed " << seed << ": the desk did not add "
                          << (s.name.first + " " + s.name.initial + " " + s.name.last).toStdString()
                          << " as typed (it shows swimmer " << s.key << ")";
                  if (s.capitals)
                      desk.saveNames(club, s.key, false, s.name.first, s.name.last);
                  if (s.relayOnly) {
                      auto q = db.prepareFresh(
                          "SELECT Frname, Lname FROM Swimmer WHERE SwimmerKey = ?");
                      q->bindAll({ s.key });
                      if (q->step())
                          desk.saveNames(club, s.key, false, q->textValue(0), q->textValue(1));
                  }
              }
              known.insert(s.key);
              auto q = db.prepareFresh(
                  "SELECT Frname, Lname, IFNULL(LegalName, '') FROM Swimmer WHERE SwimmerKey = ?");
              q->bindAll({ s.key });
              if (q->step())
                  s.name = { q->textValue(1), q->textValue(0), q->textValue(2), s.name.initial };
          };
    for (int club : meet.clubKeys) {
        QList<SwimmerRow> &kids = clubSwimmers[club];
        const Person personOf = [&](Draw &d, const Name &name, const QString &sex, bool withId,
                                    bool withBirthday, bool relayOnly) -> SwimmerRow & {
            SwimmerRow s;
            s.name = name;
            s.sex = sex;
            s.age = d.between(6, 18);
            s.capitals = name.first.size() > 1 && name.first == name.first.toUpper()
                && name.last == name.last.toUpper();
            const QDate born = MeetDate.addYears(-s.age).addDays(-1 - d.below(360));
            s.birthday = withBirthday ? born : ZeroDate;
            if (withId)
                s.id = newId(d, born, name);
            s.relayOnly = relayOnly;
            s.later = &d == &more;
            if (&d != &more && &d != &draw)
                s.own = &d;
            kids << s;
            return kids.last();
        };
        auto person = [&](const Name &name, const QString &sex, bool withId, bool withBirthday,
                          bool relayOnly = false) {
            personOf(draw, name, sex, withId, withBirthday, relayOnly);
        };
        auto initial
            = [&]() { return draw.percent(50) ? QString(QChar(u'A' + draw.below(26))) : ""; };
        auto sexOf = [&](const QString &first) { return isGirlName(first) ? "F" : "M"; };
        const int plain = draw.between(5, 8);
        for (int i = 0; i < plain; ++i) {
            const bool girl = draw.percent(50);
            const QString first = draw.percent(25) ? draw.pick(girl ? GirlsTwoWord : BoysTwoWord)
                                                   : draw.pick(girl ? Girls : Boys);
            person({ draw.pick(Lasts), first, {}, initial() }, girl ? "F" : "M", draw.percent(85),
                draw.percent(80));
        }
        // Names the 28 columns cut, at any position from the last name to the initial.
        for (int i = 0, n = draw.between(2, 4); i < n; ++i) {
            const bool girl = draw.percent(50);
            const QString first = draw.percent(40) ? draw.pick(girl ? GirlsTwoWord : BoysTwoWord)
                                                   : draw.pick(girl ? Girls : Boys);
            const QString init = initial();
            const int tail = 2 + int(first.size()) + (init.isEmpty() ? 0 : 2);
            const int over = draw.between(-1, tail + 3);
            const int lastLength = std::clamp(28 + over - tail, 8, int(LongLast.size()));
            QString last = LongLast.left(lastLength);
            if (last.endsWith(u'-'))
                last.chop(1);
            person({ last, first, {}, init }, girl ? "F" : "M", true, draw.percent(70));
        }
        if (draw.percent(70)) {
            const Name n = draw.pick(Accented);
            person(n, sexOf(n.first), draw.percent(80), true);
        }
        if (draw.percent(70)) {
            const Name n = draw.pick(OutsideCodePage);
            person(n, sexOf(n.first), true, draw.percent(60));
        }
        if (draw.percent(70)) {
            const Name n = draw.pick(Preferred);
            person(n, sexOf(n.first), draw.percent(80), true);
        }
        // Siblings whose names the 28 columns make equal: Christopher with an ID, Christina
        // with or without one.
        if (draw.percent(60)) {
            person({ "Featherstonehaugh-Smith", "Christopher", {}, {} }, "M", true, true);
            person({ "Featherstonehaugh-Smith", "Christina", {}, {} }, "F", draw.percent(50),
                draw.percent(50));
        }
        // Namesakes: one with an ID (and maybe a birth date), one without an ID.
        if (draw.percent(70)) {
            const bool girl = draw.percent(50);
            const Name n { draw.pick(Lasts), draw.pick(girl ? Girls : Boys), {}, initial() };
            person(n, girl ? "F" : "M", true, draw.percent(60));
            person(n, girl ? "F" : "M", false, draw.percent(40));
        }
        // Relay-only swimmers, whose "Last, First" passes 28 columns.
        for (int i = 0, n = draw.below(3); i < n; ++i) {
            const bool girl = draw.percent(50);
            person({ LongLast.left(draw.between(20, int(LongLast.size()))),
                       girl ? "Alexandria" : "Maximilian", {}, {} },
                girl ? "F" : "M", true, draw.percent(50), true);
        }
        namesakesByInitial(more, personOf, kids);
        twinsOfOneId(more, personOf, kids, meet.drawnBirths);
        cutNamesWithoutId(more, personOf);
        // A six-year-old without a stored birthday whose ID is dated in 2020 (two digits of the
        // year that are this century's), a relay leg of her club, some of them relay-only.
        if (more.percent(60)) {
            const bool girl = more.percent(50);
            SwimmerRow &s
                = personOf(more, { more.pick(Lasts), more.pick(girl ? Girls : Boys), {}, {} },
                    girl ? "F" : "M", false, false, more.percent(40));
            s.age = 6;
            s.id = newId(more, QDate(2020, 1 + more.below(5), 1 + more.below(28)), s.name);
            s.mustSwimLeg = true;
        }
        // Namesakes of the club (names and initial the same) told apart by one thing alone: the
        // sex (a girl and a boy), the ID (both typed with one, no birthday, one age), the birth
        // date (both typed, one age, no ID) or the age (no ID, no birthday); the second swims
        // the first one's first event where their sex allows.
        if (apart.percent(70)) {
            const int kind = apart.below(4);
            const bool girl = apart.percent(50);
            const Name n { apart.pick(Lasts),
                kind == 0 ? apart.pick(QList<QString> { "Alex", "Sam", "Jordan", "Taylor" })
                          : apart.pick(girl ? Girls : Boys),
                {}, apart.percent(30) ? QString(QChar(u'A' + apart.below(26))) : QString() };
            const QString sex = girl ? "F" : "M";
            const qsizetype one = kids.size();
            personOf(apart, n, sex, false, kind == 2, false);
            personOf(apart, n, kind == 0 ? (girl ? "M" : "F") : sex, false, kind == 2, false);
            SwimmerRow &a = kids[one];
            SwimmerRow &b = kids[one + 1];
            if (kind == 3) {
                while (b.age == a.age)
                    b.age = apart.between(6, 18);
            } else
                b.age = a.age;
            if (kind == 1) {
                const QDate born = MeetDate.addYears(-a.age).addDays(-1 - apart.below(360));
                a.id = newId(apart, born, a.name);
                b.id = newId(apart, born, b.name);
            }
            if (kind == 2)
                do
                    b.birthday = MeetDate.addYears(-b.age).addDays(-1 - apart.below(360));
                while (b.birthday == a.birthday);
            if (kind != 0)
                b.sameEventAs = int(one);
        }

        // No record tells apart two swimmers of one club whose name columns (D0 12-39 as an
        // athlete, with the legal first name; F0 23-50 as a leg, with the stored one), birth
        // date (D0 56-63, F0 66-73), age (D0 64-65, F0 74-75) and sex (D0 66, F0 76) are the
        // same, neither holding an ID: the later one gets one.
        QSet<QString> withoutId;
        for (SwimmerRow &s : kids) {
            if (!s.id.isEmpty())
                continue;
            const QString born = (s.birthday == ZeroDate ? QString() : s.birthday.toString())
                + QStringLiteral(" a%1 %2").arg(s.age).arg(s.sex);
            QStringList written { "F0 " + columnsName(s.name.last, s.name.first, s.name.initial) };
            if (!s.relayOnly)
                written << "D0 "
                        + columnsName(s.name.last,
                            s.name.legal.isEmpty() ? s.name.first : s.name.legal, s.name.initial);
            bool alike = false;
            for (QString &w : written) {
                w = w.toLower() + " b" + born;
                alike = alike || withoutId.contains(w);
            }
            if (alike) {
                const QDate drawn = MeetDate.addYears(-s.age).addDays(-1 - drawOf(s).below(360));
                s.id = newId(drawOf(s), s.birthday == ZeroDate ? drawn : s.birthday, s.name);
            } else
                for (const QString &w : written)
                    withoutId.insert(w);
        }
        // The desk shows the swimmer it holds of the names typed where neither the initial, the
        // sex, the ID nor the birth date typed tells them apart (a blank one fits any): a second
        // swimmer of those names comes in a club's file.
        auto toldApart = [](const SwimmerRow &a, const SwimmerRow &b) {
            return a.sex != b.sex
                || (!a.id.isEmpty() && !b.id.isEmpty()
                    && a.id.compare(b.id, Qt::CaseInsensitive) != 0)
                || (a.birthday != ZeroDate && b.birthday != ZeroDate && a.birthday != b.birthday);
        };
        for (qsizetype i = 0; i < kids.size(); ++i)
            for (qsizetype k = 0; k < i && !kids[i].fromFile; ++k)
                kids[i].fromFile
                    = kids.at(k).name.first.compare(kids.at(i).name.first, Qt::CaseInsensitive) == 0
                    && kids.at(k).name.last.compare(kids.at(i).name.last, Qt::CaseInsensitive) == 0
                    && (kids.at(k).name.initial.isEmpty() || kids.at(i).name.initial.isEmpty()
                        || kids.at(k).name.initial.compare(
                               kids.at(i).name.initial, Qt::CaseInsensitive)
                            == 0)
                    && !toldApart(kids.at(k), kids.at(i));
        for (SwimmerRow &s : kids)
            addSwimmer(club, s, drawOf(s).percent(90));
    }

    // A relay-only leg of one club whose ID a swimmer of another club holds: the same person
    // swimming for both, or another name under the same ID.
    if (meet.clubKeys.size() >= 2 && more.percent(70)) {
        const int from = meet.clubKeys.at(0);
        const int to = meet.clubKeys.at(1);
        QList<SwimmerRow> holders;
        for (const SwimmerRow &s : clubSwimmers.value(from))
            if (!s.id.isEmpty() && !s.relayOnly)
                holders << s;
        if (!holders.isEmpty()) {
            SwimmerRow s = more.pick(holders);
            if (more.percent(50))
                s.name = { more.pick(Lasts), more.pick(s.sex == "F" ? Girls : Boys), {}, {} };
            s.relayOnly = true;
            s.later = true;
            s.mustSwimLeg = true;
            s.sameEventAs = -1;
            for (const SwimmerRow &o : clubSwimmers.value(to))
                s.fromFile = s.fromFile
                    || (o.name.first.compare(s.name.first, Qt::CaseInsensitive) == 0
                        && o.name.last.compare(s.name.last, Qt::CaseInsensitive) == 0);
            addSwimmer(to, s, true);
            clubSwimmers[to] << s;
        }
    }

    // Swims: a swim is in the course of its round (a timed final's, a swim-off's and a relay's
    // the meet's, an individual prelim's and final's as the results export states them); one
    // not swum keeps its seed's, as the desk entered it. The desk made each entry's first swim:
    // it is swum in place.
    QSet<int> relayEntries;
    auto courseOf = [&](int raceType, float result, int entry) {
        if (result >= NoTime)
            return db.scalar("SELECT SeedCourse FROM Entry WHERE Entrykey = ?", { entry }).toInt();
        if (relayEntries.contains(entry))
            return meet.course;
        return raceType == 2 ? meet.prelimCourse : raceType == 3 ? meet.finalCourse : meet.course;
    };
    auto swimFirst = [&](int resultKey, int entry, int raceType, float result, bool dq,
                         bool scratch, int heat, int lane) {
        db.exec("UPDATE Results SET Result = ?, PrelimSeed = 0, Backup = ?, CourseKey = ?, "
                "Place = 0, Judges = 0, DQ = ?, Scratch = ? WHERE ResultKey = ? AND raceType = ?",
            { result, result, courseOf(raceType, result, entry), dq ? -1 : 0, scratch ? -1 : 0,
                resultKey, raceType });
        db.exec(
            "UPDATE Seeding SET Heat = ?, Lane = ? WHERE ResultKey = ?", { heat, lane, resultKey });
    };
    auto addSwim = [&](int entry, int raceType, float result, bool dq, bool scratch, int heat,
                       int lane) {
        const int rk = insert("INSERT INTO Results (Entrykey, Result, PrelimSeed, Backup, "
                              "CourseKey, Place, Judges, DQ, Scratch, raceType) VALUES (?, ?, 0, "
                              "?, ?, 0, 0, ?, ?, ?)",
            { entry, result, result, courseOf(raceType, result, entry), dq ? -1 : 0,
                scratch ? -1 : 0, raceType });
        insert("INSERT INTO Seeding (ResultKey, Heat, Lane) VALUES (?, ?, ?)", { rk, heat, lane });
        return rk;
    };
    auto addSplits = [&](Draw &d, int resultKey, int distance, bool relay, float result) {
        const int count = distance / meet.splitDistance;
        if (count < 1 || result >= NoTime || !d.percent(50))
            return;
        const double total = seconds(result);
        std::map<int, double> taken;
        for (int k = 1; k <= count; ++k) {
            // Blank slots: a split not taken.
            if (count > 1 && d.percent(15))
                continue;
            taken[k] = k == count ? total : total * k / count * (0.97 + 0.02 * d.unit());
        }
        if (meet.splitDistance == 25) {
            // A first 25 of 11.00 or less: an older swimmer's, a relay's lead-off.
            if (taken.count(1) && taken.size() > 1 && more.percent(relay ? 40 : 25))
                taken[1] = more.percent(15) ? 11.0 : 10.0 + std::round(more.unit() * 99) / 100;
            // A console's extra touch after the finish.
            if (taken.count(count) && more.percent(relay ? 35 : 8))
                taken[count + 1] = total + 0.3 + std::round(more.unit() * 50) / 100;
        }
        for (const auto &[k, at] : taken)
            insert("INSERT INTO Splits (ResultKey, Time, Sequence) VALUES (?, ?, ?)",
                { resultKey, packTime(at), k });
    };
    static const double per50[] = { 0, 28, 32, 36, 31, 34, 27, 30 };
    auto seedFor = [&](Draw &d, const EventRow &e, int age) -> float {
        if (e.stroke == 8) // points; whole digits past 59 on purpose
            return float(std::round((150.0 + d.unit() * 300.0) * 100.0) / 100.0);
        return packTime(per50[e.stroke] * (e.distance / 50.0) * (1.0 + (18 - age) * 0.03)
            * (1.0 + d.unit() * 0.2));
    };

    // Every swimmer but the relay-only ones enters two or three events of the right sex
    // (divers among them); every swimmer without an ID swims at least one race.
    struct FirstSwim
    {
        int entry = 0;
        int resultKey = 0;
        float result = 0;
        bool dq = false;
        bool scratch = false;
    };
    QHash<int, QList<FirstSwim>> swimsOfEvent;
    QHash<int, int> entryOfResult;
    // At the desk: by the event's number with the seed typed, or from the list of the events
    // the swimmer may enter with the seed (and a course other than the meet's) typed into the
    // grid after.
    for (int club : meet.clubKeys) {
        const QList<SwimmerRow> &kids = clubSwimmers.value(club);
        QHash<int, int> firstEventOf; // index in kids -> event key
        // No record tells apart two D0 records of one event whose name columns fit (the same,
        // or one without the other's middle initial) where no D3 follows, unless their ages or
        // typed birth dates differ: such swimmers of a club enter other events.
        QHash<QString, QList<std::tuple<QString, QString, int, int, QDate>>>
            enteredAs; // (columns, initial, event, age, birthday)
        for (int index = 0; index < kids.size(); ++index) {
            const SwimmerRow &s = kids.at(index);
            if (s.relayOnly)
                continue;
            Draw &d = drawOf(s);
            const QString first = s.name.legal.isEmpty() ? s.name.first : s.name.legal;
            const QString names = columnsName(s.name.last, first, QString()).toLower();
            const QString columns = columnsName(s.name.last, first, s.name.initial).toLower();
            QSet<int> taken;
            for (const auto &[otherColumns, initial, event, age, born] : enteredAs.value(names))
                if ((otherColumns == columns || initial.isEmpty() || s.name.initial.isEmpty())
                    && age == s.age
                    && (born == s.birthday || born == ZeroDate || s.birthday == ZeroDate))
                    taken.insert(event);
            QList<EventRow> open;
            for (const EventRow &e : events)
                if (e.sex == s.sex && e.stroke < 6 && !taken.contains(e.key))
                    open << e;
            if (std::all_of(
                    open.cbegin(), open.cend(), [](const EventRow &e) { return e.stroke == 8; }))
                open.clear();
            const int n = std::min<int>(d.between(2, 3), int(open.size()));
            for (int i = 0; i < n; ++i) {
                int at = d.below(int(open.size()));
                if (i == 0)
                    while (open.at(at).stroke == 8)
                        at = d.below(int(open.size()));
                if (i == 0 && s.sameEventAs >= 0) {
                    for (int o = 0; o < open.size(); ++o)
                        if (open.at(o).key == firstEventOf.value(s.sameEventAs))
                            at = o;
                }
                const EventRow e = open.takeAt(at);
                if (i == 0)
                    firstEventOf.insert(index, e.key);
                enteredAs[names].append({ columns, s.name.initial, e.key, s.age, s.birthday });
                int course = meet.course;
                if (d.percent(12))
                    course = 1 + (meet.course + d.below(2)) % 3;
                const float seed = d.percent(6) ? NoTime : seedFor(d, e, s.age);
                const QString typed = typedSeed(seed, e.stroke == 8);
                if (course != meet.course)
                    desk.enterFromList(club, s.key, false, e.key, typed, courseNames[course]);
                else if (how.percent(40))
                    desk.enterByNumber(club, s.key, false, e.number, typed);
                else
                    desk.enterFromList(
                        club, s.key, false, e.key, seed < NoTime ? typed : QString());
            }
        }
    }

    // Relay teams the desk makes (one or two letters per club and relay event), entered from
    // the desk's list of the relays each may swim; each swims with 0 to 5 legs of its club's
    // swimmers of the event's sex (any in a mixed relay), relay-only ones among them.
    QHash<int, QList<int>> legsOfSwim; // result key -> swimmer keys in leg order
    QHash<int, int> finalOf; // a relay's first swim -> its final
    QHash<int, int> teamOfEntry;
    QHash<QString, int> relayTeams;
    QList<std::pair<int, int>> teams; // club, team: in the order the desk added them
    auto relaySeed = [&](Draw &d, const EventRow &e) {
        return typedSeed(packTime(seconds(seedFor(d, e, 16)) * 0.97), false);
    };
    for (const EventRow &e : events) {
        if (e.stroke < 6 || e.stroke > 7)
            continue;
        Draw &d = e.later ? more : draw;
        for (int club : meet.clubKeys) {
            const int letters = d.between(1, 2);
            // In a mixed relay, a club's girls' and boys' team of one letter.
            const bool oneLetter = e.sex == "N" && letters == 2 && more.percent(40);
            // Some of them entered with one seed: told apart by their seats and legs alone.
            const bool oneSeed = oneLetter && sameSeed.percent(30);
            QString firstSeed;
            for (int l = 0; l < letters; ++l) {
                // One relay team per club, letter and sex swims every relay it enters under that
                // letter; the desk enters girls' and boys' teams in mixed relays.
                const int letter = oneLetter ? 0 : l;
                QString teamSex = e.sex;
                if (e.sex == "N")
                    teamSex = oneLetter ? QString(l == 0 ? "F" : "M")
                                        : more.pick(QList<QString> { "F", "M" });
                const QString teamName
                    = QStringLiteral("%1 %2 %3").arg(club).arg(letter).arg(teamSex);
                int team = relayTeams.value(teamName);
                if (team == 0) {
                    const QString typed = QString(QChar(u'A' + letter));
                    team = relayTeams[teamName] = desk.addRelayTeam(
                        club, codes.at(meet.clubKeys.indexOf(club)) + " SC", typed, teamSex);
                    if (team <= 0 || known.contains(team))
                        ADD_FAILURE() << "seed " << seed << ": the desk did not add the relay team "
                                      << typed.toStdString() << " of sex " << teamSex.toStdString()
                                      << " (it shows " << team << ")";
                    known.insert(team);
                    teams.append({ club, team });
                }
                const QString typed = relaySeed(d, e);
                desk.enterFromList(club, team, true, e.key, oneSeed && l == 1 ? firstSeed : typed);
                firstSeed = typed;
            }
        }
    }
    // Some teams are entered in one more relay the desk's list offers them.
    for (const auto &[club, team] : std::as_const(teams)) {
        if (!how.percent(25))
            continue;
        const QList<int> offered = desk.offered(club, team, true);
        if (offered.isEmpty())
            continue;
        const int event = how.pick(offered);
        for (const EventRow &e : events)
            if (e.key == event)
                desk.enterFromList(club, team, true, event, relaySeed(how, e));
    }

    // What the desk entered, in the order it entered it.
    {
        auto q = db.prepareFresh(
            "SELECT Entry.EventKey, Entry.Entrykey, Results.ResultKey, Swimmer.TeamKey, "
            "IFNULL(Swimmer.RelayTeam, 0) FROM Entry JOIN Results ON Results.Entrykey = "
            "Entry.Entrykey JOIN Swimmer ON Swimmer.SwimmerKey = Entry.SwimmerKey WHERE "
            "Results.raceType IN (1, 2) ORDER BY Entry.Entrykey");
        while (q->step()) {
            swimsOfEvent[q->intValue(0)] << FirstSwim { q->intValue(1), q->intValue(2) };
            if (q->intValue(4) != 0) {
                teamOfEntry.insert(q->intValue(1), q->intValue(3));
                relayEntries.insert(q->intValue(1));
            }
        }
    }

    Transaction tx(db);

    // First swims: heats in seed order, slowest heat first; results near the seed.
    for (const EventRow &e : events) {
        Draw &d = e.later ? more : draw;
        QList<FirstSwim> &swims = swimsOfEvent[e.key];
        const bool relay = e.stroke == 6 || e.stroke == 7;
        const bool diving = e.stroke == 8;
        int lane = 0;
        int heat = 1;
        QList<float> earlier;
        for (FirstSwim &f : swims) {
            const float seed = float(
                db.scalar("SELECT SeedTime FROM Entry WHERE Entrykey = ?", { f.entry }).toDouble());
            f.scratch = !relay && d.percent(5);
            float result = NoTime;
            if (!f.scratch && (relay || !d.percent(4))) {
                if (diving) {
                    result = float(std::round((150.0 + d.unit() * 300.0) * 100.0) / 100.0);
                } else {
                    const double base = seed < NoTime ? seconds(seed)
                                                      : per50[e.stroke] * (e.distance / 50.0) * 1.2;
                    result = packTime(std::round(base * (0.97 + 0.06 * d.unit()) * 10) / 10);
                }
                // Ties: the time of an earlier swim of the event.
                if (!earlier.isEmpty() && d.percent(12))
                    result = d.pick(earlier);
                earlier << result;
                f.dq = d.percent(6);
            }
            f.result = result;
            if (!f.scratch && ++lane > meet.lanes) {
                lane = 1;
                ++heat;
            }
            swimFirst(f.resultKey, f.entry, e.final ? 2 : 1, result, f.dq, f.scratch,
                f.scratch ? 0 : heat, f.scratch ? 0 : lane);
            entryOfResult.insert(f.resultKey, f.entry);
            if (!diving)
                addSplits(d, f.resultKey, e.distance, relay, result);
        }

        // Swim-offs of tied first swims (of a timed final or a prelim), one tie per event at
        // most. The ties in time order, so the same seed makes the same swim-offs.
        std::map<float, QList<FirstSwim>> byTime;
        for (const FirstSwim &f : swims)
            if (!f.dq && !f.scratch && f.result < NoTime)
                byTime[f.result] << f;
        for (const auto &[time, tied] : byTime) {
            if (tied.size() < 2 || diving || !d.percent(60))
                continue;
            int offLane = 0;
            for (const FirstSwim &f : tied) {
                ++offLane;
                addSwim(
                    f.entry, 4, packTime(seconds(time) - 0.1 * offLane), false, false, 1, offLane);
            }
            break;
        }

        // Finals: the fastest first swims, fastest final heat numbered highest.
        if (e.final) {
            QList<FirstSwim> ranked;
            for (const FirstSwim &f : swims)
                if (!f.dq && !f.scratch && f.result < NoTime)
                    ranked << f;
            std::stable_sort(
                ranked.begin(), ranked.end(), [&](const FirstSwim &a, const FirstSwim &b) {
                    return diving ? a.result > b.result : a.result < b.result;
                });
            const int finalists = std::min<int>(
                int(ranked.size()), meet.lanes * meet.finalHeats - d.below(meet.lanes / 2));
            QList<float> finalTimes;
            for (int i = 0; i < finalists; ++i) {
                const FirstSwim &f = ranked.at(i);
                float time
                    = packTime(std::round(seconds(f.result) * (0.97 + 0.05 * d.unit()) * 10) / 10);
                if (!finalTimes.isEmpty() && d.percent(12))
                    time = d.pick(finalTimes);
                finalTimes << time;
                const int rk = addSwim(f.entry, 3, time, d.percent(8), false,
                    meet.finalHeats - i / meet.lanes, 1 + i % meet.lanes);
                entryOfResult.insert(rk, f.entry);
                if (!diving)
                    addSplits(d, rk, e.distance, relay, time);
                if (relay)
                    finalOf.insert(f.resultKey, rk);
            }
        }
    }

    // Legs.
    auto clubKidsOfSex = [&](int club, const QString &sex) {
        QList<int> out;
        for (const SwimmerRow &s : clubSwimmers.value(club))
            if (s.sex == sex || sex == "N")
                out << s.key;
        return out;
    };
    QHash<int, QList<int>> relaysOfClub; // club -> first swims of its relays
    QHash<int, QString> sexOfRelay; // first swim -> event sex
    for (const EventRow &e : events) {
        if (e.stroke < 6 || e.stroke > 7)
            continue;
        Draw &d = e.later ? more : draw;
        for (const FirstSwim &f : swimsOfEvent.value(e.key)) {
            relaysOfClub[teamOfEntry.value(f.entry)] << f.resultKey;
            sexOfRelay.insert(f.resultKey, e.sex);
            QList<int> pool = clubKidsOfSex(teamOfEntry.value(f.entry), e.sex);
            const int count
                = std::min<int>(int(pool.size()), d.pick(QList<int> { 0, 1, 2, 3, 4, 4, 4, 4, 5 }));
            QList<int> legs;
            for (int k = 0; k < count; ++k)
                legs << pool.takeAt(d.below(int(pool.size())));
            legsOfSwim[f.resultKey] = legs;
            if (!finalOf.contains(f.resultKey))
                continue;
            // The final's legs: the prelim's, one of them maybe swapped for a swimmer who swims
            // only the final, the first two maybe changing places.
            QList<int> finalLegs = legs;
            if (!finalLegs.isEmpty() && !pool.isEmpty() && d.percent(50))
                finalLegs[d.below(int(finalLegs.size()))] = pool.takeAt(d.below(int(pool.size())));
            if (finalLegs.size() >= 2 && d.percent(30))
                std::swap(finalLegs[0], finalLegs[1]);
            legsOfSwim[finalOf.value(f.resultKey)] = finalLegs;
        }
    }
    // Swimmers drawn to be legs swim one of their club's relays that their sex may swim.
    for (int club : meet.clubKeys) {
        for (const SwimmerRow &s : clubSwimmers.value(club)) {
            if (!s.mustSwimLeg)
                continue;
            bool swims = false;
            QList<int> open;
            for (int swim : relaysOfClub.value(club)) {
                swims = swims || legsOfSwim.value(swim).contains(s.key);
                if (sexOfRelay.value(swim) == s.sex || sexOfRelay.value(swim) == "N")
                    open << swim;
            }
            if (swims || open.isEmpty())
                continue;
            QList<int> &legs = legsOfSwim[more.pick(open)];
            if (legs.size() < 4)
                legs << s.key;
            else
                legs[more.below(int(legs.size()))] = s.key;
        }
    }
    // In some meets one of a club's two relay teams of one letter in one relay is listed without
    // legs (from a sequence of its own).
    {
        Draw bare(seed * 2862933555u + 0x9e3779b9u);
        std::map<QString, QList<int>> ofLetter; // club|letter|event -> first swims
        auto q = db.prepareFresh(
            "SELECT Results.ResultKey, Swimmer.TeamKey, UPPER(TRIM(Swimmer.Lname)), "
            "Entry.EventKey FROM Results JOIN Entry ON Entry.Entrykey = Results.Entrykey JOIN "
            "Swimmer ON Swimmer.SwimmerKey = Entry.SwimmerKey WHERE IFNULL(Swimmer.RelayTeam, 0) "
            "<> 0 AND Results.raceType IN (1, 2) ORDER BY Results.ResultKey");
        while (q->step())
            ofLetter[q->textValue(1) + "|" + q->textValue(2) + "|" + q->textValue(3)]
                << q->intValue(0);
        for (const auto &[relay, swims] : ofLetter) {
            if (swims.size() != 2 || !bare.percent(50))
                continue;
            const int swim = swims.at(bare.below(2));
            legsOfSwim.remove(swim);
            legsOfSwim.remove(finalOf.value(swim));
        }
    }
    for (auto it = legsOfSwim.constBegin(); it != legsOfSwim.constEnd(); ++it)
        for (int k = 0; k < it->size(); ++k)
            insert("INSERT INTO RelayNames (ResultKey, swimmerKey, \"Order\") VALUES (?, ?, ?)",
                { it.key(), it->at(k), k + 1 });
    meet.lastSplitKey = db.scalar("SELECT IFNULL(MAX(SplitKey), 0) FROM Splits").toInt();
    tx.commit();
    return meet;
}

// ---- What the desk changes after the files were written ----------------------------------------

namespace {

unsigned deskSeed(unsigned seed)
{
    return seed * 40503u + 0x2545f491u;
}

// A letter typed wrong, mended: the first vowel (of the first three letters, where an ID carries
// them) turned into its neighbour ("Smyth" to "Smith").
QString mended(QString name)
{
    static const QHash<QChar, QChar> other { { u'a', u'e' }, { u'e', u'a' }, { u'o', u'u' },
        { u'u', u'o' }, { u'i', u'y' }, { u'y', u'i' } };
    for (qsizetype i = 0; i < name.size() && i < 3; ++i)
        if (other.contains(name.at(i).toLower())) {
            name[i] = name.at(i).isUpper() ? other.value(name.at(i).toLower()).toUpper()
                                           : other.value(name.at(i));
            return name;
        }
    return name.left(29) + QLatin1Char('e');
}

} // namespace

QStringList MeetGenerator::mendNames(Database &db, const Meet &meet, Desk &desk)
{
    Draw draw(deskSeed(meet.seed));
    QStringList renamed;
    // Swimmers who swim and hold an ID no other swimmer holds.
    QList<std::pair<int, QString>> holders;
    {
        auto q = db.prepareFresh(
            "SELECT s.SwimmerKey, s.ID FROM Swimmer s WHERE IFNULL(s.ID, '') <> '' AND "
            "IFNULL(s.RelayTeam, 0) = 0 AND IFNULL(s.RelayOnly, 0) = 0 AND (SELECT COUNT(*) FROM "
            "Swimmer o WHERE UPPER(o.ID) = UPPER(s.ID)) = 1 AND EXISTS "
            "(SELECT 1 FROM Entry WHERE Entry.SwimmerKey = s.SwimmerKey) ORDER BY s.SwimmerKey");
        while (q->step())
            holders.append({ q->intValue(0), q->textValue(1) });
    }
    for (int i = 0, n = std::min<int>(draw.between(1, 2), int(holders.size())); i < n; ++i) {
        const auto [key, id] = holders.takeAt(draw.below(int(holders.size())));
        const bool first = draw.percent(50);
        auto q = db.prepareFresh("SELECT TeamKey, Frname, Lname FROM Swimmer WHERE SwimmerKey = ?");
        q->bindAll({ key });
        if (!q->step())
            continue;
        desk.saveNames(q->intValue(0), key, false,
            first ? mended(q->textValue(1)) : q->textValue(1),
            first ? q->textValue(2) : mended(q->textValue(2)));
        renamed << id.toUpper();
    }

    Transaction tx(db);

    // A split entered in a slot the results file leaves blank: between an individual first
    // swim's first and last split.
    QList<std::pair<int, int>> gaps; // result key, sequence
    {
        auto q = db.prepareFresh(
            "SELECT Splits.ResultKey, Splits.Sequence FROM Splits JOIN Results ON "
            "Results.ResultKey = Splits.ResultKey JOIN Entry ON Entry.Entrykey = "
            "Results.Entrykey JOIN Events ON Events.EventKey = Entry.EventKey WHERE "
            "Results.raceType IN (1, 2) AND Events.strokeKey < 6 ORDER BY Splits.ResultKey, "
            "Splits.Sequence");
        int swim = 0;
        int last = 0;
        while (q->step()) {
            if (q->intValue(0) != swim) {
                swim = q->intValue(0);
                last = q->intValue(1);
                continue;
            }
            for (int k = last + 1; k < q->intValue(1); ++k)
                gaps.append({ swim, k });
            last = q->intValue(1);
        }
    }
    for (int i = 0, n = std::min<int>(draw.between(1, 3), int(gaps.size())); i < n; ++i) {
        const auto [swim, k] = gaps.takeAt(draw.below(int(gaps.size())));
        const double before = seconds(
            float(db.scalar("SELECT Time FROM Splits WHERE ResultKey = ? AND Sequence < ? ORDER BY "
                            "Sequence DESC LIMIT 1",
                        { swim, k })
                      .toDouble()));
        const double after = seconds(
            float(db.scalar("SELECT Time FROM Splits WHERE ResultKey = ? AND Sequence > ? ORDER BY "
                            "Sequence LIMIT 1",
                        { swim, k })
                      .toDouble()));
        db.exec("INSERT INTO Splits (ResultKey, Time, Sequence) VALUES (?, ?, ?)",
            { swim, packTime(std::round((before + after) / 2 * 100) / 100), k });
    }
    tx.commit();
    return renamed;
}

int MeetGenerator::mendNameWithoutId(Database &db, const Meet &meet, Desk &desk, bool seatedOnly)
{
    Draw draw(deskSeed(meet.seed) + (seatedOnly ? 2 : 3));
    // Swimmers without an ID who enter an event; seated only: each swim in a heat and a lane,
    // and no relay leg.
    QList<int> candidates;
    {
        auto q = db.prepareFresh(
            QStringLiteral(
                "SELECT s.SwimmerKey FROM Swimmer s WHERE IFNULL(s.ID, '') = '' AND "
                "IFNULL(s.RelayTeam, 0) = 0 AND IFNULL(s.RelayOnly, 0) = 0 AND EXISTS (SELECT 1 "
                "FROM Entry WHERE Entry.SwimmerKey = s.SwimmerKey)%1 ORDER BY s.SwimmerKey")
                .arg(seatedOnly
                        ? QStringLiteral(
                            " AND NOT EXISTS (SELECT 1 FROM Entry JOIN Results ON "
                            "Results.Entrykey = Entry.Entrykey LEFT JOIN Seeding ON "
                            "Seeding.ResultKey = Results.ResultKey WHERE Entry.SwimmerKey = "
                            "s.SwimmerKey AND (IFNULL(Seeding.Heat, 0) = 0 OR "
                            "IFNULL(Seeding.Lane, 0) = 0)) AND NOT EXISTS (SELECT 1 FROM "
                            "RelayNames WHERE RelayNames.swimmerKey = s.SwimmerKey)")
                        : QString()));
        while (q->step())
            candidates << q->intValue(0);
    }
    if (candidates.isEmpty())
        return 0;
    const int key = draw.pick(candidates);
    const bool first = draw.percent(50);
    auto q = db.prepareFresh("SELECT TeamKey, Frname, Lname FROM Swimmer WHERE SwimmerKey = ?");
    q->bindAll({ key });
    if (!q->step())
        return 0;
    desk.saveNames(q->intValue(0), key, false, first ? mended(q->textValue(1)) : q->textValue(1),
        first ? q->textValue(2) : mended(q->textValue(2)));
    return key;
}

namespace {

// The swimmers a query gives, by key.
QList<int> keysOf(Database &db, const QString &sql)
{
    QList<int> out;
    auto q = db.prepareFresh(sql);
    while (q->step())
        out << q->intValue(0);
    return out;
}

// Every swim of the swimmer in a heat and a lane.
const char *const Seated
    = "NOT EXISTS (SELECT 1 FROM Entry JOIN Results ON Results.Entrykey = Entry.Entrykey LEFT "
      "JOIN Seeding ON Seeding.ResultKey = Results.ResultKey WHERE Entry.SwimmerKey = s.SwimmerKey "
      "AND (IFNULL(Seeding.Heat, 0) = 0 OR IFNULL(Seeding.Lane, 0) = 0))";

} // namespace

int MeetGenerator::correctId(Database &db, const Meet &meet, Desk &desk, const QStringList &renamed)
{
    Draw draw(deskSeed(meet.seed) + 4);
    QList<int> candidates = keysOf(db,
        QStringLiteral(
            "SELECT s.SwimmerKey FROM Swimmer s WHERE LENGTH(IFNULL(s.ID, '')) >= 14 AND "
            "IFNULL(s.RelayTeam, 0) = 0 AND IFNULL(s.RelayOnly, 0) = 0 AND "
            "substr(s.Birthday, 1, 4) >= '1901' AND (SELECT COUNT(*) FROM Swimmer o WHERE UPPER(o.ID) = "
            "UPPER(s.ID)) = 1 AND EXISTS (SELECT 1 FROM Entry WHERE Entry.SwimmerKey = "
            "s.SwimmerKey) AND %1 ORDER BY s.SwimmerKey")
            .arg(QLatin1String(Seated)));
    // A swimmer whose name the desk mended too: the older files' names and ID both differ from
    // the desk's, and such a record is another swimmer.
    candidates.removeIf([&](int key) {
        return renamed.contains(
            db.scalar("SELECT ID FROM Swimmer WHERE SwimmerKey = ?", { key }).toString().toUpper());
    });
    if (candidates.isEmpty())
        return 0;
    const int key = draw.pick(candidates);
    auto q = db.prepareFresh("SELECT TeamKey, ID FROM Swimmer WHERE SwimmerKey = ?");
    q->bindAll({ key });
    if (!q->step())
        return 0;
    // A letter of the last name's part typed anew (the date stays).
    QString id = q->textValue(1).toUpper();
    QList<qsizetype> letters;
    for (qsizetype at = 10; at < 14 && at < id.size(); ++at)
        if (id.at(at) >= u'A' && id.at(at) <= u'Z')
            letters << at;
    if (letters.isEmpty())
        return 0;
    const qsizetype at = draw.pick(letters);
    id[at] = id.at(at) == u'Z' ? u'B' : QChar(id.at(at).unicode() + 1);
    desk.saveId(q->intValue(0), key, id);
    return key;
}

int MeetGenerator::mendNamesake(Database &db, const Meet &meet, Desk &desk)
{
    Draw draw(deskSeed(meet.seed) + 5);
    const QList<int> candidates = keysOf(db,
        QStringLiteral(
            "SELECT DISTINCT s.SwimmerKey FROM Swimmer s JOIN Swimmer o ON o.TeamKey = s.TeamKey "
            "AND o.SwimmerKey <> s.SwimmerKey AND UPPER(o.Frname) = UPPER(s.Frname) AND "
            "UPPER(o.Lname) = UPPER(s.Lname) JOIN Entry es ON es.SwimmerKey = s.SwimmerKey JOIN "
            "Entry eo ON eo.SwimmerKey = o.SwimmerKey AND eo.EventKey = es.EventKey WHERE "
            "IFNULL(s.RelayTeam, 0) = 0 AND %1 ORDER BY s.SwimmerKey")
            .arg(QLatin1String(Seated)));
    if (candidates.isEmpty())
        return 0;
    const int key = draw.pick(candidates);
    auto q = db.prepareFresh("SELECT TeamKey, Frname, Lname FROM Swimmer WHERE SwimmerKey = ?");
    q->bindAll({ key });
    if (!q->step())
        return 0;
    desk.saveNames(q->intValue(0), key, false, mended(q->textValue(1)), q->textValue(2));
    return key;
}

int MeetGenerator::mendAge(Database &db, const Meet &meet, Desk &desk)
{
    Draw draw(deskSeed(meet.seed) + 6);
    const QList<int> candidates = keysOf(db,
        QStringLiteral("SELECT s.SwimmerKey FROM Swimmer s WHERE IFNULL(s.ID, '') = '' AND IFNULL(s.RelayTeam, "
        "0) = 0 AND IFNULL(s.RelayOnly, 0) = 0 AND IFNULL(substr(s.Birthday, 1, 4), '') < '1901' "
        "AND EXISTS (SELECT 1 FROM Entry WHERE Entry.SwimmerKey = s.SwimmerKey) AND NOT EXISTS "
        "(SELECT 1 FROM Swimmer o WHERE o.TeamKey = s.TeamKey AND o.SwimmerKey <> s.SwimmerKey "
        "AND UPPER(o.Frname) = UPPER(s.Frname) AND UPPER(substr(o.Lname, 1, 10)) = "
        "UPPER(substr(s.Lname, 1, 10))) ORDER BY s.SwimmerKey"));
    if (candidates.isEmpty())
        return 0;
    const int key = draw.pick(candidates);
    auto q = db.prepareFresh("SELECT TeamKey, AgeClass FROM Swimmer WHERE SwimmerKey = ?");
    q->bindAll({ key });
    if (!q->step())
        return 0;
    const int age = q->intValue(1);
    desk.saveAge(q->intValue(0), key, age >= 18 ? age - 1 : age + 1);
    return key;
}

QList<int> MeetGenerator::correctIdsAndBirthDates(Database &db, const Meet &meet, Desk &desk,
    const QStringList &renamed, const QList<int> &besides)
{
    Draw draw(deskSeed(meet.seed) + 7);
    QList<int> corrected = besides;
    // Swimmers who swim in heats and lanes, none renamed or corrected already; with an ID no
    // other swimmer holds (`withId`), and a stored birthday or none.
    auto candidates = [&](const QString &where) {
        QList<int> keys = keysOf(db,
            QStringLiteral("SELECT s.SwimmerKey FROM Swimmer s WHERE IFNULL(s.RelayTeam, 0) = 0 "
                           "AND IFNULL(s.RelayOnly, 0) = 0 AND EXISTS (SELECT 1 FROM Entry WHERE "
                           "Entry.SwimmerKey = s.SwimmerKey) AND %1 AND %2 ORDER BY s.SwimmerKey")
                .arg(QLatin1String(Seated), where));
        keys.removeIf([&](int key) {
            return corrected.contains(key)
                || renamed.contains(db.scalar("SELECT UPPER(IFNULL(ID, '')) FROM Swimmer WHERE "
                                              "SwimmerKey = ?",
                                          { key })
                                        .toString());
        });
        return keys;
    };
    const QString uniqueId = QStringLiteral(
        "LENGTH(IFNULL(s.ID, '')) >= 14 AND (SELECT COUNT(*) FROM Swimmer o WHERE UPPER(o.ID) = "
        "UPPER(s.ID)) = 1");
    const QString noBirthday = QStringLiteral("IFNULL(substr(s.Birthday, 1, 4), '') < '1901'");
    const QString birthday = QStringLiteral("substr(s.Birthday, 1, 4) >= '1901'");
    auto typeId = [&](int key, const std::function<QString(QString)> &change) {
        auto q = db.prepareFresh("SELECT TeamKey, UPPER(ID) FROM Swimmer WHERE SwimmerKey = ?");
        q->bindAll({ key });
        if (!q->step())
            return;
        const QString id = change(q->textValue(1));
        if (id.isEmpty() || id == q->textValue(1))
            return;
        desk.saveId(q->intValue(0), key, id);
        corrected << key;
    };
    // A letter of the name part of an ID whose date is all the files give of her birth date.
    if (const QList<int> keys = candidates(uniqueId + " AND " + noBirthday); !keys.isEmpty())
        typeId(draw.pick(keys), [&](QString id) {
            QList<qsizetype> letters;
            for (qsizetype at = 6; at < 14 && at < id.size(); ++at)
                if (id.at(at) >= u'A' && id.at(at) <= u'Z')
                    letters << at;
            if (letters.isEmpty())
                return QString();
            const qsizetype at = draw.pick(letters);
            id[at] = id.at(at) == u'Z' ? u'B' : QChar(id.at(at).unicode() + 1);
            return id;
        });
    // The day of an ID's birth date typed anew (the files written before give the other).
    if (const QList<int> keys = candidates(uniqueId); !keys.isEmpty())
        typeId(draw.pick(keys), [&](QString id) {
            const QDate born = QDate::fromString(id.left(6), QStringLiteral("MMddyy"));
            if (!born.isValid())
                return QString();
            const QDate other = born.addDays(born.day() < 28 ? 1 : -1);
            return other.toString(QStringLiteral("MMdd")) + id.mid(4);
        });
    // A stored birthday corrected to the day before, where that leaves her age on the meet
    // date as it was.
    if (QList<int> keys = candidates(birthday); !keys.isEmpty()) {
        auto bornOf = [&](int key) {
            return QDate::fromString(
                db.scalar("SELECT substr(Birthday, 1, 10) FROM Swimmer WHERE SwimmerKey = ?",
                      { key })
                    .toString(),
                Qt::ISODate);
        };
        auto ageOn = [](const QDate &born) {
            return MeetDate.year() - born.year()
                - (MeetDate.month() * 100 + MeetDate.day() < born.month() * 100 + born.day() ? 1
                                                                                             : 0);
        };
        keys.removeIf([&](int key) {
            const QDate born = bornOf(key);
            return !born.isValid() || ageOn(born) != ageOn(born.addDays(-1));
        });
        if (!keys.isEmpty()) {
            const int key = draw.pick(keys);
            const int club = db.scalar("SELECT TeamKey FROM Swimmer WHERE SwimmerKey = ?", { key })
                                 .toInt();
            desk.saveBirthday(club, key, bornOf(key).addDays(-1));
            corrected << key;
        }
    }
    for (int key : besides)
        corrected.removeOne(key);
    return corrected;
}

MeetGenerator::DeckEntry MeetGenerator::enterAtTheDeck(Database &db, const Meet &meet, Desk &desk)
{
    Draw draw(deskSeed(meet.seed) + 8);
    // First swims of timed finals (no finals) swum with a time in a heat and lane, of individual
    // swimming events.
    // Of those, the swimmer's first swim the results file lists (her entry of the lowest event
    // key: her first D0, which her D3 follows; the D0s after it of her columns are hers without a
    // look-up).
    QList<int> swims;
    QList<int> firstListed;
    {
        auto q = db.prepareFresh(
            "SELECT Results.ResultKey, Entry.EventKey = (SELECT MIN(Other.EventKey) FROM Entry "
            "Other JOIN Events OtherEvent ON OtherEvent.EventKey = Other.EventKey WHERE "
            "Other.SwimmerKey = Entry.SwimmerKey AND OtherEvent.strokeKey < 6) FROM Results JOIN "
            "Entry ON Entry.Entrykey = Results.Entrykey JOIN Events ON Events.EventKey = "
            "Entry.EventKey JOIN Seeding ON Seeding.ResultKey = Results.ResultKey JOIN Swimmer ON "
            "Swimmer.SwimmerKey = Entry.SwimmerKey WHERE Results.raceType = 1 AND "
            "Events.strokeKey < 6 AND Results.Result > 0 AND Results.Result < 10000 AND "
            "Results.DQ = 0 AND Results.Scratch = 0 AND Seeding.Heat > 0 AND Seeding.Lane > 0 AND "
            "IFNULL(Swimmer.RelayTeam, 0) = 0 ORDER BY Results.ResultKey");
        while (q->step()) {
            swims << q->intValue(0);
            if (q->intValue(1) != 0)
                firstListed << q->intValue(0);
        }
    }
    if (swims.isEmpty())
        return {};
    int swim = draw.pick(swims);
    // In some meets the deck entry takes the scratched swimmer's first name: then the swim is
    // her first listed, so that her record is looked up by its names and seat.
    const bool sameFirst = draw.percent(50);
    if (sameFirst && !firstListed.isEmpty())
        swim = draw.pick(firstListed);
    auto q = db.prepareFresh(
        "SELECT Swimmer.TeamKey, Swimmer.Sex, Swimmer.AgeClass, Events.EventNumber, "
        "Results.Result, Seeding.Heat, Seeding.Lane, Results.CourseKey, TRIM(IFNULL("
        "Swimmer.Frname, '')) FROM Results JOIN Entry ON Entry.Entrykey = Results.Entrykey JOIN "
        "Events ON Events.EventKey = Entry.EventKey JOIN Seeding ON Seeding.ResultKey = "
        "Results.ResultKey JOIN Swimmer ON Swimmer.SwimmerKey = Entry.SwimmerKey WHERE "
        "Results.ResultKey = ?");
    q->bindAll({ swim });
    if (!q->step())
        return {};
    const int club = q->intValue(0);
    const QString sex = q->textValue(1);
    const int age = q->intValue(2);
    const QString number = q->textValue(3);
    const float result = float(q->value(4).toDouble());
    const int heat = q->intValue(5);
    const int lane = q->intValue(6);
    const int course = q->intValue(7);
    // A last name no swimmer of the meet holds, nor any name a file of it gives; in some meets
    // the scratched swimmer's first name (where it is a name of two letters or more), else one
    // no swimmer holds: the seat, her age and a first name agree with the scratched swimmer's
    // record, and her whole names name the scratched swimmer before the seat names anybody.
    const QString herFirst = q->textValue(8);
    const int deck = desk.addSwimmer(club,
        { sameFirst && herFirst.size() >= 2 ? herFirst
                : sex == "F"                ? QStringLiteral("Wren")
                                            : QStringLiteral("Ulric"),
            {}, QStringLiteral("Deckhand"), {}, sex, age, {}, {}, true });
    if (deck <= 0)
        return {};
    desk.enterByNumber(club, deck, false, number, {});
    const int deckSwim = db.scalar("SELECT Results.ResultKey FROM Results JOIN Entry ON "
                                   "Entry.Entrykey = Results.Entrykey WHERE Entry.SwimmerKey = ? "
                                   "AND Results.raceType IN (1, 2)",
                                 { deck })
                             .toInt();
    if (deckSwim <= 0)
        return {};
    const float corrected = packTime(seconds(result) + 0.05);
    Transaction tx(db);
    // The swimmer scratched, her seat given to the deck entry; the time typed, then corrected.
    db.exec("UPDATE Results SET Scratch = -1, Result = 10000, Backup = 10000 WHERE ResultKey = ?",
        { swim });
    db.exec("UPDATE Seeding SET Heat = 0, Lane = 0 WHERE ResultKey = ?", { swim });
    db.exec("UPDATE Results SET Result = ?, Backup = ?, CourseKey = ? WHERE ResultKey = ?",
        { corrected, result, course, deckSwim });
    db.exec("UPDATE Seeding SET Heat = ?, Lane = ? WHERE ResultKey = ?", { heat, lane, deckSwim });
    tx.commit();
    return { swim, deckSwim, corrected };
}

std::pair<int, int> MeetGenerator::seedRelayAsSwum(Database &db, const Meet &meet)
{
    Draw draw(deskSeed(meet.seed) + 9);
    QList<std::pair<int, int>> relays; // club, first swim
    {
        auto q = db.prepareFresh(
            "SELECT Swimmer.TeamKey, Results.ResultKey FROM Results JOIN Entry ON "
            "Entry.Entrykey = Results.Entrykey JOIN Swimmer ON Swimmer.SwimmerKey = "
            "Entry.SwimmerKey WHERE IFNULL(Swimmer.RelayTeam, 0) <> 0 AND Results.raceType = 1 "
            "AND Results.Result > 0 AND Results.Result < 10000 AND EXISTS (SELECT 1 FROM "
            "RelayNames WHERE RelayNames.ResultKey = Results.ResultKey) ORDER BY "
            "Results.ResultKey");
        while (q->step())
            relays.append({ q->intValue(0), q->intValue(1) });
    }
    if (relays.isEmpty())
        return {};
    const auto [club, swim] = draw.pick(relays);
    db.exec("UPDATE Entry SET SeedTime = (SELECT Result FROM Results WHERE ResultKey = ?) WHERE "
            "Entrykey = (SELECT Entrykey FROM Results WHERE ResultKey = ?)",
        { swim, swim });
    return { club, swim };
}

void MeetGenerator::substituteLeg(Database &db, const Meet &meet, int relaySwim)
{
    Draw draw(deskSeed(meet.seed) + 10);
    const QList<int> legs = keysOf(db,
        QStringLiteral("SELECT swimmerKey FROM RelayNames WHERE ResultKey = %1 ORDER BY "
                       "\"Order\"")
            .arg(relaySwim));
    // Clubmates of the relay's sex (any in a mixed relay) who swim none of its legs.
    const QList<int> others = keysOf(db,
        QStringLiteral(
            "SELECT s.SwimmerKey FROM Swimmer s JOIN Swimmer team ON team.TeamKey = s.TeamKey "
            "JOIN Entry ON Entry.SwimmerKey = team.SwimmerKey JOIN Results ON Results.Entrykey = "
            "Entry.Entrykey JOIN Events ON Events.EventKey = Entry.EventKey WHERE "
            "Results.ResultKey = %1 AND IFNULL(s.RelayTeam, 0) = 0 AND (Events.Sex = 'N' OR "
            "s.Sex = Events.Sex) AND s.SwimmerKey NOT IN (SELECT swimmerKey FROM RelayNames WHERE "
            "ResultKey IN (SELECT r.ResultKey FROM Results r WHERE r.Entrykey = "
            "Results.Entrykey)) ORDER BY s.SwimmerKey")
            .arg(relaySwim));
    if (legs.isEmpty() || others.isEmpty())
        return;
    db.exec("UPDATE RelayNames SET swimmerKey = ? WHERE ResultKey = ? AND swimmerKey = ?",
        { draw.pick(others), relaySwim, draw.pick(legs) });
}

int MeetGenerator::scratchFinalist(Database &db, const Meet &meet)
{
    Draw draw(deskSeed(meet.seed) + 11);
    // Finals of individual swimming events swum with a time in a heat and lane, whose event has
    // a swimmer of its first round (a prelim swum) who swims no final of it.
    QList<int> finals;
    {
        auto q = db.prepareFresh(
            "SELECT Results.ResultKey FROM Results JOIN Entry ON Entry.Entrykey = "
            "Results.Entrykey JOIN Events ON Events.EventKey = Entry.EventKey JOIN Seeding ON "
            "Seeding.ResultKey = Results.ResultKey JOIN Swimmer ON Swimmer.SwimmerKey = "
            "Entry.SwimmerKey WHERE Results.raceType = 3 AND Events.strokeKey < 6 AND "
            "Results.Result > 0 AND Results.Result < 10000 AND Results.Scratch = 0 AND "
            "Results.DQ = 0 AND Seeding.Heat > 0 AND Seeding.Lane > 0 AND "
            "IFNULL(Swimmer.RelayTeam, 0) = 0 AND EXISTS (SELECT 1 FROM Entry Other JOIN Results "
            "Prelim ON Prelim.Entrykey = Other.Entrykey WHERE Other.EventKey = Entry.EventKey AND "
            "Prelim.raceType = 2 AND Prelim.Result > 0 AND Prelim.Result < 10000 AND NOT EXISTS "
            "(SELECT 1 FROM Results F WHERE F.Entrykey = Other.Entrykey AND F.raceType = 3)) "
            "ORDER BY Results.ResultKey");
        while (q->step())
            finals << q->intValue(0);
    }
    if (finals.isEmpty())
        return 0;
    const int swim = draw.pick(finals);
    auto q = db.prepareFresh(
        "SELECT Entry.EventKey, Seeding.Heat, Seeding.Lane, Results.Result, Results.CourseKey "
        "FROM Results JOIN Entry ON Entry.Entrykey = Results.Entrykey JOIN Seeding ON "
        "Seeding.ResultKey = Results.ResultKey WHERE Results.ResultKey = ?");
    q->bindAll({ swim });
    if (!q->step())
        return 0;
    const int event = q->intValue(0);
    const int heat = q->intValue(1);
    const int lane = q->intValue(2);
    const double time = seconds(float(q->value(3).toDouble()));
    const int course = q->intValue(4);
    // The first alternate: the fastest prelim of those who swim no final.
    const int alternate = db.scalar(
                               "SELECT Other.Entrykey FROM Entry Other JOIN Results Prelim ON "
                               "Prelim.Entrykey = Other.Entrykey WHERE Other.EventKey = ? AND "
                               "Prelim.raceType = 2 AND Prelim.Result > 0 AND Prelim.Result < "
                               "10000 AND NOT EXISTS (SELECT 1 FROM Results F WHERE F.Entrykey = "
                               "Other.Entrykey AND F.raceType = 3) ORDER BY Prelim.Result, "
                               "Other.Entrykey LIMIT 1",
                               { event })
                              .toInt();
    if (alternate <= 0)
        return 0;
    Transaction tx(db);
    db.exec("UPDATE Results SET Scratch = -1 WHERE ResultKey = ?", { swim });
    const float altTime = packTime(time + 0.43);
    db.exec("INSERT INTO Results (Entrykey, Result, Backup, Scratch, DQ, CourseKey, raceType, "
            "Place) VALUES (?, ?, ?, 0, 0, ?, 3, 0)",
        { alternate, altTime, altTime, course });
    const qint64 altSwim = db.lastInsertRowId();
    db.exec("INSERT INTO Seeding (ResultKey, Heat, Lane) VALUES (?, ?, ?)",
        { altSwim, heat, lane });
    tx.commit();
    return swim;
}

int MeetGenerator::deskScratch(Database &db, const Meet &meet)
{
    Draw draw(deskSeed(meet.seed) + 12);
    // Timed finals of individual swimming events swum with a time in a heat and lane nobody
    // else of the round holds.
    const QList<int> swims = keysOf(db,
        QStringLiteral(
            "SELECT Results.ResultKey FROM Results JOIN Entry ON Entry.Entrykey = "
            "Results.Entrykey JOIN Events ON Events.EventKey = Entry.EventKey JOIN Seeding ON "
            "Seeding.ResultKey = Results.ResultKey JOIN Swimmer ON Swimmer.SwimmerKey = "
            "Entry.SwimmerKey WHERE Results.raceType = 1 AND Events.strokeKey < 6 AND "
            "Results.Result > 0 AND Results.Result < 10000 AND Results.Scratch = 0 AND "
            "Results.DQ = 0 AND Seeding.Heat > 0 AND Seeding.Lane > 0 AND "
            "IFNULL(Swimmer.RelayTeam, 0) = 0 AND NOT EXISTS (SELECT 1 FROM Results O JOIN Entry "
            "OE ON OE.Entrykey = O.Entrykey JOIN Seeding OS ON OS.ResultKey = O.ResultKey WHERE "
            "OE.EventKey = Entry.EventKey AND O.ResultKey <> Results.ResultKey AND O.raceType = 1 "
            "AND OS.Heat = Seeding.Heat AND OS.Lane = Seeding.Lane) ORDER BY Results.ResultKey"));
    if (swims.isEmpty())
        return 0;
    const int swim = draw.pick(swims);
    db.exec("UPDATE Results SET Scratch = -1 WHERE ResultKey = ?", { swim });
    return swim;
}

int MeetGenerator::correctSex(Database &db, const Meet &meet)
{
    Draw draw(deskSeed(meet.seed) + 13);
    const QList<int> candidates = keysOf(db,
        QStringLiteral(
            "SELECT s.SwimmerKey FROM Swimmer s WHERE IFNULL(s.ID, '') = '' AND "
            "IFNULL(s.RelayTeam, 0) = 0 AND s.Sex IN ('F', 'M') AND EXISTS (SELECT 1 FROM Entry "
            "WHERE Entry.SwimmerKey = s.SwimmerKey) AND NOT EXISTS (SELECT 1 FROM Swimmer o "
            "WHERE o.TeamKey = s.TeamKey AND o.SwimmerKey <> s.SwimmerKey AND "
            "IFNULL(o.RelayTeam, 0) = 0 AND UPPER(substr(o.Lname, 1, 10)) = "
            "UPPER(substr(s.Lname, 1, 10))) ORDER BY s.SwimmerKey"));
    if (candidates.isEmpty())
        return 0;
    const int key = draw.pick(candidates);
    // As the desk's save writes it: the whole row, the sex another.
    db.exec("UPDATE Swimmer SET Sex = CASE Sex WHEN 'F' THEN 'M' ELSE 'F' END WHERE SwimmerKey = ?",
        { key });
    return key;
}

std::pair<int, int> MeetGenerator::renameThenNewcomer(Database &db, const Meet &meet, Desk &desk)
{
    Draw draw(deskSeed(meet.seed) + 14);
    // Her last name no other swimmer of the club begins alike (the columns may cut both), her
    // first name one a letter mends.
    const QList<int> candidates = keysOf(db,
        QStringLiteral(
            "SELECT s.SwimmerKey FROM Swimmer s WHERE IFNULL(s.ID, '') = '' AND "
            "IFNULL(s.RelayTeam, 0) = 0 AND IFNULL(s.RelayOnly, 0) = 0 AND s.Sex IN ('F', 'M') "
            "AND IFNULL(s.AgeClass, 0) > 0 AND LENGTH(s.Frname) >= 2 AND EXISTS (SELECT 1 FROM "
            "Entry WHERE Entry.SwimmerKey = s.SwimmerKey) AND NOT EXISTS (SELECT 1 FROM "
            "RelayNames WHERE RelayNames.swimmerKey = s.SwimmerKey) AND NOT EXISTS (SELECT 1 FROM "
            "Swimmer o WHERE o.TeamKey = s.TeamKey AND o.SwimmerKey <> s.SwimmerKey AND "
            "UPPER(substr(o.Lname, 1, 10)) = UPPER(substr(s.Lname, 1, 10))) AND %1 ORDER BY "
            "s.SwimmerKey")
            .arg(QLatin1String(Seated)));
    if (candidates.isEmpty())
        return {};
    const int key = draw.pick(candidates);
    auto q = db.prepareFresh("SELECT TeamKey, Frname, Initial, Lname, Sex, AgeClass, (SELECT "
                             "Events.EventNumber FROM Entry JOIN Events ON Events.EventKey = "
                             "Entry.EventKey WHERE Entry.SwimmerKey = Swimmer.SwimmerKey ORDER BY "
                             "Entry.EventKey LIMIT 1) FROM Swimmer WHERE SwimmerKey = ?");
    q->bindAll({ key });
    if (!q->step())
        return {};
    const int club = q->intValue(0);
    const QString first = q->textValue(1);
    const QString renamedFirst = mended(first);
    if (renamedFirst.compare(first, Qt::CaseInsensitive) == 0)
        return {};
    desk.saveNames(club, key, false, renamedFirst, q->textValue(3));
    const int newcomer = desk.addSwimmer(club,
        { first, q->textValue(2), q->textValue(3), {}, q->textValue(4), q->intValue(5), {}, {},
            true });
    if (newcomer <= 0 || newcomer == key)
        return { key, 0 };
    desk.enterByNumber(club, newcomer, false, q->textValue(6).trimmed(), QStringLiteral("1:59.99"));
    return { key, newcomer };
}

void MeetGenerator::retimeSplits(Database &db, const Meet &meet)
{
    Draw draw(deskSeed(meet.seed) + 1);
    Transaction tx(db);
    // Not a split the desk entered after the files were written (mendNames): none holds it.
    QList<int> splitKeys;
    {
        auto q = db.prepareFresh(
            "SELECT SplitKey FROM Splits WHERE Time > 11 AND SplitKey <= ? ORDER BY SplitKey");
        q->bindAll({ meet.lastSplitKey });
        while (q->step())
            splitKeys << q->intValue(0);
    }
    for (int i = 0, n = std::min<int>(draw.between(1, 3), int(splitKeys.size())); i < n; ++i) {
        const int key = splitKeys.takeAt(draw.below(int(splitKeys.size())));
        const double was = seconds(
            float(db.scalar("SELECT Time FROM Splits WHERE SplitKey = ?", { key }).toDouble()));
        db.exec("UPDATE Splits SET Time = ? WHERE SplitKey = ?", { packTime(was + 0.37), key });
    }
    tx.commit();
}

// ---- The dump ----------------------------------------------------------------------------------

namespace MeetDump {

namespace {

QString timeText(double t)
{
    return QString::number(t, 'f', 2);
}

// Points as a file gives them: whole, a half to the even number.
QString wholePoints(double points)
{
    return QString::number(qint64(std::nearbyint(points)));
}

QString courseText(int key)
{
    return QStringLiteral("course %1").arg(key);
}

// An event's age code: the lowest age, "UN" for none; the highest, "OV" for none.
QString ageCode(int minage, int maxage)
{
    return (minage <= 0 ? QStringLiteral("UN") : QString::number(minage).rightJustified(2, u'0'))
        + (maxage >= 99 ? QStringLiteral("OV") : QString::number(maxage).rightJustified(2, u'0'));
}

// A name as a meet stores it for a swimmer a file adds: one given in capitals capitalised, each
// word's first letter (after a blank, a hyphen or an apostrophe, and after "Mc" and "Mac") kept
// a capital ("MUÑOZ" as "Muñoz", "O'BRIEN" as "O'Brien").
QString addedName(const QString &name)
{
    if (name != name.toUpper())
        return name;
    QString out = name.toLower();
    for (qsizetype i = 0; i < out.size(); ++i)
        if (i == 0 || QStringLiteral(" -'").contains(out.at(i - 1)))
            out[i] = out.at(i).toUpper();
    for (const QLatin1String prefix : { QLatin1String("Mc"), QLatin1String("Mac") })
        if (out.startsWith(prefix) && out.size() > prefix.size())
            out[prefix.size()] = out.at(prefix.size()).toUpper();
    return out;
}

struct Who
{
    QString key; // the swimmer as the rows name it
    QString details; // the S row's fields
    bool relayTeam = false;
    bool shown = false; // has an S row
    QString sex;
};

struct Swim
{
    int resultKey, entryKey, swimmerKey, eventKey, stroke, raceType, heat, lane, place;
    float result, seed;
    int seedCourse;
    bool dq, scratch, relayTeam;
    QString eventNumber;
    int courseKey;
    double points;
    QString eventSex;
    int distance;
};

// A meet read once, named in one view.
class Dumper
{
public:
    Dumper(Database &db, Carried carried, bool onlyCarried, const Options &options);
    QStringList rows() const;
    QHash<int, QString> keys() const;
    QMultiHash<QString, int> splitDistances(int storedDistance, int exportDistance) const;

private:
    bool carriedSwim(const Swim &s) const;
    QString swimName(const Swim &s) const;
    QString entrantName(const Swim &s) const;

    Database &m_db;
    const Carried m_carried;
    const bool m_everything;
    const bool m_results;
    const bool m_onlyCarried;
    const Options m_options;
    QList<Swim> m_swims;
    QHash<int, QList<std::pair<int, int>>> m_legs; // result key -> (order, swimmer key)
    QSet<int> m_keptSwims;
    QHash<int, Who> m_who;
    // Of a file's view: the entries of a club's two relay teams of one letter in one relay, which
    // the view names by the letter alike.
    QSet<int> m_sharedLetter;
};

Dumper::Dumper(Database &db, Carried carried, bool onlyCarried, const Options &options)
    : m_db(db)
    , m_carried(carried)
    , m_everything(carried == Carried::Everything)
    , m_results(carried == Carried::ResultsFile)
    , m_onlyCarried(onlyCarried && carried != Carried::Everything)
    , m_options(options)
{
    {
        auto q = db.prepareFresh(
            "SELECT Results.ResultKey, Entry.Entrykey, Entry.SwimmerKey, Events.EventKey, "
            "Events.strokeKey, Results.raceType, IFNULL(Seeding.Heat, 0), IFNULL(Seeding.Lane, 0), "
            "IFNULL(Results.Place, 0), Results.Result, Entry.SeedTime, IFNULL(Entry.SeedCourse, "
            "0), IFNULL(Results.DQ, 0), IFNULL(Results.Scratch, 0), IFNULL(Swimmer.RelayTeam, 0), "
            "Events.EventNumber, IFNULL(Results.CourseKey, 0), IFNULL(Entry.Points, 0), "
            "Events.Sex, Events.Distance FROM ((Results JOIN Entry ON Entry.Entrykey = "
            "Results.Entrykey) JOIN Events ON Events.EventKey = Entry.EventKey) JOIN Swimmer ON "
            "Swimmer.SwimmerKey = Entry.SwimmerKey LEFT JOIN Seeding ON Seeding.SeedKey = (SELECT "
            "MIN(SeedKey) FROM Seeding s WHERE s.ResultKey = Results.ResultKey)");
        while (q->step())
            m_swims << Swim { q->intValue(0), q->intValue(1), q->intValue(2), q->intValue(3),
                q->intValue(4), q->intValue(5), q->intValue(6), q->intValue(7), q->intValue(8),
                float(q->doubleValue(9)), float(q->doubleValue(10)), q->intValue(11),
                q->intValue(12) != 0, q->intValue(13) != 0, q->intValue(14) != 0, q->textValue(15),
                q->intValue(16), q->doubleValue(17), q->textValue(18), q->intValue(19) };
    }
    {
        auto q = db.prepareFresh(
            "SELECT ResultKey, \"Order\", swimmerKey FROM RelayNames ORDER BY ResultKey, "
            "\"Order\", relayNameKey");
        while (q->step())
            m_legs[q->intValue(0)].append({ q->intValue(1), q->intValue(2) });
    }

    // The swims a file carries, and the swimmers it carries: a D0 for an individual swim (then
    // its name is "Last, Legal I"), an F0 for a leg only (then "Last, First I").
    QSet<int> withD0;
    QSet<int> asLeg;
    for (const Swim &s : m_swims) {
        if (!carriedSwim(s))
            continue;
        if (m_results && s.raceType == 3) {
            // A results file carries the first final of a swimmer in the event only.
            bool first = true;
            for (const Swim &o : m_swims)
                if (o.entryKey == s.entryKey && o.raceType == 3 && o.resultKey < s.resultKey
                    && o.lane >= 1 && o.lane <= 10)
                    first = false;
            if (!first)
                continue;
        }
        m_keptSwims.insert(s.resultKey);
        if (!s.relayTeam)
            withD0.insert(s.swimmerKey);
        for (const auto &leg : m_legs.value(s.resultKey))
            asLeg.insert(leg.second);
    }

    // Swimmers.
    struct Stored
    {
        int key;
        QString club, last, first, legal, initial, sex, id;
        QDate stored;
        int age;
        bool attached, relayOnly, relayTeam;
        bool d0 = false; // named by a D0 (else by an F0)
        bool idUsed = false; // the view names the swimmer by her ID
        QString name = {}; // as the view names her
        QString shown = {}; // birth date as a file gives it
    };
    QList<Stored> swimmers;
    const int idYear = Swimmer::idYear(db);
    // Whether an ID carries a name: its three letters after the date are the name's first three
    // (blank or "*" past its end), as the federation makes them.
    auto carriesName = [](const QString &id, const QString &name) {
        if (name.trimmed().isEmpty() || id.size() < 9)
            return false;
        for (int i = 0; i < 3; ++i) {
            const QChar c = id.at(6 + i).toUpper();
            if (i < name.size() ? c != name.at(i).toUpper() : c != u' ' && c != u'*')
                return false;
        }
        return true;
    };
    // The birth date a file states: the one stored (from 1901 on); else, with the generator's
    // draw at hand, the date drawn for an ID that carries the swimmer's name; else as the program
    // works it out.
    auto birthdayOf = [&](const QDate &stored, const QString &id, const QString &legal,
                          const QString &first) -> QString {
        if (!m_options.drawnBirths)
            return Swimmer::fBirthday(stored, id, legal, first, [idYear] { return idYear; });
        if (stored.isValid() && stored.year() >= 1901)
            return stored.toString(QStringLiteral("MMddyyyy"));
        const auto drawn = m_options.drawnBirths->constFind(id.toUpper());
        if (drawn != m_options.drawnBirths->constEnd()
            && (carriesName(id, legal) || carriesName(id, first)))
            return drawn->toString(QStringLiteral("MMddyyyy"));
        return {};
    };
    {
        auto q = db.prepareFresh(
            "SELECT Swimmer.SwimmerKey, IFNULL(Teams.TeamCode, ''), Swimmer.Lname, Swimmer.Frname, "
            "IFNULL(Swimmer.LegalName, ''), IFNULL(Swimmer.Initial, ''), Swimmer.Sex, "
            "IFNULL(Swimmer.ID, ''), Swimmer.Birthday, Swimmer.AgeClass, "
            "IFNULL(Swimmer.Attached, 0), IFNULL(Swimmer.RelayOnly, 0), "
            "IFNULL(Swimmer.RelayTeam, 0) FROM Swimmer LEFT JOIN Teams ON Teams.TeamKey = "
            "Swimmer.TeamKey");
        while (q->step()) {
            Stored s { q->intValue(0), q->textValue(1), q->textValue(2), q->textValue(3),
                q->textValue(4), q->textValue(5), q->textValue(6), q->textValue(7).toUpper(),
                QDate::fromString(q->textValue(8).left(10), "yyyy-MM-dd"), q->intValue(9),
                q->intValue(10) != 0, q->intValue(11) != 0, q->intValue(12) != 0 };
            const QString birthday = birthdayOf(s.stored, s.id, s.legal, s.first);
            const QDate born = QDate::fromString(birthday, "MMddyyyy");
            s.shown = born.isValid() && born.year() >= 1901 ? birthday : QString();
            if (!m_everything) {
                // A swimmer read from a leg only has neither legal name nor, unless the F0 gives
                // it, initial: the F0's "Last, First I" reads back as her own name, letters in
                // the case they are written. In a meet read from files, one who swims nothing
                // came from an F0 (a relay the check leaves out may hold her leg).
                s.d0 = !m_options.namedAsLegs && withD0.contains(s.key);
                const QString last = m_options.addedByFile ? addedName(s.last) : s.last;
                const QString first = m_options.addedByFile ? addedName(s.first) : s.first;
                const QString legal = m_options.addedByFile ? addedName(s.legal) : s.legal;
                s.name = s.d0 ? columnsName(last, legal.isEmpty() ? first : legal, s.initial)
                              : columnsName(last, first, s.initial);
            }
            s.idUsed = !s.id.isEmpty() && !m_options.namedWithoutIds
                && (m_everything || !s.d0 || m_options.d3Carried);
            swimmers << s;
        }
    }
    // Whether the view shows the swimmer: every one a meet holds, of a meet written the ones
    // its file carries.
    auto shown = [&](const Stored &s) {
        return !m_onlyCarried || withD0.contains(s.key) || asLeg.contains(s.key);
    };
    // An ID names a swimmer where no other swimmer of her club in the view holds it (twins may
    // share one).
    QHash<QString, int> holders;
    for (const Stored &s : swimmers)
        if (s.idUsed && !s.relayTeam && shown(s))
            ++holders[s.club + "#" + s.id];
    for (const Stored &s : swimmers) {
        Who w;
        w.relayTeam = s.relayTeam;
        w.sex = s.sex;
        if (s.relayTeam) {
            w.key = s.club + " relay " + s.last.trimmed().left(1)
                + (m_everything ? " " + s.sex : QString());
            m_who.insert(s.key, w);
            continue;
        }
        const bool byId = s.idUsed && holders.value(s.club + "#" + s.id) == 1;
        if (m_everything) {
            // No legal name stored means the first name is the legal one.
            const QString names = s.last + ", " + s.first + " ("
                + (s.legal.isEmpty() ? s.first : s.legal) + ") " + s.initial;
            // Namesakes without an ID of one birth date (or none) are told apart by sex and age.
            w.key = s.club + " "
                + (byId ? "#" + s.id
                        : names + (s.id.isEmpty() ? QString() : " #" + s.id) + " b"
                            + s.stored.toString("yyyy-MM-dd") + " " + s.sex + " a"
                            + QString::number(s.age));
            w.details = QStringList { names,
                s.sex, QString::number(s.age), s.attached ? "A" : "U",
                s.relayOnly ? "relay only" : "", "b" + s.stored.toString("yyyy-MM-dd") }
                            .join('|');
            w.shown = true;
        } else {
            w.key = s.club + " "
                + (byId ? "#" + s.id
                        : (s.idUsed ? "#" + s.id + " " : QString()) + s.name + " b" + s.shown);
            const QString preferred = s.d0 && m_options.d3Carried
                ? inFile(m_options.addedByFile ? addedName(s.first) : s.first, 15)
                : QString();
            w.details = QStringList { s.name, preferred, s.sex, QString::number(s.age), s.shown,
                s.attached || !s.d0 ? "A" : "U" }
                            .join('|');
            w.shown = shown(s);
        }
        m_who.insert(s.key, w);
    }
    if (!m_everything) {
        QHash<QString, QSet<int>> entriesOf; // team name|event -> entries
        for (const Swim &s : std::as_const(m_swims))
            if (s.relayTeam)
                entriesOf[m_who.value(s.swimmerKey).key + "|" + QString::number(s.eventKey)]
                    .insert(s.entryKey);
        for (const QSet<int> &entries : std::as_const(entriesOf))
            if (entries.size() > 1)
                m_sharedLetter += entries;
    }
}

bool Dumper::carriedSwim(const Swim &s) const
{
    // Which swims a file carries: a results file leaves out divers' swims and relays without a
    // time; its finals are the swims in a final lane.
    if (!m_onlyCarried)
        return true;
    if (m_carried == Carried::ClubEntryFile)
        return s.raceType == 1 || s.raceType == 2;
    if (s.stroke == 8 || s.raceType == 4 || s.raceType == 6)
        return false;
    if (s.stroke >= 6 && s.stroke <= 7 && (s.raceType == 1 || s.raceType == 2)
        && (!(s.result > 0) || s.result == NoTime))
        return false;
    return s.raceType != 3 || (s.lane >= 1 && s.lane <= 10);
}

// The swimmer of a swim as the rows name her; a relay team that shares its letter with another
// team of its club in the relay also by its entry's seed, which with its seat and legs is all
// that tells the two apart in a file.
QString Dumper::entrantName(const Swim &s) const
{
    const QString &key = m_who.value(s.swimmerKey).key;
    if (!m_sharedLetter.contains(s.entryKey))
        return key;
    return key + " seed " + (s.seed >= NoTime || s.seed <= 0 ? QString("NT") : timeText(s.seed));
}

QString Dumper::swimName(const Swim &s) const
{
    return entrantName(s) + "|ev " + s.eventNumber + "|rt "
        + QString::number(s.raceType);
}

QHash<int, QString> Dumper::keys() const
{
    QHash<int, QString> out;
    for (auto it = m_who.constBegin(); it != m_who.constEnd(); ++it)
        out.insert(it.key(), it->key);
    return out;
}

QStringList Dumper::rows() const
{
    QStringList out;
    for (auto it = m_who.constBegin(); it != m_who.constEnd(); ++it) {
        if (!it->relayTeam && it->shown)
            out << "S|" + it->key + "|" + it->details;
    }

    // The clubs as their C1 and C2 give them: the code, the LSC ("ZZ" in a file for none), the
    // name and the coach ("the coach" in a file for none). A file's A0 gives its contact for
    // every club it holds, a results file's the sender's: in a file's view the contact is not
    // compared. The meet as it holds them (Everything) also gives each club's contact, phone,
    // fax and e-mail, which a meet keeps when it reads its own files.
    {
        auto q = m_db.prepareFresh(
            "SELECT IFNULL(TeamCode, ''), IFNULL(LSC, ''), IFNULL(TeamName, ''), IFNULL(Coach, "
            "''), IFNULL(Contact, ''), IFNULL(Phone, ''), IFNULL(Fax, ''), IFNULL(Email, '') FROM "
            "Teams");
        while (q->step()) {
            const QString lsc = q->textValue(1).trimmed();
            if (m_everything) {
                out << QStringList { "C", q->textValue(0), "lsc " + q->textValue(1),
                    q->textValue(2), "coach " + q->textValue(3), "contact " + q->textValue(4),
                    "phone " + q->textValue(5), "fax " + q->textValue(6),
                    "e-mail " + q->textValue(7) }
                           .join(u'|');
                continue;
            }
            const QString coach
                = q->textValue(3).isEmpty() ? QStringLiteral("the coach") : q->textValue(3);
            const QString stated = !lsc.isEmpty() ? lsc
                : !m_results || m_options.exportLsc.isEmpty() ? QStringLiteral("ZZ")
                                                              : m_options.exportLsc;
            out << QStringList { "C", q->textValue(0).trimmed(), "lsc " + stated,
                inFile(q->textValue(2), 30),
                "coach " + inFile(coach, 30) }
                       .join(u'|');
        }
    }
    // The meet, as a B1 gives it: its name, first and last day and course.
    {
        ::Meet meet;
        meet.setDB(m_db);
        meet.openTable();
        out << QStringList { "B", m_everything ? meet.Meetname() : inFile(meet.Meetname(), 30),
            meet.meetDate().toString(Qt::ISODate), meet.endDate().toString(Qt::ISODate),
            courseText(meet.coursekey()) }
                   .join(u'|');
    }

    // Every event of the meet (a meet read from files neither gains one nor changes one).
    {
        auto q = m_db.prepareFresh("SELECT EventNumber, Sex, Distance, strokeKey, Minage, "
                                   "Maxage, IFNULL(Final, 0) FROM Events");
        while (q->step())
            out << QStringList { "V", "ev " + q->textValue(0), q->textValue(1), q->textValue(2),
                q->textValue(3), ageCode(q->intValue(4), q->intValue(5)),
                q->intValue(6) != 0 ? "final 1" : "final 0" }
                       .join('|');
    }

    QSet<int> entriesDone;
    for (const Swim &s : m_swims) {
        if (m_onlyCarried && !m_keptSwims.contains(s.resultKey))
            continue;
        const Who &who = m_who.value(s.swimmerKey);
        const QString swimmer = entrantName(s);
        const QString event = "ev " + s.eventNumber;
        if (!entriesDone.contains(s.entryKey)) {
            entriesDone.insert(s.entryKey);
            // A results file gives every seed in the meet's course, a relay's too.
            // A no-time seed has no course.
            const bool course = m_everything
                || (m_carried == Carried::ClubEntryFile && !s.relayTeam && s.seed < NoTime
                    && s.seed > 0);
            QString points;
            if (m_everything)
                points = "|pts " + QString::number(s.points, 'f', 2);
            else if (m_results)
                points = "|pts " + wholePoints(s.points);
            out << "E|" + swimmer + "|" + event + "|seed "
                    + (s.seed >= NoTime || s.seed <= 0 ? QString("NT") : timeText(s.seed))
                    + (course ? "|course " + QString::number(s.seedCourse) : QString()) + points;
            // A relay team may swim a relay of its sex or a mixed one; a mixed team any relay.
            if (who.relayTeam && who.sex != s.eventSex && who.sex != "N" && s.eventSex != "N")
                out << "T|" + swimmer + " (" + who.sex + ")|" + event + " (" + s.eventSex + ")";
        }
        // Two teams of a letter entered with one seed are named alike, and their legs, the one
        // thing left that tells them apart, would be compared as one lot: each swim of such a
        // team also gives its seat and time with all its legs in one row (each leg a field of
        // her own, as the other rows name her).
        auto legsTogether = [&](const QString &swim) {
            if (!m_sharedLetter.contains(s.entryKey))
                return;
            QStringList fields { "K", swimmer + swim, "legs" };
            for (const auto &[order, kid] : m_legs.value(s.resultKey))
                fields << QString::number(order) << m_who.value(kid).key;
            out << fields.join(u'|');
        };
        if (m_carried == Carried::ClubEntryFile) {
            for (const auto &[order, kid] : m_legs.value(s.resultKey))
                out << "L|" + swimmer + "|" + event + "|leg " + QString::number(order) + "|"
                        + m_who.value(kid).key;
            legsTogether("|" + event);
            continue;
        }
        const QString swim = "|" + event + "|rt " + QString::number(s.raceType);
        QString result;
        if (m_everything) {
            result = timeText(s.result) + (s.dq ? "|DQ" : "|") + (s.scratch ? "|SCR" : "|");
        } else {
            // A file writes a disqualified or scratched swim's code in place of its time.
            result = s.scratch                            ? QString("SCR")
                : s.dq                                    ? QString("DQ")
                : s.result >= NoTime || s.result <= 11.0f ? QString("NT")
                                                          : timeText(s.result);
        }
        // An unswum swim's course is its seed's, which a results file does not give.
        const bool unswum = !m_everything && (s.scratch || (s.result >= NoTime && !s.dq));
        out << "R|" + swimmer + swim + "|" + result + "|h" + QString::number(s.heat) + " l"
                + QString::number(s.lane) + "|place " + QString::number(s.place) + "|"
                + (unswum ? QStringLiteral("course -") : courseText(s.courseKey));
        for (const auto &[order, kid] : m_legs.value(s.resultKey))
            out << "L|" + swimmer + swim + "|leg " + QString::number(order) + "|"
                    + m_who.value(kid).key;
        legsTogether(swim + "|" + result + "|h" + QString::number(s.heat) + " l"
            + QString::number(s.lane));
    }
    if (m_carried != Carried::ClubEntryFile) {
        auto q = m_db.prepareFresh(
            "SELECT ResultKey, Sequence, Time FROM Splits ORDER BY ResultKey, Sequence, SplitKey");
        QHash<int, const Swim *> byKey;
        for (const Swim &s : m_swims)
            byKey.insert(s.resultKey, &s);
        while (q->step()) {
            const Swim *s = byKey.value(q->intValue(0));
            if (!s) {
                out << "P|split of no swim " + q->textValue(1) + "|" + timeText(q->doubleValue(2));
                continue;
            }
            if (m_onlyCarried && !m_keptSwims.contains(s->resultKey))
                continue;
            // Every split a swim holds travels, a 25 of 10 seconds too; none is 0 or less.
            if (!m_everything && !(q->doubleValue(2) > 0))
                continue;
            out << "P|" + swimName(*s) + "|split " + q->textValue(1) + "|"
                    + timeText(q->doubleValue(2));
        }
    }
    out.sort();
    return out;
}

QMultiHash<QString, int> Dumper::splitDistances(int storedDistance, int exportDistance) const
{
    QHash<int, int> lastSplit;
    auto q = m_db.prepareFresh("SELECT ResultKey, MAX(Sequence) FROM Splits WHERE Time > 0 "
                               "GROUP BY ResultKey");
    while (q->step())
        lastSplit.insert(q->intValue(0), q->intValue(1));
    QMultiHash<QString, int> out;
    for (const Swim &s : m_swims) {
        if (!m_keptSwims.contains(s.resultKey) || !lastSplit.contains(s.resultKey))
            continue;
        const bool finer
            = exportDistance > 0 && lastSplit.value(s.resultKey) > s.distance / exportDistance;
        out.insert(swimName(s), finer ? storedDistance : exportDistance);
    }
    return out;
}

} // namespace

QStringList rows(Database &db, Carried carried, bool onlyCarried, const Options &options)
{
    return Dumper(db, carried, onlyCarried, options).rows();
}

QHash<int, QString> swimmerKeys(
    Database &db, Carried carried, bool onlyCarried, const Options &options)
{
    return Dumper(db, carried, onlyCarried, options).keys();
}

QMultiHash<QString, int> splitDistances(
    Database &db, int storedDistance, int exportDistance, const Options &options)
{
    return Dumper(db, Carried::ResultsFile, true, options)
        .splitDistances(storedDistance, exportDistance);
}

QStringList without(const QStringList &rows, const QSet<QString> &keys)
{
    if (keys.isEmpty())
        return rows;
    QStringList out;
    for (const QString &row : rows) {
        const QStringList fields = row.split(u'|');
        const bool names = std::any_of(
            fields.begin(), fields.end(), [&](const QString &f) { return keys.contains(f); });
        if (!names)
            out << row;
    }
    return out;
}

QSet<QString> relaysOfOneLetter(const QStringList &rows)
{
    QSet<QString> seen;
    QSet<QString> out;
    for (const QString &row : rows) {
        if (!row.startsWith(QLatin1String("E|")) || !row.contains(QLatin1String(" relay ")))
            continue;
        const QString relay = row.section(u'|', 1, 2);
        if (seen.contains(relay))
            out.insert(relay);
        seen.insert(relay);
    }
    return out;
}

std::pair<QStringList, QStringList> leftOut(const QStringList &rows, const QSet<QString> &relays)
{
    std::pair<QStringList, QStringList> out;
    for (const QString &row : rows)
        (relays.contains(row.section(u'|', 1, 2)) ? out.second : out.first) << row;
    return out;
}

QString firstDifference(const QStringList &expected, const QStringList &found)
{
    // A merge of the two sorted lists: the first row one holds and the other lacks, and the
    // first row of the other side that is not in the first (a row that changed shows as both).
    QStringList a = expected;
    QStringList b = found;
    a.sort();
    b.sort();
    QString missing;
    QString added;
    int lost = 0;
    int gained = 0;
    qsizetype i = 0;
    qsizetype k = 0;
    while (i < a.size() || k < b.size()) {
        if (k >= b.size() || (i < a.size() && a.at(i) < b.at(k))) {
            if (missing.isEmpty())
                missing = a.at(i);
            ++lost;
            ++i;
        } else if (i >= a.size() || b.at(k) < a.at(i)) {
            if (added.isEmpty())
                added = b.at(k);
            ++gained;
            ++k;
        } else {
            ++i;
            ++k;
        }
    }
    if (missing.isEmpty() && added.isEmpty())
        return {};
    return QStringLiteral("first row lost: %1\n   first row added: %2\n   (%3 rows lost, %4 added)")
        .arg(missing.isEmpty() ? QStringLiteral("none") : missing,
            added.isEmpty() ? QStringLiteral("none") : added)
        .arg(lost)
        .arg(gained);
}

QString tableCounts(Database &db)
{
    QString out;
    for (const char *table :
        { "Teams", "Swimmer", "Entry", "Results", "Seeding", "Splits", "RelayNames", "Events" })
        out += QString("%1 %2 ").arg(table).arg(
            db.scalar(QString("SELECT COUNT(*) FROM %1").arg(table)).toInt());
    return out.trimmed();
}

void copyEvents(Database &from, Database &to)
{
    auto rows = from.prepareFresh("SELECT * FROM Events ORDER BY EventKey DESC");
    Transaction tx(to);
    while (rows->step()) {
        QStringList names;
        QStringList marks;
        QVariantList values;
        for (int c = 0; c < rows->columnCount(); ++c) {
            if (rows->columnName(c).compare("EventKey", Qt::CaseInsensitive) == 0)
                continue;
            names << '"' + rows->columnName(c) + '"';
            marks << "?";
            values << rows->value(c);
        }
        to.exec("INSERT INTO Events (" + names.join(',') + ") VALUES (" + marks.join(',') + ")",
            values);
    }
    tx.commit();
}

} // namespace MeetDump

// ---- Shapes of a championship under way -------------------------------------------------------

namespace MeetShapes {

Added addRoundsUnderWay(Database &db, const MeetGenerator::Meet &meet)
{
    Added added;
    // A draw of its own, so the meets that build made stay as they were.
    Draw draw(meet.seed * 2654435761u + 97u);
    Transaction tx(db);
    auto keys = [&](const QString &sql, const QVariantList &values = {}) {
        QList<int> out;
        auto q = db.prepareFresh(sql);
        q->bindAll(values);
        while (q->step())
            out << q->intValue(0);
        return out;
    };
    auto strokeOf = [&](int event) {
        return db.scalar("SELECT strokeKey FROM Events WHERE EventKey = ?", { event }).toInt();
    };

    // A time trial: an individual swimming event without finals.
    QList<int> timed;
    for (int e : meet.eventKeys)
        if (!meet.finalsEventKeys.contains(e) && strokeOf(e) <= 5)
            timed << e;
    if (!timed.isEmpty()) {
        added.timeTrialEvent = draw.pick(timed);
        db.exec("UPDATE Events SET TimeTrial = -1 WHERE EventKey = ?", { added.timeTrialEvent });
    }

    // Semifinals: the best prelim swims (not disqualified, with a time) of one event, two heats
    // of the pool's lanes, the faster heat numbered 2; results near the prelim's.
    QList<int> swimmingFinals;
    for (int e : meet.finalsEventKeys)
        if (strokeOf(e) <= 5)
            swimmingFinals << e;
    if (!swimmingFinals.isEmpty()) {
        const int e = draw.pick(swimmingFinals);
        added.semifinalEvent = e;
        auto q = db.prepareFresh(
            "SELECT Results.Entrykey, Results.Result FROM Results JOIN Entry ON Entry.Entrykey = "
            "Results.Entrykey WHERE Entry.EventKey = ? AND Results.raceType = 2 AND "
            "Results.DQ = 0 AND Results.Scratch = 0 AND Results.Result > 0 AND Results.Result < "
            "10000 ORDER BY Results.Result, Results.ResultKey LIMIT ?");
        q->bindAll({ e, 2 * meet.lanes });
        QList<std::pair<int, float>> best;
        while (q->step())
            best << std::pair<int, float>(q->intValue(0), float(q->doubleValue(1)));
        QList<float> times;
        for (qsizetype i = 0; i < best.size(); ++i) {
            float time = packTime(
                std::round(seconds(best.at(i).second) * (0.98 + 0.04 * draw.unit()) * 10) / 10);
            if (!times.isEmpty() && draw.percent(12))
                time = draw.pick(times);
            times << time;
            db.exec("INSERT INTO Results (Entrykey, Result, PrelimSeed, Backup, CourseKey, Place, "
                    "Judges, DQ, Scratch, raceType) VALUES (?, ?, ?, ?, 1, 0, 0, ?, 0, 6)",
                { best.at(i).first, time, best.at(i).second, time, draw.percent(8) ? -1 : 0 });
            const int rk = int(db.lastInsertRowId());
            db.exec("INSERT INTO Seeding (ResultKey, Heat, Lane) VALUES (?, ?, ?)",
                { rk, 2 - int(i % 2), 1 + int(i / 2) });
        }
    }

    // The top final heat of one swimming event not swum yet.
    if (!swimmingFinals.isEmpty() && draw.percent(40)) {
        const int e = draw.pick(swimmingFinals);
        const QList<int> top = keys(
            "SELECT Results.ResultKey FROM Results JOIN Entry ON Entry.Entrykey = "
            "Results.Entrykey JOIN Seeding ON Seeding.ResultKey = Results.ResultKey WHERE "
            "Entry.EventKey = ? AND Results.raceType = 3 AND Seeding.Heat = (SELECT MAX(s.Heat) "
            "FROM Seeding s JOIN Results r ON r.ResultKey = s.ResultKey JOIN Entry n ON "
            "n.Entrykey = r.Entrykey WHERE n.EventKey = ? AND r.raceType = 3)",
            { e, e });
        if (!top.isEmpty())
            added.unswumFinalEvent = e;
        for (int rk : top) {
            db.exec(
                "UPDATE Results SET Result = 0, Backup = 0, DQ = 0 WHERE ResultKey = ?", { rk });
            db.exec("DELETE FROM Splits WHERE ResultKey = ?", { rk });
        }
    }

    // A swimmer of a slower final heat beats one of the heat above, as a B final's winner often
    // does: the best seeded of the slower heat beats the worst seeded of the faster one (the
    // two nearest in seed, so the two levels' groups most often hold both).
    for (int e : swimmingFinals) {
        if (e == added.unswumFinalEvent)
            continue;
        for (int heat = 1; heat < meet.finalHeats; ++heat) {
            if (!draw.percent(80))
                continue;
            auto bySeed = [&](int h, const char *order) {
                return keys(
                    QStringLiteral(
                        "SELECT Results.ResultKey FROM Results JOIN Entry ON Entry.Entrykey = "
                        "Results.Entrykey JOIN Seeding ON Seeding.ResultKey = Results.ResultKey "
                        "WHERE "
                        "Entry.EventKey = ? AND Results.raceType = 3 AND Seeding.Heat = ? AND "
                        "Results.DQ = 0 AND Results.Result > 0 AND Results.Result < 10000 AND "
                        "Entry.SeedTime < 10000 ORDER BY Entry.SeedTime %1, Results.ResultKey")
                        .arg(QLatin1String(order)),
                    { e, h });
            };
            const QList<int> slower = bySeed(heat, "ASC");
            const QList<int> faster = bySeed(heat + 1, "DESC");
            if (slower.isEmpty() || faster.isEmpty())
                continue;
            auto resultOf = [&](int rk) {
                return float(
                    db.scalar("SELECT Result FROM Results WHERE ResultKey = ?", { rk }).toDouble());
            };
            const float time = packTime(seconds(resultOf(faster.first())) - 0.2);
            if (time >= resultOf(slower.first()))
                continue;
            db.exec("UPDATE Results SET Result = ?, Backup = ? WHERE ResultKey = ?",
                { time, time, slower.first() });
            db.exec("DELETE FROM Splits WHERE ResultKey = ?", { slower.first() });
        }
    }

    // Exhibition swims: entries that swam no later round.
    const QList<int> firstOnly
        = keys("SELECT Entry.Entrykey FROM Entry WHERE NOT EXISTS (SELECT 1 FROM Results WHERE "
               "Results.Entrykey = Entry.Entrykey AND Results.raceType NOT IN (1, 2)) ORDER BY "
               "Entry.Entrykey");
    for (int entry : firstOnly) {
        if (draw.percent(7)) {
            db.exec("UPDATE Entry SET Unofficial = -1 WHERE Entrykey = ?", { entry });
            added.exhibitionEntries << entry;
        }
    }
    tx.commit();
    return added;
}

} // namespace MeetShapes
