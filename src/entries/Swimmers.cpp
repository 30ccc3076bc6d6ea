#include "entries/Swimmers.h"

#include "foundation/Dates.h"

#include "foundation/Indexer.h"
#include "foundation/SetupData.h"
#include "foundation/SwimmerAge.h"
#include "foundation/USSID.h"
#include "foundation/VbText.h"
#include "platform/db/Database.h"
#include "platform/text/Characters.h"
#include "platform/text/CodePage.h"

#include <algorithm>
#include <limits>

namespace {

// The width of the ID columns of the files' D3 and F0 records: an ID that fills them may have
// been cut, and is held by a swimmer whose ID begins with it.
constexpr int IdColumns = 14;
// The width of the name columns of the files' D0 and F0 records.
constexpr int NameColumns = 28;
// Where what a change replaced of a swimmer is kept (Swimmers::updateFormer).
const char *const FormerTable = "SwimmerFormer";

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

// A letter of a stored name against one of a file's: every letter's case folded, and a "?" (a
// letter a file's code page lacks, as the writer puts it, or a swimmer a file added so) standing
// for any one.
bool sameLetter(QChar stored, QChar file)
{
    return file == QLatin1Char('?') || stored == QLatin1Char('?') || stored == file
        || stored.toCaseFolded() == file.toCaseFolded();
}

// Whether the stored text begins with the file's.
bool beginsWith(const QString &stored, const QString &file)
{
    if (file.size() > stored.size())
        return false;
    for (qsizetype i = 0; i < file.size(); ++i) {
        if (!sameLetter(stored.at(i), file.at(i)))
            return false;
    }
    return true;
}

bool sameText(const QString &stored, const QString &file)
{
    return stored.size() == file.size() && beginsWith(stored, file);
}

// Whether one name begins the other: a cut name, an initial or a letter the code page lacks
// never sets two names apart, Jacob and Jackson do.
bool namesAgree(const QString &a, const QString &b)
{
    return a.size() <= b.size() ? beginsWith(b, a) : beginsWith(a, b);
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

// Whether a stored ID is the file's, or begins with it where it fills the ID columns (and may be
// cut): compared as the ID column compares, ASCII letters folded.
bool idFits(const QString &stored, const QString &file)
{
    if (file.isEmpty() || stored.size() < file.size()
        || (stored.size() > file.size() && file.size() < IdColumns))
        return false;
    return sameNoCase(stored.left(file.size()), file);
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

// A sex as the look-ups compare it: "F" or "M" (blanks around it and the case aside), else none.
QChar sexLetter(const QString &sex)
{
    QChar letter;
    for (const QChar c : sex) {
        if (c == u' ')
            continue;
        if (!letter.isNull())
            return {};
        letter = c.toUpper();
    }
    return letter == u'F' || letter == u'M' ? letter : QChar();
}

// Whether an ID begins with a birth date of birthdayText ("yyyy-MM-dd") as a dated ID gives it
// (MMDDYY).
bool idBeginsWith(QStringView id, QStringView birthday)
{
    return birthday.size() == 10 && id.size() >= 6 && id.sliced(0, 2) == birthday.sliced(5, 2)
        && id.sliced(2, 2) == birthday.sliced(8, 2) && id.sliced(4, 2) == birthday.sliced(2, 2);
}

// Whether two IDs differ only in the birth-date digits a dated ID begins with (MMDDYY): the rest
// the same (the file's as its columns may cut it), and the file's first six a date.
bool idRedated(const QString &stored, const QString &file)
{
    if (stored.size() < 7 || file.size() < 7 || stored.size() < file.size()
        || (stored.size() > file.size() && file.size() < IdColumns)
        || !sameNoCase(stored.mid(6, file.size() - 6), file.mid(6)))
        return false;
    if (sameNoCase(stored.left(6), file.left(6)))
        return false;
    return QDate::fromString(file.left(6), QStringLiteral("MMddyy")).isValid()
        && QDate::fromString(stored.left(6), QStringLiteral("MMddyy")).isValid();
}

} // namespace

bool Swimmers::agesAgree(int held, int file)
{
    return std::abs(held - file) <= 1;
}

bool Swimmers::fitsFileName(const QString &name, const QString &fileName, bool cut)
{
    return cut ? beginsWith(name, fileName) : sameText(name, fileName);
}

bool Swimmers::fitsFileId(const QString &id, const QString &fileId)
{
    return idFits(asStored(id.trimmed()), asStored(fileId.trimmed()));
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
    updateFormer();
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
    m_importFormerMark = -1;
    m_formerKept = -1;
    m_formerSexKept = -1;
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
    int clubKey, const Flags &flags, bool sexSet)
{
    openTable();
    if (sex.trimmed().isEmpty())
        sex = defaultSex();
    const int found = findTyped(
        firstName, initial, lastName, sex, id, birthday, age, clubKey, flags.relayTeam, sexSet);
    if (found > 0) {
        m_current = found;
        return found;
    }
    return insertSwimmer(
        firstName, initial, lastName, legalName, age, birthday, sex, id, clubKey, flags);
}

int Swimmers::findTyped(const QString &firstName, const QString &initial, const QString &lastName,
    const QString &sex, const QString &id, const QDate &birthday, int age, int clubKey,
    bool relayTeam, bool sexSet)
{
    // The rows of the names as findSwimmer finds them: compared by the engine (ASCII letters
    // folded), and a name with other letters also letter by letter, every letter's case folded.
    Statement &rows = db().prepare(QStringLiteral(
        "SELECT SwimmerKey, Frname, Lname, Initial, Sex, IFNULL(RelayTeam, 0) <> 0, Frname = ? "
        "AND Lname = ?, IFNULL(ID, ''), %1, IFNULL(LegalName, ''), IFNULL(AgeClass, 0) FROM "
        "Swimmer WHERE TeamKey = ? ORDER BY SwimmerKey")
                                       .arg(QLatin1String(StoredBirthday)));
    rows.bindAll({ firstName, lastName, clubKey });
    const bool ascii = isAscii(firstName) && isAscii(lastName);
    // What was typed, weighed against each row as a file's record is. A sex the director did not
    // set for this swimmer is the last one's, and tells nothing.
    FileSwimmer typed;
    typed.id = id;
    typed.firstName = firstName;
    typed.lastName = lastName;
    typed.birthday = birthdayText(birthday).isEmpty() ? QDate() : birthday;
    typed.sex = sexSet ? sex : QString();
    typed.age = std::max(age, 0);
    int found = 0;
    // One whose age is a year from the one typed (a birthday or an age-up date between) is taken
    // where no namesake holds the age typed.
    int nearAge = 0;
    while (found == 0 && rows.step()) {
        const bool named = rows.intValue(6) != 0
            || (!ascii && rows.textValue(1).compare(firstName, Qt::CaseInsensitive) == 0
                && rows.textValue(2).compare(lastName, Qt::CaseInsensitive) == 0);
        if (!named || (rows.intValue(5) != 0) != relayTeam)
            continue;
        bool other = false;
        if (relayTeam) {
            // A girls' and a boys' team of one letter are two.
            other = rows.textValue(4).trimmed().compare(sex.trimmed(), Qt::CaseInsensitive) != 0;
        } else {
            // Namesakes are told apart by what both give and give otherwise: the middle initial
            // (James C and James H Lee), and what the table of evidence weighs: the sex, the ID,
            // the birth date (hers, or her dated ID's) and the age (where the two do not both
            // give a birth date): Sam Ortiz typed aged 12, or born in 2014, is not the club's
            // Sam Ortiz aged 16 (an age a year on agrees: Eli Evans typed aged 16 is the club's
            // Eli Evans aged 15). What either leaves blank, or the director did not set, tells
            // nothing.
            const QString heldInitial = rows.textValue(3).trimmed();
            ClubRow held;
            held.key = rows.intValue(0);
            held.first = asStored(rows.textValue(1));
            held.last = asStored(rows.textValue(2));
            held.initial = asStored(rows.textValue(3));
            held.sex = asStored(rows.textValue(4));
            held.id = asStored(rows.textValue(7));
            held.birthday = rows.textValue(8);
            held.legal = asStored(rows.textValue(9));
            held.age = rows.intValue(10);
            const Evidence e = weigh(typed, held);
            other = (!heldInitial.isEmpty() && !initial.trimmed().isEmpty()
                        && heldInitial.compare(initial.trimmed(), Qt::CaseInsensitive) != 0)
                || e.otherSex || e.otherId || e.otherBirth || e.otherAge;
            if (!other && e.ageAgrees && held.age != typed.age) {
                if (nearAge == 0)
                    nearAge = held.key;
                continue;
            }
        }
        if (!other)
            found = rows.intValue(0);
    }
    rows.reset();
    return found > 0 ? found : nearAge;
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
                asStored(sex), birthdayText(birthday), !flags.relayTeam, flags.relayTeam, clubKey,
                asStored(initial), age });
    return m_current;
}

