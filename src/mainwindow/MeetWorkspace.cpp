#include "mainwindow/MeetWorkspace.h"

#include "entries/MeetUpgrade.h"

#include "platform/paths/AppPaths.h"

#include "foundation/SetupData.h"
#include "platform/db/Database.h"
#include "platform/db/MeetFileLock.h"
#include "platform/files/Scratch.h"
#include "platform/prompts/Prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace {
const QString createTitle = QStringLiteral("Create new meet database");

QString errorText(const std::exception &e)
{
    if (const auto *db = dynamic_cast<const DbError *>(&e))
        return db->message();
    return QString::fromUtf8(e.what());
}
} // namespace

MeetWorkspace::MeetWorkspace(Prompter &prompter, Forms &forms)
    : m_prompter(prompter)
    , m_forms(forms)
{ }

MeetWorkspace::~MeetWorkspace()
{
    close();
}

QString MeetWorkspace::path() const
{
    return m_db ? m_db->path() : QString();
}

void MeetWorkspace::open(const QString &path)
{
    const QString notAMeet
        = QStringLiteral("%1 is not a Poolwick meet database, or it is damaged; it was left "
                         "unchanged.")
              .arg(QDir::toNativeSeparators(path));
    // A meet another program has open is refused before anything of it is read: two programs
    // saving into one meet undo each other's work without a word. The meet open here stays open.
    std::shared_ptr<MeetFileLock> claim = heldClaim(path);
    if (!claim)
        claim = MeetFileLock::take(path);
    std::unique_ptr<Database> db;
    try {
        db = Database::open(path);
    } catch (const DbError &e) {
        if (e.code() == DbError::NotADatabase)
            throw DbError(DbError::NotADatabase, notAMeet);
        throw;
    }
    db->holdFile(std::move(claim));
    // Handing over writes (the upgrade of an older meet, the working tables); a file that is
    // not a whole meet database must be turned away before any of that.
    if (!MeetContext::isMeetDatabase(*db))
        throw DbError(DbError::NotADatabase, notAMeet);
    // Every settings object fixes its per-meet settings file when it is made, from the data
    // path recorded then; the model objects below make theirs, so the new meet is recorded
    // first. A failure puts the earlier record back.
    SetupData settings;
    const QString recorded = settings.getDataPath();
    if (!settings.setDataPath(path)) {
        // Unrecorded, the meet would be run on another meet's settings (lanes, lane order,
        // timing) and the next start would reopen the other meet.
        const QString why = settings.lastError();
        settings.setDataPath(recorded);
        throw std::runtime_error(
            QStringLiteral("The meet database %1 could not be recorded as the open meet, so "
                           "its settings cannot be used:\n%2")
                .arg(QDir::toNativeSeparators(path), why)
                .toStdString());
    }
    // Files named without a folder (printouts, ages.dat, debug.log) belong to the open meet,
    // whoever opened it; model objects may resolve such names while they are handed the database.
    const QString previousFolder = AppPaths::currentFolder();
    AppPaths::setCurrentFolder(QFileInfo(path).absolutePath());
    // And so do the settings this program reads from now on, whatever meet another program
    // of the user records as its own in the program-wide file after this.
    const QString previousMeet = SetupData::openMeet();
    SetupData::setOpenMeet(QFileInfo(path).absoluteFilePath());
    try {
        handOver(db);
    } catch (...) {
        SetupData::setOpenMeet(previousMeet);
        settings.setDataPath(recorded);
        AppPaths::setCurrentFolder(previousFolder);
        throw;
    }
    // A run killed while it wrote the meet's settings file left its temporary file beside it,
    // one killed while it wrote a printout its file among the printouts; one that another
    // running program is writing now is held, and stays.
    Scratch::sweep(QFileInfo(path).absolutePath());
    // The "PDF file" printer's folder beside the meet.
    Scratch::sweep(QFileInfo(path).absoluteDir().filePath(QStringLiteral("printouts")));
}

std::shared_ptr<MeetFileLock> MeetWorkspace::heldClaim(const QString &path) const
{
    const MeetFileLock *held = m_db ? m_db->file() : nullptr;
    return held && held->isFile(path) ? m_db->fileClaim() : nullptr;
}

