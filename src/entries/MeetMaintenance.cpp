#include "entries/MeetMaintenance.h"

#include "foundation/MixedCase.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/prompts/Prompter.h"
#include "scoring/Scoring.h"

#include <QList>

namespace MeetMaintenance {

namespace {

struct RenamedSwimmer
{
    int key = 0;
    QString first;
    QString last;
};

// One statement over the entries the menu's query joins: each has a swimmer row and a Results
// row (a scratched one when `scratchedOnly`).
int zeroPoints(Database &db, bool scratchedOnly)
{
    QString sql = QStringLiteral(
        "UPDATE Entry SET Points = 0 "
        "WHERE EXISTS (SELECT 1 FROM Swimmer WHERE Swimmer.SwimmerKey = Entry.SwimmerKey) "
        "AND EXISTS (SELECT 1 FROM Results WHERE Results.Entrykey = Entry.Entrykey");
    QVariantList values;
    if (scratchedOnly) {
        sql += QStringLiteral(" AND Results.Scratch = ?");
        values << true;
    }
    sql += QLatin1Char(')');
    Transaction tx(db);
    const int changed = db.exec(sql, values);
    if (!scratchedOnly) {
        // Recorded with the places, so the placings since keep the points at 0 (Scoring); a
        // placing of one event would otherwise bring back that event's points alone.
        Scoring scoring;
        scoring.setDB(db);
        scoring.setPointsZeroed(true);
    }
    tx.commit();
    return changed;
}

} // namespace

int convertNamesToMixedCase(Database &db, Prompter &prompter)
{
    prompter.status(QStringLiteral("Converting names"), 2);
    BusyPointer busy(prompter);
    Transaction tx(db);
    // Read first, then write: the rows are not changed under a walk of the same table.
    QList<RenamedSwimmer> renamed;
    Statement &read
        = db.prepare(QStringLiteral("SELECT SwimmerKey, Frname, Lname FROM Swimmer ORDER BY "
                                    "SwimmerKey"));
    while (read.step()) {
        const QString first = read.textValue(1);
        const QString last = read.textValue(2);
        RenamedSwimmer row { read.intValue(0), MixedCase::FirstName(first),
            MixedCase::LastName(last) };
        if (row.first != first || row.last != last)
            renamed << row;
    }
    read.reset();
    Statement &write = db.prepare(
        QStringLiteral("UPDATE Swimmer SET Frname = ?, Lname = ? WHERE SwimmerKey = ?"));
    for (const RenamedSwimmer &row : renamed)
        write.run({ row.first, row.last, row.key });
    tx.commit();
    prompter.status(QStringLiteral("Done converting"), 2);
    return int(renamed.size());
}

int zeroAllPoints(Database &db)
{
    return zeroPoints(db, false);
}

int zeroScratchedPoints(Database &db)
{
    return zeroPoints(db, true);
}

} // namespace MeetMaintenance
