/*
 * Works out where the program's files live: a data folder from POOLWICK_HOME or the home folder,
 * shipped files looked up in that folder, then beside the executable, then in the build-time share
 * folder, and a meets folder. It also keeps a process-wide current folder that bare file names
 * resolve against, turns user text into a single file-name component, and asks the file system for
 * its name-length limit. g_currentFolder is the only shared state.
 */
#include "platform/paths/AppPaths.h"

#include "platform/text/Characters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

#include <unistd.h>

namespace {
// Empty while no meet is open, and currentFolder then falls back to the data folder.
QString g_currentFolder;

// A failed mkpath is not reported: the cleaned path comes back whether or not the folder exists.
QString ensureDir(const QString &path)
{
    QDir().mkpath(path);
    return QDir::cleanPath(path);
}
} // namespace

namespace AppPaths {

QString programDataDir()
{
    const QString home = qEnvironmentVariable("POOLWICK_HOME");
    if (!home.isEmpty())
        return ensureDir(home);
    return ensureDir(QDir::homePath() + QStringLiteral("/.config/poolwick"));
}

QString shippedFile(const QString &name)
{
    const QString own = programDataDir() + QLatin1Char('/') + name;
    if (QFileInfo::exists(own))
        return own;
    const QString appDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                        : QString();
    if (!appDir.isEmpty()) {
        const QString installed = appDir + QStringLiteral("/../share/poolwick/") + name;
        if (QFileInfo::exists(installed))
            return QDir::cleanPath(installed);
    }
    // The last resort is returned even when no file is there, so callers may get a path that does
    // not exist.
    return QStringLiteral(POOLWICK_SHARE_DIR) + QLatin1Char('/') + name;
}

QString defaultMeetsDir()
{
    // A private program home (a second installation, or a test run) keeps its meets with it.
    const QString home = qEnvironmentVariable("POOLWICK_HOME");
    if (!home.isEmpty())
        return ensureDir(home + QStringLiteral("/meets"));
    return ensureDir(QDir::homePath() + QStringLiteral("/poolwick/meets"));
}

QString currentFolder()
{
    if (!g_currentFolder.isEmpty())
        return g_currentFolder;
    return programDataDir();
}

void setCurrentFolder(const QString &folder)
{
    g_currentFolder = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

QString inCurrentFolder(const QString &fileName)
{
    if (QFileInfo(fileName).isAbsolute())
        return fileName;
    return currentFolder() + QLatin1Char('/') + fileName;
}

QString fileInFolder(const QString &folder, const QString &name)
{
    // The name is appended as text rather than through QDir::filePath, so a leading "/" or ":" in
    // it stays inside the folder.
    QString base = QDir(folder).absolutePath();
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + name;
}

QString fileNameOf(const QString &text, qsizetype maxBytes)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString name = Characters::wellFormed(text);
    for (QChar &c : name) {
        if (refused.contains(c) || c.category() == QChar::Other_Control)
            c = QLatin1Char('-');
    }
    const auto trim = [](QString &t) {
        const auto dropped = [](QChar c) { return c == QLatin1Char('.') || c.isSpace(); };
        while (!t.isEmpty() && dropped(t.front()))
            t.remove(0, 1);
        while (!t.isEmpty() && dropped(t.back()))
            t.chop(1);
    };
    trim(name);
    // Characters are dropped from the end until the encoded form fits; a 300-byte name with
    // maxBytes 255 loses characters until at most 255 bytes remain. The second trim removes dots
    // or blanks that the cut left at the end.
    while (!name.isEmpty() && QFile::encodeName(name).size() > maxBytes)
        name = Characters::left(name, name.size() - 1);
    trim(name);
    return name;
}

int maxFileNameBytes(const QString &folder)
{
    const long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    // pathconf gives -1 for a missing folder or an unknown limit, and 255 is used then; a reported
    // limit is capped at 4096.
    return limit > 0 ? int(std::min<long>(limit, 4096)) : 255;
}

} // namespace AppPaths
