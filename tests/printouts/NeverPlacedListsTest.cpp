// An event whose swims carry no stored place (times typed in the Swimmers tab, a meet of an
// older version, a results file without places) through every list that prints places.

#include "ProgramsFixture.h"

#include "foundation/SetupData.h"
#include "printouts/LabelPrint.h"
#include "printouts/ResultsByTeam.h"
#include "printouts/WebExport.h"
#include "scoring/Scoring.h"

#include <QRegularExpression>

#include <functional>

namespace {

const QStringList Names { "Ann A", "Bea B", "Cai C", "Dee D", "Eve E", "Fay F", "Gia G", "Hal H" };

QString nameIn(const QString &text)
{
    for (const QString &name : Names) {
        if (text.contains(name))
            return name;
    }
    return {};
}

// "<place> <name>" of each text that names a swimmer, the place being the last word before
// the name that is a number or "Tie" ("-" for none).
QStringList placesIn(const QStringList &texts)
{
    static const QRegularExpression place(QStringLiteral("(?:^|\\s)(\\d+|Tie)\\.?(?=\\s)"));
    QStringList out;
    for (const QString &text : texts) {
        const QString name = nameIn(text);
        if (name.isEmpty())
            continue;
        QString found = QStringLiteral("-");
        for (const QRegularExpressionMatch &m :
            place.globalMatch(text.left(text.indexOf(name)) + u' '))
            found = m.captured(1);
        out << found + u' ' + name;
    }
    return out;
}

class NeverPlacedLists : public ProgramsFixture
{
protected:
    void SetUp() override
    {
        ProgramsFixture::SetUp();
        SetupData().setFinalheats(2);
        SetupData().setLanes(6);
    }

    // A timed final: a tie for first, a disqualified swim (the fastest time) and one without a
    // time. An event with finals: prelims by time, and two final heats written without the finals
    // seeding (no record of their seats), the faster one holding two finalists, in which the
    // slower final holds the fastest time: its swimmer places after the pool's six seats of the
    // faster final, 7th.
    void swimTheMeet()
    {
        timed = addEvent();
        const struct
        {
            const char *name;
            float result;
            bool dq;
        } swims[] = { { "Ann A", 30, false }, { "Bea B", 30, false }, { "Cai C", 31, false },
            { "Dee D", 29, true }, { "Eve E", 10000, false } };
        int lane = 0;
        for (const auto &s : swims) {
            const QStringList name = QString::fromLatin1(s.name).split(u' ');
            const int r = enter(swimmer(name[0], name[1]), timed, 40, 1, ++lane, s.result);
            if (s.dq)
                db->exec(QStringLiteral("UPDATE Results SET DQ = -1 WHERE ResultKey = ?"), { r });
        }
        finals = addEvent(1, true);
        setFinalHeats(finals, 2);
        const struct
        {
            const char *name;
            float prelim;
            int heat;
            int lane;
            float final;
        } finalists[] = { { "Fay F", 29, 2, 3, 28.5f }, { "Gia G", 29.5f, 2, 4, 28.8f },
            { "Hal H", 30, 1, 3, 28 } };
        lane = 0;
        for (const auto &s : finalists) {
            const QStringList name = QString::fromLatin1(s.name).split(u' ');
            const int r = enter(swimmer(name[0], name[1]), finals, 40, 1, ++lane, s.prelim);
            addSwim(entryOf(r), 3, s.final, s.heat, s.lane);
        }
    }

    // What the program stores when the events are placed: Save times of the timed final, of the
    // prelims and of the finals.
    void placeTheMeet()
    {
        Scoring scoring;
        scoring.setDB(*db);
        scoring.doScoring(timed, true);
        scoring.doScoring(finals, false);
        scoring.doScoring(finals, true);
    }

