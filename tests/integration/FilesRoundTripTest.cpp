#include "RecordLayout.h"

#include "entries/team.h"
#include "foundation/SetupData.h"
#include "interchange/SDIFile.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/paths/AppPaths.h"
#include "scoring/Scoring.h"
#include "support/MeetFixture.h"
#include "support/MeetGenerator.h"
#include "support/ui/DeskAtWork.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <iostream>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>

namespace {

// The check's meets need no durability: their commits skip the disk's sync, which would take
// most of the check's time.
std::unique_ptr<Database> untimed(std::unique_ptr<Database> db)
{
    db->exec(QStringLiteral("PRAGMA synchronous=OFF"));
    return db;
}

// A generated meet, placed and scored at the single level by the program's own placing.
MeetGenerator::Meet placedMeet(Database &db, unsigned seed)
{
    DeskAtWork desk(db);
    const MeetGenerator::Meet meet = MeetGenerator::build(db, seed, desk);
    SetupData setup;
    setup.setLanes(meet.lanes);
    setup.setFinalheats(meet.finalHeats);
    setup.putScoreLevel(QStringLiteral("Single"));
    Scoring scoring;
    scoring.setDB(db);
    scoring.putIndividualScores({ 20, 17, 16, 15, 14, 13, 12, 11, 9, 7, 6, 5, 4, 3, 2, 1 }, 1);
    scoring.putRelayScores({ 40, 34, 32, 30, 28, 26, 24, 22 }, 1);
    scoring.rescoreEvents(meet.eventKeys);
    return meet;
}

// Each club's entry file as the desk saves it: its A0 gives the club's own contact and phone.
QStringList clubEntryFiles(Database &db, const MeetGenerator::Meet &meet, const QString &folder)
{
    QStringList files;
    SDIFile writer;
    writer.setDB(db);
    writer.setSwimOrg(1);
    team clubs;
    clubs.setDB(db);
    for (int club : meet.clubKeys) {
        clubs.setTeamkey(club);
        files << writer.createFile(QDir(folder).filePath(QStringLiteral("club%1").arg(club)));
        writer.writeHeader(clubs.contact(), clubs.Phone(), false, {}, {}, {}, {}, {}, {});
        writer.writeTeamHeader(club, {});
        writer.writeTeamEntry(club);
        EXPECT_TRUE(writer.writeEndSDI(false)) << writer.lastError().toStdString();
    }
    return files;
}

QString resultsFile(Database &db, const MeetGenerator::Meet &meet, const QString &folder)
{
    SDIFile writer;
    writer.setDB(db);
    writer.setSwimOrg(1);
    writer.setAllowNTs(true);
    writer.setPrelimCourse(meet.prelimCourse);
    writer.setFinalCourse(meet.finalCourse);
    writer.setSplitDist(meet.exportSplitDistance, QStringLiteral("C"));
    const QString path = writer.createFile(QDir(folder).filePath(QStringLiteral("results")));
    writer.writeHeader("Contact", "555-1212", true, "1", {}, {}, {}, {}, {});
    for (int club : meet.clubKeys) {
        writer.writeTeamHeader(club, meet.exportLsc);
        writer.writeTeamResults(club);
    }
    EXPECT_TRUE(writer.writeEndSDI(true)) << writer.lastError().toStdString();
    return path;
}

QByteArray bytesOf(const QString &path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

QString written(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

// The results file as other vendors write a relay's splits: each leg's G0 says in columns 57-58
// how many splits the whole swim has (four legs' worth), not how many the leg carries.
QString otherVendorsLayout(const QString &path)
{
    QList<QByteArray> lines = bytesOf(path).split('\n');
    bool inLegs = false;
    for (QByteArray &line : lines) {
        if (line.startsWith("F0"))
            inLegs = true;
        else if (line.startsWith("G0") && inLegs && line.size() > 58) {
            const int count = line.mid(56, 2).trimmed().toInt();
            line.replace(56, 2, QByteArray::number(4 * count).rightJustified(2, ' '));
        } else if (!line.startsWith("G0"))
            inLegs = false;
    }
    return written(path + QStringLiteral("-other.sd3"), lines.join('\n'));
}

enum class D3s { AfterEveryD0, AfterFirstD0, None };

// What else such a program does: leaves every ID out (D0 40-51, D3 3-16, F0 51-62 and 93-106,
// G0 44-55), or lists each relay twice (its E0 with its F0 and G0 records again, right after).
enum class Also { Nothing, WithoutIds, RelaysTwice };

QByteArray withoutIds(QByteArray line)
{
    auto blank = [&line](int column, int width) {
        if (line.size() >= column)
            line.replace(column - 1, std::min<int>(width, int(line.size()) - column + 1),
                QByteArray(std::min<int>(width, int(line.size()) - column + 1), ' '));
    };
    if (line.startsWith("D0"))
        blank(40, 12);
    else if (line.startsWith("D3"))
        blank(3, 14);
    else if (line.startsWith("F0")) {
        blank(51, 12);
        blank(93, 14);
    } else if (line.startsWith("G0"))
        blank(44, 12);
    return line;
}

// A file in the record order of programs that list a club's swims event by event (each D0 with
// its G0 records, each E0 with its F0 and G0 records, in the order of their event numbers), with
// the swimmer's D3 after every D0, after her first D0 in that order only, or no D3 at all.
QString eventByEvent(const QString &path, D3s d3s, Also also = Also::Nothing)
{
    const QList<QByteArray> lines = bytesOf(path).split('\n');
    QList<QByteArray> out;
    struct Block
    {
        int event = 0;
        int swimmer = -1; // the D0's swimmer, by her order in the file as written
        QByteArray d3; // her D3 (none for a swimmer the file wrote without one)
        QList<QByteArray> lines;
    };
    QList<Block> blocks;
    QSet<int> withD3; // swimmers whose D3 is written
    auto flush = [&]() {
        std::stable_sort(blocks.begin(), blocks.end(),
            [](const Block &a, const Block &b) { return a.event < b.event; });
        for (Block &b : blocks) {
            const bool d3 = !b.d3.isEmpty()
                && (d3s == D3s::AfterEveryD0
                    || (d3s == D3s::AfterFirstD0 && !withD3.contains(b.swimmer)));
            if (d3) {
                b.lines.insert(1, b.d3);
                withD3.insert(b.swimmer);
            }
            if (also == Also::WithoutIds)
                for (QByteArray &line : b.lines)
                    line = withoutIds(line);
            out << b.lines;
            if (also == Also::RelaysTwice && b.lines.first().startsWith("E0"))
                out << b.lines;
        }
        blocks.clear();
    };
    // The swimmer of the last D0: her D3, and the columns that name her (name, ID, birth date,
    // age, sex). A D0 of other columns without a D3 after it is a swimmer written without one.
    QByteArray d3;
    QByteArray named;
    int swimmers = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        const bool d0 = line.startsWith("D0");
        if (!d0 && !line.startsWith("E0")) {
            flush();
            out << line;
            continue;
        }
        Block b;
        b.event = line.mid(d0 ? 72 : 26, 4).trimmed().toInt();
        b.lines << line;
        if (d0) {
            const QByteArray columns = line.mid(11, 55);
            if (i + 1 < lines.size() && lines.at(i + 1).startsWith("D3")) {
                d3 = lines.at(++i);
                ++swimmers;
            } else if (columns != named) {
                d3.clear();
                ++swimmers;
            }
            named = columns;
            b.swimmer = swimmers;
            b.d3 = d3;
        }
        while (i + 1 < lines.size()
            && (lines.at(i + 1).startsWith("G0") || lines.at(i + 1).startsWith("F0")))
            b.lines << lines.at(++i);
        blocks << b;
    }
    flush();
    QString suffix = d3s == D3s::None ? QStringLiteral("-events")
        : d3s == D3s::AfterFirstD0    ? QStringLiteral("-d3once")
                                      : QStringLiteral("-d3s");
    if (also == Also::WithoutIds)
        suffix += QStringLiteral("-noids");
    else if (also == Also::RelaysTwice)
        suffix += QStringLiteral("-relaystwice");
    return written(path + suffix + QStringLiteral(".sd3"), out.join('\n'));
}

QStringList eachEventByEvent(const QStringList &paths, D3s d3s)
{
    QStringList out;
    for (const QString &path : paths)
        out << eventByEvent(path, d3s);
    return out;
}

// Each club's entry file as a program that lists a club's relays twice writes it: every E0 with
// its F0 records again, after the club's last record (a mixed relay's girls' and boys' "A" come
// as both, then both again) or, in odd seeds, right after itself. An E0 without F0 records is
// listed once: two such listings of one seed are also what a club's girls' and boys' team of a
// letter entered alike in a mixed relay make, and nothing in the records tells the two apart
// (the readers enter both). Empty where a file cannot be written.
QStringList relaysListedTwice(const QStringList &paths, unsigned seed)
{
    QStringList out;
    for (const QString &path : paths) {
        const QList<QByteArray> lines = bytesOf(path).split('\n');
        QList<QByteArray> listed;
        QList<QByteArray> again;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QByteArray &line = lines.at(i);
            if (line.startsWith("C1") || line.startsWith("Z0")) {
                listed << again;
                again.clear();
            }
            if (!line.startsWith("E0")) {
                listed << line;
                continue;
            }
            QList<QByteArray> relay { line };
            while (i + 1 < lines.size()
                && (lines.at(i + 1).startsWith("F0") || lines.at(i + 1).startsWith("G0")))
                relay << lines.at(++i);
            listed << relay;
            if (relay.size() == 1)
                continue;
            if (seed % 2 != 0)
                listed << relay;
            else
                again << relay;
        }
        listed << again;
        out << written(path + QStringLiteral("-relaystwice.sd3"), listed.join('\n'));
    }
    return out;
}

QString importEntries(Database &db, const QStringList &files)
{
    SDIFile reader;
    reader.setDB(db);
    QStringList problems;
    for (const QString &path : files) {
        const SdiImportResult result = reader.readteamsd3(path);
        if (!result.imported)
            problems << QFileInfo(path).fileName() + " refused: " + result.refused;
        problems << result.messages;
    }
    return problems.join('\n');
}

QString importResults(Database &db, const QString &path, bool asEntries = false)
{
    SDIFile reader;
    reader.setDB(db);
    const SdiImportResult result = reader.importResults(path, asEntries);
    return result.imported ? QString() : "refused: " + result.refused;
}

// ---- Files of other meets and other hands ------------------------------------------------------

// The text put into a record's columns (from 1), cut or padded with blanks to the width.
void put(QByteArray &line, int column, int width, const QByteArray &text)
{
    if (line.size() < column - 1 + width)
        return;
    line.replace(column - 1, width, text.leftJustified(width, ' ', true));
}

QByteArray field(const QByteArray &line, int column, int width)
{
    return line.mid(column - 1, width);
}

bool blank(const QByteArray &line, int column, int width)
{
    return field(line, column, width).trimmed().isEmpty();
}

// A time of a record's 8 columns ("1:05.32", "28.40") made the seconds later.
QByteArray laterTime(const QByteArray &time, double seconds)
{
    const QString text = QString::fromLatin1(time).trimmed();
    const qsizetype colon = text.indexOf(u':');
    double value = colon < 0 ? text.toDouble() : text.left(colon).toInt() * 60 + text.mid(colon + 1).toDouble();
    value += seconds;
    const int minutes = int(value / 60);
    const QString out = minutes > 0
        ? QStringLiteral("%1:%2").arg(minutes).arg(value - minutes * 60, 5, 'f', 2, QLatin1Char('0'))
        : QString::number(value, 'f', 2);
    return out.toLatin1().rightJustified(8, ' ');
}

// A D0 of a timed final swum in a heat and lane, with a time.
bool swumInALane(const QByteArray &d0)
{
    const QByteArray time = field(d0, 116, 8).trimmed();
    return d0.startsWith("D0") && blank(d0, 98, 8) && blank(d0, 106, 1) && !time.isEmpty()
        && time.at(0) >= '0' && time.at(0) <= '9' && !blank(d0, 129, 4);
}

// The last name every stranger a file of another hand brings has (MeetDump rows name her by it).
const QString StrangerLast = QStringLiteral("Quillfeather");
// A stranger of a clubmate's age in her seat, and one whose record is a clubmate's swim (her
// heat, lane and time) under another name: a swimmer of her own who swims nothing.
const QString AgedStrangerLast = StrangerLast + QStringLiteral("-Ash");
const QString CopyStrangerLast = StrangerLast + QStringLiteral("-Echo");
// The first name of a clubmate's twin (her last name, sex, age and birth date) the meet lacks.
QByteArray twinFirst(const QByteArray &sisterFirst)
{
    return sisterFirst.toUpper().startsWith('Q') ? QByteArrayLiteral("Zelda")
                                                 : QByteArrayLiteral("Quenby");
}

// The first name a record's name columns give ("Kim" where they give none whole).
QByteArray firstOfColumns(const QByteArray &columns)
{
    QByteArray first = columns.simplified();
    first = first.mid(first.indexOf(',') + 1).trimmed();
    if (const qsizetype cut = first.indexOf(' '); cut > 0)
        first = first.left(cut);
    return first.size() < 2 || first.contains(',') ? QByteArrayLiteral("Kim") : first;
}

// A first name that neither begins nor is begun by the one of a record's name columns (an
// initial or a cut name agrees with a name it begins).
QByteArray otherFirst(const QByteArray &columns)
{
    const QByteArray simple = columns.simplified();
    const QByteArray first = simple.mid(simple.indexOf(',') + 1).trimmed().toUpper();
    return first.startsWith('R') ? QByteArrayLiteral("Sky") : QByteArrayLiteral("Robin");
}

// Another age than the one of a record's two columns (6 to 18).
QByteArray otherAge(const QByteArray &age, int by)
{
    return QByteArray::number(6 + (age.trimmed().toInt() + by) % 13).rightJustified(2, '0');
}

// The results file (without D3 records) with one swimmer's swim in a timed final given to a
// stranger of her club in her heat and lane (one who swims no other event, where one does, else
// the file lists the clubmate in that event only), no ID or birth date, her own time and no
// splits:
// of another name and no age (nothing agrees with the clubmate but the seat, nothing
// contradicts it), or of the clubmate's first name and another age (the age contradicts where
// the two do not both give a birth date). Empty where no such swim is in the file.
QString strangerInLane(const QString &path, unsigned seed)
{
    QList<QByteArray> lines = bytesOf(path).split('\n');
    // A clubmate whom no other D0 of the file names, where the file holds one (her other D0s
    // would name her, and the seat would not be hers to give).
    QHash<QByteArray, int> d0s; // club and name columns
    QByteArray club;
    for (const QByteArray &line : std::as_const(lines)) {
        if (line.startsWith("C1"))
            club = field(line, 12, 6);
        else if (line.startsWith("D0"))
            ++d0s[club + field(line, 12, 28)];
    }
    QList<qsizetype> swum;
    QList<qsizetype> alone;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).startsWith("C1"))
            club = field(lines.at(i), 12, 6);
        if (swumInALane(lines.at(i))) {
            swum << i;
            if (d0s.value(club + field(lines.at(i), 12, 28)) == 1)
                alone << i;
        }
    }
    if (swum.isEmpty())
        return {};
    qsizetype at = alone.isEmpty() ? swum.at(seed % swum.size()) : alone.at(seed % alone.size());
    // Else the file lists the clubmate in that event only (a file of one session): her other
    // D0s and their G0s left out.
    if (alone.isEmpty()) {
        const QByteArray named = field(lines.at(at), 12, 28);
        qsizetype clubLine = at;
        while (clubLine > 0 && !lines.at(clubLine).startsWith("C1"))
            --clubLine;
        for (qsizetype i = clubLine + 1; i < lines.size() && !lines.at(i).startsWith("C1");) {
            if (i != at && lines.at(i).startsWith("D0") && field(lines.at(i), 12, 28) == named) {
                lines.removeAt(i);
                if (i < at)
                    --at;
                while (i < lines.size() && lines.at(i).startsWith("G0")) {
                    lines.removeAt(i);
                    if (i < at)
                        --at;
                }
            } else {
                ++i;
            }
        }
    }
    QByteArray &d0 = lines[at];
    const QByteArray seat = field(d0, 129, 4);
    const bool namesake = seed % 2 != 0;
    put(d0, 12, 28,
        StrangerLast.toLatin1() + ", "
            + (namesake ? firstOfColumns(field(d0, 12, 28)) : otherFirst(field(d0, 12, 28))));
    put(d0, 40, 12, {});
    put(d0, 56, 8, {});
    put(d0, 64, 2, namesake ? otherAge(field(d0, 64, 2), 3) : QByteArray());
    put(d0, 116, 8, laterTime(field(d0, 116, 8), 1.37));
    while (at + 1 < lines.size() && lines.at(at + 1).startsWith("G0"))
        lines.removeAt(at + 1);
    // Other swims of the file where another clubmate's seat is given to a stranger: one of
    // another first name and the clubmate's own age (an equal age is next to no evidence: she
    // is a swimmer of her own), and after a clubmate's swim one of another name in her heat and
    // lane with her time (the record is that swim: nobody is given a copy of it).
    // The one of her age in the seat of a clubmate whom no other D0 names, where the file holds
    // one (the clubmate's other D0s name her, and the seat would not be hers to give).
    QList<qsizetype> others;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (i != at && swumInALane(lines.at(i)) && field(lines.at(i), 129, 4) != seat)
            others << i;
    QHash<QByteArray, int> named; // club and name columns, as the file now stands
    QHash<qsizetype, QByteArray> clubOf;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).startsWith("C1"))
            club = field(lines.at(i), 12, 6);
        else if (lines.at(i).startsWith("D0")) {
            ++named[club + field(lines.at(i), 12, 28)];
            clubOf.insert(i, club);
        }
    }
    QList<qsizetype> othersAlone;
    for (const qsizetype i : std::as_const(others))
        if (named.value(clubOf.value(i) + field(lines.at(i), 12, 28)) == 1)
            othersAlone << i;
    if (others.size() >= 2) {
        const qsizetype ofAge = othersAlone.isEmpty()
            ? others.at((seed / 2) % others.size())
            : othersAlone.at((seed / 2) % othersAlone.size());
        others.removeOne(ofAge);
        const qsizetype copied = others.at((seed / 3) % others.size());
        QByteArray &aged = lines[ofAge];
        put(aged, 12, 28, AgedStrangerLast.toLatin1() + ", " + otherFirst(field(aged, 12, 28)));
        put(aged, 40, 12, {});
        put(aged, 56, 8, {});
        put(aged, 116, 8, laterTime(field(aged, 116, 8), 2.11));
        qsizetype removed = 0;
        while (ofAge + 1 < lines.size() && lines.at(ofAge + 1).startsWith("G0")) {
            lines.removeAt(ofAge + 1);
            ++removed;
        }
        qsizetype after = copied > ofAge ? copied - removed : copied;
        QByteArray copy = lines.at(after);
        put(copy, 12, 28, CopyStrangerLast.toLatin1() + ", " + otherFirst(field(copy, 12, 28)));
        put(copy, 40, 12, {});
        put(copy, 56, 8, {});
        put(copy, 64, 2, {});
        while (after + 1 < lines.size() && lines.at(after + 1).startsWith("G0"))
            ++after;
        lines.insert(after + 1, copy);
    }
    return written(path + QStringLiteral("-stranger.sd3"), lines.join('\n'));
}

