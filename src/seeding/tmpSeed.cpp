#include "seeding/tmpSeed.h"

#include "foundation/Indexer.h"
#include "platform/db/Database.h"

namespace {

// Insertion order is the seed order; callers read it back in that (rowid) order. The entries
// without the bonus flag come first, then the bonus ones; within each, the courses in the
// order given (?2, ?3, ?4), and within a course by seed time, equal times by entry key. One
// statement reads each of the event's swims once.
const char *const AddSeedOrderSql
    = "INSERT INTO tmpSeed (EventKey, Frname, Lname, AgeClass, TeamCode, seedTime, SeedCourse, "
      "Bonus, Scratch, raceType, Heat, Lane, SeedKey) "
      "SELECT Entry.EventKey, Swimmer.Frname, Swimmer.Lname, Swimmer.AgeClass, Teams.TeamCode, "
      "Entry.SeedTime, Entry.SeedCourse, Entry.Bonus, Results.Scratch, Results.raceType, "
      "Seeding.Heat, Seeding.Lane, Seeding.SeedKey "
      "FROM (((Swimmer INNER JOIN Entry ON Swimmer.SwimmerKey = Entry.SwimmerKey) "
      "INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey) "
      "INNER JOIN Results ON Entry.Entrykey = Results.Entrykey) "
      "INNER JOIN Seeding ON Results.ResultKey = Seeding.ResultKey "
      "WHERE Entry.EventKey = ?1 AND Entry.SeedCourse IN (?2, ?3, ?4) AND Results.Scratch = 0 "
      "AND (Results.raceType = 1 OR Results.raceType = 2) "
      "ORDER BY (CASE WHEN Entry.Bonus <> 0 THEN 1 ELSE 0 END), "
      "(CASE Entry.SeedCourse WHEN ?2 THEN 0 WHEN ?3 THEN 1 ELSE 2 END), "
      "Entry.SeedTime, Entry.Entrykey";

const char *const CopyBackSql = "UPDATE Seeding SET Heat = tmpSeed.Heat, Lane = tmpSeed.Lane "
                                "FROM tmpSeed WHERE Seeding.SeedKey = tmpSeed.SeedKey";

} // namespace

Database &tmpSeed::db() const
{
    if (!m_db)
        throw DbError(DbError::NoDatabase, QStringLiteral("tmpSeed: no meet database"));
    return *m_db;
}

void tmpSeed::init(Database &db)
{
    m_db = &db;
    if (db.tableExists(QStringLiteral("tmpSeed")))
        clearTable();
    else
        createTempTable(db);
}

void tmpSeed::createTempTable(Database &db)
{
    // Rows are inserted by position in this field order; no key and no index.
    Indexer ix;
    ix.makeTable(db, QStringLiteral("tmpSeed"));
    ix.createInteger(QStringLiteral("EventKey"));
    ix.createText(QStringLiteral("Frname"), 25);
    ix.createText(QStringLiteral("Lname"), 30);
    ix.createInteger(QStringLiteral("AgeClass"));
    ix.createText(QStringLiteral("TeamCode"), 10);
    ix.createSingle(QStringLiteral("seedTime"));
    ix.createInteger(QStringLiteral("SeedCourse"));
    ix.createBoolean(QStringLiteral("Bonus"));
    ix.createBoolean(QStringLiteral("Scratch"));
    ix.createInteger(QStringLiteral("raceType"));
    ix.createInteger(QStringLiteral("Heat"));
    ix.createInteger(QStringLiteral("Lane"));
    ix.createInteger(QStringLiteral("SeedKey"));
    ix.addTable();
}

void tmpSeed::clearTable()
{
    db().exec(QStringLiteral("DELETE FROM tmpSeed"));
}

int tmpSeed::addSeedOrder(int eventKey, const std::array<int, 3> &courses)
{
    return db()
        .prepare(QString::fromLatin1(AddSeedOrderSql))
        .run({ eventKey, courses[0], courses[1], courses[2] });
}

Recordset tmpSeed::getSeeding()
{
    copyTempSeeding();
    Recordset rows = Recordset::openTable(db(), QStringLiteral("tmpSeed"));
    if (!rows.eof())
        rows.moveFirst();
    return rows;
}

void tmpSeed::copyTempSeeding()
{
    db().prepare(QString::fromLatin1(CopyBackSql)).run();
}
