// The meet's type of places (level and basis) against the places every list shows: a
// championship placed at two levels, moved to three levels and back to the single level by the
// place-and-score window's Save and Close; Rescore entire meet after a level change; places made
// from result times. Each list is read back and compared with the places worked out by hand
// from the rules for each type of places.

#include "printouts/ProgramsFixture.h"

#include "interchange/SDIFile.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "printouts/ResultsByTeam.h"
#include "printouts/WebExport.h"
#include "scoring/Scoring.h"
#include "scoring/dialogs/ScoreEvent.h"
#include "scoring/dialogs/ScoreWholemeet.h"
#include "support/MeetGenerator.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <map>

namespace {

// The types of places the cases go through.
enum Type { Single, Two, Three, TwoByResults, Types };

const char *const TypeNames[Types]
    = { "single level", "two levels", "three levels", "two levels by result times" };

// One swimmer's swims and the place each type of places gives them: "" none, "3" a place of the
// single level (or of a level that falls back to one group), "Gold 3" a place in a group.
struct Racer
{
    const char *name;
    int event; // 1 the championship, 2 the timed final
    float seed;
    float first; // the prelim, or the timed final
    int finalHeat; // 0: no final
    float final;
    bool finalDq;
    const char *firstPlace[Types];
    const char *finalPlace[Types];
};

// The championship: fast cut 30.00 and slow cut 32.00 by seed time, two final heats of four
// lanes (heat 2 the faster). Cat (27.90) and Gia (28.10) swim faster than Fay, Iris and Bea
// of the faster final, and still place behind them in every group they share; Bea is
// disqualified in the final. The timed final: slow cut 30.00 and no fast cut (three levels fall
// back to one group); its seed times and results split it into other groups.
const Racer Racers[] = {
    { "Ada", 1, 29.0f, 28.0f, 2, 27.5f, false, { "1", "Gold 1", "Gold 1", "Gold 1" },
        { "1", "Gold 1", "Gold 1", "Gold 1" } },
    { "Fay", 1, 29.5f, 28.5f, 2, 28.0f, false, { "2", "Gold 2", "Gold 2", "Gold 2" },
        { "2", "Gold 2", "Gold 2", "Gold 2" } },
    { "Iris", 1, 30.0f, 28.8f, 2, 28.2f, false, { "3", "Gold 3", "Silver 1", "Gold 3" },
        { "3", "Gold 3", "Silver 1", "Gold 3" } },
    { "Bea", 1, 32.0f, 29.0f, 2, 27.0f, true, { "4", "Silver 1", "Silver 2", "Gold 4" },
        { "", "", "", "" } },
    { "Cat", 1, 30.5f, 29.2f, 1, 27.9f, false, { "5", "Gold 4", "Silver 3", "Gold 5" },
        { "5", "Gold 4", "Silver 2", "Gold 4" } },
    { "Dee", 1, 31.0f, 29.4f, 1, 28.4f, false, { "6", "Gold 5", "Silver 4", "Gold 6" },
        { "7", "Gold 5", "Silver 3", "Gold 6" } },
    { "Eve", 1, 31.5f, 29.6f, 1, 28.6f, false, { "7", "Gold 6", "Silver 5", "Gold 7" },
        { "8", "Gold 6", "Silver 4", "Gold 7" } },
    { "Gia", 1, 32.5f, 29.8f, 1, 28.1f, false, { "8", "Silver 2", "Bronze 1", "Gold 8" },
        { "6", "Silver 1", "Bronze 1", "Gold 5" } },
    { "Hal", 1, 33.0f, 30.5f, 0, 0, false, { "9", "Silver 3", "Bronze 2", "Gold 9" }, {} },
    { "Jo", 1, 34.0f, 31.0f, 0, 0, false, { "10", "Silver 4", "Bronze 3", "Gold 10" }, {} },
    { "Kim", 2, 29.0f, 30.4f, 0, 0, false, { "5", "Gold 2", "5", "Silver 2" }, {} },
    { "Lou", 2, 29.5f, 29.2f, 0, 0, false, { "1", "Gold 1", "1", "Gold 1" }, {} },
    { "May", 2, 29.8f, 30.6f, 0, 0, false, { "6", "Gold 3", "6", "Silver 3" }, {} },
    { "Ned", 2, 30.5f, 29.6f, 0, 0, false, { "3", "Silver 2", "3", "Gold 3" }, {} },
    { "Oli", 2, 31.0f, 29.4f, 0, 0, false, { "2", "Silver 1", "2", "Gold 2" }, {} },
    { "Pat", 2, 31.5f, 30.2f, 0, 0, false, { "4", "Silver 3", "4", "Silver 1" }, {} },
};

const QList<float> Points { 20, 17, 16, 15, 14, 13, 12, 11, 9, 7 };

// A place as the table writes it: the group (empty at one group) and the number.
struct Place
{
    QString group;
    int place = 0;
};

Place placeOf(const char *text)
{
    const QStringList parts = QString::fromLatin1(text).split(QLatin1Char(' '));
    if (parts.size() == 2)
        return { parts.at(0), parts.at(1).toInt() };
    return { QString(), parts.at(0).toInt() };
}

// A list as a text: "[Gold]" for a group's heading, "3 Ada" for a numbered line; swims listed
// without a number are left out, and so is a heading without a numbered line under it.
QString listText(const QStringList &items)
{
    QStringList out;
    for (const QString &item : items) {
        if (!out.isEmpty() && out.last().startsWith(QLatin1Char('['))
            && item.startsWith(QLatin1Char('[')))
            out.removeLast();
        out << item;
    }
    if (!out.isEmpty() && out.last().startsWith(QLatin1Char('[')))
        out.removeLast();
    return out.join(QStringLiteral(", "));
}

class TypeOfPlaces : public ProgramsFixture
{
protected:
    void SetUp() override
    {
        // The meet's settings beside its own database, not beside a meet another test of the
        // program left as the current one.
        formerDataPath = SetupData().getDataPath();
        SetupData().setDataPath(dir.filePath(QStringLiteral("meet.sqlite")));
        ProgramsFixture::SetUp();
        SetupData setup;
        setup.setLanes(4);
        setup.setFinalheats(2);
        setup.putScoreLevel(QStringLiteral("TwoLevel"));
        setup.putScoreGroupName(1, QStringLiteral("Gold"));
        setup.putScoreGroupName(2, QStringLiteral("Silver"));
        setup.putScoreGroupName(3, QStringLiteral("Bronze"));
        scoring.setDB(*db);
        scoring.putIndividualScores(Points, 1);
        events[1] = addEvent(1, true);
        events[2] = addEvent(1, false);
        db->exec(QStringLiteral("UPDATE Events SET FastCut = 30, SlowCut = 32, HeatsAtNight = 2 "
                                "WHERE EventKey = ?"),
            { events[1] });
        db->exec(
            QStringLiteral("UPDATE Events SET SlowCut = 30 WHERE EventKey = ?"), { events[2] });
        addSession(QStringLiteral("Finals"), { events[1], events[2] });
        int n = 0;
        std::map<int, int> finalLanes;
        for (const Racer &s : Racers) {
            const int first = enter(swimmer(QLatin1String(s.name), QStringLiteral("Lee")),
                events[s.event], s.seed, 1 + n / 4, 1 + n % 4, s.first);
            ++n;
            swims[{ s.name, 1 }] = first;
            if (s.finalHeat > 0)
                swims[{ s.name, 3 }] = addSwim(
                    entryOf(first), 3, s.final, s.finalHeat, ++finalLanes[s.finalHeat], s.finalDq);
        }
    }

