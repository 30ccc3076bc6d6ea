#include "entries/MeetUpgrade.h"

#include "entries/Entry.h"
#include "entries/Swimmers.h"
#include "foundation/Indexer.h"
#include "meet/Events.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "scoring/Scoring.h"

#include <functional>

namespace {

// Layout versions written into Meet.Version, compared as single-precision values.
constexpr float Version653 = 6.53f;
constexpr float Version657 = 6.57f;

// Indexes added after meets were first made with the table (not unique, one field each).
struct AddedIndex
{
    const char *table;
    const char *field;
};
constexpr AddedIndex AddedIndexes[] = {
    { "RelayNames", "ResultKey" }, // the legs of a relay swim
};

} // namespace

// Two steps chosen by the version read from the meet row: missing or 0 -> 6.53 (Meet.Version,
// Entry.Unofficial), 6.53 -> 6.57 (Events.HeatsAtNight and ScoreNameKey, Swimmer.SwimUp,
// Scoring.ScoreNameKey and table ScoreNames). Any other version is left alone, so a database
// is upgraded once. A meet table without a row is not upgraded.
//
// Each step runs in one transaction and adds a field only where it is missing: a step that
// fails leaves the database at its old version and layout, and the next opening runs it
// again.
void MeetUpgrade::run(Database &database)
{
    const QString meetTable = QStringLiteral("Meet");
    Recordset meetRow;
    auto openMeetRow = [&] {
        meetRow = Recordset::openTable(database, meetTable);
        if (!meetRow.eof())
            meetRow.moveFirst();
    };
    openMeetRow();
    if (meetRow.eof())
        return;
    float version = 0.0f;
    if (meetRow.hasField(QStringLiteral("Version"))) {
        const QVariant value = meetRow.value(QStringLiteral("Version"));
        version = value.isNull() ? 0.0f : value.toFloat();
    }
    if (version != 0.0f && version != Version653)
        return;

    auto writeVersion = [&](float newVersion) {
        openMeetRow();
        meetRow.edit();
        meetRow.setValue(QStringLiteral("Version"), newVersion);
        meetRow.update();
    };
    // A step's schema changes are made with no cursor of ours open on the tables they alter.
    auto runStep = [&](const std::function<void()> &work) {
        try {
            meetRow.close();
            Transaction tx(database);
            work();
            tx.commit();
            meetRow.close();
        } catch (...) {
            // The transaction has rolled back, fields added by the step included.
            meetRow.close();
            database.schemaChanged();
            throw;
        }
    };

    if (version == 0.0f) {
        runStep([&] {
            if (!database.fieldExists(meetTable, QStringLiteral("Version"))) {
                Indexer indexer;
                indexer.openTable(database, meetTable);
                indexer.createSingle(QStringLiteral("Version"));
            }
            writeVersion(Version653);
            Entry entry;
            entry.setDB(database);
            entry.update653();
            entry.closeRecs();
        });
        version = Version653;
    }

    if (version == Version653) {
        runStep([&] {
            // Each update657 adds only what is missing, so a step that stopped half way in
            // an older program does not fail here on a field it already added.
            Events events;
            events.setDB(database);
            events.update657();

            Swimmers swimmers;
            swimmers.setDB(database);
            swimmers.update657();

            // Scoring::update657 gives the score lists already in the table plan 1, the plan
            // every event now uses, so an older meet keeps its points.
            Scoring scoring;
            scoring.setDB(database);
            scoring.update657();

            writeVersion(Version657);
        });
    }
}

void MeetUpgrade::ensureIndexes(Database &database)
{
    for (const AddedIndex &added : AddedIndexes) {
        const QString table = QLatin1String(added.table);
        const QString field = QLatin1String(added.field);
        const QString name = Indexer::indexName(table, field);
        try {
            // Looked up first: an older file not yet in WAL mode is switched at its first
            // write, so a meet that lacks nothing must not begin one.
            if (!database.fieldExists(table, field)
                || database.indexFor(table, field).compare(name, Qt::CaseInsensitive) == 0)
                continue;
            Transaction tx(database);
            database.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS \"%1\" ON \"%2\" (\"%3\")")
                              .arg(name, table, field));
            tx.commit();
            database.schemaChanged();
        } catch (const DbError &) {
            // The transaction has rolled back; the meet stays as it was, without the index.
            database.schemaChanged();
        }
    }
}

void MeetUpgrade::keepFormerValues(Database &database)
{
    try {
        // Looked up first, as ensureIndexes does: a meet that lacks nothing is not written.
        if (!database.tableExists(QStringLiteral("Swimmer")))
            return;
        const QVariant triggers = database.scalar(
            QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name "
                           "IN ('SwimmerFormer_keep', 'SwimmerFormer_drop')"));
        if (database.tableExists(QStringLiteral("SwimmerFormer")) && triggers.toInt() == 2
            && database.fieldExists(QStringLiteral("SwimmerFormer"), QStringLiteral("Sex")))
            return;
        Swimmers swimmers;
        swimmers.setDB(database);
        swimmers.updateFormer();
    } catch (const DbError &) {
        database.schemaChanged();
    }
}
