#pragma once

#include <QString>

#include <memory>

// The claim of one program on one meet file: an advisory lock held on the file itself for as
// long as this object lives, and the identity (device and inode) of the file it was taken on.
//
// The lock is an open-file-description lock on one byte of the page SQLite keeps free for its
// own locks, past the bytes SQLite locks, so it never meets SQLite's locks. It belongs to this
// object's descriptor, not to the process: a second claim on the same file conflicts even in
// the same process, and the lock goes with the process, however that ends (a crash or a kill
// leaves nothing stale behind). A file system that keeps no such locks is used unlocked.
//
// Closing any descriptor of a file drops every record lock the process holds on it, SQLite's
// own among them, so a claim's descriptor is closed only when the last connection holding the
// claim is gone: a meet opened again shares the one claim object (std::shared_ptr) instead of
// opening the file once more.
class MeetFileLock
{
public:
    ~MeetFileLock();
    MeetFileLock(const MeetFileLock &) = delete;
    MeetFileLock &operator=(const MeetFileLock &) = delete;

    // Claims the meet file at path. Throws DbError(MeetInUse) naming the file when another
    // program (or another claim of this one) holds it. A path that names no regular file that
    // can be opened for writing gets no claim (null): opening the meet then says what is wrong.
    static std::unique_ptr<MeetFileLock> take(const QString &path);

    // True while the path still names the file the claim was taken on: false once that file
    // was deleted, renamed or replaced by another file of the same name.
    bool stillAtPath() const;
    // True when path names the same file as this claim.
    bool isFile(const QString &path) const;

    QString path() const { return m_path; }

private:
    MeetFileLock(int fd, const QString &path);

    int m_fd = -1;
    QString m_path;
    unsigned long long m_device = 0;
    unsigned long long m_inode = 0;
};
