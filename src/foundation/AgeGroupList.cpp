#include "foundation/AgeGroupList.h"

#include "foundation/SetupData.h"
#include "foundation/VbText.h"
#include "platform/files/WholeFile.h"
#include "platform/paths/AppPaths.h"

#include <QDir>

void AgeGroupList::init()
{
    QString folder = SetupData().getDataRootPath();
    if (folder.isEmpty())
        folder = AppPaths::programDataDir();
    init(folder);
}

void AgeGroupList::init(const QString &folder)
{
    const QDir dir(folder);
    m_problems.clear();
    m_indiv = readFile(dir.filePath(QStringLiteral("agegrps.dat")), &m_problems);
    m_relay = readFile(dir.filePath(QStringLiteral("relagegrps.dat")), &m_problems);
}

QList<AgeGroup> AgeGroupList::readFile(const QString &path, QStringList *problems)
{
    QList<AgeGroup> groups;
    // A list file is a few lines. One past this bound is refused whole: read in part, a line
    // cut in two would become a wrong group.
    const WholeFile::ReadResult read = WholeFile::read(path, MaxFileSize);
    if (read.status == WholeFile::ReadStatus::Missing)
        return groups;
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
    const QStringList lines = WholeFile::decodeText(read.bytes).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        if (comma < 0)
            continue;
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
