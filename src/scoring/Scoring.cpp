/*
 * Keeps the meet's points-by-place lists in table Scoring, one list per type (individual or relay)
 * and plan key, and creates or upgrades the tables behind them. setDB must come first: db() throws
 * without a database, and setDB also gives the same database to the meet, events, splits, records
 * and relay-name companions. getScores reads a list in ScoringKey order and putScores replaces one
 * inside a transaction. The typed get/put wrappers fix the ScoreType, and import loads an older
 * settings file's two lists into plan 1.
 */
#include "scoring/Scoring.h"

#include "foundation/DTimes.h"
#include "foundation/Indexer.h"
#include "foundation/Profile.h"
#include "foundation/VbText.h"
#include "meet/Events.h"
#include "meet/Meet.h"
#include "meet/RelayNames.h"
#include "meet/records.h"
#include "meet/splits.h"
#include "platform/db/Database.h"
#include "platform/files/OlderData.h"
#include "print/clsPrinters.h"

#include <QDir>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// ScoreType values of Scoring rows, passed by the typed wrappers and by import; DefaultPlan is the
// ScoreNameKey given to rows by the upgrade and by import.
constexpr int IndividualList = 1;
constexpr int RelayList = 2;
constexpr int DefaultPlan = 1;

} // namespace

Scoring::Scoring() = default;
Scoring::~Scoring() = default;

// Every read and write goes through here, so a Scoring used before setDB fails with DbError
// instead of dereferencing null.
Database &Scoring::db() const
{
    if (!m_db)
        throw DbError(DbError::NoDatabase, QStringLiteral("Scoring has no meet database."));
    return *m_db;
}

void Scoring::setDB(Database &db)
{
    m_db = &db;
    // Each companion is made only on the first call; later calls point the same objects at the new
    // database, so pointers from meet() and events() stay valid.
    if (!m_meet)
        m_meet = std::make_unique<Meet>();
    m_meet->setDB(db);
    if (!m_events)
        m_events = std::make_unique<Events>();
    m_events->setDB(db);
    if (!m_splits)
        m_splits = std::make_unique<splits>();
    m_splits->setDB(db);
    if (!m_records)
        m_records = std::make_unique<records>();
    m_records->setDB(db);
    if (!m_relayNames)
        m_relayNames = std::make_unique<RelayNames>();
    m_relayNames->setDB(db);
}

void Scoring::createScoreNames(Database &db)
{
    static const char *const names[] = { "Default" };
    makeNameTable(db, QStringLiteral("ScoreNames"), QStringLiteral("ScoreNameKey"),
        QStringLiteral("ScoreName"), 40, names);
}

void Scoring::createTable(Database &db)
{
    // setDB runs first so the companions share the database the tables are created in; all three
    // tables are made inside one transaction committed at the end.
    setDB(db);
    Transaction tx(db);
    Indexer ix;
    ix.makeTable(db, QStringLiteral("Scoring"));
    ix.createKey(QStringLiteral("ScoringKey"));
    ix.makeIndex(QStringLiteral("ScoringKey"), true);
    ix.createInteger(QStringLiteral("Place"));
    ix.makeIndex(QStringLiteral("Place"), false);
    ix.createInteger(QStringLiteral("ScoreType"));
    ix.createSingle(QStringLiteral("Points"));
    ix.createInteger(QStringLiteral("ScoreNameKey"));
    ix.addTable();

    static const char *const types[] = { "Individual", "Relay" };
    makeNameTable(db, QStringLiteral("ScoresType"), QStringLiteral("ScoresTypeKey"),
        QStringLiteral("ScoreTypeName"), 20, types);

    createScoreNames(db);
    tx.commit();
}

void Scoring::update657()
{
    Database &d = db();
    Transaction tx(d);
    // The column check skips a database that already has the column, so pre-plan rows are moved to
    // plan 1 only once.
    if (!d.fieldExists(QStringLiteral("Scoring"), QStringLiteral("ScoreNameKey"))) {
        Indexer ix;
        ix.openTable(d, QStringLiteral("Scoring"));
        ix.createInteger(QStringLiteral("ScoreNameKey"));
        // Lists written before plans existed are the meet's only lists: they become plan 1's,
        // so the older meet keeps scoring as it did.
        d.exec(QStringLiteral("UPDATE Scoring SET ScoreNameKey = ?"), { DefaultPlan });
    }
    if (!d.tableExists(QStringLiteral("ScoreNames")))
        createScoreNames(d);
    tx.commit();
}