QList<Swimmers::ClubRow> Swimmers::clubRowsOrRead(int clubKey)
{
    if (const QList<ClubRow> *rows = clubRows(clubKey))
        return *rows;
    return readRows(QStringLiteral("TeamKey = ?"), { clubKey }, nullptr);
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
    // A club with a value that is not text is left to the table, which compares it otherwise.
    bool plain = true;
    QList<ClubRow> rows = readRows(QStringLiteral("TeamKey = ?"), { clubKey }, &plain);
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
    if (!m_ids || id.trimmed().isEmpty())
        return;
    auto &held = m_ids->holders[idKey(id.trimmed().left(IdColumns))];
    const auto at = std::lower_bound(held.begin(), held.end(), swimmerKey,
        [](const std::pair<int, QByteArray> &h, int key) { return h.first < key; });
    held.insert(at, { swimmerKey, idKey(id) });
}

void Swimmers::forgetId(int swimmerKey, const QString &id)
{
    if (!m_ids || id.trimmed().isEmpty())
        return;
    const auto held = m_ids->holders.find(idKey(id.trimmed().left(IdColumns)));
    if (held != m_ids->holders.end())
        held->removeIf(
            [swimmerKey](const std::pair<int, QByteArray> &h) { return h.first == swimmerKey; });
}

void Swimmers::beginImportLookups()
{
    // The IDs and the clubs' rows are read when first asked for: an entry file without relay
    // legs never asks for an ID.
    m_ids.reset();
    m_rosters.reset();
    m_importLookups = true;
    m_importFormerMark = formerMark();
}

void Swimmers::loadIds()
{
    auto ids = std::make_unique<IdLookups>();
    Statement &all = db().prepare(
        QStringLiteral("SELECT SwimmerKey, ID FROM Swimmer WHERE ID IS NOT NULL AND ID <> '' "
                       "ORDER BY SwimmerKey"));
    while (all.step()) {
        const QString id = all.textValue(1);
        if (!id.trimmed().isEmpty())
            ids->holders[idKey(id.trimmed().left(IdColumns))].append(
                { all.intValue(0), idKey(id) });
    }
    all.reset();
    m_ids = std::move(ids);
}

void Swimmers::setHeldUpTo(int swimmerKey)
{
    m_heldUpTo = swimmerKey;
    m_fileAges.clear();
}

void Swimmers::setFileAges(int clubKey, const FileAges &ages)
{
    if (ages.isEmpty())
        m_fileAges.remove(clubKey);
    else
        m_fileAges.insert(clubKey, ages);
}

QString Swimmers::fileNameKey(const FileSwimmer &file)
{
    return file.lastName.trimmed().toUpper() + QLatin1Char('|') + file.firstName.trimmed().toUpper()
        + QLatin1Char('|') + file.sex.trimmed().toUpper();
}