void MeetWorkspace::handOver(std::unique_ptr<Database> &db)
{
    // An older database is brought up to date before any model object reads it.
    MeetUpgrade::run(*db);
    MeetUpgrade::ensureIndexes(*db);
    MeetUpgrade::keepFormerValues(*db);
    auto context = std::make_unique<MeetContext>(*db, m_prompter, m_forms);
    context->handOver(m_measure);

    // The meet before goes, its settings already given over to this one.
    m_context.reset();
    m_db.reset();
    m_db = std::move(db);
    m_context = std::move(context);
}

void MeetWorkspace::close()
{
    // With no meet open the settings are again those of the data path recorded.
    if (m_db && SetupData::openMeet() == QFileInfo(m_db->path()).absoluteFilePath())
        SetupData::setOpenMeet({});
    m_context.reset();
    m_db.reset();
}

QString MeetWorkspace::meetDatabasePath(const QString &chosenFile)
{
    const QFileInfo info(chosenFile);
    QString name = info.fileName();
    static const char *const known[] = { ".sqlite", ".mdb", ".rv6", ".hyv", ".hyx" };
    for (const char *extension : known) {
        if (name.endsWith(QLatin1String(extension), Qt::CaseInsensitive)) {
            name.chop(int(qstrlen(extension)));
            break;
        }
    }
    return QDir(info.absolutePath()).filePath(name + QStringLiteral(".sqlite"));
}

void MeetWorkspace::removeDatabaseFiles(const QString &path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    QFile::remove(path + QStringLiteral("-journal"));
}

void MeetWorkspace::retireOldMeet(const QString &path)
{
    const QString wal = path + QStringLiteral("-wal");
    const QString journal = path + QStringLiteral("-journal");
    // Files beside a name that holds no file are left by a meet deleted long ago.
    bool isDatabase = QFileInfo::exists(path);
    if (isDatabase && (QFileInfo::exists(wal) || QFileInfo::exists(journal))) {
        try {
            // Reading rolls back a journal left by a crash; the last connection to close folds
            // the log into the file and deletes it.
            std::unique_ptr<Database> old = Database::open(path);
            if (old->scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).toInt() != 0)
                throw std::runtime_error("its changes could not be written into it in full");
        } catch (const DbError &e) {
            if (e.code() != DbError::NotADatabase)
                throw;
            // No database: the files beside it hold nothing of a meet.
            isDatabase = false;
        }
    }
    if (isDatabase && QFileInfo::exists(wal))
        throw std::runtime_error("its changes could not be written into it in full");
    QFile::remove(wal);
    QFile::remove(journal);
    QFile::remove(path + QStringLiteral("-shm"));
}

void MeetWorkspace::buildAt(const QString &path, const MeetFiller &fillMeet)
{
    std::unique_ptr<Database> db = Database::create(path);
    {
        // Declared after the database, so destroyed before it.
        auto context = std::make_unique<MeetContext>(*db, m_prompter, m_forms);
        Transaction tx(*db);
        context->createTables();
        if (fillMeet)
            fillMeet(context->meet);
        tx.commit();
    }
    // The file is renamed over the meet it replaces without its write-ahead log, so every
    // page must be in the file itself first. Closing folds the log in only when nothing stops
    // it (a full disk, another connection); a fold that did not complete fails the build.
    const QVariant busy = db->scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    if (busy.toInt() != 0)
        throw std::runtime_error("the new database could not be written out in full");
    db.reset();
}