    void TearDown() override
    {
        ProgramsFixture::TearDown();
        if (!formerDataPath.isEmpty())
            SetupData().setDataPath(formerDataPath);
    }

    // Save times of every round, the printing cancelled: the championship's prelims without
    // points, its finals and the timed final (which counts for the team scores) with.
    void saveTimes()
    {
        scoring.doScoring(events[1], false);
        scoring.doScoring(events[1], true);
        scoring.doScoring(events[2], true);
    }

    // The place-and-score window: the type of places chosen, then Save and Close.
    void saveTypeInWindow(const char *option, const char *basis = nullptr)
    {
        ScoreEvent window(*db, *printer, prompter, {});
        window.findChild<QRadioButton *>(QLatin1String(option))->click();
        if (basis)
            window.findChild<QRadioButton *>(QLatin1String(basis))->click();
        window.findChild<QPushButton *>(QStringLiteral("Closit"))->click();
    }

    // What each list should show at the type of places: per event, its finals then (after
    // "[Prelims]") its first swims, each group under its name in place order, at most
    // `perGroup` places a group.
    QString expectedList(int event, Type type, bool finals, bool prelims, int perGroup = 1000) const
    {
        QStringList items;
        for (const bool final : { true, false }) {
            if ((final && !finals) || (!final && !prelims))
                continue;
            if (!final && finals)
                items << QStringLiteral("[Prelims]");
            std::map<QString, std::map<int, QString>> groups;
            for (const Racer &s : Racers) {
                if (s.event != event || (final && s.finalHeat == 0))
                    continue;
                const Place p = placeOf(final ? s.finalPlace[type] : s.firstPlace[type]);
                if (p.place > 0)
                    groups[p.group][p.place] = QLatin1String(s.name);
            }
            for (const QString group : { "", "Gold", "Silver", "Bronze" }) {
                if (!groups.count(group))
                    continue;
                if (!group.isEmpty())
                    items << QLatin1Char('[') + group + QLatin1Char(']');
                int listed = 0;
                for (const auto &[place, name] : groups[group]) {
                    if (++listed <= perGroup)
                        items << QString::number(place) + QLatin1Char(' ') + name;
                }
            }
        }
        return listText(items);
    }

