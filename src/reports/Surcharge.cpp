/*
 * Turns entry counts into the surcharge statement and prints it. count reads every first swim,
 * scratched or not, ordered by club, swimmer and relay last, and tallies home and other entries,
 * swimmers and Swimmer rows. statement turns Counts and Input into labelled lines and a running
 * single-precision total. print lays the lines out on tabs 30, 50 and 65 and formats the total
 * with money. statement needs Counts from count for the same home code, since its no-events lines
 * use homeRows and otherRows, which count leaves at 0 without a home code.
 */
#include "reports/Surcharge.h"

#include "foundation/Dates.h"
#include "foundation/SetupData.h"
#include "foundation/VbText.h"
#include "foundation/stroke.h"
#include "meet/Meet.h"
#include "platform/db/Database.h"
#include "print/clsPrinters.h"

#include <tuple>
#include <utility>

namespace Surcharge {

namespace {

bool isIndividual(int strokeKey)
{
    return !stroke().isRelay(strokeKey);
}

// Count × first factor × second factor, each step in single precision.
float product(int count, float first, float second)
{
    // The first factor is applied and rounded to float before the second, so the order of the
    // arguments can change the last bit: the home lines pass multiplier then price, the other
    // lines price then multiplier.
    const float once = float(count) * first;
    return once * second;
}

} // namespace

Counts count(Database &db, const QString &homeCode)
{
    Counts c;
    // A swimmer's individual rows come first, so whether it counts as a swimmer does not
    // depend on the order its entries were made in.
    ::Statement &rows = db.prepare(
        QStringLiteral("SELECT Teams.TeamCode, Swimmer.SwimmerKey, Events.strokeKey "
                       "FROM Teams INNER JOIN Swimmer ON Teams.TeamKey = Swimmer.TeamKey "
                       "INNER JOIN Entry ON Swimmer.SwimmerKey = Entry.SwimmerKey "
                       "INNER JOIN Events ON Entry.EventKey = Events.EventKey "
                       "INNER JOIN Results ON Entry.Entrykey = Results.Entrykey "
                       "WHERE Results.raceType = 1 OR Results.raceType = 2 "
                       "ORDER BY Teams.TeamCode, Swimmer.SwimmerKey, "
                       "Events.strokeKey IN (6, 7)"));
    // Only the first row of each swimmer decides whether it counts as a swimmer; ordering by the
    // relay test puts individual rows (false) before relay rows, so that first row is individual
    // whenever the swimmer has any individual swim.
    qint64 previous = 0;
    while (rows.step()) {
        const bool individual = isIndividual(rows.intValue(2));
        // The home club's code as stored, compared exactly.
        const bool home = rows.textValue(0) == homeCode;
        const qint64 swimmer = rows.int64Value(1);
        if (swimmer != previous) {
            previous = swimmer;
            if (individual)
                ++(home ? c.homeSwimmers : c.otherSwimmers);
        }
        // Every row, relay or individual, scratched or not, adds one to exactly one of the four
        // entry counts.
        if (home)
            ++(individual ? c.homeIndividual : c.homeRelay);
        else
            ++(individual ? c.otherIndividual : c.otherRelay);
    }
    // With an empty home code no club matches, so the Swimmer row counts stay 0.
    if (!homeCode.isEmpty()) {
        const QString swimmerRows = QStringLiteral(
            "SELECT COUNT(*) FROM Swimmer INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey "
            "WHERE Teams.TeamCode ");
        c.homeRows = db.scalar(swimmerRows + QStringLiteral("= ?"), { homeCode }).toInt();
        // otherRows counts the Swimmer rows of every club whose code differs from the home code.
        c.otherRows = db.scalar(swimmerRows + QStringLiteral("<> ?"), { homeCode }).toInt();
    }
    return c;
}

Statement statement(const Input &in, const Counts &c)
{
    Statement s;
    // Each amount line shows count × price at tab 50 and charges the multiplied amount at tab 65;
    // only the charged amount enters the total. Example: 10 home events at price 5 with multiplier
    // 2 and payHomeEvents set show $50.00 and charge $100.00.
    auto amountLine = [&s](const QString &label, int count, float shown, float charged) {
        s.lines.append({ label, Str(count), money(shown), money(charged) });
        s.total += charged;
    };
    amountLine(QStringLiteral("Total home team individual events:"), c.homeIndividual,
        float(c.homeIndividual) * in.eventPrice,
        in.payHomeEvents ? product(c.homeIndividual, in.eventMultiplier, in.eventPrice) : 0.0f);
    amountLine(QStringLiteral("Total home team relay events"), c.homeRelay,
        float(c.homeRelay) * in.relayPrice,
        in.payHomeRelays ? product(c.homeRelay, in.relayMultiplier, in.relayPrice) : 0.0f);
    amountLine(QStringLiteral("Total other team individual events"), c.otherIndividual,
        float(c.otherIndividual) * in.eventPrice,
        product(c.otherIndividual, in.eventPrice, in.eventMultiplier));
    amountLine(QStringLiteral("Total other team relay events"), c.otherRelay,
        float(c.otherRelay) * in.relayPrice,
        product(c.otherRelay, in.relayPrice, in.relayMultiplier));
    // The two multiplier lines carry only the factor at tab 30 and add nothing to the total.
    s.lines.append({ QStringLiteral("Standard surcharge"), Str(in.eventMultiplier), {}, {} });
    s.lines.append(
        { QStringLiteral("Surcharge on relay events"), Str(in.relayMultiplier), {}, {} });
    for (const auto &[label, swimmers] :
        { std::pair { QStringLiteral("Total home team swimmers"), c.homeSwimmers },
            std::pair { QStringLiteral("Total other team swimmers"), c.otherSwimmers } }) {
        // The swimmer fee is charged on every counted swimmer, home and other alike.
        const float fee = float(swimmers) * in.swimmerFee;
        s.lines.append({ label, Str(swimmers), {}, money(fee) });
        s.total += fee;
    }
    if (in.countNoEvents) {
        for (const auto &[label, rows, swimmers] :
            { std::tuple {
                  QStringLiteral("Total home swimmers w/o events"), c.homeRows, c.homeSwimmers },
                std::tuple { QStringLiteral("Total other swimmers w/o events"), c.otherRows,
                    c.otherSwimmers } }) {
            // Without a home code the Swimmer rows are not counted: nothing to charge.
            const int without = in.homeCode.isEmpty() ? 0 : rows - swimmers;
            // The fee is made a whole number by roundHalfEven and printed with Str, without
            // money's dollar format.
            const int fee = roundHalfEven(double(in.swimmerFee * float(without)));
            s.lines.append({ label, Str(without), {}, Str(fee) });
            s.total += float(fee);
        }
    }
    return s;
}

QString money(float amount)
{
    // The amount as its seven significant digits show it, then rounded to cents.
    const double shown = QString::number(double(amount), 'g', 7).toDouble();
    // The magnitude is split into digits, so rounding up at '5' moves away from zero for negative
    // amounts too; the sign comes back below.
    const QString fixed = QString::number(qAbs(shown), 'f', 9);
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    qint64 cents = fixed.left(point).toLongLong() * 100 + fixed.mid(point + 1, 2).toLongLong();
    if (fixed.at(point + 3) >= QLatin1Char('5'))
        ++cents;
    const qint64 whole = cents / 100;
    // A negative amount that rounds to 0 cents prints without the minus sign.
    QString text = shown < 0 && cents != 0 ? QStringLiteral("-$") : QStringLiteral("$");
    // A whole part of 0 is left out, so 0.5 prints as "$.50".
    if (whole != 0)
        text += QString::number(whole);
    return text + QLatin1Char('.') + QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
}

void print(clsPrinters &p, Meet &meet, SetupData &settings, const Input &in, const Statement &s)
{
    p.setHeaderFont();
    p.Centerit(meet.Meetname());
    p.setSubHeadFont();
    p.Centerit(Dates::shortDate(meet.meetDate()));
    p.Centerit(QStringLiteral("Surcharge report"));
    p.setPageFont();
    p.Centerit(settings.getHeader());
    p.Centerit(settings.getSubHeader());
    p.newLine();
    p.setSubHeadFont();
    p.lPrintcr(QStringLiteral("Sanction number: ") + in.sanction);
    p.lPrintcr(QStringLiteral("Referee name: ") + in.referee);
    p.newLine();
    p.lPrintcr(QStringLiteral(
        "Duration of each session in hours: _____   _____    _____    _____   _____   _____"));
    p.newLine();
    p.setPageFont();
    // Each statement line prints its label and its three texts at tabs 30, 50 and 65; empty texts
    // only move the position.
    for (const Line &line : s.lines) {
        p.lPrint(line.label);
        p.Tabbit(30);
        p.lPrint(line.at30);
        p.Tabbit(50);
        p.lPrint(line.at50);
        p.Tabbit(65);
        p.lPrintcr(line.at65);
    }
    p.newLine();
    p.lPrint(QStringLiteral("TOTAL SURCHARGE DUE"));
    p.Tabbit(65);
    p.lPrintcr(money(s.total));
    p.endDoc();
}

} // namespace Surcharge
