#include "meet/Meet.h"

#include "entries/Entry.h"
#include "entries/Swimmers.h"
#include "foundation/Indexer.h"
#include "platform/db/Database.h"
#include "scoring/Scoring.h"

#include <QSet>

#include <functional>

namespace {

// Layout versions written into Meet.Version, compared as single-precision values.
constexpr float Version653 = 6.53f;
constexpr float Version657 = 6.57f;

// Databases whose upgrade is under way. The companions a step makes (entries, scoring) keep
// Meet objects of their own; one of them opening the meet record must not start a second
// upgrade of the same database inside the first.
QSet<const Database *> &upgrading()
{
    static QSet<const Database *> databases;
    return databases;
}

class UpgradeMark
{
public:
    explicit UpgradeMark(const Database &db)
        : m_db(&db)
    {
        upgrading().insert(m_db);
    }
    ~UpgradeMark() { upgrading().remove(m_db); }
    UpgradeMark(const UpgradeMark &) = delete;
    UpgradeMark &operator=(const UpgradeMark &) = delete;

private:
    const Database *m_db;
};

} // namespace

// Brings an older meet database to the current layout, in two steps chosen by the version
// read from the meet row: missing or 0 -> 6.53 (Meet.Version, Entry.Unofficial), 6.53 -> 6.57
// (Events.HeatsAtNight and ScoreNameKey, Swimmer.SwimUp, Scoring.ScoreNameKey and table
// ScoreNames). Any other version is left alone, so a database is upgraded once.
//
// Each step runs in one transaction and adds a field only where it is missing: a step that
// fails leaves the database at its old version and layout, and the next opening runs it
// again. The failure reaches the caller of openTable; the meet cursor is open again by then.
void Meet::upgradeDatabase()
{
    Database &database = db();
    if (upgrading().contains(&database))
        return;
    if (m_version != 0.0f && m_version != Version653)
        return;
    UpgradeMark mark(database);

    const QString meetTable = QStringLiteral("Meet");
    auto openMeetRow = [&] {
        m_rs = Recordset::openTable(database, meetTable);
        if (!m_rs.eof())
            m_rs.moveFirst();
    };
    auto writeVersion = [&](float version) {
        openMeetRow();
        m_rs.edit();
        m_rs.setValue(QStringLiteral("Version"), version);
        m_rs.update();
    };
    // A step's schema changes are made with no cursor of ours open on the tables they alter.
    auto runStep = [&](const std::function<void()> &work) {
        try {
            if (m_rs.isOpen())
                m_rs.close();
            Transaction tx(database);
            work();
            tx.commit();
        } catch (...) {
            // The transaction has rolled back, fields added by the step included.
            database.schemaChanged();
            try {
                openMeetRow();
                if (m_events)
                    m_events->openTable();
            } catch (...) {
                // The step's own error is the one to report.
            }
            throw;
        }
    };

    if (m_version == 0.0f) {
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
        m_version = Version653;
        openMeetRow();
    }

    if (m_version == Version653) {
        if (!m_events) {
            m_events = std::make_unique<::Events>();
            m_events->setDB(database);
        }
        runStep([&] {
            // Each update657 adds only what is missing, so a step that stopped half way in
            // an older program does not fail here on a field it already added.
            m_events->closeSession();
            m_events->update657();
            m_events->openTable();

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
        // Kept in step with the row, so a second call on this object does nothing.
        m_version = Version657;
        openMeetRow();
    }
}
