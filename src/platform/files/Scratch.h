#pragma once

#include <QByteArray>
#include <QString>

// The program's temporary files and folders: the new bytes of a file before they are renamed
// over it, a zip archive being built, the copy of the meet a backup stores.
//
// Each is made under a name that marks it as ours (".poolwick-tmp-" and random letters) and is
// held by an advisory lock (flock) for as long as it is in use; the lock dies with the process.
// A killed run therefore leaves something that sweep() recognises as abandoned, and sweep()
// never takes one that a running program (this one or another) still holds.
namespace Scratch {

inline constexpr char NamePrefix[] = ".poolwick-tmp-";

// A new, empty file in `folder`, open for writing and locked. The destructor removes the file
// unless release() was called after it was renamed away, then drops the lock.
class File
{
public:
    explicit File(const QByteArray &folder);
    ~File();
    File(const File &) = delete;
    File &operator=(const File &) = delete;

    bool isValid() const { return m_fd >= 0; }
    int error() const { return m_error; } // errno when not valid
    int fd() const { return m_fd; }
    const QByteArray &path() const { return m_path; }

    // Closes the descriptor written through, keeping the lock: 0, or the errno of a failed
    // close (a file system that reports write failures only then).
    int closeForWriting();
    // The file was renamed to its final name: nothing is removed.
    void release() { m_path.clear(); }

private:
    int m_fd = -1;
    int m_lock = -1;
    int m_error = 0;
    QByteArray m_path;
};

// A new, empty folder in `parent`, locked. The destructor removes it with all it holds.
class Folder
{
public:
    explicit Folder(const QString &parent);
    ~Folder();
    Folder(const Folder &) = delete;
    Folder &operator=(const Folder &) = delete;

    bool isValid() const { return m_lock >= 0; }
    int error() const { return m_error; } // errno when not valid
    QString path() const { return m_path; }
    QString filePath(const QString &name) const;

private:
    int m_lock = -1;
    int m_error = 0;
    QString m_path;
};

// Removes from `folder` every temporary file or folder of ours that no running program holds
// (left by a run that was killed or lost its power). Anything else, and anything owned by
// another user, is left alone. A missing or unreadable folder is no failure.
void sweep(const QString &folder);

} // namespace Scratch
