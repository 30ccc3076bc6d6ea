#include "meet/records.h"

#include "foundation/Indexer.h"
#include "foundation/Profile.h"
#include "foundation/VbText.h"
#include "foundation/stroke.h"
#include "platform/db/Database.h"
#include "platform/files/WholeFile.h"
#include "platform/prompts/Forms.h"
#include "platform/prompts/Prompter.h"
#include "platform/text/Characters.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

constexpr int HolderSize = 50;
// Result codes (no time, disqualified, scratched) start here; a diver's score lies below.
constexpr float NoTime = 10000.0f;
constexpr int SlotsPerEvent = 4;
// A records file holds four short lines per event; anything near this size is not one.
constexpr qint64 MaxFileSize = 4 * 1024 * 1024;

// The settings file of the older version beside the records file. Its name is looked up
// without regard to case: the older program ran where "Rivo5.ini" and "rivo5.ini" are one.
QString olderSettingsFile(const QString &recordsPath)
{
    const QDir folder = QFileInfo(recordsPath).absoluteDir();
    const QStringList found
        = folder.entryList({ QStringLiteral("rivo5.ini") }, QDir::Files | QDir::Readable);
    return found.isEmpty() ? QString() : folder.filePath(found.first());
}

struct RecordLine
{
    float time = 0;
    QString holder;
};

// "time holder": the time is the number the text before the first blank starts with (the
// packed form, 102.34 for 1:02.34), the holder the trimmed rest.
RecordLine splitLine(const QString &line)
{
    RecordLine record;
    const QString text = line.trimmed();
    const int blank = text.indexOf(QLatin1Char(' '));
    const double time = Val(blank < 0 ? text : text.left(blank));
    // Out of a float's range (or not a number) it reads as infinity, which the import refuses.
    record.time = std::fabs(time) <= std::numeric_limits<float>::max()
        ? float(time)
        : std::numeric_limits<float>::infinity();
    if (blank >= 0)
        record.holder = Characters::left(text.mid(blank + 1).trimmed(), HolderSize);
    return record;
}

} // namespace

Database &records::db() const
{
    if (!m_db)
        throw DbError(DbError::NoDatabase, QStringLiteral("records: no meet database"));
    return *m_db;
}

void records::setDB(Database &database)
{
    m_db = &database;
    m_rs.close();
    m_open = false;
    m_names.setDB(database);
    if (!database.tableExists(QStringLiteral("RecordNames")))
        m_names.createTable(database);
    if (!database.tableExists(QStringLiteral("Records")))
        createTable();
}

void records::editRecNames()
{
    if (m_db && m_forms)
        m_forms->editRecordNames(*m_db);
}

void records::editRecs()
{
    if (m_db && m_forms)
        m_forms->editRecords(*m_db);
}

void records::openTable()
{
    if (m_open)
        return;
    m_rs = Recordset::openTable(db(), QStringLiteral("Records"));
    m_open = true;
}

void records::createTable()
{
    Indexer ix;
    ix.makeTable(db(), QStringLiteral("Records"));
    ix.createKey(QStringLiteral("recordKey"));
    ix.createInteger(QStringLiteral("RNameKey"));
    ix.createInteger(QStringLiteral("EventKey"));
    ix.createText(QStringLiteral("Holder"), HolderSize);
    ix.createSingle(QStringLiteral("RecordTime"));
    ix.makeIndex(QStringLiteral("recordKey"), true);
    ix.makeIndex(QStringLiteral("EventKey"), false);
    ix.addTable();
}

QList<RecordHolder> records::getRecords(int eventKey)
{
    m_last.clear();
    Recordset rs = Recordset::openQuery(db(),
        QStringLiteral("SELECT RecordNames.RName, Records.Holder, Records.EventKey, "
                       "Records.RecordTime FROM Records INNER JOIN RecordNames "
                       "ON Records.RNameKey = RecordNames.RNameKey "
                       "WHERE Records.EventKey = ? ORDER BY Records.recordKey"),
        { eventKey });
    // A diving record is a score: a higher one beats it.
    m_diving = db().scalar(QStringLiteral("SELECT strokeKey FROM Events WHERE EventKey = ?"),
                       { eventKey })
                   .toInt()
        == stroke().getDiving();
    int position = 0;
    for (; !rs.eof(); rs.moveNext()) {
        if (position < 5)
            ++position;
        RecordHolder holder;
        holder.init(getRecChar(position) + rs.getText(QStringLiteral("RName")),
            rs.getText(QStringLiteral("Holder")), rs.getSingle(QStringLiteral("RecordTime")));
        m_last.append(holder);
    }
    return m_last;
}