    QStringList finalResults()
    {
        paper->clear();
        results.printResults(*printer, { timed, finals }, {}, {}, 1, false);
        return placesIn(lines());
    }
    QStringList pressResults()
    {
        QStringList entries;
        for (const QString &line : results.pressResultLines({ timed, finals }, {}, {}).mid(4))
            entries << line.split(QStringLiteral("; "));
        return placesIn(entries);
    }
    QStringList webPages()
    {
        WebExport web;
        web.setDB(*db);
        QStringList out;
        for (int event : { timed, finals })
            out << placesIn(
                QString::fromLatin1(web.resultPage(event)).split(QStringLiteral("\r\n")));
        return out;
    }
    // The place column under "Place", by the swimmer whose name heads the lines.
    QStringList resultsByTeam()
    {
        paper->clear();
        clsPrinters byTeam;
        ResultsByTeam::print(*db, byTeam, { QStringLiteral("ABC") });
        QStringList out;
        for (const RecordingPrinter::Page &page : paper->allPages()) {
            const RecordingPrinter::Text *heading = page.find(QStringLiteral("Place"));
            QString name;
            for (const RecordingPrinter::Text &t : page.texts) {
                if (!nameIn(t.text).isEmpty())
                    name = nameIn(t.text);
                else if (&t != heading && heading && t.x == heading->x)
                    out << t.text.trimmed() + u' ' + name;
            }
        }
        return out;
    }
    QStringList awardLabels()
    {
        labeller->clear();
        LabelPrint print;
        print.setDB(*db);
        print.printLabelsByHeat(timed, 1, false);
        QStringList firstLines;
        for (const QStringList &label : labels())
            firstLines << label.value(0);
        return placesIn(firstLines);
    }

    int timed = 0;
    int finals = 0;
};

} // namespace

// Each list shows the places that the placing would store (ties, disqualified swims and the
// final heats as the placing takes them), shows the same once the placing has run and stored
// them, and still the same where a disqualified swim or one without a time holds a place.
TEST_F(NeverPlacedLists, EveryListShowsThePlacesThePlacingWouldStore)
{
    swimTheMeet();
    struct Case
    {
        const char *list;
        std::function<QStringList()> show;
        QStringList places;
    };
    const Case cases[] = {
        { "final results (finals, then prelims)", [this] { return finalResults(); },
            { "1 Ann A", "Tie Bea B", "3 Cai C", "- Eve E", "- Dee D", "1 Fay F", "2 Gia G",
                "7 Hal H", "1 Fay F", "2 Gia G", "3 Hal H" } },
        { "press results", [this] { return pressResults(); },
            { "1 Ann A", "1 Bea B", "3 Cai C", "- Dee D", "1 Fay F", "2 Gia G", "7 Hal H" } },
        { "web result pages", [this] { return webPages(); },
            { "1 Ann A", "Tie Bea B", "3 Cai C", "- Dee D", "1 Fay F", "2 Gia G", "7 Hal H",
                "1 Fay F", "2 Gia G", "3 Hal H" } },
        { "results by team", [this] { return resultsByTeam(); },
            { "1 Ann A", "1 Bea B", "3 Cai C", "1 Fay F", "2 Gia G", "7 Hal H" } },
        { "award labels", [this] { return awardLabels(); }, { "1 Ann A", "1 Bea B", "3 Cai C" } },
    };
    const int stored
        = db->scalar(QStringLiteral("SELECT COUNT(*) FROM Results WHERE Place <> 0")).toInt();
    ASSERT_EQ(stored, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(c.show(), c.places);
    }
    // The lists only read.
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT COUNT(*) FROM Results WHERE Place <> 0")).toInt(), 0);

    placeTheMeet();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("placed: ") + c.list);
        EXPECT_EQ(c.show(), c.places);
    }

    // A swim that cannot take a place shows none, whatever a placing left stored before its
    // time was corrected (disqualified, or no time).
    db->exec(QStringLiteral("UPDATE Results SET Place = 1 WHERE DQ <> 0 OR Result >= 10000"));
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string("a stale place stored: ") + c.list);
        EXPECT_EQ(c.show(), c.places);
    }
}
