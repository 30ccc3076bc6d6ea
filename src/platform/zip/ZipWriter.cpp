#include "platform/zip/ZipWriter.h"

#include "platform/files/Scratch.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// libzip's code and description for a failure with the system's reason `systemError` (0:
// none).
ZipWriter::Result failure(int code, int systemError = 0)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_error_set(&error, code, systemError);
    ZipWriter::Result result { code, QString::fromUtf8(zip_error_strerror(&error)) };
    zip_error_fini(&error);
    return result;
}

ZipWriter::Result failure(zip_t *archive)
{
    zip_error_t *error = zip_get_error(archive);
    return { zip_error_code_zip(error), QString::fromUtf8(zip_error_strerror(error)) };
}

bool syncToDisk(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    const int reason = errno;
    ::close(fd);
    errno = reason;
    return synced;
}

// Takes the entries into a new archive at `temporary` (a name not yet taken) and writes it.
ZipWriter::Result writeArchive(const QByteArray &temporary, const QStringList &sources)
{
    int openError = 0;
    zip_t *archive = zip_open(temporary.constData(), ZIP_CREATE | ZIP_EXCL, &openError);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, openError);
        ZipWriter::Result result { openError, QString::fromUtf8(zip_error_strerror(&error)) };
        zip_error_fini(&error);
        return result;
    }
    for (const QString &source : sources) {
        const QFileInfo info(source);
        // libzip would wait forever on a pipe, and a folder has no bytes to store.
        if (!info.exists() || !info.isFile()) {
            zip_discard(archive);
            ZipWriter::Result result = failure(ZIP_ER_OPEN, info.exists() ? 0 : ENOENT);
            if (info.exists())
                result.text += QStringLiteral(": %1 is not a file").arg(source);
            return result;
        }
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t *file
            = zip_source_file_create(QFile::encodeName(source).constData(), 0, 0, &error);
        if (!file) {
            ZipWriter::Result result { zip_error_code_zip(&error),
                QString::fromUtf8(zip_error_strerror(&error)) };
            zip_error_fini(&error);
            zip_discard(archive);
            return result;
        }
        zip_error_fini(&error);
        if (zip_file_add(archive, info.fileName().toUtf8().constData(), file, ZIP_FL_ENC_UTF_8)
            < 0) {
            zip_source_free(file);
            const ZipWriter::Result result = failure(archive);
            zip_discard(archive);
            return result;
        }
    }
    if (zip_close(archive) != 0) {
        const ZipWriter::Result result = failure(archive);
        zip_discard(archive);
        return result;
    }
    return {};
}

} // namespace

ZipWriter::Result ZipWriter::write(const QString &path) const
{
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    // libzip builds the archive in a temporary file of its own beside the name it is given;
    // inside a folder of ours, that file too is swept should the program be killed meanwhile.
    const Scratch::Folder work(info.absolutePath());
    if (!work.isValid())
        return failure(ZIP_ER_TMPOPEN, work.error());
    const QByteArray temporary = QFile::encodeName(work.filePath(info.fileName()));

    Result result = writeArchive(temporary, m_sources);
    if (result.ok() && !syncToDisk(temporary))
        result = failure(ZIP_ER_WRITE, errno);
    if (result.ok() && ::rename(temporary.constData(), target.constData()) != 0)
        result = failure(ZIP_ER_RENAME, errno);
    return result;
}