// A relay leg of the results file swum by a substitute the meet lacks, no ID or birth date, her
// G0 records naming her: of another name and no age, or of the leg's first name and another age.
// Where the file holds more legs of such relays: another leg swum by a substitute of another
// first name and the leg's own age (an equal age is next to no evidence), and one swum by the
// twin of a swimmer of the relay's club with a stored birthday (her last name, sex, age and birth
// date, another first name: a swimmer of her own), `twins` giving each club's swimmers with a
// stored birthday as "last|first|sex|age|MMddyyyy". Empty where no relay of a club's letter
// listed once in its event has a leg in the file.
QString substituteLeg(
    const QString &path, unsigned seed, const QHash<QByteArray, QList<QByteArray>> &twins = {})
{
    QList<QByteArray> lines = bytesOf(path).split('\n');
    QHash<QByteArray, int> listings; // club, letter and event of each E0
    QByteArray club;
    struct Leg
    {
        qsizetype at;
        QByteArray relay, club, sex;
    };
    QList<Leg> legs;
    QByteArray relay;
    QByteArray relaySex;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        if (line.startsWith("C1"))
            club = field(line, 12, 6);
        else if (line.startsWith("E0")) {
            relay = club + field(line, 12, 1) + field(line, 27, 4);
            relaySex = field(line, 21, 1);
            ++listings[relay];
        } else if (line.startsWith("F0"))
            legs.append({ i, relay, club, relaySex });
    }
    legs.removeIf([&](const Leg &leg) { return listings.value(leg.relay) != 1; });
    if (legs.isEmpty())
        return {};
    auto rename = [&](qsizetype at, const QByteArray &name, const QByteArray &birth,
                      const QByteArray &age, const QByteArray &sex) {
        QByteArray &f0 = lines[at];
        put(f0, 23, 28, name);
        put(f0, 51, 12, {});
        put(f0, 66, 8, birth);
        put(f0, 74, 2, age);
        if (!sex.isEmpty())
            put(f0, 76, 1, sex);
        put(f0, 93, 14, {});
        for (qsizetype i = at + 1; i < lines.size() && lines.at(i).startsWith("G0"); ++i) {
            put(lines[i], 16, 28, name);
            put(lines[i], 44, 12, {});
        }
    };
    const Leg first = legs.takeAt(seed % legs.size());
    {
        const QByteArray &f0 = lines.at(first.at);
        const bool namesake = seed % 3 != 0;
        rename(first.at,
            StrangerLast.toLatin1() + ", "
                + (namesake ? firstOfColumns(field(f0, 23, 28)) : otherFirst(field(f0, 23, 28))),
            {}, namesake ? otherAge(field(f0, 74, 2), 4) : QByteArray(), {});
    }
    if (!legs.isEmpty()) {
        const Leg aged = legs.takeAt((seed / 3) % legs.size());
        const QByteArray &f0 = lines.at(aged.at);
        rename(aged.at, AgedStrangerLast.toLatin1() + ", " + otherFirst(field(f0, 23, 28)), {},
            field(f0, 74, 2), {});
    }
    // The twin swims a leg of her club's relay that her sex may swim, one no swimmer of her last
    // name swims.
    for (qsizetype k = 0; k < legs.size(); ++k) {
        const Leg &leg = legs.at((seed / 5 + k) % legs.size());
        const QList<QByteArray> sisters = twins.value(leg.club.right(4).trimmed());
        const QByteArray legLast = field(lines.at(leg.at), 23, 28).split(',').first().trimmed();
        QList<QByteArray> fit;
        for (const QByteArray &sister : sisters) {
            const QList<QByteArray> parts = sister.split('|');
            if ((leg.sex == "N" || leg.sex == "X" || leg.sex == parts.at(2))
                && parts.at(0).compare(legLast, Qt::CaseInsensitive) != 0)
                fit << sister;
        }
        if (fit.isEmpty())
            continue;
        const QList<QByteArray> twin = fit.at(seed % fit.size()).split('|');
        rename(leg.at, twin.at(0) + ", " + twinFirst(twin.at(1)), twin.at(4),
            twin.at(3).rightJustified(2, '0'), twin.at(2));
        break;
    }
    return written(path + QStringLiteral("-substitute.sd3"), lines.join('\n'));
}

// Each club's swimmers with a stored birthday whose name fits the record's columns whole, by
// club code: "last|first|sex|age|MMddyyyy" (a twin of one of them is drawn).
QHash<QByteArray, QList<QByteArray>> twinsOf(Database &db)
{
    QHash<QByteArray, QList<QByteArray>> out;
    auto q = db.prepareFresh(
        "SELECT Teams.TeamCode, Swimmer.Lname, Swimmer.Frname, Swimmer.Sex, Swimmer.AgeClass, "
        "substr(Swimmer.Birthday, 1, 10) FROM Swimmer JOIN Teams ON Teams.TeamKey = "
        "Swimmer.TeamKey WHERE IFNULL(Swimmer.RelayTeam, 0) = 0 AND substr(Swimmer.Birthday, 1, "
        "4) >= '1901' AND LENGTH(Swimmer.Lname) <= 16 AND LENGTH(Swimmer.Frname) >= 2 AND "
        "Swimmer.Lname NOT LIKE '%,%' ORDER BY Swimmer.SwimmerKey");
    while (q->step()) {
        const QDate born = QDate::fromString(q->textValue(5), Qt::ISODate);
        const QString last = q->textValue(1);
        bool plain = true;
        for (const QChar c : last + q->textValue(2))
            plain = plain && c.unicode() < 0x80;
        if (!born.isValid() || !plain)
            continue;
        out[q->textValue(0).trimmed().toLatin1()]
            << (last + "|" + q->textValue(2) + "|" + q->textValue(3) + "|"
                + QString::number(q->intValue(4)) + "|" + born.toString("MMddyyyy"))
                   .toLatin1();
    }
    return out;
}

// The results file as another meet of the same event numbers and seeded heats would write it:
// each swimmer another of her first name and age and sex (a last name of her own, no ID, no
// birth date, no D3), in the same heats and lanes; no relays.
QString anotherMeet(const QString &path)
{
    const QList<QByteArray> lines = bytesOf(path).split('\n');
    QList<QByteArray> out;
    QHash<QByteArray, QByteArray> others; // a swimmer's columns -> the other's name
    QByteArray club;
    QByteArray name;
    bool relay = false;
    for (QByteArray line : lines) {
        if (line.startsWith("C1"))
            club = field(line, 12, 6);
        if (line.startsWith("E0"))
            relay = true;
        else if (!line.startsWith("F0") && !line.startsWith("G0"))
            relay = false;
        if (relay || line.startsWith("D3"))
            continue;
        if (line.startsWith("D0")) {
            const QByteArray who = club + field(line, 12, 28) + field(line, 56, 11);
            if (!others.contains(who)) {
                const QByteArray first = firstOfColumns(field(line, 12, 28));
                const int n = int(others.size());
                others.insert(who,
                    StrangerLast.toLatin1() + char('a' + n / 26 % 26) + char('a' + n % 26) + ", " + first);
            }
            name = others.value(who);
            put(line, 12, 28, name);
            put(line, 40, 12, {});
            put(line, 56, 8, {});
        } else if (line.startsWith("G0")) {
            put(line, 16, 28, name);
            put(line, 44, 12, {});
        }
        out << line;
    }
    return written(path + QStringLiteral("-another-meet.sd3"), out.join('\n'));
}

// The results file as the computer that ran the sessions seeded them otherwise: in each round of
// an event (the first swims' seats, D0 125-128, and the finals', 129-132, apart) every swim takes
// the seat of the next one the file lists. Empty where no round holds two seats.
QString reseeded(const QString &path)
{
    QList<QByteArray> lines = bytesOf(path).split('\n');
    std::map<QByteArray, QList<qsizetype>> rounds; // event columns and seat column -> D0 lines
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        if (!line.startsWith("D0"))
            continue;
        for (const int heat : { 125, 129 })
            if (field(line, heat, 2).trimmed().toInt() > 0
                && field(line, heat + 2, 2).trimmed().toInt() > 0)
                rounds[field(line, 67, 14) + QByteArray::number(heat)] << i;
    }
    bool moved = false;
    for (const auto &[round, at] : rounds) {
        const int heat = round.right(3).toInt();
        QList<QByteArray> seats;
        for (const qsizetype i : at)
            seats << field(lines.at(i), heat, 4);
        if (QSet<QByteArray>(seats.begin(), seats.end()).size() < 2)
            continue;
        for (qsizetype k = 0; k < at.size(); ++k)
            put(lines[at.at(k)], heat, 4, seats.at((k + 1) % seats.size()));
        moved = true;
    }
    return moved ? written(path + QStringLiteral("-reseeded.sd3"), lines.join('\n')) : QString();
}

// Rows without the heats and lanes of their swims (a file seeded otherwise moves them).
QStringList withoutSeats(QStringList rows)
{
    static const QRegularExpression seat(QStringLiteral("\\|h\\d+ l\\d+\\|"));
    for (QString &row : rows)
        row.replace(seat, QStringLiteral("|h? l?|"));
    return rows;
}

// The rows with each entry's seed time and its course left out.
QStringList withoutSeeds(QStringList rows)
{
    static const QRegularExpression seed(QStringLiteral("\\|seed [^|]*(\\|course [^|]*)?"));
    for (QString &row : rows)
        if (row.startsWith(QLatin1String("E|")))
            row.remove(seed);
    return rows;
}

// The meet as it stood seeded, before it was swum: its first swims without a time, a place or a
// disqualification, no later rounds (their swims, seats, legs and splits), no splits, no
// points; every first swim's heat and lane, its legs and a scratch stay.
void unswim(Database &db)
{
    Transaction tx(db);
    for (const char *table : { "Seeding", "Splits", "RelayNames" })
        db.exec(QStringLiteral("DELETE FROM %1 WHERE ResultKey IN (SELECT ResultKey FROM Results "
                               "WHERE raceType NOT IN (1, 2))")
                    .arg(QLatin1String(table)));
    db.exec(QStringLiteral("DELETE FROM Results WHERE raceType NOT IN (1, 2)"));
    db.exec(QStringLiteral("DELETE FROM Splits"));
    db.exec(QStringLiteral("UPDATE Results SET Result = 10000, Backup = 10000, DQ = 0, Place = 0"));
    db.exec(QStringLiteral("UPDATE Entry SET Points = 0"));
    tx.commit();
}

