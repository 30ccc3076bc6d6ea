#pragma once

#include <QString>
#include <QTemporaryDir>

#include <sys/resource.h>

// A folder whose disk can be made full, for what writers do when the disk fills up.
//
// When the tests run as root, the folder is a small tmpfs mounted for the test (unmounted by
// the destructor) and fill() takes all its free space: writes there then fail with ENOSPC,
// as on a real full disk, while new (empty) files can still be made. Where mounting is not
// allowed, the folder is an ordinary one and fill() limits every file the process writes to
// no byte at all (RLIMIT_FSIZE, SIGXFSZ ignored): writes then fail with EFBIG at the same
// point. Files written before fill() stay readable; release() (or the destructor) undoes it.
class FullDisk
{
public:
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_path; }
    QString filePath(const QString &name) const;
    // How the disk is made full, for test traces.
    const char *kind() const { return m_mounted ? "full tmpfs" : "file size limit"; }
    // False when the size limit stands in: it holds for every file of the process, so a test
    // whose code writes elsewhere while the disk is full (a meet database) cannot use it.
    bool isOwnFileSystem() const { return m_mounted; }

    // Takes the free space, all of it or all but `room` bytes (whole pages of 4096 bytes):
    // with room left, a write that reaches past it is cut short there, as on a disk that
    // fills up in the middle of a file.
    void fill(qint64 room = 0);
    void release();

    // What `action` returns, run with the disk full.
    template<typename Action>
    auto whileFull(Action action)
    {
        fill();
        auto result = action();
        release();
        return result;
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
    bool m_mounted = false;
    bool m_filled = false;
    rlimit m_savedLimit = {};
    void (*m_savedHandler)(int) = nullptr;
};
