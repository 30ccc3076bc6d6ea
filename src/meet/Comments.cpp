/*
 * Keeps one comment line per event in table Comments and one label in table CommentLabel, and
 * creates or repairs both tables when setDB attaches a meet database. setDB must come first: it
 * drops the old cursor and the remembered event, makes sure the tables and label row exist, and
 * caches the label. getComment seeks the event's row through the EventKey index, adds an empty row
 * when there is none, and remembers the key so that setComment writes to that same row. editCommts
 * hands the whole object to the forms dialog.
 */
#include "meet/Comments.h"

#include "foundation/Indexer.h"
#include "platform/db/Database.h"
#include "platform/prompts/Forms.h"
#include "platform/text/Characters.h"

namespace {
// Width of the Comment column; setComment cuts to the same length so stored text always fits.
constexpr int CommentSize = 80;
// Width of the Label column, shared with the cut in setCommentLabel.
constexpr int LabelSize = 50;

// Builds the table only; it holds no row until ensureLabelRow adds one, so callers run both inside
// one transaction.
void createLabelTable(Database &database)
{
    Indexer ix;
    ix.makeTable(database, QStringLiteral("CommentLabel"));
    ix.createKey(QStringLiteral("CommentTableKey"));
    ix.createText(QStringLiteral("Label"), LabelSize);
    ix.addTable();
}

// The label row; a table left without one (an older, damaged meet) gets its empty row back.
void ensureLabelRow(Database &database)
{
    if (database.scalar(QStringLiteral("SELECT COUNT(*) FROM CommentLabel")).toInt() == 0)
        database.exec(QStringLiteral("INSERT INTO CommentLabel (Label) VALUES (?)"), { QString() });
}
} // namespace

Comments::Comments(Forms *forms)
    : m_forms(forms)
{ }

void Comments::editCommts()
{
    if (!m_db || !m_forms)
        return;
    m_forms->editComments(*this);
}

Database &Comments::db() const
{
    if (!m_db)
        throw DbError(DbError::NoDatabase, QStringLiteral("Comments: no meet database"));
    return *m_db;
}

// The stored pointer comes first because createTable reaches the database through db(), which
// throws while m_db is null.
void Comments::setDB(Database &database)
{
    m_db = &database;
    // The cursor and flags belong to the previous database; clearing m_haveEvent stops setComment
    // from writing the old meet's event key into this one.
    m_rs.close();
    m_open = false;
    m_haveEvent = false;
    m_events.setDB(database);
    m_events.openTable();
    if (!database.tableExists(QStringLiteral("Comments"))) {
        // A missing Comments table means a new meet: createTable also makes the label table and
        // seeds the comments.
        createTable();
    } else if (!database.tableExists(QStringLiteral("CommentLabel"))) {
        // The label table and its row are committed together, so a failure never leaves the table
        // without its row.
        Transaction tx(database);
        createLabelTable(database);
        ensureLabelRow(database);
        tx.commit();
    } else {
        ensureLabelRow(database);
    }
    // The label is read from the lowest-keyed row, the same row setCommentLabel updates, so the
    // two agree even when several rows exist.
    m_label = database
                  .scalar(QStringLiteral("SELECT Label FROM CommentLabel "
                                         "ORDER BY CommentTableKey LIMIT 1"))
                  .toString();
}

void Comments::createTable()
{
    Database &database = db();
    Transaction tx(database);
    Indexer ix;
    ix.makeTable(database, QStringLiteral("Comments"));
    ix.createKey(QStringLiteral("CommentKey"));
    ix.createInteger(QStringLiteral("EventKey"));
    ix.createText(QStringLiteral("Comment"), CommentSize);
    ix.makeIndex(QStringLiteral("CommentKey"), true);
    ix.makeIndex(QStringLiteral("EventKey"), false);
    ix.addTable();
    // The label table may already exist when only Comments was lost; creating it again would fail.
    if (!database.tableExists(QStringLiteral("CommentLabel")))
        createLabelTable(database);
    ensureLabelRow(database);
    // One empty comment per event present, in the order of the events table.
    if (database.tableExists(QStringLiteral("Events")))
        database.exec(QStringLiteral("INSERT INTO Comments (EventKey, Comment) "
                                     "SELECT EventKey, '' FROM Events ORDER BY EventKey"));
    // The tables, the label row and the seeded comments appear together or not at all.
    tx.commit();
}

// Opens once per database; setDB clears m_open so the next call reopens on the new database.
void Comments::openTable()
{
    if (m_open)
        return;
    m_rs = Recordset::openTable(db(), QStringLiteral("Comments"));
    m_rs.setIndex(QStringLiteral("EventKey"));
    m_open = true;
}

void Comments::setCommentLabel(const QString &label)
{
    // The cached label is cut first, so getCommentLabel returns exactly what is stored.
    m_label = Characters::left(label, LabelSize);
    Database &database = db();
    ensureLabelRow(database);
    database.exec(QStringLiteral("UPDATE CommentLabel SET Label = ? WHERE CommentTableKey = "
                                 "(SELECT MIN(CommentTableKey) FROM CommentLabel)"),
        { m_label });
}

QString Comments::getComment(int eventKey)
{
    openTable();
    m_eventKey = eventKey;
    m_haveEvent = true;
    m_rs.setIndex(QStringLiteral("EventKey"));
    // The cursor stays on the found row; setComment seeks again anyway, because other calls may
    // move it in between.
    if (m_rs.seek(eventKey) && !m_rs.noMatch())
        return m_rs.getText(QStringLiteral("Comment"));
    m_rs.addNew();
    m_rs.setValue(QStringLiteral("EventKey"), eventKey);
    m_rs.setValue(QStringLiteral("Comment"), QString());
    m_rs.update();
    // Leaves the cursor on the added row rather than wherever addNew left it.
    m_rs.moveToLastModified();
    return QString();
}

void Comments::setComment(const QString &comment)
{
    // Before any event was asked for there is no row this comment belongs to; writing it
    // anywhere would change another event's comment.
    if (!m_haveEvent)
        return;
    openTable();
    m_rs.setIndex(QStringLiteral("EventKey"));
    // An existing row is edited; otherwise a row is added for the remembered key, so a row deleted
    // since getComment is recreated.
    if (m_rs.seek(m_eventKey) && !m_rs.noMatch()) {
        m_rs.edit();
    } else {
        m_rs.addNew();
        m_rs.setValue(QStringLiteral("EventKey"), m_eventKey);
    }
    m_rs.setValue(QStringLiteral("Comment"), Characters::left(comment, CommentSize));
    m_rs.update();
}