// A finalist scratched after her final time was saved, the first alternate typed into her lane:
// of the finals of individual swimming events swum with a time in a heat and lane, one drawn by
// the seed is scratched (its time kept), and the fastest of its event's prelim swimmers who swam
// no final is given a final in that heat and lane, her prelim time. Returns the scratched swim
// (0: the meet has no such final with an alternate).
int scratchFinalist(Database &db, unsigned seed)
{
    QList<int> finals;
    {
        auto q = db.prepareFresh(QStringLiteral(
            "SELECT Results.ResultKey FROM Results JOIN Entry ON Entry.Entrykey = "
            "Results.Entrykey JOIN Events ON Events.EventKey = Entry.EventKey JOIN Seeding ON "
            "Seeding.ResultKey = Results.ResultKey JOIN Swimmer ON Swimmer.SwimmerKey = "
            "Entry.SwimmerKey WHERE Results.raceType = 3 AND Events.strokeKey < 6 AND "
            "Results.Result > 0 AND Results.Result < 10000 AND Results.DQ = 0 AND "
            "Results.Scratch = 0 AND Seeding.Heat > 0 AND Seeding.Lane > 0 AND "
            "IFNULL(Swimmer.RelayTeam, 0) = 0 ORDER BY Results.ResultKey"));
        while (q->step())
            finals << q->intValue(0);
    }
    for (qsizetype i = 0; i < finals.size(); ++i) {
        const int final = finals.at((seed + i) % finals.size());
        auto q = db.prepareFresh(QStringLiteral(
            "SELECT Entry.EventKey, Seeding.Heat, Seeding.Lane, Results.CourseKey FROM Results "
            "JOIN Entry ON Entry.Entrykey = Results.Entrykey JOIN Seeding ON Seeding.ResultKey = "
            "Results.ResultKey WHERE Results.ResultKey = ?"));
        q->bindAll({ final });
        if (!q->step())
            continue;
        const int event = q->intValue(0);
        const int heat = q->intValue(1);
        const int lane = q->intValue(2);
        const int course = q->intValue(3);
        auto alternate = db.prepareFresh(QStringLiteral(
            "SELECT Entry.Entrykey, Results.Result FROM Entry JOIN Results ON Results.Entrykey = "
            "Entry.Entrykey WHERE Entry.EventKey = ? AND Results.raceType = 2 AND Results.Result "
            "> 0 AND Results.Result < 10000 AND Results.DQ = 0 AND Results.Scratch = 0 AND NOT "
            "EXISTS (SELECT 1 FROM Results Later WHERE Later.Entrykey = Entry.Entrykey AND "
            "Later.raceType <> 2) ORDER BY Results.Result, Entry.Entrykey LIMIT 1"));
        alternate->bindAll({ event });
        if (!alternate->step())
            continue;
        const int entry = alternate->intValue(0);
        const double time = alternate->doubleValue(1);
        Transaction tx(db);
        db.exec(QStringLiteral("UPDATE Results SET Scratch = -1 WHERE ResultKey = ?"), { final });
        db.exec(QStringLiteral("INSERT INTO Results (Entrykey, Result, Backup, Scratch, DQ, "
                               "CourseKey, raceType, Place) VALUES (?, ?, ?, 0, 0, ?, 3, 0)"),
            { entry, time, time, course });
        db.exec(QStringLiteral("INSERT INTO Seeding (ResultKey, Heat, Lane) VALUES (?, ?, ?)"),
            { db.lastInsertRowId(), heat, lane });
        tx.commit();
        return final;
    }
    return 0;
}

// A club's entry file sent late, listing the twin of one of its swimmers with a stored birthday
// (`twins`, as twinsOf gives them) in place of her: her D0s with another first name, her sex, age
// and birth date, no ID (no D3). Empty where the club has no such swimmer in the file.
QString withTwin(const QString &path, unsigned seed,
    const QHash<QByteArray, QList<QByteArray>> &twins)
{
    QList<QByteArray> lines = bytesOf(path).split('\n');
    QByteArray club;
    QList<std::pair<qsizetype, QByteArray>> d0s; // a sister's D0 and her twin's name
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        if (line.startsWith("C1"))
            club = field(line, 12, 6).right(4).trimmed();
        if (!line.startsWith("D0") || blank(line, 68, 4))
            continue;
        const QByteArray name = field(line, 12, 28).trimmed();
        for (const QByteArray &sister : twins.value(club)) {
            const QList<QByteArray> parts = sister.split('|');
            if (field(line, 56, 8) == parts.at(4) && field(line, 66, 1) == parts.at(2)
                && name.startsWith(parts.at(0) + ", "))
                d0s.append({ i, parts.at(0) + ", " + twinFirst(parts.at(1)) });
        }
    }
    if (d0s.isEmpty())
        return {};
    // The twin of the swimmer of one of those D0s, entered late in the events of all of that
    // one's, whom the late file does not list again (her own D0s and their D3s left out).
    const QByteArray sisterName = field(lines.at(d0s.at(seed % d0s.size()).first), 12, 28);
    for (auto it = d0s.crbegin(); it != d0s.crend(); ++it) {
        const auto &[at, twin] = *it;
        if (field(lines.at(at), 12, 28) != sisterName)
            continue;
        QByteArray &d0 = lines[at];
        put(d0, 12, 28, twin);
        put(d0, 40, 12, {});
        while (at + 1 < lines.size() && lines.at(at + 1).startsWith("D3"))
            lines.removeAt(at + 1);
    }
    return written(path + QStringLiteral("-late.sd3"), lines.join('\n'));
}

// The results file with two swimmers of one of `clubs` (none the given swimmer's, none holding a
// swimmer of her last name), of her names as a file writes them (`d0Name`, D0 12-39) and her sex
// at two other ages, each entered in `event` (D0 67-80) without a seat: their club's names at
// two ages say nothing of hers.
QString withNamesakesElsewhere(const QString &path, const QSet<QByteArray> &clubs,
    const QByteArray &d0Name, const QByteArray &sex, int age, const QByteArray &event)
{
    QList<QByteArray> lines = bytesOf(path).split('\n');
    QByteArray club;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).startsWith("C1"))
            club = field(lines.at(i), 12, 6).right(4).trimmed();
        if (!clubs.contains(club) || !lines.at(i).startsWith("D0"))
            continue;
        QByteArray first = lines.at(i);
        put(first, 12, 28, d0Name);
        put(first, 40, 12, {});
        put(first, 56, 8, {});
        put(first, 66, 1, sex);
        put(first, 67, 14, event);
        put(first, 89, 8, "1:59.00");
        put(first, 98, 8, {});
        put(first, 106, 1, {});
        put(first, 116, 8, "1:58.00");
        put(first, 124, 1, field(lines.at(i), 97, 1));
        put(first, 125, 14, {});
        QByteArray second = first;
        put(first, 64, 2, QByteArray::number(6 + (age + 4) % 13).rightJustified(2, '0'));
        put(second, 64, 2, QByteArray::number(6 + (age + 8) % 13).rightJustified(2, '0'));
        put(second, 116, 8, "1:57.00");
        lines.insert(i, second);
        lines.insert(i, first);
        return written(path + QStringLiteral("-namesakes.sd3"), lines.join('\n'));
    }
    return {};
}

// What a reading must leave of the swimmers a meet held: no swimmer of theirs in an event the meet
// held swum gets a new entry, and no swim the meet scratched is unscratched.
struct Held
{
    int lastSwimmer = 0;
    QSet<qint64> entered; // swimmer (high 32 bits) and event
    QSet<int> swumEvents;
    QSet<QString> scratched; // "swimmer|event|race type"
};

Held heldOf(Database &db)
{
    Held out;
    out.lastSwimmer = db.scalar("SELECT IFNULL(MAX(SwimmerKey), 0) FROM Swimmer").toInt();
    auto q = db.prepareFresh(
        "SELECT Entry.SwimmerKey, Entry.EventKey, Results.raceType, Results.Scratch <> 0, "
        "(Results.Result > 0 AND Results.Result < 10000) OR Results.DQ <> 0 FROM Entry JOIN "
        "Results ON Results.Entrykey = Entry.Entrykey");
    while (q->step()) {
        out.entered.insert((qint64(q->intValue(0)) << 32) | quint32(q->intValue(1)));
        if (q->intValue(3) != 0)
            out.scratched.insert(QStringLiteral("%1|%2|%3")
                                     .arg(q->intValue(0))
                                     .arg(q->intValue(1))
                                     .arg(q->intValue(2)));
        if (q->intValue(4) != 0)
            out.swumEvents.insert(q->intValue(1));
    }
    return out;
}

// Empty where the meet keeps what `held` says; else the first thing it did not keep.
QString heldChanged(Database &db, const Held &held)
{
    const Held now = heldOf(db);
    for (const qint64 pair : now.entered)
        if (!held.entered.contains(pair) && int(pair >> 32) <= held.lastSwimmer
            && held.swumEvents.contains(int(quint32(pair))))
            return QStringLiteral("swimmer %1 held before, a new entry in the swum event %2")
                .arg(int(pair >> 32))
                .arg(int(quint32(pair)));
    for (const QString &swim : held.scratched)
        if (!now.scratched.contains(swim))
            return QStringLiteral("the scratch of swim %1 (swimmer|event|race type) undone").arg(swim);
    return {};
}

// A file without D3 records, IDs or birth dates (D0 56-63, F0 66-73), as another program writes
// one of swimmers it holds no birth date of.
QString withoutBirthDates(const QString &path)
{
    QList<QByteArray> lines = bytesOf(path).split('\n');
    for (QByteArray &line : lines) {
        if (line.startsWith("D0"))
            put(line, 56, 8, {});
        else if (line.startsWith("F0"))
            put(line, 66, 8, {});
    }
    return written(path + QStringLiteral("-nobirths.sd3"), lines.join('\n'));
}

// Swims of one round that two swimmers hold in one heat and lane with one time: a swim copied.
QString copiedSwims(Database &db)
{
    auto q = db.prepareFresh(
        "SELECT Events.EventNumber, Results.raceType, Seeding.Heat, Seeding.Lane, Results.Result, "
        "GROUP_CONCAT(Swimmer.Lname || ', ' || Swimmer.Frname, ' and ') FROM Results JOIN Entry "
        "ON Entry.Entrykey = Results.Entrykey JOIN Events ON Events.EventKey = Entry.EventKey "
        "JOIN Swimmer ON Swimmer.SwimmerKey = Entry.SwimmerKey JOIN Seeding ON Seeding.ResultKey "
        "= Results.ResultKey WHERE Seeding.Heat > 0 AND Seeding.Lane > 0 AND Results.Result > 0 "
        "AND Results.Result < 10000 GROUP BY Entry.EventKey, Results.raceType, Seeding.Heat, "
        "Seeding.Lane, Results.Result HAVING COUNT(DISTINCT Entry.SwimmerKey) > 1");
    if (!q->step())
        return {};
    return QStringLiteral("a swim copied: %1 swim ev %2 rt %3 in heat %4 lane %5 in %6")
        .arg(q->textValue(5), q->textValue(0), q->textValue(1), q->textValue(2), q->textValue(3),
            q->textValue(4));
}

// Rows without places and points, which a swim added to an event moves.
QStringList withoutPlaces(QStringList rows)
{
    static const QRegularExpression place(QStringLiteral("\\|place \\d+"));
    static const QRegularExpression points(QStringLiteral("\\|pts [0-9.]+"));
    for (QString &row : rows)
        row.replace(place, QStringLiteral("|place ?")).replace(points, QStringLiteral("|pts ?"));
    return rows;
}

// The rows that name a stranger (StrangerLast) as the swimmer of the row or as a relay's leg.
QStringList ofStrangers(const QStringList &rows)
{
    QStringList out;
    for (const QString &row : rows)
        if ((row.contains(QLatin1Char(' ') + StrangerLast) || row.contains(QLatin1String(", Quenby"))
                || row.contains(QLatin1String(", Zelda")))
            && !row.startsWith(QLatin1String("C|")))
            out << row;
    return out;
}

// A stranger's rows as the meet that holds the swim her record gives keeps them: her swimmer
// row alone (CopyStrangerLast: nothing of her swim is copied to her).
QStringList withoutCopiedSwims(const QStringList &rows)
{
    QStringList out;
    for (const QString &row : rows)
        if (!row.contains(QLatin1Char(' ') + CopyStrangerLast) || row.startsWith(QLatin1String("S|")))
            out << row;
    return out;
}

std::string report(unsigned seed, const QString &road, const QString &difference)
{
    return QStringLiteral("seed %1, %2:\n   %3").arg(seed).arg(road, difference).toStdString();
}

// A name as the rows give it ("club last, first i"), split into the name without its middle
// initial (a last word of one letter, as the readers take it) and the initial.
std::pair<QString, QString> withoutInitial(const QString &name)
{
    const qsizetype size = name.size();
    if (size >= 3 && name.at(size - 2) == u' ' && name.at(size - 1).isLetter()
        && name.lastIndexOf(u',') >= 0 && name.lastIndexOf(u',') < size - 2)
        return { name.left(size - 2), name.right(1) };
    return { name, {} };
}

// Whether two names as the rows give them fit as the readers take a file's name (the case of
// their letters aside): the same, or (withoutInitial) one of them without the other's middle
// initial.
bool namesFit(const QString &a, const QString &b, bool initialLeftOut)
{
    if (a.compare(b, Qt::CaseInsensitive) == 0)
        return true;
    if (!initialLeftOut)
        return false;
    const auto [baseA, initialA] = withoutInitial(a);
    const auto [baseB, initialB] = withoutInitial(b);
    return baseA.compare(baseB, Qt::CaseInsensitive) == 0
        && (initialA.isEmpty() || initialB.isEmpty());
}

// Swimmers a file cannot tell apart (as the rows name them), compared as groups: a group's
// entries, swims, times, splits and legs as a whole, under the group's name, and none of its
// members' own swimmer rows. A meet the file is read into may hold each group as fewer swimmers
// (merges: at most one fewer for each member past the first).
class Groups
{
public:
    void join(const QString &a, const QString &b)
    {
        for (const QString &k : { a, b })
            if (!m_parent.contains(k))
                m_parent.insert(k, k);
        const QString ra = root(a);
        const QString rb = root(b);
        if (ra != rb)
            m_parent[std::max(ra, rb)] = std::min(ra, rb);
    }
    Groups &operator+=(const Groups &other)
    {
        m_parts += other.m_parts;
        for (auto it = other.m_parent.constBegin(); it != other.m_parent.constEnd(); ++it)
            join(it.key(), other.root(it.key()));
        return *this;
    }
    friend Groups operator+(Groups a, const Groups &b) { return a += b; }
    bool isEmpty() const { return m_parent.isEmpty(); }
    // One swimmer whom a file names two ways (a leg by her preferred name, her D0 by her legal
    // one): a meet may hold her as two.
    void mayPart() { ++m_parts; }
    int parts() const { return m_parts; }
    // How many fewer swimmers than the rows' (namesakes may share a name in them) a meet may
    // hold them as: one for each of a group's swimmers past the first.
    int merges(const QStringList &rows) const
    {
        int members = 0;
        QSet<QString> groups;
        for (const QString &row : rows) {
            const QString key = row.section(u'|', 1, 1);
            if (row.startsWith(QLatin1String("S|")) && m_parent.contains(key)) {
                ++members;
                groups.insert(root(key));
            }
        }
        return members - int(groups.size());
    }
    // The rows with each member named by its group, her own swimmer row left out.
    QStringList applied(const QStringList &rows) const
    {
        if (m_parent.isEmpty())
            return rows;
        QStringList out;
        for (const QString &row : rows) {
            QStringList fields = row.split(u'|');
            if (fields.first() == u"S" && fields.size() > 1 && m_parent.contains(fields.at(1)))
                continue;
            for (QString &f : fields)
                if (m_parent.contains(f))
                    f = "alike: " + root(f);
            out << fields.join(u'|');
        }
        return out;
    }

private:
    QString root(QString k) const
    {
        for (auto it = m_parent.constFind(k); it != m_parent.constEnd() && it.value() != k;
             it = m_parent.constFind(k))
            k = it.value();
        return k;
    }
    QHash<QString, QString> m_parent;
    int m_parts = 0;
};

// Each swimmer's sex and age (a D0's 66 and 64-65, an F0's 76 and 74-75), by swimmer key.
QHash<int, QString> sexesAndAges(Database &db)
{
    QHash<int, QString> out;
    auto q = db.prepareFresh("SELECT SwimmerKey, Sex, AgeClass FROM Swimmer");
    while (q->step())
        out.insert(q->intValue(0), q->textValue(1) + " " + q->textValue(2));
    return out;
}