    // The places and points stored, against the table: "Ada 1/1 20" (first swim's place, the
    // final's, the entry's points) for every swimmer.
    QString stored() const
    {
        QStringList out;
        for (const Racer &s : Racers) {
            QString line = QLatin1String(s.name) + QLatin1Char(' ') + storedPlace(s.name, 1);
            if (s.finalHeat > 0)
                line += QLatin1Char('/') + storedPlace(s.name, 3);
            line += QLatin1Char(' ')
                + db->scalar(QStringLiteral("SELECT Points FROM Entry WHERE Entrykey = "
                                            "(SELECT Entrykey FROM Results WHERE ResultKey = ?)"),
                        { swims.at({ s.name, 1 }) })
                      .toString();
            out << line;
        }
        return out.join(QStringLiteral(", "));
    }
    QString storedPlace(const char *name, int round) const
    {
        return db
            ->scalar(QStringLiteral("SELECT Place FROM Results WHERE ResultKey = ?"),
                { swims.at({ name, round }) })
            .toString();
    }
    QString expectedStored(Type type) const
    {
        QStringList out;
        for (const Racer &s : Racers) {
            const Place first = placeOf(s.firstPlace[type]);
            QString line = QLatin1String(s.name) + QLatin1Char(' ') + QString::number(first.place);
            // The round that scores: the final of the championship, the timed final's swims.
            Place scores = first;
            if (s.event == 1) {
                scores = s.finalHeat > 0 ? placeOf(s.finalPlace[type]) : Place {};
                if (s.finalHeat > 0)
                    line += QLatin1Char('/') + QString::number(scores.place);
            }
            line += QLatin1Char(' ')
                + QString::number(scores.place > 0 ? Points.at(scores.place - 1) : 0);
            out << line;
        }
        return out.join(QStringLiteral(", "));
    }

