/*
 * Tests ZipWriter, which uses libzip. A successful write must store each added file under its bare
 * name with its exact bytes and replace an archive already at the target; this is checked by
 * reading the archive back through ZipListing. Each failing case must leave the old archive and
 * the folder listing unchanged, and report libzip's ZIP_ER code and the start of its message.
 */
#include "platform/zip/ZipWriter.h"

#include "support/ZipListing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zip.h>

#include <sys/stat.h>

namespace {

QString putFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Truncate lets this replace bytes in a file that is already there.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    EXPECT_EQ(file.write(bytes), bytes.size());
    return path;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // An unreadable file gives empty bytes, which never equal the old archive's content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

// Files from different folders are stored under their bare names, byte for byte, and an
// archive already there is replaced whole.
TEST(ZipWriterTest, StoresFilesUnderTheirBareNamesAndReplacesAnOldArchive)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("meet")));
    // Compressible and incompressible bytes, a name with a blank and a non-ASCII letter.
    QByteArray noise(70000, '\0');
    // A formula taken mod 251 gives bytes that compress poorly, which covers the path where data
    // is stored nearly as it is; for example, i = 1 gives 138.
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + i / 13) % 251);
    const QString database
        = putFile(dir.filePath(QStringLiteral("meet/Städtisch Open.sqlite")), noise);
    // Two hundred repeats of one short line compress well, which covers the other path.
    const QString settings = putFile(dir.filePath(QStringLiteral("rivo6.ini")),
        QByteArray("[Meet]\r\nLanes= 8\r\n").repeated(200));
    const QString target
        = putFile(dir.filePath(QStringLiteral("backup.zip")), QByteArray("an old archive"));

    ZipWriter zip;
    zip.addFile(database);
    zip.addFile(settings);
    const ZipWriter::Result result = zip.write(target);
    ASSERT_TRUE(result.ok()) << result.code << " " << result.text.toStdString();

    const ZipListing listing = ZipListing::read(target);
    ASSERT_TRUE(listing.error.isEmpty()) << listing.error.toStdString();
    // Names come back in the order they were added, with the meet/ folder dropped.
    EXPECT_EQ(listing.names(),
        (QStringList { QStringLiteral("Städtisch Open.sqlite"), QStringLiteral("rivo6.ini") }));
    EXPECT_EQ(listing.bytes(QStringLiteral("Städtisch Open.sqlite")), noise);
    EXPECT_EQ(listing.bytes(QStringLiteral("rivo6.ini")), fileBytes(settings));
    // Only the archive and its sources remain, so no temporary file was left.
    EXPECT_EQ(namesIn(dir.path()),
        (QStringList {
            QStringLiteral("backup.zip"), QStringLiteral("meet"), QStringLiteral("rivo6.ini") }));
}

// Whatever fails, an archive already at the target keeps its bytes, no temporary file is
// left, and the failure carries libzip's code and text.
TEST(ZipWriterTest, AFailedWriteLeavesTheTargetAsItWas)
{
    QTemporaryDir dir;
    const QString source = putFile(dir.filePath(QStringLiteral("meet.sqlite")), "meet");
    const QString archive = putFile(dir.filePath(QStringLiteral("old.zip")), "old archive");
    const QString folderTarget = dir.filePath(QStringLiteral("taken.zip"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.zip")));
    const QString pipe = dir.filePath(QStringLiteral("pipe.ini"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QStringList before = namesIn(dir.path());

    struct Case
    {
        const char *what;
        QStringList sources;
        QString target;
        int code;
        // The text is matched as a prefix, since libzip may add detail after it.
        const char *text;
    } cases[] = {
        { "target in a folder that does not exist", { source },
            dir.filePath(QStringLiteral("gone/backup.zip")), ZIP_ER_TMPOPEN,
            "Failure to create temporary file: No such file or directory" },
        { "a folder named like the target", { source }, folderTarget, ZIP_ER_RENAME,
            "Renaming temporary file failed: Is a directory" },
        { "a missing file to store", { source, dir.filePath(QStringLiteral("rivo6.ini")) }, archive,
            ZIP_ER_OPEN, "Can't open file: No such file or directory" },
        // A pipe would keep the writer waiting for a writer at the other end forever.
        { "a pipe to store", { pipe }, archive, ZIP_ER_OPEN, "Can't open file" },
        { "a folder to store", { dir.filePath(QStringLiteral("taken.zip")) }, archive, ZIP_ER_OPEN,
            "Can't open file" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ZipWriter zip;
        for (const QString &path : c.sources)
            zip.addFile(path);
        const ZipWriter::Result result = zip.write(c.target);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.code, c.code);
        EXPECT_TRUE(result.text.startsWith(QLatin1String(c.text))) << result.text.toStdString();
        // The old archive is checked in every case, including those that target another path.
        EXPECT_EQ(fileBytes(archive), QByteArray("old archive"));
        EXPECT_EQ(namesIn(dir.path()), before);
        // A failed rename must not leave the temporary file inside the folder named like the
        // target.
        EXPECT_TRUE(namesIn(folderTarget).isEmpty());
    }
}