// The swimmers a view names alike, by the names the same swimmers have in a second view of the
// meet: of one name (key "club name b<birth date>"), or of names that fit where a middle initial
// may be left out, with the same birth date, or where one of them has none (a blank birth date
// fits any); and of one sex and age (sexesAndAges), which their records state too.
Groups namedAlike(const QHash<int, QString> &keys, const QHash<int, QString> &otherView,
    bool initialLeftOut, const QHash<int, QString> &sexAndAge)
{
    QList<std::tuple<int, QString, QString>> named; // swimmer, name, birth date
    for (auto it = keys.constBegin(); it != keys.constEnd(); ++it) {
        const qsizetype born = it.value().lastIndexOf(QLatin1String(" b"));
        if (born >= 0)
            named.append({ it.key(), it.value().left(born), it.value().mid(born + 2) });
    }
    Groups out;
    for (const auto &[swimmer, name, birth] : named)
        for (const auto &[other, otherName, otherBirth] : named)
            if (other != swimmer && namesFit(name, otherName, initialLeftOut)
                && sexAndAge.value(swimmer) == sexAndAge.value(other)
                && (birth == otherBirth || birth.isEmpty() || otherBirth.isEmpty()))
                out.join(otherView.value(swimmer), otherView.value(other));
    return out;
}

// The relay-only swimmers of a file's view (named by F0 records alone, which no D3 follows: those
// who enter nothing) whose
// F0 fits another swimmer of her club as the readers take a file's names, and that swimmer, as
// the view names them: the same name columns or one of them without the middle initial, the
// same sex, birth dates the same or one of them blank, and not two IDs that differ (a blank one
// fits any; without D3 records a swimmer read from a D0 holds none).
Groups legsAlike(Database &db, MeetDump::Carried carried, const MeetDump::Options &options)
{
    const QHash<int, QString> keys = MeetDump::swimmerKeys(db, carried, true, options);
    MeetDump::Options byName = options;
    byName.d3Carried = false;
    byName.namedWithoutIds = true;
    byName.namedAsLegs = false;
    const QHash<int, QString> names = MeetDump::swimmerKeys(db, carried, true, byName);
    QSet<QString> shown;
    for (const QString &row : MeetDump::rows(db, carried, true, options))
        if (row.startsWith(QLatin1String("S|")))
            shown.insert(row.section(u'|', 1, 1));
    struct Held
    {
        int key;
        QString name, birth, sex, id;
        bool relayOnly;
    };
    QList<Held> held;
    // Relay-only: flagged so, or entered in nothing.
    auto q = db.prepareFresh(
        "SELECT SwimmerKey, Sex, UPPER(IFNULL(ID, '')), IFNULL(RelayOnly, 0) <> 0 OR NOT EXISTS "
        "(SELECT 1 FROM Entry WHERE Entry.SwimmerKey = Swimmer.SwimmerKey) FROM Swimmer WHERE "
        "IFNULL(RelayTeam, 0) = 0");
    while (q->step()) {
        const int key = q->intValue(0);
        const QString named = names.value(key);
        const qsizetype born = named.lastIndexOf(QLatin1String(" b"));
        if (!shown.contains(keys.value(key)) || born < 0)
            continue;
        const bool relayOnly = q->intValue(3) != 0;
        held.append({ key, named.left(born), named.mid(born + 2), q->textValue(1),
            options.d3Carried || relayOnly ? q->textValue(2).trimmed() : QString(), relayOnly });
    }
    Groups out;
    for (const Held &leg : std::as_const(held))
        for (const Held &other : std::as_const(held))
            if (leg.relayOnly && other.key != leg.key && other.sex == leg.sex
                && namesFit(leg.name, other.name, true)
                && (leg.birth == other.birth || leg.birth.isEmpty() || other.birth.isEmpty())
                && (leg.id.isEmpty() || other.id.isEmpty() || leg.id == other.id))
                out.join(keys.value(leg.key), keys.value(other.key));
    return out;
}

// The rows of each table that a view's rows stand for: clubs, swimmers, relay teams (one per
// club and letter), entries, swims, splits and legs; a club's entry file makes each entry's
// first swim.
struct Counts
{
    int clubs = 0, swimmers = 0, teams = 0, entries = 0, swims = 0, seeded = 0, splits = 0,
        legs = 0;
    QString text() const
    {
        return QStringLiteral("clubs %1, swimmers %2, relay teams %3, entries %4, swims %5 (%6 "
                              "seeded), splits %7, legs %8")
            .arg(clubs)
            .arg(swimmers)
            .arg(teams)
            .arg(entries)
            .arg(swims)
            .arg(seeded)
            .arg(splits)
            .arg(legs);
    }
};

Counts countsOfRows(const QStringList &rows, MeetDump::Carried carried)
{
    Counts out;
    QSet<QString> teams;
    for (const QString &row : rows) {
        const QString kind = row.section(u'|', 0, 0);
        if (kind == u"C")
            ++out.clubs;
        else if (kind == u"S")
            ++out.swimmers;
        else if (kind == u"E") {
            ++out.entries;
            // A team's entries are named by its seed too where it shares its letter.
            const QString entrant = row.section(u'|', 1, 1);
            if (entrant.contains(QLatin1String(" relay ")))
                teams.insert(entrant.section(QLatin1String(" seed "), 0, 0));
        } else if (kind == u"R")
            ++out.swims;
        else if (kind == u"P")
            ++out.splits;
        else if (kind == u"L")
            ++out.legs;
    }
    out.teams = int(teams.size());
    if (carried == MeetDump::Carried::ClubEntryFile)
        out.swims = out.entries;
    out.seeded = out.swims;
    return out;
}

Counts countsOfMeet(Database &db)
{
    auto count = [&db](const char *sql) { return db.scalar(QString::fromLatin1(sql)).toInt(); };
    Counts out;
    out.clubs = count("SELECT COUNT(*) FROM Teams");
    out.swimmers = count("SELECT COUNT(*) FROM Swimmer WHERE IFNULL(RelayTeam, 0) = 0");
    out.teams = count("SELECT COUNT(*) FROM (SELECT DISTINCT TeamKey, UPPER(TRIM(Lname)) FROM "
                      "Swimmer WHERE IFNULL(RelayTeam, 0) <> 0)");
    out.entries = count("SELECT COUNT(*) FROM Entry");
    out.swims = count("SELECT COUNT(*) FROM Results");
    out.seeded = count("SELECT COUNT(*) FROM Seeding");
    out.splits = count("SELECT COUNT(*) FROM Splits");
    out.legs = count("SELECT COUNT(*) FROM RelayNames");
    return out;
}

// Whether a meet read from a file holds the rows it stands for: as many of each, but for
// swimmers of groups the file cannot tell apart, whom it may hold as fewer, or as more.
bool countsFit(const Counts &expected, const Counts &found, int merges, int parts)
{
    Counts e = expected;
    if (found.swimmers >= e.swimmers - merges && found.swimmers <= e.swimmers + parts)
        e.swimmers = found.swimmers;
    return e.text() == found.text();
}

QStringList withoutKind(const QStringList &rows, const char *kind)
{
    QStringList out;
    for (const QString &row : rows)
        if (!row.startsWith(QLatin1String(kind)))
            out << row;
    return out;
}

// The round trip's seeds are shared out among this many tests, so that each runs one seed of
// the list below (a list grown past it runs two in some) and none comes near its time limit on
// a slow, busy machine. The tests together still run every seed.
constexpr int roundTripShares = 44;

// The seeds of one share: every roundTripShares-th from its own.
QList<unsigned> shareOf(const QList<unsigned> &seeds, int share)
{
    QList<unsigned> out;
    for (qsizetype i = share; i < seeds.size(); i += roundTripShares)
        out << seeds[i];
    return out;
}

} // namespace

class FilesRoundTrip : public testing::TestWithParam<int>
{
};

INSTANTIATE_TEST_SUITE_P(Share, FilesRoundTrip, testing::Range(0, roundTripShares));

