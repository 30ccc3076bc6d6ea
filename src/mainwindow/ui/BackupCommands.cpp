#include "mainwindow/ui/BackupCommands.h"

#include "foundation/AgeGroupList.h"
#include "foundation/AgeListFile.h"
#include "foundation/SetupData.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MeetWorkspace.h"
#include "platform/db/Database.h"
#include "platform/files/Scratch.h"
#include "platform/prompts/Prompter.h"
#include "platform/zip/ZipWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cstring>
#include <stdexcept>

namespace {

// The path a file would have with its folder resolved (links, "..", a relative start), so
// two names of one file compare equal. A folder that does not exist resolves to nothing.
QString resolved(const QString &path)
{
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(info.fileName());
}

// The files of the meet's folder besides its database that the meet's commands read, in the
// order the archive holds them: its settings, the age group lists of the lists by age group,
// the events editor's list of age groups. A meet has those it was given.
QStringList filesBesideTheMeet(const QDir &meetFolder)
{
    QStringList paths;
    for (const char *name : { SetupData::MeetFileName, AgeGroupList::IndivFile,
             AgeGroupList::RelayFile, AgeListFile::FileName })
        paths << meetFolder.filePath(QString::fromLatin1(name));
    return paths;
}

// True when writing the archive at `target` would replace the meet database, a file SQLite
// keeps beside it, or a file of the meet's folder the archive holds.
bool isFileOfTheMeet(const QString &target, const QString &database, const QStringList &beside)
{
    const QString chosen = resolved(target);
    if (chosen.isEmpty())
        return false;
    const QString meet = resolved(database);
    QStringList own { meet, meet + QStringLiteral("-wal"), meet + QStringLiteral("-shm"),
        meet + QStringLiteral("-journal") };
    for (const QString &path : beside)
        own << resolved(path);
    return own.contains(chosen);
}

// "a", "a and b", "a, b and c".
QString spokenList(const QStringList &names)
{
    if (names.size() < 2)
        return names.join(QString());
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ")
        + names.last();
}

QString zipErrorText(const ZipWriter::Result &result)
{
    return QStringLiteral("Zip error: ") + (result.code >= 0 ? QStringLiteral(" ") : QString())
        + QString::number(result.code) + QLatin1Char(' ') + result.text;
}

// Where the backup went and how it is used again: the program opens a meet from its database
// file only, so the user is told what to take out of the archive and where to put it. A new
// folder, because a folder's settings file belongs to every meet in it and the meet open now
// must not be written over.
QString savedText(const QString &target, const QStringList &held)
{
    return QStringLiteral("Zip backup saved as %1; it holds %2. To use it again, unzip it into "
                          "a new, empty folder and open the .sqlite file there with File > Open "
                          "meet database.")
        .arg(QDir::toNativeSeparators(target), spokenList(held));
}

// The archive holds a copy of the meet database taken through the open connection (rows
// still in the write-ahead log included) and the files of the meet's folder its commands read
// (filesBesideTheMeet), so a meet unzipped into a new folder does all the original did; the
// meet is never closed. A file the meet does not have is left out: a meet without any (every
// setting at its default, no lists by age group) is archived as its database alone.
void makeZipBackup(CommandEnvironment &env)
{
    Prompter &prompter = env.prompter;
    Database &db = *env.workspace.database();
    const QFileInfo meet(env.workspace.path());
    const QDir meetFolder = meet.absoluteDir();
    const QStringList beside = filesBesideTheMeet(meetFolder);

    // The chooser asks before it names an existing file.
    const QString target = prompter.saveFileName(QStringLiteral("Make zip backup"),
        QStringLiteral("Zip files (*.zip)"),
        meetFolder.filePath(meet.completeBaseName() + QStringLiteral(".zip")));
    if (target.isEmpty())
        return;
    if (isFileOfTheMeet(target, meet.absoluteFilePath(), beside)) {
        prompter.message(QStringLiteral("%1 is a file of the open meet. A backup cannot be "
                                        "written over it; choose another name for the backup.")
                             .arg(QDir::toNativeSeparators(target)),
            Prompter::OkOnly | Prompter::Exclamation);
        return;
    }

    ZipWriter::Result result;
    QStringList held;
    {
        BusyPointer busy(prompter);
        // What a killed backup left: a copy of the meet, a part of an archive.
        Scratch::sweep(QDir::tempPath());
        Scratch::sweep(QFileInfo(target).absolutePath());
        const Scratch::Folder snapshotFolder(QDir::tempPath());
        if (!snapshotFolder.isValid())
            throw std::runtime_error(
                QStringLiteral("The zip backup was not made: no temporary folder could be made "
                               "for the copy of the meet (%1).")
                    .arg(QString::fromLocal8Bit(std::strerror(snapshotFolder.error())))
                    .toStdString());
        // Stored under the meet database's own name.
        const QString snapshot = snapshotFolder.filePath(meet.fileName());
        try {
            db.backupTo(snapshot);
        } catch (const DbError &e) {
            throw DbError(e.code(), QStringLiteral("The zip backup was not made: ") + e.message());
        }
        ZipWriter zip;
        zip.addFile(snapshot);
        held << meet.fileName();
        for (const QString &path : beside) {
            if (QFileInfo::exists(path)) {
                zip.addFile(path);
                held << QFileInfo(path).fileName();
            }
        }
        result = zip.write(target);
    }
    if (!result.ok())
        prompter.message(zipErrorText(result), Prompter::OkOnly);
    else
        prompter.status(savedText(target, held));
}

} // namespace

void registerBackupCommands(CommandRegistry &registry)
{
    registry.attach(
        QStringLiteral("mnuMakZip"), makeZipBackup, CommandRegistry::Needs::OpenMeetAsItIs);
}