bool MeetWorkspace::createMeetDatabase(const QString &targetPath, const MeetFiller &fillMeet)
{
    const QFileInfo target(targetPath);
    const QString folder = target.absolutePath();
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir()) {
        m_prompter.message(QStringLiteral("The folder %1 does not exist, so the meet database "
                                          "%2 was not created.")
                               .arg(QDir::toNativeSeparators(folder), target.fileName()),
            Prompter::OkOnly | Prompter::Exclamation, createTitle);
        return false;
    }
    if (!folderInfo.isWritable()) {
        m_prompter.message(QStringLiteral("You may not write in the folder %1, so the meet "
                                          "database %2 was not created.")
                               .arg(QDir::toNativeSeparators(folder), target.fileName()),
            Prompter::OkOnly | Prompter::Exclamation, createTitle);
        return false;
    }
    // The meet being replaced is held from here to the rename, so no other program opens it
    // meanwhile; one that has it open now refuses the replacement.
    std::shared_ptr<MeetFileLock> targetClaim;
    if (target.exists()) {
        try {
            targetClaim = heldClaim(targetPath);
            if (!targetClaim)
                targetClaim = MeetFileLock::take(targetPath);
        } catch (const DbError &e) {
            m_prompter.message(e.message(), Prompter::OkOnly | Prompter::Exclamation, createTitle);
            return false;
        }
        const int answer = m_prompter.message(
            QStringLiteral("A meet database named %1 already exists in %2.\n"
                           "Replace it with the new meet? Everything in it will be lost.")
                .arg(target.fileName(), QDir::toNativeSeparators(folder)),
            Prompter::YesNo | Prompter::Exclamation | Prompter::DefaultButton2, createTitle);
        if (answer != Prompter::Yes)
            return false;
    }

    BusyPointer busy(m_prompter);
    // A build cut off by a crash or a power cut leaves its hidden files behind; a new build of
    // the same meet clears them, so they never pile up in the meets folder.
    // The meet's name is matched as plain text: "[" or "?" in it are the user's characters.
    const QRegularExpression ownLeftover(
        QStringLiteral("^\\.%1\\.[0-9a-f]{8}\\.building(-wal|-shm|-journal)?$")
            .arg(QRegularExpression::escape(target.completeBaseName())));
    const QStringList building = QDir(folder).entryList(
        { QStringLiteral(".*.building*") }, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : building) {
        if (ownLeftover.match(name).hasMatch())
            QFile::remove(QDir(folder).filePath(name));
    }
    // A hidden name in the same folder, so the final rename stays on one file system.
    const QString temporary = QDir(folder).filePath(
        QStringLiteral(".%1.%2.building")
            .arg(target.completeBaseName())
            .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    try {
        buildAt(temporary, fillMeet);
    } catch (const std::exception &e) {
        removeDatabaseFiles(temporary);
        // The filler has told the user already why it stopped.
        if (dynamic_cast<const ReportedFailure *>(&e))
            return false;
        m_prompter.message(QStringLiteral("The meet database %1 could not be created:\n%2")
                               .arg(QDir::toNativeSeparators(targetPath), errorText(e)),
            Prompter::OkOnly | Prompter::Critical, createTitle);
        return false;
    }

    // The meet open now may be the very file being replaced; its connection must be gone
    // before the new file takes the name.
    const QString previous = path();
    close();
    QString failure;
    try {
        retireOldMeet(targetPath);
    } catch (const std::exception &e) {
        failure = QStringLiteral("The meet database %1 was left as it was; it could not be "
                                 "replaced:\n%2")
                      .arg(QDir::toNativeSeparators(targetPath), errorText(e));
    }
    if (failure.isEmpty()) {
        std::error_code ec;
        std::filesystem::rename(std::filesystem::path(QFile::encodeName(temporary).toStdString()),
            std::filesystem::path(QFile::encodeName(targetPath).toStdString()), ec);
        if (ec)
            failure = QStringLiteral("The meet database %1 could not be put in place:\n%2")
                          .arg(QDir::toNativeSeparators(targetPath),
                              QString::fromLocal8Bit(ec.message().c_str()));
    }
    // Released before any meet is opened: the claim would refuse this program's own open.
    targetClaim.reset();
    if (!failure.isEmpty()) {
        removeDatabaseFiles(temporary);
        m_prompter.message(failure, Prompter::OkOnly | Prompter::Critical, createTitle);
        if (!previous.isEmpty()) {
            try {
                open(previous);
            } catch (const std::exception &) {
                // The earlier meet could not be reopened; the window goes on with none.
            }
        }
        return false;
    }

    try {
        open(targetPath);
    } catch (const std::exception &e) {
        m_prompter.message(QStringLiteral("The new meet database %1 could not be opened:\n%2")
                               .arg(QDir::toNativeSeparators(targetPath), errorText(e)),
            Prompter::OkOnly | Prompter::Critical, createTitle);
        return false;
    }
    return true;
}
