#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

namespace OlderData {

// A file of the older version's data folder (teamlist.dat, Rivo5.ini). That version ran where
// TEAMLIST.DAT and teamlist.dat are one file, and a folder copied from there keeps whichever
// case it had: the exact name first, else any file whose name differs only in case.
inline QString file(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    if (!dir.exists(name)) {
        const QStringList found = dir.entryList({ name }, QDir::Files);
        if (!found.isEmpty())
            return dir.filePath(found.first());
    }
    return dir.filePath(name);
}

} // namespace OlderData
