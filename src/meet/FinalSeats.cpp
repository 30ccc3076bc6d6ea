/*
 * Stores one event's final-seeding shape (heats and lanes) in table FinalSeats, which record makes
 * on first use; of gives nothing while the table is missing.
 */
#include "meet/FinalSeats.h"

#include "platform/db/Database.h"
#include "platform/db/Statement.h"

namespace FinalSeats {

void record(Database &db, int eventKey, const Seats &seats)
{
    // An unchanged value returns before any write, so the event is not named as a changed input
    // and its finals are not placed again.
    if (of(db, eventKey) == std::optional<Seats>(seats))
        return;
    if (!db.tableExists(QStringLiteral("FinalSeats"))) {
        db.exec(QStringLiteral("CREATE TABLE FinalSeats (EventKey INTEGER PRIMARY KEY, "
                               "Heats INTEGER NOT NULL, Lanes INTEGER NOT NULL)"));
        db.schemaChanged();
    }
    db.exec(QStringLiteral("INSERT OR REPLACE INTO FinalSeats (EventKey, Heats, Lanes) "
                           "VALUES (?, ?, ?)"),
        { eventKey, seats.heats, seats.lanes });
    // No trigger can watch a table made after the meet was opened: the change is named here.
    db.scalar(QStringLiteral("SELECT pw_input_changed(?)"), { eventKey });
}

std::optional<Seats> of(Database &db, int eventKey)
{
    if (!db.tableExists(QStringLiteral("FinalSeats")))
        return std::nullopt;
    Statement &q
        = db.prepare(QStringLiteral("SELECT Heats, Lanes FROM FinalSeats WHERE EventKey = ?"));
    q.bind(1, eventKey);
    std::optional<Seats> out;
    // No row for the key leaves out empty.
    if (q.step())
        out = Seats { q.intValue(0), q.intValue(1) };
    // Reset readies the prepared statement for the next call.
    q.reset();
    return out;
}

} // namespace FinalSeats
