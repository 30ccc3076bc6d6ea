#include "entries/Swimmers.h"

#include "foundation/Dates.h"

#include "foundation/Indexer.h"
#include "foundation/SetupData.h"
#include "foundation/SwimmerAge.h"
#include "foundation/VbText.h"
#include "platform/db/Database.h"
#include "platform/text/Characters.h"

#include <algorithm>

namespace {

const char *const RosterColumns
    = "SELECT Teams.TeamKey, Teams.TeamCode, Swimmer.SwimmerKey, Swimmer.Frname, "
      "Swimmer.Initial, Swimmer.Lname, Swimmer.LegalName, Swimmer.Sex, Swimmer.AgeClass, "
      "Swimmer.Birthday, Swimmer.Attached, Swimmer.ID, Swimmer.RelayOnly "
      "FROM Teams INNER JOIN Swimmer ON Teams.TeamKey = Swimmer.TeamKey ";

bool isAscii(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// An ID as the ID column (COLLATE NOCASE) compares it: the engine folds ASCII letters only.
QByteArray idKey(const QString &id)
{
    QByteArray key = id.toUtf8();
    for (char &c : key) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return key;
}

// A text as the engine stores it when bound (a lone surrogate as U+FFFD), and whether memory
// compares it as the engine does: a NUL ends the engine's case-folded comparison early, and
// U+FFFD also stands for bytes that are no UTF-8, which the engine compares as they are.
QString asStored(const QString &text)
{
    return Characters::wellFormed(text);
}

bool comparesInMemory(const QString &stored)
{
    return !stored.contains(QChar(0)) && !stored.contains(QChar(QChar::ReplacementCharacter));
}

// Equality under the text columns' NOCASE collation: ASCII letters folded, every other
// character as it is.
bool sameNoCase(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a.at(i).unicode();
        char16_t y = b.at(i).unicode();
        if (x == y)
            continue;
        if (x >= 'A' && x <= 'Z')
            x = char16_t(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char16_t(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// A stored Birthday as the look-ups compare it: the date part of a date stored as the meet
// database stores dates, from 1901 on; empty for none (the zero date, a value of another
// form).
const char *const StoredBirthday
    = "(CASE WHEN typeof(Birthday) = 'text' AND Birthday GLOB "
      "'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*' AND substr(Birthday, 1, 10) >= "
      "'1901-01-01' THEN substr(Birthday, 1, 10) ELSE '' END)";

QString birthdayText(const QDate &date)
{
    return date.isValid() && date >= QDate(1901, 1, 1) ? date.toString(QStringLiteral("yyyy-MM-dd"))
                                                       : QString();
}

} // namespace

bool Swimmers::fitsFileName(const QString &name, const QString &fileName, bool cut)
{
    return sameNoCase(name, fileName)
        || (cut && name.size() >= fileName.size()
            && sameNoCase(name.left(fileName.size()), fileName));
}

Swimmers::Swimmers() = default;
Swimmers::~Swimmers() = default;

Database &Swimmers::db() const
{
    if (!m_db)
        throw DbError(DbError::NoDatabase, QStringLiteral("The swimmers have no meet database."));
    return *m_db;
}

void Swimmers::openTable()
{
    m_tableOpen = true;
}

void Swimmers::createTable(Database &db)
{
    setDB(db);
    Indexer ix;
    ix.makeTable(db, QStringLiteral("Swimmer"));
    ix.createKey(QStringLiteral("SwimmerKey"));
    ix.createText(QStringLiteral("Frname"), 25);
    ix.createText(QStringLiteral("Lname"), 30);
    ix.createText(QStringLiteral("LegalName"), 25);
    ix.createText(QStringLiteral("Sex"), 1);
    ix.createText(QStringLiteral("Initial"), 1);
    ix.createDateField(QStringLiteral("Birthday"));
    ix.createText(QStringLiteral("ID"), 20);
    ix.createInteger(QStringLiteral("AgeClass"));
    ix.createBoolean(QStringLiteral("RelayOnly"));
    ix.createBoolean(QStringLiteral("RelayTeam"));
    ix.createLong(QStringLiteral("TeamKey"));
    ix.createBoolean(QStringLiteral("Attached"));
    ix.makeIndex(QStringLiteral("SwimmerKey"), true);
    ix.makeIndex(QStringLiteral("Teamkey"), false);
    ix.makeIndex(QStringLiteral("Lname"), false);
    ix.addTable();
    update657();
}

void Swimmers::setDB(Database &db)
{
    m_db = &db;
    // The settings of the meet open now, which need not be the one open when this was made.
    m_settings = std::make_unique<SetupData>();
    m_settings->setDB(db);
    m_tableOpen = false;
    m_current = 0;
    m_roster = Recordset();
    m_importLookups = false;
    m_ids.reset();
    m_rosters.reset();
}

int Swimmers::getSwimup() const
{
    const QVariant v = db().scalar(
        QStringLiteral("SELECT SwimUp FROM Swimmer WHERE SwimmerKey = ?"), { m_current });
    return v.isNull() ? 0 : v.toInt();
}

void Swimmers::setSwimup(int level)
{
    db().exec(
        QStringLiteral("UPDATE Swimmer SET SwimUp = ? WHERE SwimmerKey = ?"), { level, m_current });
}

void Swimmers::setRelayOnly(bool relayOnly)
{
    db().exec(QStringLiteral("UPDATE Swimmer SET RelayOnly = ? WHERE SwimmerKey = ?"),
        { relayOnly, m_current });
}

void Swimmers::getSwimmersOnTeam(int clubKey, const QString &sex)
{
    m_relayRoster = false;
    QString sql = QString::fromLatin1(RosterColumns)
        + QStringLiteral("WHERE Swimmer.RelayTeam = 0 AND Teams.TeamKey = ? ");
    QVariantList values { clubKey };
    if (!sex.isEmpty()) {
        sql += QStringLiteral("AND Swimmer.Sex = ? ");
        values << sex;
    }
    sql += QStringLiteral("ORDER BY Swimmer.Lname, Swimmer.SwimmerKey");
    m_roster = Recordset::openQuery(db(), sql, values);
}

bool Swimmers::eof() const
{
    return !m_roster.isOpen() || m_roster.eof();
}

QString Swimmers::getName() const
{
    QString name = m_roster.getText(QStringLiteral("Frname")) + QLatin1Char(' ')
        + m_roster.getText(QStringLiteral("Lname"));
    if (!m_relayRoster)
        name += SwimmerAge::str(m_roster.getInt(QStringLiteral("AgeClass")));
    return name;
}

void Swimmers::moveNext()
{
    m_roster.moveNext();
}

int Swimmers::getSwimmerKey() const
{
    return m_roster.getInt(QStringLiteral("SwimmerKey"));
}

void Swimmers::getRelays(int clubKey)
{
    m_relayRoster = true;
    m_roster = Recordset::openQuery(db(),
        QStringLiteral(
            "SELECT Swimmer.SwimmerKey, Swimmer.Frname, Swimmer.Lname, Swimmer.LegalName, "
            "Swimmer.RelayOnly, Swimmer.ID, Swimmer.Attached, Swimmer.RelayTeam, "
            "Swimmer.Initial, Swimmer.AgeClass, Swimmer.Sex, Teams.TeamKey "
            "FROM Swimmer INNER JOIN Teams ON Swimmer.TeamKey = Teams.TeamKey "
            "WHERE Swimmer.RelayTeam <> 0 AND Teams.TeamKey = ? "
            "ORDER BY Swimmer.Lname, Swimmer.SwimmerKey"),
        { clubKey });
}

Recordset Swimmers::setSwimmerKey(int swimmerKey)
{
    if (m_roster.isOpen()) {
        m_roster.moveFirst();
        m_roster.findFirst(QStringLiteral("SwimmerKey"), swimmerKey);
    }
    return m_roster;
}

QString Swimmers::firstRule(const QString &text)
{
    if (text != text.toUpper())
        return text;
    QString out = text.toLower();
    const int blank = out.indexOf(QLatin1Char(' '));
    if (blank >= 0 && blank + 1 < out.size())
        out[blank + 1] = out[blank + 1].toUpper();
    if (!out.isEmpty())
        out[0] = out[0].toUpper();
    return out;
}

QString Swimmers::lastRule(const QString &text)
{
    if (text != text.toUpper())
        return text;
    QString out = text.toLower();
    if (out.isEmpty())
        return out;
    out[0] = out[0].toUpper();
    auto upperAt = [&out](int pos) {
        if (pos >= 0 && pos < out.size())
            out[pos] = out[pos].toUpper();
    };
    if (out.size() > 1 && out.startsWith(QLatin1String("Mc")))
        upperAt(2);
    if (out.size() > 2 && out.startsWith(QLatin1String("Mac")))
        upperAt(3);
    const int hyphen = out.indexOf(QLatin1Char('-'));
    if (hyphen >= 0)
        upperAt(hyphen + 1);
    const int apostrophe = out.indexOf(QLatin1Char('\''));
    if (apostrophe >= 0)
        upperAt(apostrophe + 1);
    return out;
}

int Swimmers::AddSwimmer(const QString &firstName, const QString &initial, const QString &lastName,
    const QString &legalName, int age, const QDate &birthday, QString &sex, const QString &id,
    int clubKey, const Flags &flags)
{
    openTable();
    const int found = findSwimmer(firstName, lastName, clubKey);
    if (found > 0) {
        m_current = found;
        return found;
    }
    return insertSwimmer(
        firstName, initial, lastName, legalName, age, birthday, sex, id, clubKey, flags);
}

int Swimmers::insertSwimmer(const QString &firstName, const QString &initial,
    const QString &lastName, const QString &legalName, int age, const QDate &birthday, QString &sex,
    const QString &id, int clubKey, const Flags &flags)
{
    if (sex.trimmed().isEmpty())
        sex = defaultSex();
    Statement &insert = db().prepare(QStringLiteral(
        "INSERT INTO Swimmer (Frname, Lname, Initial, LegalName, Sex, Birthday, AgeClass, ID, "
        "RelayTeam, Attached, TeamKey) VALUES (?,?,?,?,?,?,?,?,?,?,?)"));
    const QString first = firstRule(firstName);
    const QString last = lastRule(lastName);
    const QString legal = firstRule(legalName);
    insert.run(
        { first, last, initial, legal, sex, birthday.isValid() ? birthday : Dates::zeroDate(), age,
            id, flags.relayTeam, flags.attached, clubKey });
    m_current = int(db().lastInsertRowId());
    noteId(m_current, id);
    if (m_rosters)
        noteRow(clubKey,
            { m_current, asStored(first), asStored(last), asStored(legal), asStored(id),
                asStored(sex), birthdayText(birthday), !flags.relayTeam, flags.relayTeam });
    return m_current;
}

const QList<Swimmers::ClubRow> *Swimmers::clubRows(int clubKey)
{
    if (!m_importLookups)
        return nullptr;
    if (!m_rosters)
        m_rosters = std::make_unique<ClubRosters>();
    if (m_rosters->unsure.contains(clubKey))
        return nullptr;
    if (const auto held = m_rosters->rows.constFind(clubKey); held != m_rosters->rows.constEnd())
        return &*held;
    // The texts as the queries compare them: a value of another type (NULL, a number, bytes)
    // compares otherwise, and its club is left to the table.
    Statement &all = db().prepare(
        QStringLiteral("SELECT SwimmerKey, Frname, Lname, LegalName, ID, Sex, RelayTeam = 0, "
                       "IFNULL(RelayTeam, 0) <> 0, typeof(Frname) = 'text' AND typeof(Lname) = "
                       "'text' AND typeof(LegalName) = 'text' AND typeof(ID) = 'text' AND "
                       "typeof(Sex) = 'text', %1 FROM Swimmer WHERE TeamKey = ? ORDER BY "
                       "SwimmerKey")
            .arg(QLatin1String(StoredBirthday)));
    all.bindAll({ clubKey });
    QList<ClubRow> rows;
    bool plain = true;
    while (plain && all.step()) {
        plain = all.intValue(8) != 0;
        rows.append({ all.intValue(0), all.textValue(1), all.textValue(2), all.textValue(3),
            all.textValue(4), all.textValue(5), all.textValue(9), all.intValue(6) != 0,
            all.intValue(7) != 0 });
    }
    all.reset();
    if (!plain) {
        m_rosters->unsure.insert(clubKey);
        return nullptr;
    }
    for (const ClubRow &row : rows)
        m_rosters->clubOf.insert(row.key, clubKey);
    return &*m_rosters->rows.insert(clubKey, std::move(rows));
}

Swimmers::ClubRow *Swimmers::heldRow(int swimmerKey)
{
    if (!m_rosters)
        return nullptr;
    const auto club = m_rosters->clubOf.constFind(swimmerKey);
    if (club == m_rosters->clubOf.constEnd())
        return nullptr;
    QList<ClubRow> &rows = m_rosters->rows[*club];
    const auto it = std::lower_bound(rows.begin(), rows.end(), swimmerKey,
        [](const ClubRow &row, int key) { return row.key < key; });
    return it != rows.end() && it->key == swimmerKey ? &*it : nullptr;
}

void Swimmers::noteRow(int clubKey, const ClubRow &row)
{
    const auto held = m_rosters->rows.find(clubKey);
    if (held == m_rosters->rows.end())
        return; // read from the table at the club's first look-up
    const auto at = std::lower_bound(
        held->begin(), held->end(), row.key, [](const ClubRow &r, int key) { return r.key < key; });
    held->insert(at, row);
    m_rosters->clubOf.insert(row.key, clubKey);
}

void Swimmers::noteId(int swimmerKey, const QString &id)
{
    if (!m_ids || id.isEmpty())
        return;
    const QByteArray key = idKey(id);
    if (m_ids->unsure.contains(key))
        return;
    const auto held = m_ids->first.find(key);
    if (held == m_ids->first.end())
        m_ids->first.insert(key, swimmerKey);
    else if (swimmerKey < *held)
        *held = swimmerKey;
}

void Swimmers::beginImportLookups()
{
    // The IDs and the clubs' rows are read when first asked for: an entry file without relay
    // legs never asks for an ID.
    m_ids.reset();
    m_rosters.reset();
    m_importLookups = true;
}

void Swimmers::loadIds()
{
    auto ids = std::make_unique<IdLookups>();
    Statement &all = db().prepare(
        QStringLiteral("SELECT SwimmerKey, ID FROM Swimmer WHERE ID IS NOT NULL AND ID <> '' "
                       "ORDER BY SwimmerKey"));
    while (all.step()) {
        const QByteArray key = idKey(all.textValue(1));
        if (!ids->first.contains(key))
            ids->first.insert(key, all.intValue(0));
    }
    all.reset();
    m_ids = std::move(ids);
}

void Swimmers::endImportLookups()
{
    m_importLookups = false;
    m_ids.reset();
    m_rosters.reset();
}

QString Swimmers::defaultSex() const
{
    return m_settings ? m_settings->getDefSex() : QStringLiteral("M");
}

int Swimmers::findRelayTeam(const QString &letter, const QString &sex, int clubKey)
{
    openTable();
    const QString lastName = asStored(lastRule(letter));
    const QString storedSex = asStored(sex);
    if (const QList<ClubRow> *rows = clubRows(clubKey);
        rows && comparesInMemory(lastName) && comparesInMemory(storedSex)) {
        for (const ClubRow &row : *rows) {
            if (row.relay && sameNoCase(row.last, lastName) && sameNoCase(row.sex, storedSex)) {
                m_current = row.key;
                return row.key;
            }
        }
        return 0;
    }
    Statement &find = db().prepare(QStringLiteral(
        "SELECT SwimmerKey FROM Swimmer WHERE TeamKey = ? AND Lname = ? AND Sex = ? AND "
        "IFNULL(RelayTeam, 0) <> 0 ORDER BY SwimmerKey LIMIT 1"));
    find.bindAll({ clubKey, lastRule(letter), sex });
    const int key = find.step() ? find.intValue(0) : 0;
    find.reset();
    if (key > 0)
        m_current = key;
    return key;
}

int Swimmers::addRelayTeam(
    const QString &name, const QString &letter, int age, QString &sex, int clubKey)
{
    openTable();
    if (sex.trimmed().isEmpty())
        sex = defaultSex();
    const int found = findRelayTeam(letter, sex, clubKey);
    if (found > 0)
        return found;
    return insertSwimmer(name, {}, letter, {}, age, Dates::zeroDate(), sex, {}, clubKey,
        { .attached = true, .relayTeam = true });
}

void Swimmers::setLegalID(
    int swimmerKey, const QString &firstName, const QString &legalName, const QString &id)
{
    openTable();
    QString before;
    if (m_ids) {
        Statement &held
            = db().prepare(QStringLiteral("SELECT ID FROM Swimmer WHERE SwimmerKey = ?"));
        held.bindAll({ swimmerKey });
        if (held.step())
            before = held.textValue(0);
        held.reset();
    }
    const int changed = db().exec(
        QStringLiteral("UPDATE Swimmer SET Frname = ?, LegalName = ?, ID = ? WHERE SwimmerKey = ?"),
        { firstRule(firstName), firstRule(legalName), id, swimmerKey });
    if (changed > 0) {
        m_current = swimmerKey;
        if (ClubRow *row = heldRow(swimmerKey)) {
            row->first = asStored(firstRule(firstName));
            row->legal = asStored(firstRule(legalName));
            row->id = asStored(id);
        }
        if (m_ids && !before.isEmpty() && idKey(before) != idKey(id)) {
            // The lowest holder of the old ID gave it up; who holds it now is the table's to say.
            const QByteArray key = idKey(before);
            const auto held = m_ids->first.constFind(key);
            if (held != m_ids->first.constEnd() && *held == swimmerKey) {
                m_ids->first.remove(key);
                m_ids->unsure.insert(key);
            }
        }
        noteId(swimmerKey, id);
    }
}

void Swimmers::setRelayTeam()
{
    const int changed
        = db().exec(QStringLiteral("UPDATE Swimmer SET RelayTeam = ? WHERE SwimmerKey = ?"),
            { true, m_current });
    if (ClubRow *row = changed > 0 ? heldRow(m_current) : nullptr) {
        row->notRelay = false;
        row->relay = true;
    }
}

int Swimmers::findSwimmer(const QString &firstName, const QString &lastName, int clubKey)
{
    const QString first = asStored(firstName);
    const QString last = asStored(lastName);
    if (const QList<ClubRow> *rows = clubRows(clubKey);
        rows && comparesInMemory(first) && comparesInMemory(last)) {
        for (const ClubRow &row : *rows) {
            if (sameNoCase(row.first, first) && sameNoCase(row.last, last))
                return row.key;
        }
        if (isAscii(firstName) && isAscii(lastName))
            return 0;
        // As below: every letter's case, name by name.
        for (const ClubRow &row : *rows) {
            if (row.first.compare(firstName, Qt::CaseInsensitive) == 0
                && row.last.compare(lastName, Qt::CaseInsensitive) == 0)
                return row.key;
        }
        return 0;
    }
    // Text columns compare without regard to case; the names go in as typed.
    Statement &find = db().prepare(QStringLiteral(
        "SELECT SwimmerKey FROM Swimmer WHERE Frname = ? AND Lname = ? AND TeamKey = ? "
        "ORDER BY SwimmerKey LIMIT 1"));
    find.bindAll({ firstName, lastName, clubKey });
    int key = find.step() ? find.intValue(0) : 0;
    find.reset();
    if (key > 0 || (isAscii(firstName) && isAscii(lastName)))
        return key;
    // The engine folds the case of ASCII letters only: JOSÉ NÚÑEZ, stored as José Núñez, is
    // compared name by name among the club's swimmers instead.
    Statement &club = db().prepare(QStringLiteral(
        "SELECT SwimmerKey, Frname, Lname FROM Swimmer WHERE TeamKey = ? ORDER BY SwimmerKey"));
    club.bindAll({ clubKey });
    while (club.step()) {
        if (club.textValue(1).compare(firstName, Qt::CaseInsensitive) == 0
            && club.textValue(2).compare(lastName, Qt::CaseInsensitive) == 0) {
            key = club.intValue(0);
            break;
        }
    }
    club.reset();
    return key;
}

namespace {

// The names a file's ID is checked against, as stored when bound; a blank one is left empty,
// for it contradicts nothing.
struct FileNames
{
    QString last, first, preferred;
    bool cut = false;

    explicit FileNames(const Swimmers::FileSwimmer &file)
        : last(given(file.lastName))
        , first(given(file.firstName))
        , preferred(given(file.preferredName))
        , cut(file.firstCut)
    { }
    static QString given(const QString &name)
    {
        return name.trimmed().isEmpty() ? QString() : asStored(name);
    }
    bool inMemory() const
    {
        return comparesInMemory(last) && comparesInMemory(first) && comparesInMemory(preferred);
    }
    // Whether the file's first name is the swimmer's first or legal name, or begins one where
    // the file cut it.
    bool firstFits(const QString &rowFirst, const QString &rowLegal) const
    {
        return !first.isEmpty()
            && (Swimmers::fitsFileName(rowFirst, first, cut)
                || Swimmers::fitsFileName(rowLegal, first, cut));
    }
    // As withNamesAgree's condition decides it: the last name is the swimmer's, and the
    // file's first name or its preferred one fits the swimmer's first or legal name.
    bool agreeWith(const QString &rowLast, const QString &rowFirst, const QString &rowLegal) const
    {
        if (!last.isEmpty() && !sameNoCase(rowLast, last))
            return false;
        if (first.isEmpty() && preferred.isEmpty())
            return true;
        return firstFits(rowFirst, rowLegal)
            || (!preferred.isEmpty()
                && (sameNoCase(rowFirst, preferred) || sameNoCase(rowLegal, preferred)));
    }
    QVariantList values() const { return { last, first, preferred, cut }; }
};

// FileNames::firstFits and agreeWith over a row of Swimmer, for FIRST_FITS and NAMES_AGREE in
// `sql`; the names are bound as parameters `first` to `first` + 3 (FileNames::values).
QString withNamesAgree(const char *sql, int first)
{
    const QString fits
        = QStringLiteral("(?F <> '' AND (Frname = ?F OR LegalName = ?F OR (?C <> 0 AND "
                         "(substr(Frname, 1, length(?F)) = ?F COLLATE NOCASE OR "
                         "substr(LegalName, 1, length(?F)) = ?F COLLATE NOCASE))))");
    const QString agree = QStringLiteral("((?L = '' OR Lname = ?L) AND ((?F = '' AND ?P = '') OR "
                                         "FIRST_FITS OR (?P <> '' AND (Frname = ?P OR "
                                         "LegalName = ?P))))")
                              .replace(QLatin1String("FIRST_FITS"), fits);
    QString out = QString::fromLatin1(sql)
                      .replace(QLatin1String("NAMES_AGREE"), agree)
                      .replace(QLatin1String("FIRST_FITS"), fits);
    const char *marks[] = { "?L", "?F", "?P", "?C" };
    for (int i = 0; i < 4; ++i)
        out.replace(QLatin1String(marks[i]), QStringLiteral("?%1").arg(first + i));
    return out;
}

} // namespace

int Swimmers::findSwimmerbyID(const FileSwimmer &file)
{
    const int lowest = findSwimmerbyID(file.id);
    if (lowest == 0)
        return 0;
    // Of twins whose names a cut name begins, the one it names whole.
    if (file.firstCut) {
        FileSwimmer whole = file;
        whole.firstCut = false;
        if (const int key = findSwimmerbyID(whole))
            return key;
    }
    const FileNames names(file);
    Statement &agrees = db().prepare(
        withNamesAgree("SELECT SwimmerKey FROM Swimmer WHERE SwimmerKey = ?1 AND NAMES_AGREE", 2));
    agrees.bindAll(QVariantList { lowest } + names.values());
    int key = agrees.step() ? agrees.intValue(0) : 0;
    agrees.reset();
    if (key > 0)
        return key;
    // Rarely more than one swimmer holds an ID; the column has no index.
    Statement &other = db().prepare(withNamesAgree(
        "SELECT SwimmerKey FROM Swimmer WHERE ID = ?1 AND SwimmerKey > ?2 AND NAMES_AGREE "
        "ORDER BY SwimmerKey LIMIT 1",
        3));
    other.bindAll(QVariantList { file.id, lowest } + names.values());
    key = other.step() ? other.intValue(0) : 0;
    other.reset();
    return key;
}

int Swimmers::findSwimmerbyID(const QString &id)
{
    if (id.trimmed().isEmpty())
        return 0;
    if (m_importLookups && !m_ids)
        loadIds();
    if (m_ids) {
        const QByteArray key = idKey(id);
        if (!m_ids->unsure.contains(key))
            return m_ids->first.value(key, 0);
    }
    Statement &find = db().prepare(
        QStringLiteral("SELECT SwimmerKey FROM Swimmer WHERE ID = ? ORDER BY SwimmerKey LIMIT 1"));
    find.bindAll({ id });
    const int key = find.step() ? find.intValue(0) : 0;
    find.reset();
    return key;
}

int Swimmers::findClubSwimmer(const FileSwimmer &file, int clubKey)
{
    const QString trimmedId = file.id.trimmed();
    const QString storedId = asStored(trimmedId);
    const QString first = asStored(file.firstName);
    const QString last = asStored(file.lastName);
    const QString birthday = birthdayText(file.birthday);
    const FileNames names(file);
    if (const QList<ClubRow> *rows = clubRows(clubKey); rows && comparesInMemory(storedId)
        && comparesInMemory(first) && comparesInMemory(last) && names.inMemory()) {
        // As the query orders them: a swimmer of the ID first, then one of the first name, then
        // one of the legal name, then the lowest key.
        int found = 0;
        int foundRank = -1;
        for (const ClubRow &row : *rows) {
            if (!row.notRelay)
                continue;
            const bool byId = !storedId.isEmpty() && sameNoCase(row.id, storedId)
                && names.agreeWith(row.last, row.first, row.legal);
            const bool byFirst = sameNoCase(row.first, first);
            const bool whole = byFirst || sameNoCase(row.legal, first);
            const bool named = sameNoCase(row.last, last)
                && (whole || names.firstFits(row.first, row.legal))
                && (storedId.isEmpty() || row.id.isEmpty() || sameNoCase(row.id, storedId))
                && (birthday.isEmpty() || row.birthday.isEmpty() || row.birthday == birthday);
            if (!byId && !named)
                continue;
            const int rank = (byId ? 4 : 0) + (byFirst ? 2 : 0) + (whole ? 1 : 0);
            if (rank > foundRank) {
                found = row.key;
                foundRank = rank;
            }
        }
        return found;
    }
    Statement &find = db().prepare(
        withNamesAgree("SELECT SwimmerKey FROM Swimmer WHERE TeamKey = ?1 AND RelayTeam = 0 AND "
                       "((?2 <> '' AND ID = ?2 AND NAMES_AGREE) OR (Lname = ?3 AND (Frname = ?4 "
                       "OR LegalName = ?4 OR FIRST_FITS) AND (?2 = '' OR IFNULL(ID, '') = '' OR "
                       "ID = ?2) AND (?9 = '' OR BIRTHDAY = '' OR BIRTHDAY = ?9))) "
                       "ORDER BY (?2 <> '' AND ID = ?2 AND NAMES_AGREE) DESC, Frname = ?4 DESC, "
                       "(Frname = ?4 OR LegalName = ?4) DESC, SwimmerKey LIMIT 1",
            5)
            .replace(QLatin1String("BIRTHDAY"), QLatin1String(StoredBirthday)));
    find.bindAll(QVariantList { clubKey, trimmedId, file.lastName, file.firstName } + names.values()
        + QVariantList { birthday });
    const int key = find.step() ? find.intValue(0) : 0;
    find.reset();
    return key;
}

bool Swimmers::namesOtherSwimmer(const FileSwimmer &file, int clubKey)
{
    const QString storedId = asStored(file.id.trimmed());
    const QString preferred = asStored(file.preferredName);
    const QString last = asStored(file.lastName);
    FileSwimmer d0 = file;
    d0.preferredName.clear();
    const FileNames names(d0);
    // Whether the row is one the ID and preferred name stand for: that first or legal name,
    // and the ID, or the last name and no other ID; and whether the D0's name is not its.
    const auto other = [&](const ClubRow &row) {
        return row.notRelay
            && (sameNoCase(row.first, preferred) || sameNoCase(row.legal, preferred))
            && ((!storedId.isEmpty() && sameNoCase(row.id, storedId))
                || (sameNoCase(row.last, last)
                    && (storedId.isEmpty() || row.id.isEmpty() || sameNoCase(row.id, storedId))))
            && !names.firstFits(row.first, row.legal);
    };
    if (const QList<ClubRow> *rows = clubRows(clubKey); rows && comparesInMemory(storedId)
        && comparesInMemory(preferred) && comparesInMemory(last) && names.inMemory())
        return std::any_of(rows->begin(), rows->end(), other);
    Statement &find = db().prepare(withNamesAgree(
        "SELECT SwimmerKey FROM Swimmer WHERE TeamKey = ?1 AND RelayTeam = 0 AND (Frname = ?2 OR "
        "LegalName = ?2) AND ((?3 <> '' AND ID = ?3) OR (Lname = ?4 AND (?3 = '' OR IFNULL(ID, "
        "'') = '' OR ID = ?3))) AND NOT FIRST_FITS LIMIT 1",
        5));
    find.bindAll(QVariantList { clubKey, file.preferredName, file.id.trimmed(), file.lastName }
        + names.values());
    const bool found = find.step();
    find.reset();
    return found;
}

void Swimmers::DeleteSwimmer(int swimmerKey)
{
    db().exec(QStringLiteral("DELETE FROM Swimmer WHERE SwimmerKey = ?"), { swimmerKey });
    if (m_current == swimmerKey)
        m_current = 0;
    if (m_rosters) {
        if (const auto club = m_rosters->clubOf.constFind(swimmerKey);
            club != m_rosters->clubOf.constEnd()) {
            QList<ClubRow> &rows = m_rosters->rows[*club];
            rows.removeIf([swimmerKey](const ClubRow &row) { return row.key == swimmerKey; });
            m_rosters->clubOf.remove(swimmerKey);
        }
    }
}

void Swimmers::update657()
{
    if (db().fieldExists(QStringLiteral("Swimmer"), QStringLiteral("SwimUp")))
        return;
    Indexer ix;
    ix.openTable(db(), QStringLiteral("Swimmer"));
    ix.createInteger(QStringLiteral("SwimUp"));
}

void Swimmers::setTbSwimmerKey(int swimmerKey)
{
    m_current = swimmerKey;
}