QList<float> Scoring::getScores(int scoreType, int planKey)
{
    Statement &q = db().prepare(QStringLiteral(
        "SELECT Points FROM Scoring WHERE ScoreType = ? AND ScoreNameKey = ? ORDER BY ScoringKey"));
    q.bindAll({ scoreType, planKey });
    QList<float> points;
    // Stored as double and narrowed to float; item i counts as place i+1 only because of the
    // ScoringKey order.
    while (q.step())
        points << float(q.doubleValue(0));
    q.reset();
    return points;
}

void Scoring::putScores(const QList<float> &points, int scoreType, int planKey)
{
    // A list saved unchanged writes nothing: a points list is an input of every placing of its
    // plan's events, and rewriting it would place them all again for nothing.
    if (getScores(scoreType, planKey) == points)
        return;
    Database &d = db();
    Transaction tx(d);
    // The old rows of that type and plan are deleted first, so a shorter list leaves no stale
    // places behind; Place is written as i+1, e.g. {20, 17, 16} becomes places 1, 2, 3.
    d.exec(QStringLiteral("DELETE FROM Scoring WHERE ScoreType = ? AND ScoreNameKey = ?"),
        { scoreType, planKey });
    Statement &add = d.prepare(QStringLiteral(
        "INSERT INTO Scoring (Points, Place, ScoreType, ScoreNameKey) VALUES (?, ?, ?, ?)"));
    for (int i = 0; i < points.size(); ++i)
        add.run({ points.at(i), i + 1, scoreType, planKey });
    tx.commit();
}

QList<float> Scoring::getIndividualScores(int planKey)
{
    return getScores(IndividualList, planKey);
}

QList<float> Scoring::getRelayScores(int planKey)
{
    return getScores(RelayList, planKey);
}

void Scoring::putIndividualScores(const QList<float> &points, int planKey)
{
    putScores(points, IndividualList, planKey);
}

void Scoring::putRelayScores(const QList<float> &points, int planKey)
{
    putScores(points, RelayList, planKey);
}

int Scoring::AddScoreName(const QString &name)
{
    db().exec(QStringLiteral("INSERT INTO ScoreNames (ScoreName) VALUES (?)"), { name });
    // Returns the row id of the inserted ScoreNames row.
    return int(db().lastInsertRowId());
}

int Scoring::import(const QString &folder)
{
    Profile older;
    const QString path = OlderData::file(folder, QStringLiteral("Rivo5.ini"));
    older.setFilename(path);
    Database &d = db();
    Transaction tx(d);
    Statement &add = d.prepare(QStringLiteral(
        "INSERT INTO Scoring (Points, Place, ScoreType, ScoreNameKey) VALUES (?, ?, ?, ?)"));
    int added = 0;
    const struct
    {
        const char *key;
        int type;
    } lists[] = { { "Scores", IndividualList }, { "RelayScores", RelayList } };
    for (const auto &list : lists) {
        const QString value
            = older.getProfile(QStringLiteral("Score"), QString::fromLatin1(list.key), QString());
        // An empty setting splits into one empty item, so it adds no rows; "20,17,,5" adds 20 and
        // 17 only.
        const QStringList items = value.split(QLatin1Char(','));
        int place = 1;
        for (const QString &item : items) {
            // The first empty item ends the list.
            if (item.isEmpty())
                break;
            // Stored as a float, a number past its range would score every place as infinity.
            const double points = Val(item);
            // The negated comparison also rejects NaN, which fails every comparison; the throw
            // comes before tx.commit().
            if (!(std::fabs(points) <= std::numeric_limits<float>::max()))
                throw std::runtime_error(
                    QStringLiteral("The score list %1 of %2 holds \"%3\", which is not a number "
                                   "of points. No score was imported.")
                        .arg(QString::fromLatin1(list.key), QDir::toNativeSeparators(path),
                            item.trimmed())
                        .toStdString());
            // Place restarts at 1 for each list, while added counts the rows of both lists.
            add.run({ float(points), place, list.type, DefaultPlan });
            ++place;
            ++added;
        }
    }
    tx.commit();
    return added;
}