// Over meets generated the way a director makes them at the entry desk (MeetGenerator through
// DeskAtWork), in yards, long and short course: each club's entry file and the results file
// this program writes, read back into the meet that wrote them and into a fresh meet of its
// course (events of other keys, found by their numbers), give the same clubs, meet, swimmers
// (names in the case they are written), entries, points, swims, places, courses, splits, legs
// and events as the meet holds: nothing added, lost or moved, also when a file is read a second
// time (on every road), and the meet's tables hold as many rows as the file's rows stand for on
// every road. In the meet that wrote them each club also keeps its contact, coach, phone, fax
// and e-mail.
// Each file is also read column by column from the record layout, apart from the program's
// readers and through a code page table of the check's own (RecordLayout), and what it says is
// compared with the meet: the meet (B1), every club (C1, C2), swimmer, swim, time, place,
// point, split (by leg and distance, each G0 stating the distance its splits are apart) and leg
// (by order). The results file is also read with its relay splits laid out as other vendors
// write them, and every file in the record order of programs that list swims event by event,
// with a D3 after every D0, after her first D0 only, and with none; the results file also with
// each relay listed twice (one relay, read once) and with neither D3 records nor IDs. The
// results export states an LSC drawn for the meet (or none) for clubs that hold none: such a
// club comes back to itself in the meet that wrote the file.
// Between writing and reading back into the meet that wrote them, the desk renames some
// swimmers (IDs kept), enters a split in a slot the file leaves blank, and changes a split the
// file holds: each stays one swimmer under the names the desk saved, the entered split stays,
// the file's split comes back. The meet's own files are written again after the renames and
// read back with the older ones (newer first), and into a fresh meet. The results file without
// D3 records is read into the meet after the renames (a renamed swimmer found by the seat the
// meet holds), and without IDs either into the meet after one swimmer without an ID was
// renamed. The birth dates a file should state are those the generator drew (also where only
// the ID carries one), never worked out by the program's rule.
// Files of other hands and desk changes the older files do not know of: the results file
// without D3 records with a stranger in a clubmate's heat and lane (nothing of hers agrees with
// the clubmate's but the seat), and the results file with a relay substitute the meet lacks,
// each read into the meet that wrote it, give the meet and the stranger as a fresh meet reads
// her (places and points aside where she joins an event); another meet's results of the same
// event numbers and heats (each swimmer another of her first name, age and sex, no ID, birth
// date or D3) read as entries add their swimmers and change nothing held; after an ID was
// corrected at the desk, the older results file (with D3 records and without) changes nothing;
// after one of two namesakes of one event was renamed, a file without D3 records, IDs or birth
// dates changes nothing; after a swimmer without an ID was renamed (relay legs and unswum swims
// too), a club's older entry files change nothing where her sex, birth date and one name find her
// alone, else add her again without changing anything held, and the older results file then
// changes nothing; after the desk typed another age for a swimmer no namesake has, the club's
// entry files and the results file leave her one swimmer (also where another club of the results
// file gives her names at two other ages). A desk change is kept as her former values: IDs and
// birth dates corrected (with and without a stored birthday) and a rename without an ID leave the
// older results file, the club's entry files and the results read as entries adding nobody. Twins
// of one sex and birth date the meet holds one of come back two (the other in her club's late
// entry file, or in a relay leg); a results file seeded otherwise than the meet moves each swim
// with its own swimmer; strangers and substitutes of the clubmate's age in her seat are swimmers
// of their own, and a record of a clubmate's swim under another name copies nothing; a deck entry
// in a scratched swimmer's lane (of her first name in some meets), its time corrected, keeps its
// time and her scratch when the older results file is read, as results or as entries; a relay seeded with its swum time keeps
// the legs typed after it when its club's entry file is read. After every reading on every road
// no swim is copied (no two swimmers of a round hold one heat and lane with one time), and after
// every reading into a meet that held swimmers none of them got an entry of an event the meet
// holds swum and no scratch was undone.
//
// What the records cannot carry is named where the check leaves it out:
// - a relay team's own sex: E0 21 holds its event's, so in a fresh meet a relay is compared by
//   its club, letter and event (and that its team may swim the event), not by which of the
//   club's teams of that letter swims it;
// - an unswum swim's course: the meet holds its seed's, a results file gives the export's course
//   letter (D0 106 and 124, E0 63 and 81), so a swim without a time is compared without it;
// - a club's contact: a file's A0 (74-93) gives one for every club it holds, a results file's
//   its sender's, so a fresh meet's clubs are compared without it (the meet that wrote the file
//   keeps each club's own contact, coach, phone, fax and e-mail, and is compared with them);
// - the meet (B1) is read by the results import only, so a fresh meet keeps its own after an
//   entry file;
// - the meet keeps no split distance: splits finer than the export's that stop within the
//   export's count show nothing of it, so such a swim's G0 may state the export's distance
//   (G0 59-62); a relay's legs are compared by distance only where the swim's splits show how
//   far apart they are;
// - E1: a file without D3 records carries no ID (D3 3-16) nor preferred name (D3 17-31):
//   swimmers of a club alike in their name columns (D0 12-39, F0 23-50), birth dates (D0 56-63,
//   F0 66-73, a blank one fitting any), sexes and ages are compared as a group on the roads of
//   such files into a fresh meet (their entries, swims, times, splits and legs as a whole, and
//   the meet may hold them as fewer swimmers), also where one name lacks the other's middle
//   initial (the readers take a name written without it for one with it), and so are a leg
//   with a preferred name and her D0 (the F0 gives the preferred name, the D0 her legal one);
//   the meet that wrote the file holds their seats and entries, so there they are compared one
//   by one; a club's entry file carries no seats, so one without D3 records is read into the
//   meet as written, not after the renames; a D3 after her first D0 only leaves her later D0s
//   without one, so such swimmers are compared as groups on the roads of such files too;
// - E2: no D3 follows an F0: in a fresh meet a relay-only swimmer whose F0 fits another swimmer
//   of her club as the readers take a file's names (the name columns F0 23-50, one of them maybe
//   without the middle initial; the sex, 76; birth dates, 66-73, and IDs, 93-106, the same or
//   one of them blank) and that swimmer are compared as a group;
// - E3: a relay team's sex again: two teams of one club and letter in one relay (a girls' and a
//   boys' "A" in a mixed relay) are two E0 records of one club, letter and event that a fresh
//   meet tells apart by their seeds, seats, times and legs only: each is compared under the club
//   and letter and its own seed (not which of the two teams swam which), with its own swims and
//   legs; two entered with one seed are compared under one name, each swim's seat, time and legs
//   in one row;
// - swimmers a file without D3 records cannot tell apart are of one sex and age (D0 66 and
//   64-65, F0 76 and 74-75) too: namesakes told apart by sex or age alone are compared one by
//   one;
// - two swimmers of one club alike in every record and without an ID the generator never draws,
//   nor two a file without D3 records cannot tell apart in one event.
TEST_P(FilesRoundTrip, EveryWrittenFileReadsBackWhole)
{
    // POOLWICK_ROUNDTRIP_SEEDS ("3,31,1000-1199") runs other seeds (shared out among the tests
    // as these are: run them all, --gtest_filter='*EveryWrittenFileReadsBackWhole*'). After the
    // first twenty, a
    // seed of each shape that once failed: a renamed swimmer without an ID read from her club's
    // older entry file and a namesake of her old name told apart by age (20) or by ID (24);
    // a renamed swimmer none of whose records gives a seat (46); namesakes of one event, one
    // renamed, in a file without D3 records, IDs or birth dates (67; 1013, where two namesakes
    // the file cannot tell apart swim one event, one in a heat and lane and one scratched
    // without a seat, listed after her); a club's entry file with
    // a D3 after her first D0 only, namesakes of one name with an ID each, one renamed (137,
    // 1604); a relay substitute of the leg's first name and another age, and a stranger of
    // none, in a clubmate's seat (33, 45); a results file without D3 records after a rename, her
    // swim of no seat and a namesake of her old name whose dated ID gives another birth date
    // (1193), or none of her swims seated and her ID only in her relay leg (1314, 1887); an age
    // typed at the desk, of a swimmer whose cut name fits a clubmate of the other sex (16), or
    // whose old namesake the desk renamed holds an ID (22); a renamed swimmer's first name and
    // initial that her D3 gives whole (50); a mixed relay's two teams of a letter entered with
    // one seed, one without legs (44); a renamed swimmer's club file giving her old names at
    // another age than the relay leg it gives a namesake with an ID (792). Another computer's
    // corrections: twins of one name and age, a letter of one's ID corrected (508), the other
    // without an ID (514), or renamed (2276); a birth date corrected, her swims disqualified or
    // of no time (526), and her relay leg beside a twin of no birth date (995); relay
    // substitutes of a clubmate's last name and birth date (738), or whose last name the
    // clubmate's only begins (816).
    QList<unsigned> seeds { 1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233, 377, 610, 987, 1597, 2584,
        4181, 6765, 10946, 16, 20, 22, 24, 33, 44, 45, 46, 50, 67, 137, 792, 1013, 1604, 1193,
        1314, 1887, 508, 514, 526, 995, 738, 816, 2276 };
    const QString chosen = qEnvironmentVariable("POOLWICK_ROUNDTRIP_SEEDS");
    if (!chosen.isEmpty()) {
        seeds.clear();
        for (const QString &part : chosen.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QStringList range = part.trimmed().split(QLatin1Char('-'));
            const unsigned first = range.first().toUInt();
            const unsigned last = range.size() == 2 ? range.last().toUInt() : first;
            for (unsigned seed = first; seed <= last; ++seed)
                seeds << seed;
        }
    }
    seeds = shareOf(seeds, GetParam());
    using MeetDump::Carried;
    const QString openBefore = SetupData().getDataPath();
    const auto reopen = qScopeGuard([&] { SetupData().setDataPath(openBefore); });
    for (const unsigned seed : seeds) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        // POOLWICK_ROUNDTRIP_KEEP keeps each seed's meets and files to look at by hand.
        if (!qEnvironmentVariableIsEmpty("POOLWICK_ROUNDTRIP_KEEP")) {
            dir.setAutoRemove(false);
            std::cout << "seed " << seed << " kept in " << dir.path().toStdString() << std::endl;
        }
        AppPaths::setCurrentFolder(dir.path());
        auto source
            = untimed(MeetFixture::createMeet(dir.filePath(QStringLiteral("source.sqlite"))));
        // The desk keeps its choices in the settings beside the meet.
        ASSERT_TRUE(SetupData().setDataPath(dir.filePath(QStringLiteral("source.sqlite"))));
        const MeetGenerator::Meet meet = placedMeet(*source, seed);
        const QStringList clubFiles = clubEntryFiles(*source, meet, dir.path());
        const QString results = resultsFile(*source, meet, dir.path());
        const QString otherResults = otherVendorsLayout(results);
        const QStringList clubFilesWithD3s = eachEventByEvent(clubFiles, D3s::AfterEveryD0);
        const QStringList clubFilesWithoutD3 = eachEventByEvent(clubFiles, D3s::None);
        const QString resultsWithD3s = eventByEvent(results, D3s::AfterEveryD0);
        const QStringList clubFilesWithD3Once = eachEventByEvent(clubFiles, D3s::AfterFirstD0);
        const QString resultsWithD3Once = eventByEvent(results, D3s::AfterFirstD0);
        const QString resultsWithoutD3 = eventByEvent(results, D3s::None);
        const QString resultsWithoutIds = eventByEvent(results, D3s::None, Also::WithoutIds);
        const QString resultsRelaysTwice
            = eventByEvent(results, D3s::AfterEveryD0, Also::RelaysTwice);
        ASSERT_FALSE(otherResults.isEmpty() || resultsWithD3s.isEmpty()
            || resultsWithD3Once.isEmpty() || clubFilesWithD3Once.contains(QString())
            || resultsWithoutD3.isEmpty() || resultsWithoutIds.isEmpty()
            || resultsRelaysTwice.isEmpty() || clubFilesWithD3s.contains(QString())
            || clubFilesWithoutD3.contains(QString()));

        // Views of the meet the files are written from state the birth dates the generator drew
        // (where a birthday was not typed, the ID's), and the LSC the results export states.
        auto ofSource = [&meet](MeetDump::Options options) {
            options.drawnBirths = &meet.drawnBirths;
            options.exportLsc = meet.exportLsc;
            return options;
        };
        auto sourceRows = [&](Carried carried, bool onlyCarried = true,
                              const MeetDump::Options &options = {}) {
            return MeetDump::rows(*source, carried, onlyCarried, ofSource(options));
        };
        auto sourceKeys = [&](Carried carried, bool onlyCarried = true,
                              const MeetDump::Options &options = {}) {
            return MeetDump::swimmerKeys(*source, carried, onlyCarried, ofSource(options));
        };

        // What the files carry of the meet as written.
        const MeetDump::Options withoutD3 { .d3Carried = false };
        const QStringList entered = sourceRows(Carried::ClubEntryFile);
        const QStringList swum = sourceRows(Carried::ResultsFile);
        const QStringList asWritten = sourceRows(Carried::Everything);
        const QString countsAsWritten = MeetDump::tableCounts(*source);
        EXPECT_GT(swum.filter(QStringLiteral("P|")).size(), 0) << "seed " << seed;
        EXPECT_GT(swum.filter(QStringLiteral("L|")).size(), 0) << "seed " << seed;
        // Swimmers a fresh meet cannot tell apart in a file without D3 records (by their name
        // columns, birth dates, sexes and ages alone: a leg's F0 ID names no D0's swimmer; a
        // name without a middle initial fits one with it). The meet that wrote the file tells
        // them apart by the seats and entries it holds: there they are compared one by one.
        const QHash<int, QString> sexAndAge = sexesAndAges(*source);
        auto alikeWithoutD3 = [&](Carried carried) {
            return namedAlike(
                sourceKeys(carried, true, { .d3Carried = false, .namedWithoutIds = true }),
                sourceKeys(carried, true, withoutD3), true, sexAndAge);
        };
        // And in a fresh meet, legs with a preferred name: an F0 names a leg by it, her D0 by
        // her legal name, and without D3 the file does not tie the two.
        Groups preferredLegs;
        {
            const QHash<int, QString> asD0
                = sourceKeys(Carried::ResultsFile, true, withoutD3);
            const QHash<int, QString> asLeg = sourceKeys(
                Carried::ResultsFile, true, { .d3Carried = false, .namedAsLegs = true });
            auto q = source->prepareFresh(
                "SELECT DISTINCT Swimmer.SwimmerKey FROM Swimmer JOIN RelayNames ON "
                "RelayNames.swimmerKey = Swimmer.SwimmerKey WHERE IFNULL(Swimmer.LegalName, '') "
                "NOT IN ('', Swimmer.Frname)");
            const QHash<int, QString> asLegByName
                = sourceKeys(Carried::ResultsFile, true,
                    { .d3Carried = false, .namedAsLegs = true, .namedWithoutIds = true });
            while (q->step()) {
                const int key = q->intValue(0);
                preferredLegs.join(asD0.value(key), asLeg.value(key));
                preferredLegs.join(asD0.value(key), asLegByName.value(key));
                preferredLegs.mayPart();
            }
        }
        const Groups enteredAlike = alikeWithoutD3(Carried::ClubEntryFile) + preferredLegs
            + legsAlike(*source, Carried::ClubEntryFile, ofSource(withoutD3));
        const Groups swumAlike = alikeWithoutD3(Carried::ResultsFile) + preferredLegs
            + legsAlike(*source, Carried::ResultsFile, ofSource(withoutD3));
        // Relay-only legs a fresh meet takes for another swimmer of their club, also with D3
        // records: no D3 follows an F0.
        const Groups enteredLegsAlike = legsAlike(*source, Carried::ClubEntryFile, ofSource({}));
        const Groups swumLegsAlike = legsAlike(*source, Carried::ResultsFile, ofSource({}));
        // A D3 after her first D0 only: her later D0s name her as a file without D3 does.
        auto alikeAfterFirstD0 = [&](Carried carried) {
            return namedAlike(sourceKeys(carried, true,
                                  { .d3Carried = false, .namedWithoutIds = true }),
                       sourceKeys(carried, true), true, sexAndAge)
                + legsAlike(*source, carried, ofSource({}));
        };
        const Groups enteredOnceAlike = alikeAfterFirstD0(Carried::ClubEntryFile);
        const Groups swumOnceAlike = alikeAfterFirstD0(Carried::ResultsFile);

        auto check
            = [&](const QString &road, const QStringList &expected, const QStringList &found) {
                  const QString difference = MeetDump::firstDifference(expected, found);
                  EXPECT_TRUE(difference.isEmpty()) << report(seed, road, difference);
              };

        // Each file as the record layout reads it. A club's entry file gives the meet (B1) as
        // the results file does.
        const QStringList meetRow = swum.filter(QRegularExpression("^B\\|"));
        {
            RecordLayout::Reading reading;
            reading.kind = RecordLayout::Kind::ClubEntryFile;
            QStringList rows;
            QStringList events;
            for (const QString &path : clubFiles) {
                const RecordLayout::Decoded decoded = RecordLayout::read(bytesOf(path), reading);
                rows << withoutKind(decoded.rows, "B|");
                events << decoded.events;
                check("the meet as " + QFileInfo(path).fileName() + " gives it", meetRow,
                    decoded.rows.filter(QRegularExpression("^B\\|")));
            }
            // The layout names legs by their records; tying a team's legs together is the
            // readers' part (K rows).
            check("club entry files as their records read",
                withoutKind(withoutKind(withoutKind(entered, "V|"), "B|"), "K|"), rows);
            const QStringList meetEvents = entered.filter(QRegularExpression("^V\\|"));
            for (const QString &event : std::as_const(events))
                EXPECT_FALSE(
                    meetEvents
                        .filter(QRegularExpression("^" + QRegularExpression::escape(event) + "\\|"))
                        .isEmpty())
                    << report(seed, "club entry files as their records read",
                           "an event the meet lacks: " + event);
        }
        {
            RecordLayout::Reading reading;
            reading.kind = RecordLayout::Kind::ResultsFile;
            reading.exportSplitDistance = meet.exportSplitDistance;
            reading.splitDistances
                = MeetDump::splitDistances(*source, meet.splitDistance, meet.exportSplitDistance,
                    ofSource({}));
            const RecordLayout::Decoded decoded = RecordLayout::read(bytesOf(results), reading);
            check("results file as its records read",
                withoutKind(withoutKind(swum, "V|"), "K|"), decoded.rows);
            for (const QString &event : decoded.events)
                EXPECT_TRUE(swum.contains(event)) << report(
                    seed, "results file as its records read", "an event the meet lacks: " + event);
        }

        // Into fresh meets of the meet's course: events of other keys, found by their numbers.
        // Whatever the meet read holds must match (not only what a file would carry of it), and
        // its tables hold as many rows as the file's rows stand for. An entry file does not give
        // a meet the name, dates or course of its B1.
        auto blank = untimed(MeetFixture::createMeet(
            dir.filePath(QStringLiteral("blank.sqlite")), meet.course, QDate(2026, 6, 12)));
        MeetDump::copyEvents(*source, *blank);
        int freshMeets = 0;
        auto fresh = [&]() {
            const QString path = dir.filePath(QStringLiteral("fresh%1.sqlite").arg(++freshMeets));
            blank->backupTo(path);
            return untimed(Database::open(path));
        };
        auto intoFresh = [&](const QString &road, Carried carried, const QStringList &files,
                             int readings, const MeetDump::Options &options = {},
                             const Groups &alike = {}) {
            auto db = fresh();
            const bool entries = carried == Carried::ClubEntryFile;
            MeetDump::Options added = options;
            added.addedByFile = true;
            QStringList expected = sourceRows(carried, true, added);
            if (entries)
                expected = withoutKind(expected, "B|");
            for (int reading = 1; reading <= readings; ++reading) {
                for (const QString &path : files)
                    EXPECT_EQ(entries ? importEntries(*db, { path }) : importResults(*db, path),
                        QString())
                        << report(seed, road, QFileInfo(path).fileName());
                const QString readAs = reading == 1 ? road : road + ", read again";
                QStringList found = MeetDump::rows(*db, carried, false, options);
                if (entries)
                    found = withoutKind(found, "B|");
                check(readAs, alike.applied(expected), alike.applied(found));
                EXPECT_EQ(copiedSwims(*db), QString()) << report(seed, readAs, {});
                const Counts foundCounts = countsOfMeet(*db);
                const Counts expectedCounts = countsOfRows(expected, carried);
                EXPECT_TRUE(
                    countsFit(expectedCounts, foundCounts, alike.merges(expected), alike.parts()))
                    << report(seed, readAs,
                           "the file's rows stand for " + expectedCounts.text()
                               + "\n   the meet holds " + foundCounts.text()
                               + QStringLiteral(
                                   "\n   (of swimmers alike, %1 may be held as fewer, %2 as more)")
                                     .arg(alike.merges(expected))
                                     .arg(alike.parts()));
            }
        };
        intoFresh("club entry files into a fresh meet", Carried::ClubEntryFile, clubFiles, 2, {},
            enteredLegsAlike);
        intoFresh("results file into a fresh meet", Carried::ResultsFile, { results }, 2, {},
            swumLegsAlike);
        intoFresh("results file in other vendors' relay layout into a fresh meet",
            Carried::ResultsFile, { otherResults }, 2, {}, swumLegsAlike);
        intoFresh("club entry files event by event, a D3 after every D0, into a fresh meet",
            Carried::ClubEntryFile, clubFilesWithD3s, 2, {}, enteredLegsAlike);
        intoFresh("results file event by event, a D3 after every D0, into a fresh meet",
            Carried::ResultsFile, { resultsWithD3s }, 2, {}, swumLegsAlike);
        intoFresh("results file event by event, a D3 after every D0, each relay listed twice, "
                  "into a fresh meet",
            Carried::ResultsFile, { resultsRelaysTwice }, 1, {}, swumLegsAlike);
        // A club's entry file listing its relays twice (a mixed relay's two teams of a letter
        // among them), read into an empty meet: each relay is entered once, with its own legs.
        {
            const QStringList twice = relaysListedTwice(clubFiles, seed);
            ASSERT_FALSE(twice.contains(QString()));
            intoFresh("club entry files, each relay listed twice, into a fresh meet",
                Carried::ClubEntryFile, twice, 2, {}, enteredLegsAlike);
        }
        intoFresh("club entry files event by event, a D3 after her first D0, into a fresh meet",
            Carried::ClubEntryFile, clubFilesWithD3Once, 2, {}, enteredOnceAlike);
        intoFresh("results file event by event, a D3 after her first D0, into a fresh meet",
            Carried::ResultsFile, { resultsWithD3Once }, 2, {}, swumOnceAlike);
        intoFresh("club entry files event by event without D3 into a fresh meet",
            Carried::ClubEntryFile, clubFilesWithoutD3, 2, withoutD3, enteredAlike);
        intoFresh("results file event by event without D3 into a fresh meet", Carried::ResultsFile,
            { resultsWithoutD3 }, 2, withoutD3, swumAlike);

        // Into the meet that wrote them, as it stands after the desk's changes (or as written,
        // for files without D3 records): no row added, none changed, whatever road; the names
        // the desk saved stay.
        const QString asWrittenPath = dir.filePath(QStringLiteral("as-written.sqlite"));
        source->backupTo(asWrittenPath);
        DeskAtWork frontDesk(*source);
        const QStringList renamed = MeetGenerator::mendNames(*source, meet, frontDesk);
        EXPECT_FALSE(renamed.isEmpty()) << "seed " << seed << ": nobody renamed at the desk";
        const QStringList atTheDesk = sourceRows(Carried::Everything);
        const QString countsAtTheDesk = MeetDump::tableCounts(*source);
        const QString atTheDeskPath = dir.filePath(QStringLiteral("at-the-desk.sqlite"));
        source->backupTo(atTheDeskPath);
        // The meet's own files written again after the renames.
        const QString after = dir.filePath(QStringLiteral("after"));
        ASSERT_TRUE(QDir().mkpath(after));
        const QStringList clubFilesAfter = clubEntryFiles(*source, meet, after);
        const QString resultsAfter = resultsFile(*source, meet, after);
        intoFresh("results file written after the renames into a fresh meet", Carried::ResultsFile,
            { resultsAfter }, 1, {}, swumLegsAlike);
        // A club entry file carries no splits: the desk's new time stays.
        MeetGenerator::retimeSplits(*source, meet);
        const QStringList retimed = sourceRows(Carried::Everything);
        int copies = 0;
        auto intoTheMeet = [&](const QString &road, Carried carried, const QStringList &files,
                               const QString &meetPath, const QStringList &expected,
                               const QString &counts, const Groups &alike = {}) {
            const QString path = dir.filePath(QStringLiteral("copy%1.sqlite").arg(++copies));
            if (meetPath.isEmpty())
                source->backupTo(path);
            else
                QFile::copy(meetPath, path);
            auto db = untimed(Database::open(path));
            const Held held = heldOf(*db);
            for (int reading = 1; reading <= 2; ++reading) {
                const QString readAs = reading == 1 ? road : road + ", read again";
                for (const QString &file : files)
                    EXPECT_EQ(carried == Carried::ClubEntryFile ? importEntries(*db, { file })
                                                                : importResults(*db, file),
                        QString())
                        << report(seed, readAs, QFileInfo(file).fileName());
                check(readAs, alike.applied(expected),
                    alike.applied(MeetDump::rows(*db, Carried::Everything)));
                EXPECT_EQ(copiedSwims(*db), QString()) << report(seed, readAs, {});
                EXPECT_EQ(heldChanged(*db, held), QString()) << report(seed, readAs, {});
                EXPECT_EQ(MeetDump::tableCounts(*db), counts)
                    << "seed " << seed << ", " << readAs.toStdString();
            }
        };
        auto intoTheDesk = [&](const QString &road, Carried carried, const QStringList &files,
                               const Groups &alike = {}) {
            intoTheMeet(road, carried, files, {},
                carried == Carried::ClubEntryFile ? retimed : atTheDesk, countsAtTheDesk, alike);
        };
        auto intoAsWritten = [&](const QString &road, Carried carried, const QStringList &files,
                                 const Groups &alike = {}) {
            intoTheMeet(road, carried, files, asWrittenPath, asWritten, countsAsWritten, alike);
        };
        intoTheDesk("club entry files into the meet that wrote them", Carried::ClubEntryFile,
            clubFiles);
        intoTheDesk("results file into the meet that wrote it", Carried::ResultsFile, { results });
        intoTheDesk("club entry files written after the renames, then those written before, into "
                    "the meet that wrote them",
            Carried::ClubEntryFile, clubFilesAfter + clubFiles);
        intoTheDesk("results file written after the renames, then the one written before, into "
                    "the meet that wrote them",
            Carried::ResultsFile, { resultsAfter, results });
        intoTheDesk("club entry files event by event, a D3 after every D0, into the meet that "
                    "wrote them",
            Carried::ClubEntryFile, clubFilesWithD3s);
        intoTheDesk("results file event by event, a D3 after every D0, into the meet that wrote it",
            Carried::ResultsFile, { resultsWithD3s });
        intoTheDesk("results file event by event, a D3 after every D0, each relay listed twice, "
                    "into the meet that wrote it",
            Carried::ResultsFile, { resultsRelaysTwice });
        intoTheDesk("club entry files event by event, a D3 after her first D0, into the meet "
                    "that wrote them",
            Carried::ClubEntryFile, clubFilesWithD3Once);
        intoTheDesk("results file event by event, a D3 after her first D0, into the meet that "
                    "wrote it",
            Carried::ResultsFile, { resultsWithD3Once });
        intoAsWritten("club entry files event by event without D3 into the meet that wrote them",
            Carried::ClubEntryFile, clubFilesWithoutD3);
        intoAsWritten("results file event by event without D3 into the meet that wrote it",
            Carried::ResultsFile, { resultsWithoutD3 });

        // Another program's files of the meet as written, read after the desk renamed swimmers:
        // without D3 records, a renamed swimmer is found by the seat the meet holds (and with
        // her ID in her legs' F0 records); without IDs either, a swimmer without one renamed.
        auto renamedWithoutId = [&](const QString &from, const QString &name) {
            const QString path = dir.filePath(name);
            QFile::copy(from, path);
            auto db = untimed(Database::open(path));
            DeskAtWork desk(*db);
            MeetGenerator::mendNameWithoutId(*db, meet, desk);
            return std::make_tuple(path, MeetDump::rows(*db, Carried::Everything),
                MeetDump::tableCounts(*db));
        };
        {
            const auto [path, expected, counts]
                = renamedWithoutId(atTheDeskPath, QStringLiteral("renamed.sqlite"));
            intoTheMeet("results file event by event without D3, written before the renames, "
                        "into the meet after them",
                Carried::ResultsFile, { resultsWithoutD3 }, path, expected, counts);
        }
        {
            const auto [path, expected, counts]
                = renamedWithoutId(asWrittenPath, QStringLiteral("renamed-without-id.sqlite"));
            intoTheMeet("results file event by event without D3 or IDs, written before a swimmer "
                        "without an ID was renamed, into the meet after it",
                Carried::ResultsFile, { resultsWithoutIds }, path, expected, counts);
        }

        // Files of other hands and other meets, and desk changes a file written before does not
        // know of. After every reading no swim is copied (two swimmers of a round in one heat
        // and lane with one time), and nothing swum changes that the file does not give.
        // A meet changed at the desk (a copy of the one at path), as its rows and counts stand.
        auto changedAtTheDesk = [&](const QString &from, const QString &name,
                                    const std::function<int(Database &, DeskAtWork &)> &change) {
            const QString path = dir.filePath(name);
            QFile::copy(from, path);
            auto db = untimed(Database::open(path));
            DeskAtWork desk(*db);
            const int changed = change(*db, desk);
            return std::make_tuple(path, changed, MeetDump::rows(*db, Carried::Everything),
                MeetDump::tableCounts(*db));
        };
        // A file read into a fresh meet, as the rows of the strangers it adds (ofStrangers).
        auto strangersOf = [&](const QString &file, bool asEntries) {
            auto db = fresh();
            EXPECT_EQ(importResults(*db, file, asEntries), QString())
                << report(seed, "a fresh meet", QFileInfo(file).fileName());
            return ofStrangers(MeetDump::rows(*db, Carried::Everything));
        };
        // A file read twice into a copy of a meet: the rows expected (places and points left
        // out where a swim is added to an event), and nothing more added the second time.
        auto intoCopy = [&](const QString &road, const QString &meetPath, const QStringList &files,
                            bool asEntries, const QStringList &expected, bool placesMove) {
            const QString path = dir.filePath(QStringLiteral("copy%1.sqlite").arg(++copies));
            QFile::copy(meetPath, path);
            auto db = untimed(Database::open(path));
            const Held held = heldOf(*db);
            QString counts;
            for (int reading = 1; reading <= 2; ++reading) {
                const QString readAs = reading == 1 ? road : road + ", read again";
                for (const QString &file : files)
                    EXPECT_EQ(importResults(*db, file, asEntries), QString())
                        << report(seed, readAs, QFileInfo(file).fileName());
                const QStringList found = MeetDump::rows(*db, Carried::Everything);
                check(readAs, placesMove ? withoutPlaces(expected) : expected,
                    placesMove ? withoutPlaces(found) : found);
                EXPECT_EQ(copiedSwims(*db), QString()) << report(seed, readAs, {});
                EXPECT_EQ(heldChanged(*db, held), QString()) << report(seed, readAs, {});
                if (reading == 1)
                    counts = MeetDump::tableCounts(*db);
                else
                    EXPECT_EQ(MeetDump::tableCounts(*db), counts) << report(seed, readAs, {});
            }
        };
        // Results of a meet of the same swimmers read as entries (the meet's older results file,
        // its times another meet's): every swimmer is found, renamed or corrected at the desk
        // or not; nobody is added; no held swimmer gets an entry of an event the meet holds
        // swum, what was swum stays as it was, and no scratch is undone. Read twice.
        auto asEntriesKeepsHeld = [&](const QString &road, const QString &meetPath,
                                      const QString &file) {
            const QString path = dir.filePath(QStringLiteral("copy%1.sqlite").arg(++copies));
            QFile::copy(meetPath, path);
            auto db = untimed(Database::open(path));
            const Held held = heldOf(*db);
            const QStringList before = MeetDump::rows(*db, Carried::Everything);
            // What was swum: the rows of swims with a time, a disqualification or a scratch.
            auto swum = [](const QStringList &rows) {
                QStringList out;
                for (const QString &row : rows)
                    if (row.startsWith(QLatin1String("R|")) && !row.contains(QLatin1String("|10000.00||")))
                        out << row;
                return out;
            };
            for (int reading = 1; reading <= 2; ++reading) {
                const QString readAs = reading == 1 ? road : road + ", read again";
                EXPECT_EQ(importResults(*db, file, true), QString()) << report(seed, readAs, {});
                const QStringList rows = MeetDump::rows(*db, Carried::Everything);
                check(readAs, swum(before), swum(rows));
                check(readAs + " (its swimmers)", before.filter(QRegularExpression("^S\\|")),
                    rows.filter(QRegularExpression("^S\\|")));
                EXPECT_EQ(heldChanged(*db, held), QString()) << report(seed, readAs, {});
                EXPECT_EQ(copiedSwims(*db), QString()) << report(seed, readAs, {});
            }
        };
        // A stranger in a clubmate's heat and lane (nothing of hers agrees with the clubmate's
        // but the seat): a swimmer of her own, and the clubmate's swim stays.
        if (const QString file = strangerInLane(resultsWithoutD3, seed); !file.isEmpty())
            intoCopy("results file without D3, strangers in clubmates' heats and lanes (one of "
                     "the clubmate's age, one with her time), into the meet that wrote it",
                asWrittenPath, { file }, false,
                asWritten + withoutCopiedSwims(strangersOf(file, false)), true);
        // A relay substitute the meet lacks in a leg the meet holds for another swimmer of the
        // swum relay: she is added, and the leg stays with the swimmer who held it (no reading
        // moves a swum relay leg to a swimmer it adds).
        if (const QString file = substituteLeg(results, seed, twinsOf(*source)); !file.isEmpty())
            intoCopy("results file with relay substitutes the meet lacks (one of the leg's age, "
                     "one a clubmate's twin), into the meet that wrote it",
                atTheDeskPath, { file }, false,
                atTheDesk + strangersOf(file, false).filter(QRegularExpression("^S\\|")), false);
        // Another meet's results of the same event numbers and heats, read as entries: each of
        // its swimmers is added with her entries (the seat of a swimmer of this meet says nothing
        // of her), and nothing swum changes.
        {
            const QString file = anotherMeet(results);
            intoCopy("another meet's results as entries into the meet", atTheDeskPath, { file }, true,
                atTheDesk + strangersOf(file, true), false);
        }
        // The meet seeded and not yet swum (unswim), then results of a meet of the same swimmers
        // read as entries (the meet's results file, its times another meet's): every entry keeps
        // its heat and lane, its legs and a scratch, nobody and nothing is added, and only seed
        // times change. Read twice.
        {
            const QString path = dir.filePath(QStringLiteral("seeded.sqlite"));
            QFile::copy(asWrittenPath, path);
            auto db = untimed(Database::open(path));
            unswim(*db);
            const QStringList seeded = withoutSeeds(MeetDump::rows(*db, Carried::Everything));
            const QString counts = MeetDump::tableCounts(*db);
            for (int reading = 1; reading <= 2; ++reading) {
                const QString readAs = QStringLiteral("the meet's results as entries into the "
                                                      "meet seeded and not swum")
                    + (reading == 1 ? QString() : QStringLiteral(", read again"));
                EXPECT_EQ(importResults(*db, results, true), QString()) << report(seed, readAs, {});
                check(readAs, seeded, withoutSeeds(MeetDump::rows(*db, Carried::Everything)));
                EXPECT_EQ(MeetDump::tableCounts(*db), counts) << report(seed, readAs, {});
            }
        }
        // A finalist scratched after her final time was saved, the first alternate typed into
        // her lane (scratchFinalist): the results file written then gives her final as a
        // scratch, as the record layout reads it, and read into a fresh meet it leaves her
        // scratched beside the alternate.
        {
            const QString path = dir.filePath(QStringLiteral("scratched-final.sqlite"));
            QFile::copy(asWrittenPath, path);
            auto db = untimed(Database::open(path));
            if (scratchFinalist(*db, seed) > 0) {
                // Placed again, as the director's placing does after the change.
                Scoring scoring;
                scoring.setDB(*db);
                scoring.rescoreEvents(meet.eventKeys);
                const QString road = "results file written after a finalist was scratched";
                const QString folder = dir.filePath(QStringLiteral("scratched-final"));
                QDir().mkpath(folder);
                const QString file = resultsFile(*db, meet, folder);
                RecordLayout::Reading reading;
                reading.kind = RecordLayout::Kind::ResultsFile;
                reading.exportSplitDistance = meet.exportSplitDistance;
                reading.splitDistances = MeetDump::splitDistances(
                    *db, meet.splitDistance, meet.exportSplitDistance, ofSource({}));
                const QStringList rows = MeetDump::rows(*db, Carried::ResultsFile, true, ofSource({}));
                check(road + ", as its records read", withoutKind(withoutKind(rows, "V|"), "K|"),
                    RecordLayout::read(bytesOf(file), reading).rows);
                auto into = fresh();
                EXPECT_EQ(importResults(*into, file), QString()) << report(seed, road, {});
                const QString scratchedFinals = QStringLiteral(
                    "SELECT COUNT(*) FROM Results WHERE raceType = 3 AND Scratch <> 0");
                EXPECT_EQ(into->scalar(scratchedFinals).toInt(), db->scalar(scratchedFinals).toInt())
                    << report(seed, road + ", into a fresh meet", "scratched finals");
            }
        }
        // An ID corrected at the desk: the older files' ID names her still where the names, the
        // birth date and the seat agree; she stays one swimmer and keeps the desk's ID. Not of a
        // swimmer the desk renamed as well: to those files she is another swimmer.
        // So do IDs and birth dates corrected for swimmers with and without a stored birthday
        // (a letter of the name, the birth-date digits, the birthday itself): each is kept with
        // her as a former one, and her club's older entry files and the results file read as
        // entries find her by it too.
        {
            const auto [path, changed, expected, counts] = changedAtTheDesk(atTheDeskPath,
                QStringLiteral("id-corrected.sqlite"), [&](Database &db, DeskAtWork &desk) {
                    const int key = MeetGenerator::correctId(db, meet, desk, renamed);
                    const QList<int> more = MeetGenerator::correctIdsAndBirthDates(
                        db, meet, desk, renamed, { key });
                    return key > 0 ? key : more.isEmpty() ? 0 : more.first();
                });
            if (changed > 0) {
                intoTheMeet("results file into the meet after IDs and birth dates were corrected "
                            "at the desk",
                    Carried::ResultsFile, { results }, path, expected, counts);
                intoTheMeet("results file event by event without D3 into the meet after IDs and "
                            "birth dates were corrected at the desk",
                    Carried::ResultsFile, { resultsWithoutD3 }, path, expected, counts);
                intoTheMeet("club entry files into the meet after IDs and birth dates were "
                            "corrected at the desk",
                    Carried::ClubEntryFile, clubFiles, path, expected, counts);
                asEntriesKeepsHeld("the meet's older results read as entries into the meet after "
                                   "IDs and birth dates were corrected at the desk",
                    path, results);
            }
        }
        // Namesakes of one event, one of them renamed at the desk, in another program's file
        // without D3 records, IDs or birth dates that names both by the old name: each keeps her
        // own swims, told apart by the seats the meet holds.
        {
            const auto [path, changed, expected, counts] = changedAtTheDesk(asWrittenPath,
                QStringLiteral("namesake-renamed.sqlite"), [&](Database &db, DeskAtWork &desk) {
                    return MeetGenerator::mendNamesake(db, meet, desk);
                });
            if (changed > 0)
                intoTheMeet("results file without D3, IDs or birth dates into the meet after one "
                            "of two namesakes of an event was renamed",
                    Carried::ResultsFile, { withoutBirthDates(resultsWithoutIds) }, path, expected,
                    counts);
        }
        // A club's entry file written before a swimmer without an ID was renamed (one who may
        // swim legs and unswum swims), read into the swum meet: her former names are kept with
        // her, so the file finds her and adds nothing; no swum time, place, split or leg
        // changes, the meet's results file written before then gives her swims to her, and the
        // older results read as entries keep what she swam.
        {
            const auto [path, changed, expected, counts] = changedAtTheDesk(atTheDeskPath,
                QStringLiteral("renamed-entered.sqlite"), [&](Database &db, DeskAtWork &desk) {
                    return MeetGenerator::mendNameWithoutId(db, meet, desk, false);
                });
            if (changed > 0) {
                // Her names before the desk's change are kept with her: the older files find
                // her, and nothing is added.
                const QString road = "club entry files into the swum meet after a swimmer "
                                     "without an ID was renamed";
                const QString copy = dir.filePath(QStringLiteral("copy%1.sqlite").arg(++copies));
                QFile::copy(path, copy);
                auto db = untimed(Database::open(copy));
                const Held held = heldOf(*db);
                for (int reading = 1; reading <= 2; ++reading) {
                    const QString readAs = reading == 1 ? road : road + ", read again";
                    EXPECT_EQ(importEntries(*db, clubFiles), QString()) << report(seed, readAs, {});
                    check(readAs, expected, MeetDump::rows(*db, Carried::Everything));
                    EXPECT_EQ(MeetDump::tableCounts(*db), counts) << report(seed, readAs, {});
                    EXPECT_EQ(copiedSwims(*db), QString()) << report(seed, readAs, {});
                    EXPECT_EQ(heldChanged(*db, held), QString()) << report(seed, readAs, {});
                }
                EXPECT_EQ(importResults(*db, results), QString()) << report(seed, road, {});
                check(road + ", then the results file written before", expected,
                    MeetDump::rows(*db, Carried::Everything));
                EXPECT_EQ(copiedSwims(*db), QString())
                    << report(seed, road + ", then the results file written before", {});
                EXPECT_EQ(heldChanged(*db, held), QString())
                    << report(seed, road + ", then the results file written before", {});
                asEntriesKeepsHeld("the meet's older results read as entries after a swimmer "
                                   "without an ID was renamed",
                    path, results);
            }
        }
        // An age typed at the desk that differs from the one a club's file and the results file
        // give (a birthday between, or the desk's own mend), of a swimmer no namesake of her club
        // has: the files still name her, and she stays one swimmer.
        {
            const auto [path, changed, expected, counts] = changedAtTheDesk(atTheDeskPath,
                QStringLiteral("age-typed.sqlite"), [&](Database &db, DeskAtWork &desk) {
                    return MeetGenerator::mendAge(db, meet, desk);
                });
            if (changed > 0) {
                const QString road = "club entry files, then the results file, into the meet "
                                     "after the desk typed another age";
                const QString copy = dir.filePath(QStringLiteral("copy%1.sqlite").arg(++copies));
                QFile::copy(path, copy);
                auto db = untimed(Database::open(copy));
                // Her rows under one name whatever age the files leave her, her own row aside.
                const QString before
                    = MeetDump::swimmerKeys(*db, Carried::Everything).value(changed);
                auto named = [&](const QStringList &rows, const QString &key) {
                    QStringList out;
                    for (QString row : rows)
                        if (!row.startsWith("S|" + key + "|"))
                            out << row.replace(key, QStringLiteral("the swimmer aged at the desk"));
                    return out;
                };
                for (int reading = 1; reading <= 2; ++reading) {
                    const QString readAs = reading == 1 ? road : road + ", read again";
                    EXPECT_EQ(importEntries(*db, clubFiles), QString()) << report(seed, readAs, {});
                    EXPECT_EQ(importResults(*db, results), QString()) << report(seed, readAs, {});
                    check(readAs, named(expected, before),
                        named(MeetDump::rows(*db, Carried::Everything),
                            MeetDump::swimmerKeys(*db, Carried::Everything).value(changed)));
                    EXPECT_EQ(MeetDump::tableCounts(*db), counts) << report(seed, readAs, {});
                    EXPECT_EQ(copiedSwims(*db), QString()) << report(seed, readAs, {});
                }
                // Another club of the results file gives her names at two other ages: that club's
                // ages say nothing of hers, and she stays one swimmer (the two are added).
                auto q = db->prepareFresh(
                    "SELECT Teams.TeamCode, Swimmer.Lname || ', ' || COALESCE(NULLIF(TRIM("
                    "Swimmer.LegalName), ''), Swimmer.Frname) || CASE WHEN TRIM(IFNULL("
                    "Swimmer.Initial, '')) = '' THEN '' ELSE ' ' || Swimmer.Initial END, "
                    "Swimmer.Sex, Swimmer.AgeClass FROM Swimmer JOIN Teams ON Teams.TeamKey = "
                    "Swimmer.TeamKey WHERE Swimmer.SwimmerKey = ?");
                q->bindAll({ changed });
                if (q->step()) {
                    const QByteArray code = q->textValue(0).trimmed().toLatin1();
                    const QByteArray name = q->textValue(1).left(28).trimmed().toLatin1();
                    const QByteArray sex = q->textValue(2).toLatin1();
                    // Her age as the files give it, and an event of her sex they list.
                    int age = 0;
                    QByteArray event;
                    QByteArray club;
                    for (const QByteArray &line : bytesOf(results).split('\n')) {
                        if (line.startsWith("C1"))
                            club = field(line, 12, 6).right(4).trimmed();
                        if (!line.startsWith("D0"))
                            continue;
                        if (club == code && field(line, 12, 28).trimmed() == name)
                            age = field(line, 64, 2).trimmed().toInt();
                        if (event.isEmpty() && field(line, 67, 1) == sex && field(line, 72, 1) != "H")
                            event = field(line, 67, 14);
                    }
                    const int other = age >= 12 ? age - 4 : age + 4;
                    // Clubs that hold no swimmer of her last name (the columns may cut a name).
                    QSet<QByteArray> clubs;
                    auto c = db->prepareFresh(
                        "SELECT TeamCode FROM Teams WHERE NOT EXISTS (SELECT 1 FROM Swimmer "
                        "WHERE Swimmer.TeamKey = Teams.TeamKey AND UPPER(Swimmer.Lname) = "
                        "(SELECT UPPER(Lname) FROM Swimmer WHERE SwimmerKey = ?))");
                    c->bindAll({ changed });
                    while (c->step())
                        clubs.insert(c->textValue(0).trimmed().toLatin1());
                    const QString file = age > 0 && !event.isEmpty() && q->textValue(1).size() < 28
                        ? withNamesakesElsewhere(results, clubs, name, sex, other, event)
                        : QString();
                    if (!file.isEmpty()) {
                        const QString readAs = road + ", then the results file with her names "
                                                      "at two other ages in another club";
                        const int swimmers
                            = db->scalar("SELECT COUNT(*) FROM Swimmer").toInt();
                        const QSet<QString> keys = [&] {
                            QSet<QString> out;
                            for (const QString &row : expected)
                                out.insert(row.section(u'|', 1, 1));
                            return out;
                        }();
                        for (int reading = 1; reading <= 2; ++reading) {
                            EXPECT_EQ(importResults(*db, file), QString())
                                << report(seed, readAs, {});
                            const QString key
                                = MeetDump::swimmerKeys(*db, Carried::Everything).value(changed);
                            QStringList ofHeld;
                            for (const QString &row : MeetDump::rows(*db, Carried::Everything))
                                if (keys.contains(row.section(u'|', 1, 1))
                                    || row.section(u'|', 1, 1) == key)
                                    ofHeld << row;
                            const QStringList found = named(ofHeld, key);
                            check(readAs, named(expected, before), found);
                            EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Swimmer").toInt(),
                                swimmers + 2)
                                << report(seed, readAs, "two swimmers added");
                        }
                    }
                }
            }
        }
        // The twin of a swimmer with a stored birthday (her last name, sex, age and birth date,
        // another first name, no ID), whom the meet lacks, entered by their club's late file that
        // does not list her sister again: a swimmer of her own with her entries; her sister keeps
        // hers.
        {
            const QHash<QByteArray, QList<QByteArray>> twins = twinsOf(*source);
            for (qsizetype c = 0; c < clubFiles.size(); ++c) {
                const QString late = withTwin(clubFiles.at((seed + c) % clubFiles.size()), seed, twins);
                if (late.isEmpty())
                    continue;
                const QString road = "a club's late entry file with a twin the meet lacks, into "
                                     "the meet that wrote it";
                auto fresh1 = fresh();
                EXPECT_EQ(importEntries(*fresh1, { late }), QString()) << report(seed, road, {});
                const QStringList twinRows
                    = ofStrangers(MeetDump::rows(*fresh1, Carried::Everything));
                const QString path = dir.filePath(QStringLiteral("copy%1.sqlite").arg(++copies));
                QFile::copy(atTheDeskPath, path);
                auto db = untimed(Database::open(path));
                const Held held = heldOf(*db);
                for (int reading = 1; reading <= 2; ++reading) {
                    const QString readAs = reading == 1 ? road : road + ", read again";
                    EXPECT_EQ(importEntries(*db, { late }), QString()) << report(seed, readAs, {});
                    check(readAs, atTheDesk + twinRows, MeetDump::rows(*db, Carried::Everything));
                    EXPECT_EQ(heldChanged(*db, held), QString()) << report(seed, readAs, {});
                }
                break;
            }
        }
        // The results file seeded otherwise than the meet (re-seeded on the computer that ran the
        // sessions): each swimmer found by her names takes her own time to the file's heat and
        // lane; none takes another's swim, nor loses hers to whoever holds that seat here.
        if (const QString file = reseeded(results); !file.isEmpty()) {
            const QString road = "results file seeded otherwise than the meet, into the meet";
            const QString path = dir.filePath(QStringLiteral("copy%1.sqlite").arg(++copies));
            QFile::copy(atTheDeskPath, path);
            auto db = untimed(Database::open(path));
            const Held held = heldOf(*db);
            for (int reading = 1; reading <= 2; ++reading) {
                const QString readAs = reading == 1 ? road : road + ", read again";
                EXPECT_EQ(importResults(*db, file), QString()) << report(seed, readAs, {});
                check(readAs, withoutSeats(atTheDesk),
                    withoutSeats(MeetDump::rows(*db, Carried::Everything)));
                EXPECT_EQ(MeetDump::tableCounts(*db), countsAtTheDesk) << report(seed, readAs, {});
                EXPECT_EQ(heldChanged(*db, held), QString()) << report(seed, readAs, {});
            }
        }
        // A deck entry: a swimmer scratched and her heat and lane given to a swimmer the desk
        // added (of her first name in some meets), whose time the director corrected. The meet's
        // older results file gives that swim to the scratched swimmer by her names, before the
        // seat names anybody: her scratch stays, and so does the deck entry's corrected time;
        // read as entries, it leaves the scratch too.
        {
            MeetGenerator::DeckEntry deck;
            const auto [path, changed, expected, counts] = changedAtTheDesk(atTheDeskPath,
                QStringLiteral("deck-entry.sqlite"), [&](Database &db, DeskAtWork &desk) {
                    deck = MeetGenerator::enterAtTheDeck(db, meet, desk);
                    return deck.deckSwim;
                });
            if (changed > 0) {
                intoTheMeet("the meet's older results file after a deck entry took a scratched "
                            "swimmer's lane",
                    Carried::ResultsFile, { results }, path, expected, counts);
                asEntriesKeepsHeld("the meet's older results read as entries after a deck entry "
                                   "took a scratched swimmer's lane",
                    path, results);
            }
        }
        // A relay seeded with the time it then swam (its legs named when it swam): the club's
        // entry file written then, read after one of its legs was typed anew, leaves its legs.
        {
            const QString path = dir.filePath(QStringLiteral("relay-seeded.sqlite"));
            QFile::copy(atTheDeskPath, path);
            auto db = untimed(Database::open(path));
            const auto [club, swim] = MeetGenerator::seedRelayAsSwum(*db, meet);
            if (swim > 0) {
                const QString folder = dir.filePath(QStringLiteral("relay-seeded"));
                QDir().mkpath(folder);
                MeetGenerator::Meet ofClub = meet;
                ofClub.clubKeys = { club };
                const QStringList files = clubEntryFiles(*db, ofClub, folder);
                MeetGenerator::substituteLeg(*db, meet, swim);
                const QStringList expected = MeetDump::rows(*db, Carried::Everything);
                const QString counts = MeetDump::tableCounts(*db);
                db.reset();
                intoTheMeet("a club's entry file of a relay seeded with its swum time, after a leg "
                            "was typed anew",
                    Carried::ClubEntryFile, files, path, expected, counts);
            }
        }
        // Corrections made on another computer of the meet (a copy of the meet at the desk): a
        // swimmer without an ID renamed, IDs and birth dates corrected (a letter of an ID, its
        // birth-date digits, a stored birthday, with and without an ID). Its results file, read
        // into this meet, gives every swim to the swimmer the meet holds it for: a corrected
        // swimmer who swims is found (by her ID and names, or by her swims) and nobody is added;
        // its club files (read after it) add only swimmers nothing tells (no ID, no swim in an
        // entry file), who get no other swimmer's swim or leg.
        {
            const QString otherPath = dir.filePath(QStringLiteral("other-computer.sqlite"));
            QFile::copy(atTheDeskPath, otherPath);
            const QString otherFolder = dir.filePath(QStringLiteral("other-computer"));
            ASSERT_TRUE(QDir().mkpath(otherFolder));
            QStringList otherClubFiles;
            QString otherResults;
            // Corrected swimmers without an ID (whom only her swims tell in a results file), and
            // of those with one, the ones a letter of whose ID's name part was corrected (to an
            // entry file, her names and another ID: nothing tells her).
            int withoutIdSwum = 0;
            int withoutId = 0;
            int idLetters = 0;
            {
                auto other = untimed(Database::open(otherPath));
                DeskAtWork desk(*other);
                QList<int> corrected;
                if (const int key = MeetGenerator::mendNameWithoutId(*other, meet, desk); key > 0)
                    corrected << key;
                corrected << MeetGenerator::correctIdsAndBirthDates(
                    *other, meet, desk, renamed, corrected);
                for (int key : std::as_const(corrected)) {
                    const QString id
                        = other->scalar("SELECT IFNULL(ID, '') FROM Swimmer WHERE SwimmerKey = ?",
                                   { key })
                              .toString()
                              .toUpper();
                    if (!id.isEmpty()) {
                        const QString before = source->scalar("SELECT UPPER(IFNULL(ID, '')) FROM "
                                                              "Swimmer WHERE SwimmerKey = ?",
                                                        { key })
                                                   .toString();
                        idLetters += before.mid(6) != id.mid(6) ? 1 : 0;
                        continue;
                    }
                    ++withoutId;
                    withoutIdSwum += other->scalar(
                                              "SELECT EXISTS (SELECT 1 FROM Entry JOIN Results "
                                              "ON Results.Entrykey = Entry.Entrykey WHERE "
                                              "Entry.SwimmerKey = ? AND Results.Result > 0 AND "
                                              "Results.Result < 10000)",
                                              { key })
                                         .toInt();
                }
                otherClubFiles = clubEntryFiles(*other, meet, otherFolder);
                otherResults = resultsFile(*other, meet, otherFolder);
            }
            const QString road = "another computer's results file written after its desk "
                                 "corrected names, IDs and birth dates, into the meet";
            const QString path = dir.filePath(QStringLiteral("copy%1.sqlite").arg(++copies));
            QFile::copy(atTheDeskPath, path);
            auto db = untimed(Database::open(path));
            const Held held = heldOf(*db);
            // Nobody added holds a swim with a time, nor a leg.
            auto addedHoldNothing = [&](const QString &readAs) {
                EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Swimmer WHERE SwimmerKey > ? AND "
                                     "(EXISTS (SELECT 1 FROM RelayNames WHERE "
                                     "RelayNames.swimmerKey = Swimmer.SwimmerKey) OR EXISTS "
                                     "(SELECT 1 FROM Entry JOIN Results ON Results.Entrykey = "
                                     "Entry.Entrykey WHERE Entry.SwimmerKey = Swimmer.SwimmerKey "
                                     "AND Results.Result > 0 AND Results.Result < 10000))",
                              { held.lastSwimmer })
                              .toInt(),
                    0)
                    << report(seed, readAs, "a swimmer added holds a swim or a leg");
            };
            auto keeps = [&](const QString &readAs, const QStringList &expected) {
                QStringList found = MeetDump::rows(*db, Carried::Everything);
                QStringList lacking;
                for (const QString &row : expected)
                    if (!found.removeOne(row))
                        lacking << row;
                EXPECT_TRUE(lacking.isEmpty())
                    << report(seed, readAs, "a row the meet held is gone: " + lacking.value(0));
                EXPECT_EQ(copiedSwims(*db), QString()) << report(seed, readAs, {});
                EXPECT_EQ(heldChanged(*db, held), QString()) << report(seed, readAs, {});
                addedHoldNothing(readAs);
            };
            for (int reading = 1; reading <= 2; ++reading) {
                const QString readAs = reading == 1 ? road : road + ", read again";
                EXPECT_EQ(importResults(*db, otherResults), QString()) << report(seed, readAs, {});
                keeps(readAs, atTheDesk);
                // A corrected swimmer the file gives a swim is found by it; one who swims
                // nothing may be added (nothing tells her).
                EXPECT_LE(db->scalar("SELECT COUNT(*) FROM Swimmer WHERE SwimmerKey > ?",
                              { held.lastSwimmer })
                              .toInt(),
                    withoutId - withoutIdSwum)
                    << report(seed, readAs, "a corrected swimmer added again");
                if (withoutId == withoutIdSwum)
                    check(readAs, atTheDesk, MeetDump::rows(*db, Carried::Everything));
            }
            const QString clubRoad = road + ", then its club files";
            for (int reading = 1; reading <= 2; ++reading) {
                const QString readAs = reading == 1 ? clubRoad : clubRoad + ", read again";
                EXPECT_EQ(importEntries(*db, otherClubFiles), QString()) << report(seed, readAs, {});
                keeps(readAs, atTheDesk);
                // A birth date, or the birth-date digits of her ID, corrected for a swimmer who
                // holds an ID finds her: only those without an ID, or of another ID's letters,
                // may be added.
                EXPECT_LE(db->scalar("SELECT COUNT(*) FROM Swimmer WHERE SwimmerKey > ? AND "
                                     "IFNULL(RelayTeam, 0) = 0",
                              { held.lastSwimmer })
                              .toInt(),
                    withoutId + idLetters)
                    << report(seed, readAs, "a corrected swimmer who holds an ID added again");
            }
        }
        // Ages typed a year on at the desk: a swimmer without an ID or birthday typed again a
        // year older (a birthday, an age-up date) is the one held; typed four years off she is a
        // namesake of her own.
        {
            const QString path = dir.filePath(QStringLiteral("copy%1.sqlite").arg(++copies));
            QFile::copy(atTheDeskPath, path);
            auto db = untimed(Database::open(path));
            QList<int> kids;
            auto q = db->prepareFresh(
                "SELECT s.SwimmerKey FROM Swimmer s WHERE IFNULL(s.ID, '') = '' AND "
                "IFNULL(s.RelayTeam, 0) = 0 AND IFNULL(substr(s.Birthday, 1, 4), '') < '1901' AND "
                "s.AgeClass BETWEEN 8 AND 17 AND NOT EXISTS (SELECT 1 FROM Swimmer o WHERE "
                "o.TeamKey = s.TeamKey AND o.SwimmerKey <> s.SwimmerKey AND UPPER(o.Frname) = "
                "UPPER(s.Frname) AND UPPER(o.Lname) = UPPER(s.Lname)) ORDER BY s.SwimmerKey");
            while (q->step())
                kids << q->intValue(0);
            if (!kids.isEmpty()) {
                const int kid = kids.at(int(seed % unsigned(kids.size())));
                auto k = db->prepareFresh("SELECT TeamKey, Frname, Initial, Lname, LegalName, Sex, "
                                          "AgeClass, IFNULL(Attached, 0) <> 0 FROM Swimmer WHERE "
                                          "SwimmerKey = ?");
                k->bindAll({ kid });
                ASSERT_TRUE(k->step());
                const int club = k->intValue(0);
                const int age = k->intValue(6);
                DeskAtWork desk(*db);
                auto typed = [&](int typedAge) {
                    return desk.addSwimmer(club,
                        { k->textValue(1), k->textValue(2), k->textValue(3), k->textValue(4),
                            k->textValue(5), typedAge, {}, {}, k->intValue(7) != 0 });
                };
                const int swimmers = db->scalar("SELECT COUNT(*) FROM Swimmer").toInt();
                const std::string road = "seed " + std::to_string(seed)
                    + ": the desk typing a swimmer a year on, swimmer " + std::to_string(kid);
                EXPECT_EQ(typed(age + 1), kid) << road;
                EXPECT_EQ(typed(age - 1), kid) << road;
                EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Swimmer").toInt(), swimmers) << road;
                const int namesake = typed(age + 4);
                EXPECT_NE(namesake, kid) << road << ", four years on";
                EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Swimmer").toInt(), swimmers + 1) << road;
            }
        }
        // Scratches after the files were written: a finalist scratched after her final time was
        // saved, the first alternate typed into her lane, keeps her scratch when the older results
        // file gives her that final time (the alternate keeps hers); a swimmer scratched at the
        // desk whose lane nobody holds gets back the swim the file gives her there.
        {
            const auto scratched = [&](const QString &name,
                                       const std::function<int(Database &)> &scratch) {
                const QString path = dir.filePath(name);
                QFile::copy(atTheDeskPath, path);
                auto db = untimed(Database::open(path));
                const int swim = scratch(*db);
                if (swim > 0) {
                    Scoring scoring;
                    scoring.setDB(*db);
                    scoring.rescoreEvents({ db->scalar("SELECT Entry.EventKey FROM Results JOIN "
                                                       "Entry ON Entry.Entrykey = "
                                                       "Results.Entrykey WHERE ResultKey = ?",
                                                  { swim })
                                                .toInt() });
                }
                return std::make_tuple(path, swim, MeetDump::rows(*db, Carried::Everything),
                    MeetDump::tableCounts(*db));
            };
            {
                const auto [path, swim, expected, counts] = scratched(
                    QStringLiteral("finalist-scratched.sqlite"),
                    [&](Database &db) { return MeetGenerator::scratchFinalist(db, meet); });
                if (swim > 0)
                    intoTheMeet("the meet's older results file after a finalist was scratched and "
                                "the first alternate typed into her lane",
                        Carried::ResultsFile, { results }, path, expected, counts);
            }
            {
                const auto [path, swim, expected, counts] = scratched(
                    QStringLiteral("desk-scratched.sqlite"),
                    [&](Database &db) { return MeetGenerator::deskScratch(db, meet); });
                if (swim > 0) {
                    const QString road = "the results file of the computer that ran the event, "
                                         "after a desk scratch of a swimmer whose lane nobody "
                                         "holds";
                    const QString copy = dir.filePath(QStringLiteral("copy%1.sqlite").arg(++copies));
                    QFile::copy(path, copy);
                    auto db = untimed(Database::open(copy));
                    for (int reading = 1; reading <= 2; ++reading) {
                        const QString readAs = reading == 1 ? road : road + ", read again";
                        EXPECT_EQ(importResults(*db, results), QString()) << report(seed, readAs, {});
                        // Places and points are the placing's, made when the event is placed
                        // again.
                        check(readAs, withoutPlaces(atTheDesk),
                            withoutPlaces(MeetDump::rows(*db, Carried::Everything)));
                        EXPECT_EQ(MeetDump::tableCounts(*db), countsAtTheDesk)
                            << report(seed, readAs, {});
                        EXPECT_EQ(copiedSwims(*db), QString()) << report(seed, readAs, {});
                    }
                }
            }
        }
        // A sex corrected at the desk is kept as her former one: her club's older entry file and
        // the older results file find her, and nothing is added.
        {
            const auto [path, changed, expected, counts] = changedAtTheDesk(atTheDeskPath,
                QStringLiteral("sex-corrected.sqlite"),
                [&](Database &db, DeskAtWork &) { return MeetGenerator::correctSex(db, meet); });
            if (changed > 0) {
                intoTheMeet("club entry files into the meet after a sex was corrected at the desk",
                    Carried::ClubEntryFile, clubFiles, path, expected, counts);
                intoTheMeet("the results file into the meet after a sex was corrected at the desk",
                    Carried::ResultsFile, { results }, path, expected, counts);
            }
        }
        // A former value that is another swimmer's now: a swimmer renamed at the desk, then a
        // newcomer of her old names added and entered in an event she swims. The meet's newer
        // files (naming both) and its older results file (her seat) give each her own; a late
        // entry of a swimmer of the other sex of her old names is a swimmer of his own.
        {
            QString renamedClub;
            const auto [path, changed, expected, counts] = changedAtTheDesk(atTheDeskPath,
                QStringLiteral("former-another.sqlite"), [&](Database &db, DeskAtWork &desk) {
                    const auto [renamedKey, newcomer] = MeetGenerator::renameThenNewcomer(db, meet, desk);
                    renamedClub = db.scalar("SELECT TeamKey FROM Swimmer WHERE SwimmerKey = ?",
                                        { renamedKey })
                                      .toString();
                    return newcomer;
                });
            if (changed > 0) {
                const QString folder = dir.filePath(QStringLiteral("former-another"));
                ASSERT_TRUE(QDir().mkpath(folder));
                QStringList newer;
                QString newerResults;
                QByteArray newcomerD0;
                {
                    auto db = untimed(Database::open(path));
                    newer = clubEntryFiles(*db, meet, folder);
                    newerResults = resultsFile(*db, meet, folder);
                    auto q = db->prepareFresh(
                        "SELECT Lname || ', ' || Frname FROM Swimmer WHERE SwimmerKey = ?");
                    q->bindAll({ changed });
                    if (q->step())
                        newcomerD0 = q->textValue(0).left(28).toLatin1();
                }
                intoTheMeet("the meet's newer club files after a renamed swimmer's old names were "
                            "given to a newcomer",
                    Carried::ClubEntryFile, newer, path, expected, counts);
                intoTheMeet("the meet's newer results file, then the older one, after a renamed "
                            "swimmer's old names were given to a newcomer",
                    Carried::ResultsFile, { newerResults, results }, path, expected, counts);
                // The newcomer's D0 as a boy's (or a girl's): another sex, the same names.
                const QString file = newer.value(meet.clubKeys.indexOf(renamedClub.toInt()));
                QList<QByteArray> lines = bytesOf(file).split('\n');
                QByteArray other;
                for (const QByteArray &line : std::as_const(lines))
                    if (line.startsWith("D0") && field(line, 12, 28).trimmed() == newcomerD0) {
                        other = line;
                        put(other, 66, 1, field(line, 66, 1) == "F" ? "M" : "F");
                        put(other, 40, 12, {});
                        put(other, 56, 8, {});
                        break;
                    }
                if (!other.isEmpty()) {
                    // Listed before the club's first swimmer (no D0 before it to be taken for).
                    qsizetype first = 0;
                    while (first < lines.size() && !lines.at(first).startsWith("D0"))
                        ++first;
                    lines.insert(first, other);
                    const QString late = written(file + QStringLiteral("-other-sex.sd3"), lines.join('\n'));
                    const QString road = "a club's late entry file with a swimmer of the other "
                                         "sex of a renamed swimmer's old names";
                    const QString copy = dir.filePath(QStringLiteral("copy%1.sqlite").arg(++copies));
                    QFile::copy(path, copy);
                    auto db = untimed(Database::open(copy));
                    const Held held = heldOf(*db);
                    const int swimmers = db->scalar("SELECT COUNT(*) FROM Swimmer").toInt();
                    for (int reading = 1; reading <= 2; ++reading) {
                        const QString readAs = reading == 1 ? road : road + ", read again";
                        EXPECT_EQ(importEntries(*db, { late }), QString()) << report(seed, readAs, {});
                        QStringList found = MeetDump::rows(*db, Carried::Everything);
                        QStringList lacking;
                        for (const QString &row : expected)
                            if (!found.removeOne(row))
                                lacking << row;
                        EXPECT_TRUE(lacking.isEmpty())
                            << report(seed, readAs, "a row the meet held is gone: " + lacking.value(0));
                        EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM Swimmer").toInt(), swimmers + 1)
                            << report(seed, readAs, "the swimmer of the other sex is one of his own");
                        EXPECT_EQ(heldChanged(*db, held), QString()) << report(seed, readAs, {});
                    }
                }
            }
        }
        AppPaths::setCurrentFolder({});
    }
}