QString records::getThisRecChar(float time) const
{
    for (int i = 0; i < m_last.size(); ++i) {
        const float record = m_last[i].getTime();
        const bool beaten = m_diving ? time > record && time < NoTime : time < record;
        if (record > 0 && beaten)
            return getRecChar(i + 1);
    }
    return QStringLiteral(" ");
}

QString records::getRecChar(int position)
{
    switch (position) {
    case 1:
        return QStringLiteral("*");
    case 2:
        return QStringLiteral("+");
    case 3:
        return QStringLiteral("|");
    case 4:
        return QStringLiteral("!");
    default:
        return QStringLiteral("#");
    }
}

bool records::import(const QString &path, Prompter &prompter)
{
    const QString shown = QDir::toNativeSeparators(path);
    auto refuse = [&](const QString &why) {
        prompter.message(why + QStringLiteral("\nThe meet's records are unchanged."),
            Prompter::OkOnly | Prompter::Exclamation);
        return false;
    };

    // Read and check everything before anything is deleted.
    const WholeFile::ReadResult read = WholeFile::read(path, MaxFileSize);
    if (!read.ok())
        return refuse(WholeFile::describe(read, QStringLiteral("The records file"), path));
    const QByteArray &bytes = read.bytes;
    if (bytes.contains('\0'))
        return refuse(QStringLiteral("%1 is not a records file: it holds binary data.").arg(shown));

    // The older version wrote records files in code page 1252; one saved again by a newer
    // editor may be UTF-8.
    // A line ends at a carriage return, a line feed, or the two together.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = WholeFile::decodeText(bytes).split(lineEnd);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the line end of the last line
    if (lines.isEmpty())
        return refuse(QStringLiteral("The records file %1 holds no records.").arg(shown));

    static const QRegularExpression startsWithTime(QStringLiteral("^[+-]?(\\d|\\.\\d)"));
    for (int i = 0; i < lines.size(); ++i) {
        const QString text = lines[i].trimmed();
        // A time too large for a float would be stored as infinity and beat no result while
        // marking every one as a record.
        if (!text.isEmpty()
            && (!startsWithTime.match(text).hasMatch() || !std::isfinite(splitLine(text).time)))
            return refuse(QStringLiteral("Line %1 of %2 does not start with a time:\n%3")
                              .arg(i + 1)
                              .arg(shown, text));
    }

    // The name of each of the four slots, "" where the older settings file has none.
    QStringList slotNames(SlotsPerEvent);
    const QString settingsPath = olderSettingsFile(path);
    if (!settingsPath.isEmpty()) {
        Profile older;
        older.setFilename(settingsPath);
        for (int n = 1; n <= SlotsPerEvent; ++n)
            slotNames[n - 1] = older.getProfile(
                QStringLiteral("Meet"), QStringLiteral("Record") + QString::number(n), QString());
    }
    if (slotNames.join(QString()).isEmpty())
        return refuse(QStringLiteral("No record names were found for %1: the settings file "
                                     "rivo5.ini of the older version, with the names Record1 "
                                     "to Record4 in its section [Meet], must stand in the same "
                                     "folder.")
                          .arg(shown));

    // Replace names and records in one step. The n-th line of an event belongs to RecordN;
    // the lines of a slot without a name are left out, since a record without a name is never
    // listed, and giving them the next name would put one record's time under another's.
    Database &database = db();
    m_rs.close();
    m_open = false;
    Transaction tx(database);
    m_names.clearNames();
    QList<int> slotKeys(SlotsPerEvent, 0);
    for (int slot = 0; slot < SlotsPerEvent; ++slot) {
        if (slotNames[slot].isEmpty())
            continue;
        m_names.addName(slotNames[slot]);
        slotKeys[slot]
            = int(database.scalar(QStringLiteral("SELECT MAX(RNameKey) FROM RecordNames")).toInt());
    }
    database.exec(QStringLiteral("DELETE FROM Records"));
    Statement &insert = database.prepare(
        QStringLiteral("INSERT INTO Records (RNameKey, EventKey, Holder, RecordTime) "
                       "VALUES (?, ?, ?, ?)"));
    for (int i = 0; i < lines.size(); ++i) {
        const int nameKey = slotKeys[i % SlotsPerEvent];
        if (nameKey == 0)
            continue;
        const RecordLine record = splitLine(lines[i]);
        insert.run({ nameKey, i / SlotsPerEvent + 1, record.holder, record.time });
    }
    tx.commit();
    return true;
}