    // "Final results": the finals, then "Prelims" and the prelims.
    QString resultsList(int event)
    {
        paper->clear();
        results.printResults(*printer, { event }, {}, {}, 1, false);
        static const QRegularExpression line(
            QStringLiteral("^(?:@1 +(\\d+|Tie) )?@4 .*@5 (\\w+) Lee"));
        static const QRegularExpression heading(
            QStringLiteral("^#? ?@0 (Gold|Silver|Bronze|Prelims)$"));
        return readList(lines(), line, heading);
    }
    // The web result page.
    QString webPage(int event)
    {
        WebExport web;
        web.setDB(*db);
        const QStringList page
            = QString::fromUtf8(web.resultPage(event)).split(QStringLiteral("\r\n"));
        static const QRegularExpression line(QStringLiteral("^(?:(\\d+|Tie) +)?(\\w+) Lee"));
        static const QRegularExpression heading(
            QStringLiteral("^(?:<[^>]*>)*(Gold|Silver|Bronze|Prelims)(?:<[^>]*>)*$"));
        return readList(page, line, heading);
    }
    // The press results file's line of the event.
    QString pressResults(int event)
    {
        const QStringList file = results.pressResultLines({ event }, {}, {});
        QStringList items;
        static const QRegularExpression item(
            QStringLiteral("(Gold|Silver|Bronze): |(\\d+)\\. (\\w+) Lee"));
        for (auto it = item.globalMatch(file.value(4)); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            items << (m.captured(1).isEmpty()
                    ? m.captured(2) + QLatin1Char(' ') + m.captured(3)
                    : QLatin1Char('[') + m.captured(1) + QLatin1Char(']'));
        }
        return listText(items);
    }
    // Results by team: each swimmer's place of the swim that counts, "Ada 1".
    QString resultsByTeam()
    {
        paper->clear();
        ResultsByTeam::print(*db, *printer, { QStringLiteral("ABC") });
        QStringList out;
        QString who;
        static const QRegularExpression name(QStringLiteral("^# @0 (\\w+) Lee"));
        static const QRegularExpression place(QStringLiteral("@65 +(\\d+)"));
        for (const QString &l : lines()) {
            const QRegularExpressionMatch n = name.match(l);
            if (n.hasMatch()) {
                who = n.captured(1);
                continue;
            }
            const QRegularExpressionMatch p = place.match(l);
            if (p.hasMatch() && !who.isEmpty())
                out << who + QLatin1Char(' ') + p.captured(1);
        }
        std::sort(out.begin(), out.end());
        return out.join(QStringLiteral(", "));
    }
    QString expectedByTeam(Type type) const
    {
        QStringList out;
        for (const Racer &s : Racers) {
            const Place p = placeOf(s.finalHeat > 0 ? s.finalPlace[type] : s.firstPlace[type]);
            if (p.place > 0)
                out << QLatin1String(s.name) + QLatin1Char(' ') + QString::number(p.place);
        }
        std::sort(out.begin(), out.end());
        return out.join(QStringLiteral(", "));
    }
    // The award labels of the place-and-score window at the meet's type of places, each
    // group's under its title.
    QString awardLabels(int event)
    {
        ScoreEvent window(*db, *printer, prompter, {});
        window.findChild<QListWidget *>(QStringLiteral("lsSessions"))->setCurrentRow(0);
        auto *list = window.findChild<QListWidget *>(QStringLiteral("lsEvents"));
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setSelected(list->item(i)->data(Qt::UserRole).toInt() == event);
        window.findChild<QLineEdit *>(QStringLiteral("txNumLabels"))->setText(QStringLiteral("20"));
        window.findChild<QPushButton *>(QStringLiteral("Print_labels"))->click();
        QStringList items;
        QString title;
        static const QRegularExpression first(QStringLiteral("^(\\d+)  (\\w+) Lee"));
        for (const QStringList &label : window.printedLabels()) {
            const QString group = label.value(1).section(QStringLiteral(" -- "), 1);
            if (group != title && !group.isEmpty())
                items << QLatin1Char('[') + group + QLatin1Char(']');
            title = group;
            const QRegularExpressionMatch m = first.match(label.value(0));
            if (m.hasMatch())
                items << m.captured(1) + QLatin1Char(' ') + m.captured(2);
        }
        return listText(items);
    }

    // Every list against the table at the type of places.
    void checkLists(Type type)
    {
        SCOPED_TRACE(TypeNames[type]);
        EXPECT_EQ(stored().toStdString(), expectedStored(type).toStdString());
        for (const int e : { 1, 2 }) {
            SCOPED_TRACE(e == 1 ? "championship" : "timed final");
            const bool finals = e == 1;
            EXPECT_EQ(resultsList(events[e]).toStdString(),
                expectedList(e, type, finals, true).toStdString());
            EXPECT_EQ(webPage(events[e]).toStdString(),
                expectedList(e, type, finals, true).toStdString());
            // As many places a group as the pool has lanes.
            EXPECT_EQ(pressResults(events[e]).toStdString(),
                expectedList(e, type, finals, !finals, 4).toStdString());
        }
        EXPECT_EQ(resultsByTeam().toStdString(), expectedByTeam(type).toStdString());
        EXPECT_TRUE(prompter.messages.empty());
    }

