/*
 * Reads and writes the age group list as one whole text. read loads the file through WholeFile
 * with a size cap, splits it on any line end and keeps each line that AgeGroup::setAgeString
 * accepts. format builds the text from each group's lowest and highest age, and write hands those
 * bytes to WholeFile::write. The constructors only fix the path; nothing is kept between calls.
 */
#include "foundation/AgeListFile.h"

#include "foundation/VbText.h"
#include "platform/files/WholeFile.h"
#include "platform/paths/AppPaths.h"

#include <QRegularExpression>

AgeListFile::AgeListFile()
    : m_path(AppPaths::inCurrentFolder(QString::fromLatin1(FileName)))
{ }

AgeListFile::AgeListFile(const QString &path)
    : m_path(path)
{ }

AgeListFile::Status AgeListFile::read(QList<AgeGroup> *groups, QString *error) const
{
    // The list is cleared first, so on Missing or Failed the caller gets an empty list rather than
    // groups left over from before.
    groups->clear();
    const WholeFile::ReadResult file = WholeFile::read(m_path, MaxBytes);
    if (file.status == WholeFile::ReadStatus::Missing)
        return Status::Missing;
    if (!file.ok()) {
        if (error)
            *error = WholeFile::describe(file, QStringLiteral("The age group list"), m_path);
        return Status::Failed;
    }
    // CR LF is tried before a lone CR, so a CR LF pair splits once and makes no extra empty line.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = WholeFile::decodeText(file.bytes).split(lineEnd);
    for (const QString &line : lines) {
        AgeGroup group;
        if (group.setAgeString(line))
            groups->append(group);
    }
    return Status::Read;
}

QByteArray AgeListFile::format(const QList<AgeGroup> &groups)
{
    QByteArray bytes;
    for (const AgeGroup &group : groups) {
        const QString line = Str(group.minage()) + QStringLiteral(" , ") + Str(group.maxage())
            + QStringLiteral(" \r\n");
        bytes += line.toLatin1();
    }
    return bytes;
}

bool AgeListFile::write(const QList<AgeGroup> &groups, QString *error) const
{
    return WholeFile::write(m_path, format(groups), error);
}
