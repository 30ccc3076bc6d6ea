#pragma once

#include <QString>
#include <QStringList>

// Writes a standard zip archive of whole files (libzip), each entry stored under the bare
// name of its file, without folders.
//
// The archive is written into a new temporary folder in the target's folder (a Scratch::Folder),
// synced to the disk and renamed over the target only when complete: after a failure the
// target is what it was (or absent) and no temporary file is left behind; after a kill, the
// next Scratch::sweep of the folder removes the leftover.
class ZipWriter
{
public:
    // The outcome of write(): code 0 for success, otherwise libzip's error code (ZIP_ER_*)
    // and libzip's description of it, with the system's reason where there is one ("Failure
    // to create temporary file: No such file or directory").
    struct Result
    {
        int code = 0;
        QString text;

        bool ok() const { return code == 0; }
    };

    // Adds the file at sourcePath, stored under its bare file name. The file is read by
    // write(); it must then be a regular file (a folder, a pipe or a device is refused).
    void addFile(const QString &sourcePath) { m_sources << sourcePath; }

    Result write(const QString &path) const;

private:
    QStringList m_sources;
};
