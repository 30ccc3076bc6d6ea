/*
 * Stores the swimmers of each relay leg in table RelayNames and reads them back as name lists.
 * addRelayKid writes rows through a cursor that opens on the first call. The read methods go
 * through legsQuery, which joins Swimmer and filters by one result key, and differ only in the
 * columns they select and how they format each row. relayNameAgesOfEvent builds the same lists for
 * a whole event in a single prepared query.
 */
#include "meet/RelayNames.h"

#include "foundation/Indexer.h"
#include "foundation/VbText.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"

Database &RelayNames::db() const
{
    // Every reader and writer comes here first, so a missing setDB shows up as a NoDatabase error
    // and not as a null access.
    if (!m_db)
        throw DbError(DbError::NoDatabase, QStringLiteral("RelayNames: no meet database"));
    return *m_db;
}

void RelayNames::setDB(Database &database)
{
    m_db = &database;
    // A new database drops the open cursor; the next addRelayKid opens one on the new database.
    m_rs.close();
    m_open = false;
}

void RelayNames::createTable(Database &database)
{
    m_db = &database;
    Indexer ix;
    ix.makeTable(database, QStringLiteral("RelayNames"));
    ix.createKey(QStringLiteral("relayNameKey"));
    // relayNameKey is unique per leg, while ResultKey is indexed without uniqueness because one
    // relay result has several legs.
    ix.makeIndex(QStringLiteral("relayNameKey"), true);
    ix.createLong(QStringLiteral("ResultKey"));
    // The legs of one swim are read by their result (printouts, web pages, score sheets);
    // meets made before the index get it when opened (MeetUpgrade::ensureIndexes).
    ix.makeIndex(QStringLiteral("ResultKey"), false);
    ix.createLong(QStringLiteral("swimmerKey"));
    ix.createInteger(QStringLiteral("Order"));
    ix.addTable();
}

void RelayNames::addRelayKid(int resultKey, int swimmerKey, int leg)
{
    // The cursor is opened lazily and kept for later calls, so adding four legs opens the table
    // once.
    if (!m_open) {
        m_rs = Recordset::openTable(db(), QStringLiteral("RelayNames"));
        m_open = true;
    }
    m_rs.addNew();
    m_rs.setValue(QStringLiteral("ResultKey"), resultKey);
    m_rs.setValue(QStringLiteral("swimmerKey"), swimmerKey);
    m_rs.setValue(QStringLiteral("Order"), leg);
    m_rs.update();
}

// Legs whose swimmer is gone drop out (inner join). The legs come in leg order.
Recordset RelayNames::legsQuery(const QString &columns, int resultKey)
{
    // columns is pasted into the SQL as it is, while the result key is bound as a parameter. Legs
    // with the same Order fall back to relayNameKey order.
    return Recordset::openQuery(db(),
        QStringLiteral("SELECT ") + columns
            + QStringLiteral(" FROM RelayNames INNER JOIN Swimmer "
                             "ON RelayNames.swimmerKey = Swimmer.SwimmerKey "
                             "WHERE RelayNames.ResultKey = ? "
                             "ORDER BY RelayNames.\"Order\", RelayNames.relayNameKey"),
        { resultKey });
}

namespace {
const char *const NameColumns
    = "RelayNames.ResultKey, Swimmer.Frname, Swimmer.Lname, Swimmer.ID, RelayNames.\"Order\"";
} // namespace

QStringList RelayNames::legNames(int resultKey, bool shortFirstName)
{
    QStringList names;
    // Only Frname and Lname are read from these columns.
    Recordset rs = legsQuery(QString::fromLatin1(NameColumns), resultKey);
    for (; !rs.eof(); rs.moveNext()) {
        const QString first = rs.getText(QStringLiteral("Frname"));
        // With shortFirstName, "Ann" and "Lee" give "A Lee"; an empty first name gives " Lee".
        names.append((shortFirstName ? first.left(1) : first) + QLatin1Char(' ')
            + rs.getText(QStringLiteral("Lname")));
    }
    return names;
}

QStringList RelayNames::getRelayNames(int resultKey)
{
    return legNames(resultKey, false);
}

QStringList RelayNames::getShortRelayNames(int resultKey)
{
    return legNames(resultKey, true);
}

namespace {

QString nameAge(const QString &first, const QString &last, int age)
{
    QString name;
    // This only sizes the buffer: room for both names, the blank and a few characters of age.
    name.reserve(first.size() + last.size() + 5);
    name += first;
    name += QLatin1Char(' ');
    name += last;
    // A zero or negative AgeClass adds no age, so "Ann Lee" stays as it is.
    if (age > 0)
        name += Str(age);
    return name;
}

} // namespace

QStringList RelayNames::getRelayNameAges(int resultKey)
{
    QStringList names;
    Recordset rs = legsQuery(QStringLiteral("RelayNames.ResultKey, Swimmer.Frname, Swimmer.Lname, "
                                            "Swimmer.AgeClass, Swimmer.ID, RelayNames.\"Order\""),
        resultKey);
    for (; !rs.eof(); rs.moveNext()) {
        names.append(nameAge(rs.getText(QStringLiteral("Frname")),
            rs.getText(QStringLiteral("Lname")), rs.getInt(QStringLiteral("AgeClass"))));
    }
    return names;
}

QHash<int, QStringList> RelayNames::relayNameAgesOfEvent(int eventKey)
{
    // The same legs as getRelayNameAges reads swim by swim (the swimmer joined, in leg order).
    Statement &q = db().prepare(QStringLiteral(
        "SELECT RelayNames.ResultKey, Swimmer.Frname, Swimmer.Lname, Swimmer.AgeClass "
        "FROM ((Entry INNER JOIN Results ON Results.Entrykey = Entry.Entrykey) "
        "INNER JOIN RelayNames ON RelayNames.ResultKey = Results.ResultKey) "
        "INNER JOIN Swimmer ON RelayNames.swimmerKey = Swimmer.SwimmerKey "
        "WHERE Entry.EventKey = ? "
        "ORDER BY RelayNames.ResultKey, RelayNames.\"Order\", RelayNames.relayNameKey"));
    // Result keys whose legs all lost their swimmer never appear in the hash.
    q.bindAll({ eventKey });
    QHash<int, QStringList> legs;
    while (q.step())
        legs[q.intValue(0)].append(nameAge(q.textValue(1), q.textValue(2), q.intValue(3)));
    // The prepared statement is reset so that the next caller can run it again.
    q.reset();
    return legs;
}

Recordset RelayNames::getRelayNameRecord(int resultKey)
{
    return legsQuery(QStringLiteral("RelayNames.ResultKey, Swimmer.Frname, Swimmer.Lname, "
                                    "Swimmer.ID, RelayNames.\"Order\", Swimmer.Sex, "
                                    "Swimmer.Birthday, Swimmer.AgeClass, Swimmer.LegalName"),
        resultKey);
}