    static QString readList(
        const QStringList &lines, const QRegularExpression &line, const QRegularExpression &heading)
    {
        QStringList items;
        QString previous;
        for (const QString &l : lines) {
            const QRegularExpressionMatch h = heading.match(l.trimmed());
            if (h.hasMatch()) {
                items << QLatin1Char('[') + h.captured(1) + QLatin1Char(']');
                continue;
            }
            const QRegularExpressionMatch m = line.match(l.trimmed());
            if (!m.hasMatch() || m.captured(1).isEmpty())
                continue;
            const QString place = m.captured(1) == QLatin1String("Tie") ? previous : m.captured(1);
            previous = place;
            items << place + QLatin1Char(' ') + m.captured(2);
        }
        return listText(items);
    }

    QString formerDataPath;
    Scoring scoring;
    ScriptedPrompter prompter;
    std::map<int, int> events;
    std::map<std::pair<QString, int>, int> swims; // by name and round (1 first swims, 3 final)
};

} // namespace

// Placed at two levels by Save times, the meet is moved to three levels and then to the single
// level in the place-and-score window: after each Save and Close every list, the award labels
// and the stored places and points are those of the new type, and nothing tells of places left
// behind.
TEST_F(TypeOfPlaces, ANewTypeOfPlacesPlacesTheMeetAgain)
{
    saveTimes();
    checkLists(Two);
    EXPECT_EQ(
        awardLabels(events[1]).toStdString(), expectedList(1, Two, true, false).toStdString());

    saveTypeInWindow("ThreeLevel");
    ASSERT_EQ(SetupData().getScoreLevel(), QStringLiteral("ThreeLevel"));
    checkLists(Three);
    EXPECT_EQ(
        awardLabels(events[1]).toStdString(), expectedList(1, Three, true, false).toStdString());

    saveTypeInWindow("singleLevel");
    checkLists(Single);
    EXPECT_EQ(
        awardLabels(events[1]).toStdString(), expectedList(1, Single, true, false).toStdString());
}

// The championship placed at three levels, then its level set to the single level where no
// window placed it again (settings edited by hand, an older version's window): Rescore entire
// meet places every round, the prelims too. The results file writes each prelim place in
// columns 133-135 and each final (or timed final) place in 136-138, and a meet read from it holds
// them.
TEST_F(TypeOfPlaces, RescoreEntireMeetPlacesEveryRound)
{
    SetupData().putScoreLevel(QStringLiteral("ThreeLevel"));
    saveTimes();
    ASSERT_EQ(stored().toStdString(), expectedStored(Three).toStdString());
    SetupData().putScoreLevel(QStringLiteral("Single"));
    {
        ScoreWholemeet window(*db, *printer, prompter);
        window.findChild<QAction *>(QStringLiteral("mnu_REscorit"))->trigger();
    }
    checkLists(Single);

    SDIFile writer;
    writer.setDB(*db);
    writer.setSwimOrg(1);
    writer.setAllowNTs(true);
    writer.setPrelimCourse(1);
    writer.setSplitDist(50, QStringLiteral("C"));
    const QString path = writer.createFile(dir.filePath(QStringLiteral("results")));
    writer.writeHeader(QStringLiteral("Contact"), QStringLiteral("555-1212"), true,
        QStringLiteral("1"), {}, {}, {}, {}, {});
    writer.writeTeamHeader(club, {});
    writer.writeTeamResults(club);
    ASSERT_TRUE(writer.writeEndSDI(true));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // "Lee, Ada 5/7": the D0's name, its prelim place and its final place, blank for none.
    QStringList written;
    for (const QByteArray &record : file.readAll().split('\n')) {
        const QString r = QString::fromLatin1(record);
        if (r.startsWith(QLatin1String("D0")))
            written << r.mid(11, 28).trimmed() + QLatin1Char(' ') + r.mid(132, 3).trimmed()
                    + QLatin1Char('/') + r.mid(135, 3).trimmed();
    }
    QStringList expected;
    for (const Racer &s : Racers) {
        const QString first = QString::fromLatin1(s.firstPlace[Single]);
        const QString final
            = s.finalHeat > 0 ? QString::fromLatin1(s.finalPlace[Single]) : QString();
        expected << QStringLiteral("Lee, ") + QLatin1String(s.name) + QLatin1Char(' ')
                + (s.event == 1 ? first + QLatin1Char('/') + final : QLatin1Char('/') + first);
    }
    written.sort();
    expected.sort();
    EXPECT_EQ(written.join(QStringLiteral(", ")).toStdString(),
        expected.join(QStringLiteral(", ")).toStdString());

    auto fresh = MeetFixture::createMeet(dir.filePath(QStringLiteral("fresh.sqlite")));
    MeetDump::copyEvents(*db, *fresh);
    SDIFile reader;
    reader.setDB(*fresh);
    reader.importResults(path, false);
    for (const Racer &s : Racers) {
        SCOPED_TRACE(s.name);
        const auto placeIn = [&](const QString &raceTypes) {
            return fresh
                ->scalar(QStringLiteral("SELECT Results.Place FROM Results INNER JOIN Entry ON "
                                        "Entry.Entrykey = Results.Entrykey INNER JOIN Swimmer ON "
                                        "Swimmer.SwimmerKey = Entry.SwimmerKey WHERE "
                                        "Swimmer.Frname = ? AND Results.raceType IN (%1)")
                             .arg(raceTypes),
                    { QLatin1String(s.name) })
                .toInt();
        };
        EXPECT_EQ(placeIn(QStringLiteral("1, 2")), placeOf(s.firstPlace[Single]).place);
        if (s.finalHeat > 0) {
            EXPECT_EQ(placeIn(QStringLiteral("3")), placeOf(s.finalPlace[Single]).place);
        }
    }
}

