/*
 * Loads a meet's individual and relay age group lists from one folder, and turns what went wrong
 * with them into messages. init reads the individual file and then the relay file. For each it
 * keeps the groups, a FileState, and the problem text when the file was there but not read.
 * lacking builds its message later from those stored results without opening the files again, so
 * it reflects the last init. readFile refuses a file whole when it is missing, cannot be read
 * whole within MaxFileSize, or holds a zero byte. Otherwise it keeps each line with a comma and
 * two ages of zero or more.
 */
#include "foundation/AgeGroupList.h"

#include "foundation/SetupData.h"
#include "foundation/VbText.h"
#include "platform/files/WholeFile.h"
#include "platform/paths/AppPaths.h"

#include <QDir>

const QStringList &AgeGroupList::listedSexes()
{
    static const QStringList sexes { QStringLiteral("F"), QStringLiteral("M"),
        QStringLiteral("N") };
    return sexes;
}

void AgeGroupList::init()
{
    // An empty data root falls back to the program data folder.
    QString folder = SetupData().getDataRootPath();
    if (folder.isEmpty())
        folder = AppPaths::programDataDir();
    init(folder);
}

void AgeGroupList::init(const QString &folder)
{
    const QDir dir(folder);
    m_folder = folder;
    // Cleared so that a second init reports only its own files.
    m_problems.clear();
    m_indiv = readFile(dir.filePath(QLatin1String(IndivFile)), &m_problems, &m_indivState);
    // QList::value gives "" when the individual read appended nothing.
    m_indivProblem = m_problems.value(0);
    const qsizetype before = m_problems.size();
    m_relay = readFile(dir.filePath(QLatin1String(RelayFile)), &m_problems, &m_relayState);
    // The relay problem is the last message only if the relay read added one; comparing sizes
    // keeps the individual message from being reported as the relay's.
    m_relayProblem = m_problems.size() > before ? m_problems.last() : QString();
}

QList<AgeGroup> AgeGroupList::readFile(const QString &path, QStringList *problems)
{
    // The public form drops the state; only init needs it.
    FileState state = FileState::Read;
    return readFile(path, problems, &state);
}

QString AgeGroupList::lackingOne(const char *file, const QString &which, FileState state,
    const QList<AgeGroup> &groups, const QString &problem) const
{
    const QString name = QLatin1String(file);
    // Missing and Unreadable are answered before the groups are counted, so an unreadable file
    // reports the reader's own message.
    switch (state) {
    case FileState::Missing:
        return QStringLiteral("%1, the age groups of %2, is not in the meet's folder %3.")
            .arg(name, which, QDir::toNativeSeparators(QDir::cleanPath(m_folder)));
    case FileState::Unreadable:
        return problem;
    case FileState::Read:
        break;
    }
    // A file that was read and holds a group needs no message.
    if (!groups.isEmpty())
        return {};
    return QStringLiteral("%1, the age groups of %2, holds no age group.")
        .arg(QDir::toNativeSeparators(QDir(m_folder).filePath(name)), which);
}

QString AgeGroupList::lacking(bool individual, bool relay) const
{
    QStringList said;
    if (individual) {
        said << lackingOne(
            IndivFile, QStringLiteral("individual events"), m_indivState, m_indiv, m_indivProblem);
    }
    if (relay) {
        said << lackingOne(
            RelayFile, QStringLiteral("relays"), m_relayState, m_relay, m_relayProblem);
    }
    // Empty messages come from lists that are fine. After they are removed, more than one message
    // means both lists lack something, which chooses "the lists" for the closing advice.
    said.removeAll(QString());
    if (said.isEmpty())
        return {};
    said << QStringLiteral("Write %1 with a text editor, as plain text in the folder of the meet "
                           "database: one age group a line, its lowest and its highest age with "
                           "a comma between them, for example 9,10 (0,8 for 8 and under, 15,99 "
                           "for 15 and over); then try again.")
                .arg(said.size() > 1 ? QStringLiteral("the lists") : QStringLiteral("the list"));
    return said.join(QLatin1Char(' '));
}

QList<AgeGroup> AgeGroupList::readFile(const QString &path, QStringList *problems, FileState *state)
{
    QList<AgeGroup> groups;
    *state = FileState::Read;
    // A list file is a few lines. One past this bound is refused whole: read in part, a line
    // cut in two would become a wrong group.
    const WholeFile::ReadResult read = WholeFile::read(path, MaxFileSize);
    // A missing file is kept apart from other failures so lacking can name the folder instead of
    // repeating a read error.
    if (read.status == WholeFile::ReadStatus::Missing) {
        *state = FileState::Missing;
        return groups;
    }
    *state = FileState::Unreadable;
    // The state is Unreadable during these checks, so each early return leaves it so; it becomes
    // Read only past the zero-byte test.
    if (!read.ok()) {
        if (problems)
            problems->append(WholeFile::describe(read, QStringLiteral("The age group list"), path)
                + QStringLiteral(" No age group was read from it."));
        return groups;
    }
    // Text holds no zero bytes; a file that does is some other kind of file, whose bytes
    // could otherwise read as groups.
    if (read.bytes.contains('\0')) {
        if (problems)
            problems->append(
                QStringLiteral("%1 is not an age group list: it holds binary data. No age group "
                               "was read from it.")
                    .arg(QDir::toNativeSeparators(path)));
        return groups;
    }
    *state = FileState::Read;
    const QStringList lines = WholeFile::decodeText(read.bytes).split(QLatin1Char('\n'));
    // Lines are taken one by one, so a bad line is skipped without losing those after it. No line
    // is checked for min not above max, so "10,9" is kept as written.
    for (const QString &line : lines) {
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        if (comma < 0)
            continue;
        // Only the first comma splits the line: the rest of the line goes to ValInt as maxage.
        const int minage = ValInt(line.left(comma));
        const int maxage = ValInt(line.mid(comma + 1));
        // No age is below zero: such a line is no age group, like one without a comma.
        if (minage < 0 || maxage < 0)
            continue;
        AgeGroup g;
        g.setMinage(minage);
        g.setMaxage(maxage);
        groups.append(g);
    }
    return groups;
}
