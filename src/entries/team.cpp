#include "entries/team.h"

#include "foundation/Indexer.h"
#include "platform/db/Database.h"
#include "platform/files/OlderData.h"
#include "platform/files/WholeFile.h"
#include "platform/prompts/Prompter.h"
#include "platform/text/Characters.h"

#include <QDir>
#include <QRegularExpression>

#include <utility>

namespace {

// Field sizes of table Teams, in characters.
constexpr int CodeSize = 10;
constexpr int ShortSize = 20;
constexpr int NameSize = 35;
constexpr int LscSize = 2;
constexpr int PersonSize = 25;
constexpr int StateSize = 2;
constexpr int ZipSize = 12;
constexpr int PhoneSize = 15;
constexpr int EmailSize = 30;
constexpr qint64 MaxClubListSize = 4 * 1024 * 1024;

const char *const CursorSql = "SELECT * FROM Teams ORDER BY Teams.TeamCode, Teams.TeamKey";

// The form an LSC is stored and compared in: two letters, upper case.
QString normalLsc(const QString &lsc)
{
    return Characters::left(lsc.trimmed(), LscSize).toUpper();
}

bool isAscii(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

struct Club
{
    int key;
    QString lsc;
};

// The clubs whose code equals `code` without regard to case, in the club cursor's order.
// The engine folds the case of ASCII letters only: a code with other letters (ÉCOLE typed as
// école) is compared here, club by club.
QList<Club> clubsWithCode(Database &db, const QString &code)
{
    QList<Club> clubs;
    if (isAscii(code)) {
        Statement &find = db.prepare(QStringLiteral(
            "SELECT TeamKey, LSC FROM Teams WHERE TeamCode = ? ORDER BY TeamCode, TeamKey"));
        find.bindAll({ code });
        while (find.step())
            clubs.append({ find.intValue(0), find.textValue(1) });
        find.reset();
        return clubs;
    }
    Statement &all = db.prepare(
        QStringLiteral("SELECT TeamKey, LSC, TeamCode FROM Teams ORDER BY TeamCode, TeamKey"));
    while (all.step()) {
        if (all.textValue(2).compare(code, Qt::CaseInsensitive) == 0)
            clubs.append({ all.intValue(0), all.textValue(1) });
    }
    all.reset();
    return clubs;
}

} // namespace

team::team() = default;
team::~team() = default;

Database &team::db() const
{
    if (!m_db)
        throw DbError(
            DbError::NoDatabase, QStringLiteral("The club list has no meet database."));
    return *m_db;
}

void team::setDB(Database &db)
{
    m_db = &db;
    closeRec();
}

void team::createTable(Database &db)
{
    m_db = &db;
    Indexer ix;
    ix.makeTable(db, QStringLiteral("Teams"));
    ix.createKey(QStringLiteral("TeamKey"));
    ix.makeIndex(QStringLiteral("TeamKey"), true);
    ix.createText(QStringLiteral("TeamCode"), CodeSize);
    ix.makeIndex(QStringLiteral("TeamCode"), false);
    ix.createText(QStringLiteral("TeamShort"), ShortSize);
    ix.createText(QStringLiteral("TeamName"), NameSize);
    ix.createText(QStringLiteral("LSC"), LscSize);
    ix.createText(QStringLiteral("Coach"), PersonSize);
    ix.createText(QStringLiteral("Contact"), PersonSize);
    ix.createText(QStringLiteral("Address"), PersonSize);
    ix.createText(QStringLiteral("Address2"), PersonSize);
    ix.createText(QStringLiteral("Mailtown"), PersonSize);
    ix.createText(QStringLiteral("TeamTown"), PersonSize);
    ix.createText(QStringLiteral("MailState"), StateSize);
    ix.createText(QStringLiteral("TeamState"), StateSize);
    ix.createText(QStringLiteral("Zip"), ZipSize);
    ix.createText(QStringLiteral("Phone"), PhoneSize);
    ix.createText(QStringLiteral("Fax"), PhoneSize);
    ix.createText(QStringLiteral("Email"), EmailSize);
    ix.addTable();
    m_open = false;
    m_pendingKey = 0;
    m_rs = Recordset();
}

int team::importTeams(const QString &folder)
{
    const QString path = OlderData::file(folder, QStringLiteral("teamlist.dat"));
    // A club list holds a few hundred bytes per club; a file past this size is no club list
    // and is not read at all.
    const WholeFile::ReadResult read = WholeFile::read(path, MaxClubListSize);
    if (read.status == WholeFile::ReadStatus::Missing)
        return 0;
    auto refuse = [&](const QString &why) {
        if (m_prompter)
            m_prompter->message(
                why + QStringLiteral(" No club was added from it."), Prompter::Exclamation);
        return 0;
    };
    // A list that is there but cannot be read is not a missing list: the user learns why no
    // club came from it.
    if (!read.ok())
        return refuse(WholeFile::describe(read, QStringLiteral("The club list"), path));
    // Text holds no zero bytes; a file that does is some other kind of file, whose bytes
    // would otherwise become clubs twelve lines at a time.
    if (read.bytes.contains('\0'))
        return refuse(QStringLiteral("%1 is not a club list: it holds binary data.")
                          .arg(QDir::toNativeSeparators(path)));
    // The older version wrote its club list in the Windows code page.
    static const QRegularExpression lineEnd(QStringLiteral("\r*\n"));
    QStringList lines = WholeFile::decodeText(read.bytes).split(lineEnd);
    if (lines.last().isEmpty())
        lines.removeLast(); // the line end of the last line
    else
        while (lines.last().endsWith(QLatin1Char('\r')))
            lines.last().chop(1);
    // A trailing line end does not start a club; a block cut short is dropped whole.
    const int clubs = lines.size() / 12;
    if (clubs == 0 && lines.join(QString()).trimmed().isEmpty())
        return refuse(
            QStringLiteral("The club list %1 holds no club.").arg(QDir::toNativeSeparators(path)));

    Database &d = db();
    Transaction tx(d);
    Statement &insert = d.prepare(QStringLiteral(
        "INSERT INTO Teams (TeamCode, TeamName, Contact, Coach, Phone, Address, Address2, "
        "Mailtown, TeamTown, MailState, Zip, TeamState) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"));
    static const int sizes[11] = { CodeSize, NameSize, PersonSize, PersonSize, PhoneSize,
        PersonSize, PersonSize, PersonSize, PersonSize, StateSize, ZipSize };
    for (int c = 0; c < clubs; ++c) {
        QVariantList values;
        for (int i = 0; i < 11; ++i)
            values << Characters::left(lines.at(c * 12 + i).trimmed(), sizes[i]);
        values << Characters::left(lines.at(c * 12 + 11), StateSize);
        insert.run(values);
    }
    tx.commit();
    // A file cut short inside a club: the whole clubs before it stay, and the user learns
    // that the last one is missing. Blank lines after the last club are no club.
    bool cutShort = false;
    for (qsizetype i = qsizetype(clubs) * 12; i < lines.size(); ++i)
        cutShort = cutShort || !lines.at(i).trimmed().isEmpty();
    if (cutShort && m_prompter)
        m_prompter->message(
            QStringLiteral("The club list %1 ends inside a club. %2 clubs were added; the "
                           "incomplete club \"%3\" was not.")
                .arg(QDir::toNativeSeparators(path), QString::number(clubs),
                    lines.at(clubs * 12).trimmed()),
            Prompter::Exclamation);
    return clubs;
}

void team::openTable()
{
    settle();
    if (m_open)
        return;
    m_rs = Recordset::openQuery(db(), QString::fromLatin1(CursorSql));
    m_open = true;
}

int team::findCode(const QString &code)
{
    // The table is asked, not the cursor: the cursor holds the clubs as they were when it
    // opened, and a club another object added since must be found, not added a second time.
    const QList<Club> clubs = clubsWithCode(db(), code.trimmed());
    const int key = clubs.isEmpty() ? 0 : clubs.first().key;
    openTable();
    if (key > 0 && !m_rs.findFirst(QStringLiteral("TeamKey"), key))
        positionOnKey(key);
    return key;
}

int team::getTeamKey(const QString &code)
{
    return findCode(code);
}

QString team::getTeamName(const QString &code)
{
    return findCode(code) > 0 ? m_rs.getText(QStringLiteral("TeamName")) : QString();
}

int team::getAddTeamKey(const QString &code)
{
    const int key = getTeamKey(code);
    if (key > 0)
        return key;
    // Stored trimmed (case as given): the older version's files pad codes with blanks, and a
    // code kept with them would never be found by the trimmed lookup, so every swimmer of the
    // club would add it once more.
    db().exec(QStringLiteral("INSERT INTO Teams (TeamCode) VALUES (?)"), { code.trimmed() });
    const int added = int(db().lastInsertRowId());
    positionOnKey(added);
    return added;
}

void team::moveNext()
{
    settle();
    m_rs.moveNext();
}

bool team::tmEOF() const
{
    settle();
    return !m_open || m_rs.eof();
}

QString team::field(const QString &name) const
{
    settle();
    return m_rs.getText(name);
}

void team::writeField(const QString &name, const QVariant &value)
{
    writeFields({ { name, value } });
}

void team::writeFields(const QList<std::pair<QString, QVariant>> &values)
{
    if (m_pendingKey > 0) {
        // The club just added, not yet in the cursor: written by its key. The names are
        // this class's own field names, never outside text.
        QStringList sets;
        QVariantList bound;
        for (const auto &[name, value] : values) {
            sets << name + QStringLiteral(" = ?");
            bound << value;
        }
        bound << m_pendingKey;
        db().exec(QStringLiteral("UPDATE Teams SET %1 WHERE TeamKey = ?")
                      .arg(sets.join(QStringLiteral(", "))),
            bound);
        return;
    }
    m_rs.edit();
    for (const auto &[name, value] : values)
        m_rs.setValue(name, value);
    m_rs.update();
}

QString team::teamcode() const
{
    return field(QStringLiteral("TeamCode"));
}

void team::setTeamcode(const QString &code)
{
    writeField(QStringLiteral("TeamCode"), code);
}

QString team::Teamname() const
{
    return field(QStringLiteral("TeamName"));
}

void team::setTeamname(const QString &name)
{
    writeField(QStringLiteral("TeamName"), name);
}

int team::teamkey() const
{
    if (m_pendingKey > 0)
        return m_pendingKey;
    return m_rs.getInt(QStringLiteral("TeamKey"));
}

void team::setTeamkey(int key)
{
    openTable();
    if (!m_rs.findFirst(QStringLiteral("TeamKey"), key))
        positionOnKey(key); // a club added since the cursor opened
}

bool team::positionOnKey(int key)
{
    // Reopen so the cursor holds the club just added, in its place in code order.
    closeRec();
    openTable();
    return m_rs.findFirst(QStringLiteral("TeamKey"), key);
}

void team::closeRec()
{
    if (m_open)
        m_rs.close();
    m_rs = Recordset();
    m_open = false;
    m_pendingKey = 0;
}

void team::settle() const
{
    if (m_pendingKey <= 0)
        return;
    const int key = std::exchange(m_pendingKey, 0);
    if (m_open)
        m_rs.close();
    m_rs = Recordset::openQuery(db(), QString::fromLatin1(CursorSql));
    m_open = true;
    m_rs.findFirst(QStringLiteral("TeamKey"), key);
}

int team::findTeam(const QString &code, const QString &lsc)
{
    // A club of a visiting team's file is the same club when its code (trimmed, case
    // ignored) and its LSC (two letters, upper case) match; comparing the normalised LSC
    // keeps a second "Add team" or a re-read file from making a duplicate. Every club with
    // the code is compared, not only the first in code order. The code is taken in the form
    // it is stored in, so a code longer than the field finds the club it made before.
    const QString wantedLsc = normalLsc(lsc);
    for (const Club &club :
        clubsWithCode(db(), Characters::left(code.trimmed().toUpper(), CodeSize))) {
        if (normalLsc(club.lsc) == wantedLsc)
            return club.key;
    }
    return 0;
}

int team::AddTeam(
    const QString &code, const QString &name, const QString &shortName, const QString &lsc)
{
    const int found = findTeam(code, lsc);
    if (found > 0) {
        openTable();
        // A club added through another object since the cursor opened is not in it yet.
        if (!m_rs.findFirst(QStringLiteral("TeamKey"), found))
            positionOnKey(found);
        return found;
    }
    // The code is stored trimmed: a code kept with its blanks would never be found again by
    // the trimmed lookup, and every later call would add the club once more.
    const QString storedCode = Characters::left(code.trimmed().toUpper(), CodeSize);
    const QString wantedLsc = normalLsc(lsc);
    db().exec(QStringLiteral("INSERT INTO Teams (TeamCode, TeamName, TeamShort, LSC) "
                             "VALUES (?, ?, ?, ?)"),
        { storedCode, Characters::left(name, NameSize), Characters::left(shortName, ShortSize),
            wantedLsc });
    const int added = int(db().lastInsertRowId());
    closeRec();
    m_pendingKey = added;
    return added;
}

void team::moveFirst()
{
    closeRec();
    openTable();
}

void team::setAddress(const QString &address1, const QString &address2, const QString &town,
    const QString &state, const QString &zip)
{
    const QString st = Characters::left(state.trimmed(), StateSize);
    writeFields({ { QStringLiteral("Address"), address1 }, { QStringLiteral("Address2"), address2 },
        { QStringLiteral("Mailtown"), town }, { QStringLiteral("TeamTown"), town },
        { QStringLiteral("MailState"), st }, { QStringLiteral("TeamState"), st },
        { QStringLiteral("Zip"), zip } });
}

void team::setContact(const QString &contact, const QString &coach, const QString &phone,
    const QString &fax, const QString &email)
{
    writeFields({ { QStringLiteral("Contact"), contact },
        { QStringLiteral("Coach"), Characters::left(coach, PersonSize) },
        { QStringLiteral("Phone"), phone }, { QStringLiteral("Fax"), fax },
        { QStringLiteral("Email"), email } });
}

void team::setTeamTown(const QString &town, const QString &state)
{
    writeFields({ { QStringLiteral("TeamTown"), town },
        { QStringLiteral("TeamState"), Characters::left(state.trimmed(), StateSize) } });
}

QString team::add1() const
{
    return field(QStringLiteral("Address"));
}

QString team::Add2() const
{
    return field(QStringLiteral("Address2"));
}

QString team::mailTown() const
{
    return field(QStringLiteral("Mailtown"));
}

QString team::mailState() const
{
    return field(QStringLiteral("MailState"));
}

QString team::ZipCode() const
{
    return field(QStringLiteral("Zip"));
}

QString team::Phone() const
{
    return field(QStringLiteral("Phone"));
}

QString team::fax() const
{
    return field(QStringLiteral("Fax"));
}

QString team::EMail() const
{
    return field(QStringLiteral("Email"));
}

QString team::teamTown() const
{
    return field(QStringLiteral("TeamTown"));
}

QString team::teamState() const
{
    return field(QStringLiteral("TeamState"));
}

QString team::contact() const
{
    return field(QStringLiteral("Contact"));
}

QString team::shortName() const
{
    return field(QStringLiteral("TeamShort"));
}

void team::setShortName(const QString &shortName)
{
    writeField(QStringLiteral("TeamShort"), shortName);
}

QString team::coachName() const
{
    const QString coach = field(QStringLiteral("Coach"));
    return coach.isEmpty() ? QStringLiteral("the coach") : coach;
}

QString team::lsc() const
{
    return field(QStringLiteral("LSC"));
}

void team::setLsc(const QString &lsc)
{
    writeField(QStringLiteral("LSC"), Characters::left(lsc, LscSize).toUpper());
}

void team::DeleteTeam(int key)
{
    openTable();
    // A club added through another object since the cursor opened is not in it yet.
    if (m_rs.findFirst(QStringLiteral("TeamKey"), key) || positionOnKey(key))
        m_rs.deleteCurrent();
}