// "Based on result times" at two levels. Printed in the window and cancelled, it stores nothing:
// the lists keep the places of the seed-time groups. Saved, it places the meet again by the
// results, and every list groups the swims as their places were made: the timed final's
// Gold 1 Lou, 2 Oli, 3 Ned and Silver 1 Pat, 2 Kim, 3 May, where the seed-time groups hold Lou,
// Kim and May. Save times then places by the results too, and the window opened again shows
// the meet's basis.
TEST_F(TypeOfPlaces, PlacesMadeFromResultTimesShowUnderTheirGroups)
{
    saveTimes();
    {
        ScoreEvent window(*db, *printer, prompter, {});
        EXPECT_TRUE(
            window.findChild<QRadioButton *>(QStringLiteral("two_based_seed"))->isChecked());
        window.findChild<QRadioButton *>(QStringLiteral("two_based_results"))->click();
        window.findChild<QListWidget *>(QStringLiteral("lsSessions"))->setCurrentRow(0);
        window.findChild<QListWidget *>(QStringLiteral("lsEvents"))->setCurrentRow(1);
        paper->clear();
        window.findChild<QPushButton *>(QStringLiteral("Printit"))->click();
        static const QRegularExpression line(QStringLiteral("^@0 (\\d+|Tie) +@\\d+ (\\w+) Lee"));
        static const QRegularExpression heading(QStringLiteral("^# @0 (Gold|Silver)$"));
        EXPECT_EQ(readList(lines(), line, heading).toStdString(),
            expectedList(2, TwoByResults, false, true).toStdString());
        window.findChild<QPushButton *>(QStringLiteral("Cancel"))->click();
    }
    checkLists(Two);

    // Printed again, then saved in the same window.
    {
        ScoreEvent window(*db, *printer, prompter, {});
        window.findChild<QRadioButton *>(QStringLiteral("two_based_results"))->click();
        window.findChild<QListWidget *>(QStringLiteral("lsSessions"))->setCurrentRow(0);
        window.findChild<QListWidget *>(QStringLiteral("lsEvents"))->setCurrentRow(1);
        window.findChild<QPushButton *>(QStringLiteral("Printit"))->click();
        window.findChild<QPushButton *>(QStringLiteral("Closit"))->click();
    }
    EXPECT_EQ(SetupData().getScoreBase(), QStringLiteral("Results"));
    checkLists(TwoByResults);
    db->exec(QStringLiteral("UPDATE Results SET Place = 0"));
    db->exec(QStringLiteral("UPDATE Entry SET Points = 0"));
    saveTimes();
    checkLists(TwoByResults);

    ScoreEvent window(*db, *printer, prompter, {});
    EXPECT_TRUE(window.findChild<QRadioButton *>(QStringLiteral("two_based_results"))->isChecked());
}
