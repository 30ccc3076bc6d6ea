// The club lists of team: printed, with phones, and on the clipboard.
#include "entries/team.h"

#include "platform/db/Database.h"
#include "print/clsPrinters.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

// One club as every list shows it, read in one query, so the printed list, the phone list and the
// clipboard text share one order and one town format.
struct ClubLine
{
    QString code;
    QString name;
    QString town; // "town, state"
    QString phone;
};

// Every club in code order (ties by key, so the order is always the same).
QList<ClubLine> clubLines(Database &db)
{
    QList<ClubLine> lines;
    Statement &rows = db.prepare(
        QStringLiteral("SELECT Teams.TeamCode, Teams.TeamName, Teams.TeamTown, Teams.TeamState, "
                       "Teams.Phone FROM Teams ORDER BY Teams.TeamCode, Teams.TeamKey"));
    // Each row's town and state are joined with ", " even when one or both are empty, so a club
    // with neither shows just ", ".
    while (rows.step()) {
        lines.append({ rows.textValue(0), rows.textValue(1),
            rows.textValue(2) + QStringLiteral(", ") + rows.textValue(3), rows.textValue(4) });
    }
    return lines;
}

// withPhone puts the phone at tab 40 and moves the town on to tab 55. The rows are all read before
// the heading prints, and with no clubs the job holds the heading alone.
void printList(Database &db, clsPrinters &printer, bool withPhone)
{
    const QList<ClubLine> lines = clubLines(db);
    printer.setHeaderFont();
    printer.Centerit(QStringLiteral("Participating Clubs"));
    printer.newLine();
    printer.setPageFont();
    for (const ClubLine &line : lines) {
        printer.lPrint(line.code);
        printer.Tabbit(10);
        printer.lPrint(line.name);
        printer.Tabbit(40);
        if (withPhone) {
            printer.lPrint(line.phone);
            printer.Tabbit(55);
        }
        printer.lPrintcr(line.town);
    }
    printer.endDoc();
}

} // namespace

void team::printClubs(clsPrinters &printer)
{
    printList(db(), printer, false);
}

void team::printPhoneList(clsPrinters &printer)
{
    printList(db(), printer, true);
}

QString team::clubListText()
{
    QString text;
    // CR LF follows every club, the last one included, so a non-empty text always ends with a line
    // break.
    for (const ClubLine &line : clubLines(db())) {
        text += line.code + QLatin1Char('\t') + line.name + QLatin1Char('\t') + line.town
            + QStringLiteral("\r\n");
    }
    return text;
}

void team::ClubsToClipboard()
{
    const QString text = clubListText();
    // The text is built first either way; without a clipboard nothing is replaced.
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(text);
    }
}
