/*
 * Splits a path into folder, root and extension on setFile, and tests or deletes the file it
 * names. Before the disk is touched, relative paths are resolved through AppPaths.
 */
#include "foundation/file.h"

#include "platform/paths/AppPaths.h"

#include <QFile>
#include <QFileInfo>

void file::setFile(const QString &path)
{
    m_path = path;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // With no slash, lastIndexOf gives -1, so the folder is "" and the name is the whole path.
    m_folder = path.left(slash + 1);
    const QString name = path.mid(slash + 1);
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        m_root = name.left(dot);
        m_extension = name.mid(dot + 1);
    } else {
        // Left over from an earlier path, the root and extension would name another file.
        m_root = name;
        m_extension.clear();
    }
}

QString file::resolved() const
{
    return m_path.isEmpty() ? QString() : AppPaths::inCurrentFolder(m_path);
}

bool file::exists() const
{
    // A path holding "*" counts as absent without the disk being checked.
    if (m_path.isEmpty() || m_path.contains(QLatin1Char('*')))
        return false;
    return QFileInfo(resolved()).isFile();
}

bool file::deleteFile() const
{
    // A file that is not there counts as already deleted.
    if (!exists())
        return true;
    return QFile::remove(resolved());
}