void Swimmers::endImportLookups()
{
    m_importLookups = false;
    m_importFormerMark = -1;
    m_heldUpTo = std::numeric_limits<int>::max();
    m_fileAges.clear();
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

int Swimmers::findEventRelayTeam(const QString &letter, const QString &eventSex, int eventKey,
    int clubKey, const QSet<int> &taken, const std::function<int(int team)> &fit)
{
    openTable();
    const QString sex = eventSex.trimmed().isEmpty() ? defaultSex() : eventSex;
    const QString mixed = QStringLiteral("N");
    const bool anySex = sameNoCase(sex, mixed);
    const QString lastName = asStored(lastRule(letter));
    const QString storedSex = asStored(sex);
    QList<int> teams; // that the event takes, in key order
    if (const QList<ClubRow> *rows = clubRows(clubKey);
        rows && comparesInMemory(lastName) && comparesInMemory(storedSex)) {
        for (const ClubRow &row : *rows) {
            if (row.relay && sameNoCase(row.last, lastName)
                && (anySex || sameNoCase(row.sex, storedSex) || sameNoCase(row.sex, mixed)))
                teams << row.key;
        }
    } else {
        Statement &find = db().prepare(QStringLiteral(
            "SELECT SwimmerKey FROM Swimmer WHERE TeamKey = ? AND Lname = ? AND "
            "IFNULL(RelayTeam, 0) <> 0 AND (? OR Sex = ? OR Sex = 'N') ORDER BY SwimmerKey"));
        find.bindAll({ clubKey, lastRule(letter), anySex, sex });
        while (find.step())
            teams << find.intValue(0);
        find.reset();
    }
    int entered = 0;
    QList<int> free; // entered and not taken, in key order
    if (eventKey > 0) {
        // A team holds a few entries, an event many: the swimmer's index is the one to use.
        Statement &entry = db().prepare(
            QStringLiteral("SELECT 1 FROM Entry WHERE SwimmerKey = ? AND +EventKey = ? LIMIT 1"));
        for (int team : std::as_const(teams)) {
            entry.bindAll({ team, eventKey });
            const bool found = entry.step();
            entry.reset();
            if (!found)
                continue;
            if (!taken.contains(team))
                free << team;
            if (entered == 0)
                entered = team;
        }
    }
    if (!free.isEmpty()) {
        int best = free.first();
        if (free.size() > 1 && fit) {
            int bestFit = fit(best);
            for (qsizetype i = 1; i < free.size(); ++i) {
                const int weight = fit(free.at(i));
                if (weight > bestFit) {
                    best = free.at(i);
                    bestFit = weight;
                }
            }
        }
        m_current = best;
        return best;
    }
    if (entered > 0) {
        m_current = entered;
        return entered;
    }
    return findRelayTeam(letter, sex, clubKey);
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
    setNamesAndId(swimmerKey, firstRule(firstName), firstRule(legalName), id);
}

void Swimmers::setNamesAndId(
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
    // What she holds already is not written again (most of a file's D3s): the row, its triggers
    // and its former values are left alone.
    if (const ClubRow *row = heldRow(swimmerKey); row && row->first == asStored(firstName)
        && row->legal == asStored(legalName) && row->id == asStored(id)
        && comparesInMemory(row->first) && comparesInMemory(row->legal)
        && comparesInMemory(row->id)) {
        m_current = swimmerKey;
        return;
    }
    const qint64 mark = m_importFormerMark >= 0 ? m_importFormerMark : formerMark();
    const int changed = db().exec(
        QStringLiteral("UPDATE Swimmer SET Frname = ?, LegalName = ?, ID = ? WHERE SwimmerKey = ?"),
        { firstName, legalName, id, swimmerKey });
    // A file's names make no former value of hers.
    if (changed > 0 && formerKept())
        dropFormerSince(mark);
    if (changed > 0) {
        m_current = swimmerKey;
        if (ClubRow *row = heldRow(swimmerKey)) {
            row->first = asStored(firstName);
            row->legal = asStored(legalName);
            row->id = asStored(id);
        }
        if (idKey(before) != idKey(id)) {
            forgetId(swimmerKey, before);
            noteId(swimmerKey, id);
        }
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

// A file's swimmer as the look-ups weigh it against a stored row.
struct FileNames
{
    QString id, last, first, cutFrom, preferred, birthday, initial, columns;
    QChar sex; // "F" or "M"; none when the file gives neither
    bool cut = false; // the columns may have cut the name

    explicit FileNames(const Swimmers::FileSwimmer &file)
        : id(asStored(file.id.trimmed()))
        , last(asStored(file.lastName.trimmed()))
        , first(asStored(file.firstName.trimmed()))
        , preferred(asStored(file.preferredName.trimmed()))
        , birthday(birthdayText(file.birthday))
        , initial(asStored(file.initial.trimmed()))
        , columns(asStored(file.columns.trimmed()))
        , sex(sexLetter(file.sex))
        , cut(file.firstCut || file.lastCut)
    {
        if (file.firstCut)
            cutFrom = file.cutFrom.trimmed().isEmpty() ? first : asStored(file.cutFrom);
    }

    // The file's first name (or its preferred one) is the row's first or legal name; a lone
    // letter where the first name goes ("MacLeod, K") may be all of it.
    bool wholeFits(const QString &rowFirst, const QString &rowLegal) const
    {
        const auto is = [&](const QString &name) {
            return !name.isEmpty()
                && (sameText(rowFirst, name) || (!rowLegal.isEmpty() && sameText(rowLegal, name)));
        };
        return is(first) || is(preferred) || (first.isEmpty() && is(initial))
            || (first.isEmpty() && preferred.isEmpty() && rowFirst.trimmed().isEmpty());
    }
    // The file's cut first name begins the row's first or legal name.
    bool cutFits(const QString &rowFirst, const QString &rowLegal) const
    {
        return !cutFrom.isEmpty()
            && (beginsWith(rowFirst, cutFrom) || beginsWith(rowLegal, cutFrom));
    }
    // The file's first name (not a preferred one) is the row's first or legal name, whole or
    // as the columns cut it.
    bool firstIsHers(const QString &rowFirst, const QString &rowLegal) const
    {
        return (!first.isEmpty()
                   && (sameText(rowFirst.trimmed(), first) || sameText(rowLegal.trimmed(), first)))
            || cutFits(rowFirst, rowLegal);
    }
    // The file gives the row's birth date: the one stored, else, where she has none, the one
    // her dated ID begins with (the files give it for her).
    bool bornOn(const QString &rowBirthday, const QString &rowId, const QString &rowFirst,
        const QString &rowLegal) const
    {
        if (birthday.isEmpty())
            return false;
        if (!rowBirthday.isEmpty())
            return rowBirthday == birthday;
        const QString held = rowId.trimmed();
        return idBeginsWith(held, birthday) && USSID::isDated(held, rowLegal, rowFirst);
    }
    // The file gives a birth date, the row holds one (bornOn, holdsDate), and they differ.
    bool otherBirthday(const QString &rowBirthday, const QString &rowId, const QString &rowFirst,
        const QString &rowLegal) const
    {
        return !birthday.isEmpty() && holdsDate(rowBirthday, rowId, rowFirst, rowLegal)
            && !bornOn(rowBirthday, rowId, rowFirst, rowLegal);
    }
    // The row holds a birth date: one stored, else the one her dated ID begins with.
    static bool holdsDate(const QString &rowBirthday, const QString &rowId, const QString &rowFirst,
        const QString &rowLegal)
    {
        return !rowBirthday.isEmpty() || USSID::isDated(rowId.trimmed(), rowLegal, rowFirst);
    }
    // The file's sex is not the row's: both "F" or "M", and not the same.
    bool otherSex(const QString &rowSex) const
    {
        if (sex.isNull())
            return false;
        const QChar held = sexLetter(rowSex);
        return !held.isNull() && held != sex;
    }
    // Whether this program writes the row's names as the file's columns hold them: "Last,
    // First I" of her first name (an F0's) or her legal name (a D0's), cut by the columns, a
    // letter the code page lacks as "?". So a lone letter, a first name whose last word is one
    // letter ("Ann B") and a name the columns cut to its last name are hers as written.
    bool columnsFit(const QString &rowLast, const QString &rowFirst, const QString &rowLegal,
        const QString &rowInitial) const
    {
        if (columns.isEmpty())
            return false;
        const auto written = [&](const QString &firstName) {
            const QString name
                = rowLast + QStringLiteral(", ") + firstName + QLatin1Char(' ') + rowInitial;
            // Printable Latin-1 is the code page letter for letter.
            const bool printable = std::all_of(name.begin(), name.end(), [](QChar c) {
                return (c.unicode() >= 0x20 && c.unicode() < 0x7F)
                    || (c.unicode() >= 0xA0 && c.unicode() <= 0xFF);
            });
            if (printable)
                return name.left(NameColumns).trimmed();
            return CodePage::fromWindows1252(
                CodePage::toWindows1252(Characters::blankControls(name)).left(NameColumns))
                .trimmed();
        };
        return sameText(written(rowFirst), columns)
            || (!rowLegal.isEmpty() && rowLegal != rowFirst
                && sameText(written(rowLegal), columns));
    }
    // The columns give a middle initial the row's is not: namesakes told apart by it ("Lee,
    // James C" and "Lee, James H"). Where the columns may have cut the name, its last letter
    // may begin a word of the first name instead.
    bool otherInitial(const QString &rowInitial) const
    {
        const QString held = rowInitial.trimmed();
        return !cut && !initial.isEmpty() && !held.isEmpty() && !sameText(held, initial);
    }
    // A last name that neither begins the other. A name either side leaves blank contradicts
    // nothing.
    bool otherLast(const QString &rowLast) const
    {
        const QString storedLast = rowLast.trimmed();
        return !last.isEmpty() && !storedLast.isEmpty() && !namesAgree(storedLast, last);
    }
    // Every first name of the file (first, cut, preferred) against every one of the row's
    // (first, legal), none agreeing.
    bool otherFirst(
        const QString &rowFirst, const QString &rowLegal, bool withPreferred = true) const
    {
        QStringList fileFirsts;
        for (const QString &name :
            { first, cutFrom.trimmed(), withPreferred ? preferred : QString() }) {
            if (!name.isEmpty())
                fileFirsts << name;
        }
        QStringList rowFirsts;
        for (const QString &name : { rowFirst.trimmed(), rowLegal.trimmed() }) {
            if (!name.isEmpty())
                rowFirsts << name;
        }
        if (fileFirsts.isEmpty() || rowFirsts.isEmpty())
            return false;
        for (const QString &f : fileFirsts) {
            for (const QString &r : rowFirsts) {
                if (namesAgree(r, f))
                    return false;
            }
        }
        return true;
    }
    // Whether the names contradict the row's: a last name or every first name that neither
    // begins the other.
    bool contradict(const QString &rowLast, const QString &rowFirst, const QString &rowLegal,
        bool withPreferred = true) const
    {
        return otherLast(rowLast) || otherFirst(rowFirst, rowLegal, withPreferred);
    }
};

} // namespace

namespace {

// The evidence of one naming of a stored row (Swimmers::weigh combines her namings).
template<class Evidence, class Row>
Evidence weighNaming(const Swimmers::FileSwimmer &file, const FileNames &names, const Row &row)
{
    Evidence e;
    const QString rowFirst = row.first.trimmed();
    const QString rowLegal = row.legal.trimmed();
    const QString rowLast = row.last.trimmed();
    const QString rowId = row.id.trimmed();
    e.otherId = !names.id.isEmpty() && !rowId.isEmpty() && !idFits(rowId, names.id);
    for (const QString &name : { names.first, names.cutFrom.trimmed(), names.preferred }) {
        for (const QString &held : { rowFirst, rowLegal }) {
            if (!name.isEmpty() && !held.isEmpty() && namesAgree(held, name))
                e.firstAgrees = true;
        }
    }
    e.otherFirst = names.otherFirst(rowFirst, rowLegal);
    e.lastAgrees = !names.last.isEmpty() && !rowLast.isEmpty() && namesAgree(rowLast, names.last);
    e.otherLast = names.otherLast(rowLast);
    e.birthAgrees = names.bornOn(row.birthday, row.id, row.first, row.legal);
    e.otherBirth = names.otherBirthday(row.birthday, row.id, row.first, row.legal);
    // Where both give a birth date, it speaks for the age.
    const bool ageTells = file.age > 0 && row.age > 0
        && !(!names.birthday.isEmpty()
            && FileNames::holdsDate(row.birthday, row.id, row.first, row.legal));
    // Where no birth date tells (neither the record nor she gives one), an age a year on is a
    // birthday or an age-up date between: it agrees, and one further contradicts. An age a
    // birth date gives holds as it is.
    const bool agesFit = ageTells
        && (row.age == file.age
            || (Swimmers::agesAgree(row.age, file.age) && names.birthday.isEmpty()
                && !FileNames::holdsDate(row.birthday, row.id, row.first, row.legal)));
    e.ageAgrees = ageTells && agesFit;
    e.otherAge = ageTells && !agesFit;
    e.otherSex = names.otherSex(row.sex);
    e.otherInitial = names.otherInitial(row.initial);
    // The columns may have cut her first name away: the names as written are hers.
    e.writtenAlike = e.otherId && e.birthAgrees && !e.firstAgrees && !e.otherFirst
        && names.columnsFit(row.last, row.first, row.legal, row.initial);
    return e;
}

} // namespace

Swimmers::Evidence Swimmers::weigh(const FileSwimmer &file, const ClubRow &row)
{
    const FileNames names(file);
    QList<ClubRow> store;
    const std::span<const ClubRow> all = namings(row, store);
    Evidence e = weighNaming<Evidence>(file, names, all.front());
    // What agrees in any naming of hers agrees; what contradicts does only where it contradicts
    // every one (a former name is hers as her name is).
    for (size_t i = 1; i < all.size(); ++i) {
        const Evidence other = weighNaming<Evidence>(file, names, all[i]);
        e.firstAgrees = e.firstAgrees || other.firstAgrees;
        e.lastAgrees = e.lastAgrees || other.lastAgrees;
        e.birthAgrees = e.birthAgrees || other.birthAgrees;
        e.ageAgrees = e.ageAgrees || other.ageAgrees;
        e.writtenAlike = e.writtenAlike || other.writtenAlike;
        e.otherId = e.otherId && other.otherId;
        e.otherFirst = e.otherFirst && other.otherFirst;
        e.otherLast = e.otherLast && other.otherLast;
        e.otherBirth = e.otherBirth && other.otherBirth;
        e.otherAge = e.otherAge && other.otherAge;
        e.otherSex = e.otherSex && other.otherSex;
        e.otherInitial = e.otherInitial && other.otherInitial;
    }
    return e;
}

QList<Swimmers::ClubRow> Swimmers::readRows(
    const QString &where, const QVariantList &values, bool *plain)
{
    // The texts as the queries compare them: a value of another type (NULL, a number, bytes)
    // compares otherwise.
    Statement &all = db().prepare(QStringLiteral(
        "SELECT SwimmerKey, Frname, Lname, LegalName, ID, Sex, RelayTeam = 0, "
        "IFNULL(RelayTeam, 0) <> 0, typeof(Frname) = 'text' AND typeof(Lname) = "
        "'text' AND typeof(LegalName) = 'text' AND typeof(ID) = 'text' AND "
        "typeof(Sex) = 'text', %1, TeamKey, Initial, IFNULL(AgeClass, 0) FROM Swimmer WHERE %2 "
        "ORDER BY SwimmerKey")
                                      .arg(QLatin1String(StoredBirthday), where));
    all.bindAll(values);
    QList<ClubRow> rows;
    if (plain)
        *plain = true;
    while (all.step()) {
        if (plain && all.intValue(8) == 0)
            *plain = false;
        rows.append({ all.intValue(0), all.textValue(1), all.textValue(2), all.textValue(3),
            all.textValue(4), all.textValue(5), all.textValue(9), all.intValue(6) != 0,
            all.intValue(7) != 0, all.intValue(10), all.textValue(11), all.intValue(12) });
    }
    all.reset();
    if (rows.isEmpty() || !formerKept())
        return rows;
    // What changes replaced of theirs, in the order kept.
    Statement &former = db().prepare(
        QStringLiteral("SELECT SwimmerKey, Frname, Lname, LegalName, Initial, ID, %1, %4 FROM %2 "
                       "WHERE SwimmerKey IN (SELECT SwimmerKey FROM Swimmer WHERE %3) ORDER BY "
                       "FormerKey")
            .arg(QLatin1String(StoredBirthday), QLatin1String(FormerTable), where,
                formerSexKept() ? QStringLiteral("Sex") : QStringLiteral("''")));
    former.bindAll(values);
    while (former.step()) {
        const int key = former.intValue(0);
        const auto at = std::lower_bound(rows.begin(), rows.end(), key,
            [](const ClubRow &row, int k) { return row.key < k; });
        if (at == rows.end() || at->key != key)
            continue;
        // A value she holds again (or still, as another of her first names) adds nothing.
        const auto keep = [](QStringList &list, const QString &value, const QString &held,
                              const QString &alsoHeld = {}) {
            const QString kept = asStored(value.trimmed());
            if (!kept.isEmpty() && !sameNoCase(kept, held.trimmed())
                && !sameNoCase(kept, alsoHeld.trimmed()) && !list.contains(kept))
                list << kept;
        };
        keep(at->formerFirst, former.textValue(1), at->first, at->legal);
        keep(at->formerLast, former.textValue(2), at->last);
        keep(at->formerFirst, former.textValue(3), at->first, at->legal);
        keep(at->formerInitial, former.textValue(4), at->initial);
        keep(at->formerId, former.textValue(5), at->id);
        keep(at->formerBirthday, former.textValue(6), at->birthday);
        keep(at->formerSex, former.textValue(7), at->sex);
    }
    former.reset();
    return rows;
}

QList<Swimmers::ClubRow> Swimmers::namings(const ClubRow &row)
{
    QList<ClubRow> out { row };
    if (!row.hasFormer())
        return out;
    // Each former value in place of the one she holds, with every naming made so far: a few
    // changes make a few namings (a bound keeps a row many changes made from costing much).
    constexpr qsizetype Bound = 64;
    const auto vary = [&out](const QStringList &values, QString ClubRow::*field) {
        const qsizetype made = out.size();
        for (const QString &value : values) {
            for (qsizetype i = 0; i < made && out.size() < Bound; ++i) {
                ClubRow naming = out.at(i);
                naming.*field = value;
                naming.former = true;
                out << naming;
            }
        }
    };
    vary(row.formerFirst, &ClubRow::first);
    vary(row.formerLast, &ClubRow::last);
    vary(row.formerId, &ClubRow::id);
    vary(row.formerBirthday, &ClubRow::birthday);
    vary(row.formerInitial, &ClubRow::initial);
    vary(row.formerSex, &ClubRow::sex);
    return out;
}

QList<Swimmers::ClubRow> Swimmers::idHolders(const QString &fileId)
{
    const QString id = fileId.trimmed();
    QList<ClubRow> rows;
    if (id.isEmpty())
        return rows;
    if (m_importLookups && !m_ids)
        loadIds();
    if (m_ids) {
        for (const auto &[key, heldId] : m_ids->holders.value(idKey(id.left(IdColumns)))) {
            Q_UNUSED(heldId);
            if (const ClubRow *row = heldRow(key))
                rows << *row;
            else
                rows << readRows(QStringLiteral("SwimmerKey = ?"), { key }, nullptr);
        }
    } else {
        rows = readRows(QStringLiteral("substr(ID, 1, %1) = ? COLLATE NOCASE").arg(IdColumns),
            { id.left(IdColumns) }, nullptr);
    }
    rows.removeIf([&id](const ClubRow &row) { return !idFits(row.id.trimmed(), id); });
    std::sort(
        rows.begin(), rows.end(), [](const ClubRow &a, const ClubRow &b) { return a.key < b.key; });
    return rows;
}

int Swimmers::bestHolder(
    const FileSwimmer &file, const QList<ClubRow> &holders, const QSet<int> &holding)
{
    const FileNames names(file);
    int found = 0;
    int foundRank = -1;
    for (const ClubRow &held : holders) {
        if (!held.notRelay)
            continue;
        QList<ClubRow> store;
        for (const ClubRow &row : namings(held, store)) {
            if (names.contradict(row.last, row.first, row.legal))
                continue;
            // Of twins whose names a cut name begins, the one it names whole; the one who holds
            // the relay's leg; then the one of the file's birth date; then one who holds the
            // names now before one who held them.
            const int rank = (names.wholeFits(row.first, row.legal) ? 16 : 0)
                + (holding.contains(row.key) ? 8 : 0)
                + (names.cutFits(row.first, row.legal) ? 4 : 0)
                + (names.bornOn(row.birthday, row.id, row.first, row.legal) ? 2 : 0)
                + (row.former ? 0 : 1);
            if (rank > foundRank) {
                found = row.key;
                foundRank = rank;
            }
        }
    }
    return found;
}

int Swimmers::findSwimmerbyID(const QString &id)
{
    if (id.trimmed().isEmpty())
        return 0;
    if (m_importLookups && !m_ids)
        loadIds();
    if (m_ids) {
        const QByteArray whole = idKey(id);
        for (const auto &[key, heldId] : m_ids->holders.value(idKey(id.left(IdColumns)))) {
            if (heldId == whole)
                return key;
        }
        return 0;
    }
    Statement &find = db().prepare(
        QStringLiteral("SELECT SwimmerKey FROM Swimmer WHERE ID = ? ORDER BY SwimmerKey LIMIT 1"));
    find.bindAll({ id });
    const int key = find.step() ? find.intValue(0) : 0;
    find.reset();
    return key;
}

int Swimmers::findClubSwimmer(
    const FileSwimmer &file, int clubKey, const QSet<int> &taken, const QSet<int> &holding)
{
    const QList<ClubRow> rowList = clubRowsOrRead(clubKey);
    const QList<ClubRow> *rows = &rowList;
    const FileNames names(file);
    // A swimmer the file's ID names.
    if (!names.id.isEmpty()) {
        // The ID she holds, or one the desk corrected since the file was written.
        // A former ID agrees as her ID does, weighed with the rest of the record: never alone,
        // so a holder by a former ID alone whose names, sex, birth date or age the record's
        // contradict is not the file's (a twin's ID typed in her sister's row and corrected).
        QList<ClubRow> holders;
        for (const ClubRow &row : *rows) {
            if (!row.notRelay)
                continue;
            if (idFits(row.id.trimmed(), names.id)) {
                holders << row;
            } else if (std::any_of(row.formerId.cbegin(), row.formerId.cend(),
                           [&](const QString &id) { return idFits(id, names.id); })) {
                const Evidence e = weigh(file, row);
                if (!e.contradicts() && !e.otherLast)
                    holders << row;
            }
        }
        // The club's one holder is the swimmer the file means though the desk mended her names
        // since it was written, her first and her last name alike: names tell apart only twins,
        // of whom the club or the file holds two. Not where the file gives her another birth
        // date than the one she holds: then only names that fit hers make her the file's; nor
        // where her sex, names and age all contradict the record's (a boy's record that
        // carries a girl's ID).
        // Where her names agree as well, she is the file's whatever birth date it gives: a
        // birth date corrected on another computer of the meet.
        if (holders.size() == 1 && !file.idShared) {
            const Evidence e = weigh(file, holders.first());
            if ((!e.otherBirth || (e.namesAgree() && !e.otherInitial && !e.otherSex))
                && !e.idBelied())
                return holders.first().key;
        }
        holders.removeIf([&](const ClubRow &row) { return weigh(file, row).idBelied(); });
        if (const int key = bestHolder(file, holders, holding))
            return key;
    }
    // Else one of the names who holds no other ID, birth date or middle initial. A cut name
    // takes a swimmer it only begins when she holds what the file gives.
    int found = 0;
    int foundRank = -1;
    // The best of those the file's age sets aside, and how many swimmers the names fit.
    int ofOtherAge = 0;
    int ofOtherAgeRank = -1;
    QString ofOtherAgeId;
    // How many swimmers the names fit as they are named now, and how many only by a name they
    // held: the age sets apart namesakes of the names the club holds now (a clubmate who once
    // held them, renamed since, is told from her by those names), and a renamed swimmer's only
    // where none holds them now.
    int namesFit = 0;
    int formerlyFit = 0;
    // The best of those a year from the file's age (taken where none of the file's age, nor of
    // no age, fits), and whether two such fit alike: then neither is told.
    int ofNearAge = 0;
    int ofNearAgeRank = -1;
    bool nearTie = false;
    bool setAside = false;
    // Whether a namesake set aside only by another ID holds the record's swim or entry: an ID
    // corrected on another computer of the meet (a letter of it), or her twin's.
    bool heldByOtherId = false;
    // Each swimmer by each of her namings (her names, and what a change replaced of them): she
    // is counted once, and taken by her best naming.
    for (const ClubRow &held : *rows) {
      if (!held.notRelay)
          continue;
      bool fitsHer = false;
      bool fittedHer = false;
      QList<ClubRow> store;
      for (const ClubRow &row : namings(held, store)) {
        const bool wholeLast = sameText(row.last.trimmed(), names.last);
        if (!(wholeLast || (file.lastCut && beginsWith(row.last.trimmed(), names.last)))
            || names.otherSex(row.sex))
            continue;
        const bool isTaken = taken.contains(row.key);
        const bool ownBirthday = names.bornOn(row.birthday, row.id, row.first, row.legal);
        const QString first = row.first.trimmed();
        const QString legal = row.legal.trimmed();
        if (names.otherInitial(row.initial))
            continue;
        // Weighed where the names do not fit already, else only for a row that fits otherwise.
        int columnsKnown = -1;
        const auto columnsFit = [&] {
            if (columnsKnown < 0)
                columnsKnown = names.columnsFit(row.last, row.first, row.legal, row.initial);
            return columnsKnown == 1;
        };
        const bool namesWhole = names.wholeFits(first, legal);
        if (!namesWhole && !names.cutFits(first, legal) && !columnsFit())
            continue;
        (row.former ? fittedHer : fitsHer) = true;
        if (isTaken)
            continue;
        const bool whole = namesWhole || (!names.cut && columnsFit());
        const bool hasId = !row.id.trimmed().isEmpty();
        // An ID that differs from hers only in its birth-date digits, under her names (whole,
        // or as written) and her very age, of a swimmer the meet held before the file: her birth
        // date corrected on another computer of the meet, or here. She is the file's whatever
        // birth date either gives. (Namesakes' IDs differ so too; their ages tell them apart.)
        const bool redated = hasId && file.age > 0 && row.age == file.age
            && row.key <= m_heldUpTo && (namesWhole || columnsFit())
            && idRedated(row.id.trimmed(), names.id);
        // A namesake set aside by another ID or birth date may be the record's still (a
        // correction made elsewhere): then one a year from the file's age is not taken.
        if (!names.id.isEmpty() && hasId && !redated) {
            setAside = true;
            // Of her age and birth date, and the one the meet holds the record's swim or entry
            // for: a namesake without an ID is not told from her (see below).
            if (holding.contains(row.key)
                && !names.otherBirthday(row.birthday, row.id, row.first, row.legal)
                && (file.age <= 0 || row.age <= 0 || agesAgree(row.age, file.age)))
                heldByOtherId = true;
            continue;
        }
        // Her birth date: the one stored, else the one her dated ID begins with.
        if (!redated && names.otherBirthday(row.birthday, row.id, row.first, row.legal)) {
            setAside = true;
            continue;
        }
        // Unless the file and the meet both give a birth date, the age tells namesakes apart
        // ("Wilson, Liam" aged 10 and aged 16; "Perez, Anna" born 2018 and one of no birth date
        // aged 16); where the club holds one swimmer the names fit, it is hers whatever the age
        // (a birthday between, another age-up date).
        // An age a year from the file's agrees only for a swimmer the meet held before the
        // file (the desk may have typed it so), where no birth date tells; one the file added
        // has the age it gives her.
        const bool otherAge = file.age > 0 && row.age > 0 && row.age != file.age
            && (names.birthday.isEmpty()
                || !names.holdsDate(row.birthday, row.id, row.first, row.legal))
            && (!agesAgree(row.age, file.age) || !names.birthday.isEmpty()
                || row.key > m_heldUpTo
                || names.holdsDate(row.birthday, row.id, row.first, row.legal));
        // A blank stored birth date (and no dated ID) fits any the file gives.
        if (!whole
            && ((!names.id.isEmpty() && !redated)
                || (!names.birthday.isEmpty() && !ownBirthday
                    && names.holdsDate(row.birthday, row.id, row.first, row.legal))))
            continue;
        const bool byFirst = sameText(first, names.first) || sameText(first, names.preferred);
        const bool noIdGiven = !hasId && !file.idUnknown;
        // The one the meet holds the record's swim, entry or leg for comes first: a file read
        // again gives her what its first reading gave her, though a namesake added since (a
        // relay leg read after her D0s) fits the columns better.
        // A name she holds comes before one she held, where the two fit alike.
        const int rank = (holding.contains(row.key) ? 256 : 0) + (noIdGiven ? 128 : 0)
            + (whole ? 64 : 0) + (row.former ? 0 : 32) + (byFirst ? 16 : 0)
            + (columnsFit() ? 8 : 0)
            + (row.birthday == names.birthday || ownBirthday ? 4 : 0) + (wholeLast ? 2 : 0)
            + (file.age > 0 && row.age == file.age ? 1 : 0);
        if (otherAge) {
            // Only an age the desk typed may differ so: not one her birth date gives.
            if (rank > ofOtherAgeRank && !names.holdsDate(row.birthday, row.id, row.first, row.legal)) {
                ofOtherAge = row.key;
                ofOtherAgeRank = rank;
                ofOtherAgeId = row.id.trimmed();
            }
        } else if (nearAge(file, row)) {
            if (rank > ofNearAgeRank) {
                ofNearAge = row.key;
                ofNearAgeRank = rank;
                nearTie = false;
            } else if (rank == ofNearAgeRank && row.key != ofNearAge) {
                nearTie = true;
            }
        } else if (rank > foundRank) {
            found = row.key;
            foundRank = rank;
        }
      }
      if (fitsHer)
          ++namesFit;
      else if (fittedHer)
          ++formerlyFit;
    }
    // An age the desk typed may be another than a file's (a birthday between, another age-up
    // date, the desk's own mend); but where the file gives her names at two ages, they are two.
    // Of another initial they are two; a record whose ID is another's than hers is that one's.
    bool fileNamesakes = false;
    if (file.age > 0 && ofOtherAge > 0) {
        const QString initial = file.initial.trimmed();
        for (const FileAge &other : m_fileAges.value(clubKey).value(fileNameKey(file))) {
            if (other.age != file.age
                && (other.initial.isEmpty() || initial.isEmpty() || sameText(other.initial, initial))
                && (other.id.isEmpty() || (!ofOtherAgeId.isEmpty() && fitsFileId(ofOtherAgeId, other.id)))) {
                fileNamesakes = true;
                break;
            }
        }
    }
    if (namesFit == 0)
        namesFit = formerlyFit;
    if (found == 0 && ofNearAge > 0)
        return nearTie || setAside ? 0 : ofNearAge;
    const int key = found == 0 && namesFit == 1 && !fileNamesakes && ofOtherAge <= m_heldUpTo
        ? ofOtherAge
        : found;
    // A namesake without an ID is not the record's where the record's swim or entry is one the
    // meet holds for a namesake of another ID, and not for her: the two contradict each other,
    // and taking her would give her the other's swims and leave the other's record to her
    // (twins swapped). Nothing tells the record, so the file adds her.
    if (heldByOtherId && key > 0 && !holding.contains(key)) {
        for (const ClubRow &row : *rows) {
            if (row.key == key && row.id.trimmed().isEmpty())
                return 0;
        }
    }
    return key;
}

bool Swimmers::nearAge(const FileSwimmer &file, const ClubRow &row)
{
    return file.age > 0 && row.age > 0 && row.age != file.age && agesAgree(row.age, file.age)
        && !file.birthday.isValid()
        && !FileNames::holdsDate(row.birthday, row.id, row.first, row.legal);
}

bool Swimmers::holdsOfAge(const FileSwimmer &file, int clubKey)
{
    if (file.age <= 0)
        return false;
    for (const ClubRow &row : clubRowsOrRead(clubKey)) {
        if (!row.notRelay || row.age != file.age)
            continue;
        const Evidence e = weigh(file, row);
        if (namesFitAsWell(file, e) && !e.contradicts())
            return true;
    }
    return false;
}

int Swimmers::onlyWeighed(const FileSwimmer &file, int clubKey,
    const std::function<bool(const ClubRow &)> &admits, Agreeing agreeing)
{
    int found = 0;
    int named = 0;
    // Of an age a year from the record's.
    int foundNear = 0;
    int near = 0;
    for (const ClubRow &row : clubRowsOrRead(clubKey)) {
        if (!row.notRelay || !admits(row))
            continue;
        const Evidence e = weigh(file, row);
        const bool agrees = agreeing == Agreeing::BothNames ? namesFitAsWell(file, e)
            : agreeing == Agreeing::AName                   ? e.firstAgrees || e.lastAgrees
                                                            : e.agrees();
        if (!agrees || e.contradicts() || e.otherIdTells())
            continue;
        if (nearAge(file, row)) {
            ++near;
            foundNear = row.key;
            continue;
        }
        ++named;
        found = row.key;
    }
    // Two of the club the evidence names alike: neither is told from the other. One whose age
    // is a year from the record's is hers only where nobody else is named and the club holds no
    // namesake of the record's very age.
    if (named > 0)
        return named == 1 ? found : 0;
    return near == 1 && !holdsOfAge(file, clubKey) ? foundNear : 0;
}

bool Swimmers::namesFitAsWell(const FileSwimmer &file, const Evidence &e)
{
    // A first name the columns cut away (or none given) tells nothing: the last name does.
    const bool noFirst = file.firstName.trimmed().isEmpty()
        && file.preferredName.trimmed().isEmpty() && file.cutFrom.trimmed().isEmpty();
    return e.namesAgree() || (noFirst && e.lastAgrees && !e.otherLast);
}

QSet<int> Swimmers::namedAmong(const FileSwimmer &file, int clubKey, const QSet<int> &keys)
{
    QSet<int> named;
    if (keys.isEmpty())
        return named;
    // Of namesakes, those a year from the record's age only where the club holds none of its
    // very age.
    QSet<int> near;
    for (const ClubRow &row : clubRowsOrRead(clubKey)) {
        if (!row.notRelay || !keys.contains(row.key))
            continue;
        const Evidence e = weigh(file, row);
        if (namesFitAsWell(file, e) && !e.contradicts()) {
            named.insert(row.key);
            if (nearAge(file, row))
                near.insert(row.key);
        }
    }
    return near.isEmpty() || !holdsOfAge(file, clubKey) ? named : named - near;
}

int Swimmers::seatHolder(
    const FileSwimmer &file, int clubKey, const QSet<int> &seated, bool namesFound)
{
    // Two of the club in the seats the record gives (a prelim's and a final's) name nobody.
    if (seated.isEmpty())
        return 0;
    return onlyWeighed(
        file, clubKey, [&](const ClubRow &row) { return seated.contains(row.key); },
        namesFound ? Agreeing::BothNames : Agreeing::Anything);
}

int Swimmers::entryHolder(const FileSwimmer &file, int clubKey, const QSet<int> &entered)
{
    if (entered.isEmpty())
        return 0;
    return onlyWeighed(
        file, clubKey, [&](const ClubRow &row) { return entered.contains(row.key); },
        Agreeing::BothNames);
}

int Swimmers::bornAlike(
    const FileSwimmer &file, int clubKey, int heldUpTo, const std::function<bool(int)> &barred)
{
    const QDate &birthday = file.birthday;
    const QChar sex = sexLetter(file.sex);
    if (!birthday.isValid() || sex.isNull() || heldUpTo <= 0)
        return 0;
    const QString born = birthdayText(birthday);
    // Her own stored birth date and sex, both given: a blank one tells nothing.
    const int found = onlyWeighed(
        file, clubKey,
        [&](const ClubRow &row) {
            return row.key <= heldUpTo && row.birthday == born && sexLetter(row.sex) == sex;
        },
        Agreeing::AName);
    return found > 0 && !(barred && barred(found)) ? found : 0;
}

bool Swimmers::swumAlike(const FileSwimmer &file, int clubKey, int swimmerKey, bool placeOnly)
{
    for (const ClubRow &row : clubRowsOrRead(clubKey)) {
        if (row.key != swimmerKey)
            continue;
        if (!row.notRelay)
            return false;
        // Her age as the desk typed it, whatever birth date either gives: the one corrected is
        // what the file may give otherwise.
        const Evidence e = weigh(file, row);
        const bool otherAge = file.age > 0 && row.age > 0 && !agesAgree(row.age, file.age);
        if (!e.lastAgrees || e.otherLast || e.otherSex || otherAge)
            return false;
        // A relay leg's place alone (a relay swims substitutes) and another first name: her
        // twin (of her birth date), or a clubmate whose last name only begins hers, swam in her
        // place.
        if (placeOnly && e.otherFirst) {
            const QString last = FileNames(file).last;
            const bool wholeLast = sameText(row.last.trimmed(), last)
                || std::any_of(row.formerLast.cbegin(), row.formerLast.cend(),
                    [&](const QString &former) { return sameText(former.trimmed(), last); });
            return wholeLast && !e.birthAgrees;
        }
        return true;
    }
    return false;
}

bool Swimmers::namesOtherSwimmer(const FileSwimmer &file, int clubKey)
{
    const QString preferred = file.preferredName.trimmed();
    if (preferred.isEmpty() || file.id.trimmed().isEmpty())
        return false;
    const FileNames names(file);
    // A swimmer of the club who holds the ID under the preferred name, and whom the D0's own
    // first name does not name.
    for (const ClubRow &row : idHolders(file.id)) {
        if (row.notRelay && row.club == clubKey
            && (sameText(row.first.trimmed(), preferred)
                || sameText(row.legal.trimmed(), preferred))
            && (names.otherFirst(row.first, row.legal, false)
                || (names.otherLast(row.last) && !names.firstIsHers(row.first, row.legal))))
            return true;
    }
    return false;
}

bool Swimmers::storedNames(int swimmerKey, QString *firstName, QString *legalName, QString *id)
{
    if (const ClubRow *row = heldRow(swimmerKey)) {
        *firstName = row->first;
        *legalName = row->legal;
        *id = row->id;
        return true;
    }
    Statement &names = db().prepare(
        QStringLiteral("SELECT Frname, LegalName, ID FROM Swimmer WHERE SwimmerKey = ?"));
    names.bindAll({ swimmerKey });
    const bool found = names.step();
    *firstName = found ? names.textValue(0) : QString();
    *legalName = found ? names.textValue(1) : QString();
    *id = found ? names.textValue(2) : QString();
    names.reset();
    return found;
}

void Swimmers::DeleteSwimmer(int swimmerKey)
{
    if (m_ids)
        forgetId(swimmerKey,
            db().scalar(
                    QStringLiteral("SELECT ID FROM Swimmer WHERE SwimmerKey = ?"), { swimmerKey })
                .toString());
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

namespace {

// The place of former values and its triggers. A value replaced is kept where it held something
// and the change was more than its case (the look-ups fold case); a birth date where it was one
// (from 1901 on) and the change was more than the time of day. One row per change, the fields it
// did not change empty.
const char *const FormerKeptTrigger = "SwimmerFormer_keep";
const char *const FormerDropTrigger = "SwimmerFormer_drop";

QString formerChanged(const char *field)
{
    return QStringLiteral("(TRIM(IFNULL(OLD.%1, '')) <> '' AND UPPER(TRIM(IFNULL(OLD.%1, ''))) <> "
                          "UPPER(TRIM(IFNULL(NEW.%1, ''))))")
        .arg(QLatin1String(field));
}

QString formerDate(const char *row)
{
    return QStringLiteral("(CASE WHEN typeof(%1.Birthday) = 'text' AND %1.Birthday GLOB "
                          "'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*' AND "
                          "substr(%1.Birthday, 1, 10) >= '1901-01-01' THEN "
                          "substr(%1.Birthday, 1, 10) END)")
        .arg(QLatin1String(row));
}

QString formerBirthdayChanged()
{
    return QStringLiteral("(%1 IS NOT NULL AND %1 IS NOT %2)")
        .arg(formerDate("OLD"), formerDate("NEW"));
}

} // namespace

void Swimmers::updateFormer()
{
    Database &d = db();
    // The place and its triggers together, or none of them.
    Transaction tx(d);
    if (!d.tableExists(QLatin1String(FormerTable))) {
        Indexer ix;
        ix.makeTable(d, QLatin1String(FormerTable));
        ix.createKey(QStringLiteral("FormerKey"));
        ix.createLong(QStringLiteral("SwimmerKey"));
        ix.createText(QStringLiteral("Frname"), 25);
        ix.createText(QStringLiteral("Lname"), 30);
        ix.createText(QStringLiteral("LegalName"), 25);
        ix.createText(QStringLiteral("Initial"), 1);
        ix.createText(QStringLiteral("ID"), 20);
        ix.createDateField(QStringLiteral("Birthday"));
        ix.createText(QStringLiteral("Sex"), 1);
        ix.makeIndex(QStringLiteral("SwimmerKey"), false);
        ix.addTable();
    } else if (!d.fieldExists(QLatin1String(FormerTable), QStringLiteral("Sex"))) {
        // A place made before the sex was kept: the sex is added, and the trigger made again to
        // keep it.
        Indexer ix;
        ix.openTable(d, QLatin1String(FormerTable));
        ix.createText(QStringLiteral("Sex"), 1);
        d.exec(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QLatin1String(FormerKeptTrigger)));
    }
    const struct
    {
        const char *field;
        int size;
    } texts[] = { { "Frname", 25 }, { "Lname", 30 }, { "LegalName", 25 }, { "Initial", 1 },
        { "ID", 20 }, { "Sex", 1 } };
    QStringList changed;
    QStringList values;
    // Most writes of a kept field change none of them (a row written whole, names and ID as
    // they stand): each field is first compared as stored, and tested finely only where it
    // really changed.
    const auto really = [](const char *field, const QString &test) {
        return QStringLiteral("(OLD.%1 IS NOT NEW.%1 AND %2)").arg(QLatin1String(field), test);
    };
    for (const auto &text : texts) {
        changed << really(text.field, formerChanged(text.field));
        values << QStringLiteral("CASE WHEN %1 THEN substr(TRIM(OLD.%2), 1, %3) ELSE '' END")
                      .arg(formerChanged(text.field), QLatin1String(text.field))
                      .arg(text.size);
    }
    changed << really("Birthday", formerBirthdayChanged());
    values << QStringLiteral("CASE WHEN %1 THEN OLD.Birthday END").arg(formerBirthdayChanged());
    d.exec(QStringLiteral(
        "CREATE TRIGGER IF NOT EXISTS %1 AFTER UPDATE OF Frname, Lname, LegalName, Initial, ID, "
        "Sex, Birthday ON Swimmer WHEN (%2) AND IFNULL(OLD.RelayTeam, 0) = 0 BEGIN INSERT INTO %3 "
        "(SwimmerKey, Frname, Lname, LegalName, Initial, ID, Sex, Birthday) VALUES "
        "(OLD.SwimmerKey, %4); END")
               .arg(QLatin1String(FormerKeptTrigger), changed.join(QStringLiteral(" OR ")),
                   QLatin1String(FormerTable), values.join(QStringLiteral(", "))));
    d.exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER DELETE ON Swimmer BEGIN DELETE "
                          "FROM %2 WHERE SwimmerKey = OLD.SwimmerKey; END")
               .arg(QLatin1String(FormerDropTrigger), QLatin1String(FormerTable)));
    tx.commit();
    d.schemaChanged();
    m_formerKept = -1;
    m_formerSexKept = -1;
}

bool Swimmers::formerSexKept()
{
    if (m_formerSexKept < 0)
        m_formerSexKept = formerKept()
                && db().fieldExists(QLatin1String(FormerTable), QStringLiteral("Sex"))
            ? 1
            : 0;
    return m_formerSexKept == 1;
}

bool Swimmers::formerKept()
{
    if (m_formerKept < 0)
        m_formerKept = db().tableExists(QLatin1String(FormerTable)) ? 1 : 0;
    return m_formerKept == 1;
}

qint64 Swimmers::formerMark()
{
    if (!formerKept())
        return 0;
    return db()
        .scalar(QStringLiteral("SELECT IFNULL(MAX(FormerKey), 0) FROM %1")
                    .arg(QLatin1String(FormerTable)))
        .toLongLong();
}

void Swimmers::dropFormerSince(qint64 mark)
{
    if (!formerKept())
        return;
    db().exec(QStringLiteral("DELETE FROM %1 WHERE FormerKey > ?").arg(QLatin1String(FormerTable)),
        { mark });
}

void Swimmers::setTbSwimmerKey(int swimmerKey)
{
    m_current = swimmerKey;
}
