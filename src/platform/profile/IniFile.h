#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

// Settings files of sections and keys ("[Section]" lines, "key=value" lines), UTF-8. A file
// that is no valid UTF-8 (one of the older version) is read as Windows-1252.
//
// Matching: section and key names compare without regard to case and to blanks around them.
// The first section of a name and the first key of a name within it are the ones read and
// written. Values are returned as stored between the "=" and the line end, blanks around
// them removed; callers apply their own length rules. No comment or quote syntax: a value
// is text, stored as given.
//
// Reads are cheap: each file's parsed content is cached per process and checked against the
// file's size and modification time on every read, so a change made by another program is
// seen at the next read; writes go through the cache.
//
// Writes happen at once, through a temporary file renamed over the old one (WholeFile::write),
// so a failed or interrupted write, a full disk included, leaves the previous file byte for
// byte. Each write reads the file afresh and replaces it under an advisory lock on a file
// beside it (".<name>.lock", there only while a write lasts), so that writes of several
// programs to one file never undo each other. CR, LF and NUL are stripped from the
// section, key and value before writing, "]" from the section and "=" and "[" from the key, so
// that no written value can make or change another key or section.
//
// Only the first 8 MiB of a file are read (a settings file is a few kilobytes); a longer file
// is never written, so that what lies past that point is not lost.
//
// Single-threaded use is expected; the cache is guarded all the same.
namespace IniFile {

// The value of the key, or `fallback` when the file, the section or the key is missing.
QString read(
    const QString &path, const QString &section, const QString &key, const QString &fallback);

// Writes one value, making the file, the section and the key when needed. Returns false when
// the file could not be written (folder missing, file or folder read-only, disk full); the
// file is then unchanged. `error`, when given, receives a message for the user.
bool write(const QString &path, const QString &section, const QString &key, const QString &value,
    QString *error = nullptr);
// Writes several keys of one section in one write of the file: all of them or, on a failure
// or a kill, none.
bool write(const QString &path, const QString &section,
    const QList<std::pair<QString, QString>> &values, QString *error = nullptr);

// Forgets every cached file (tests that change files behind the cache's back within one
// clock tick use it).
void clearCache();

// Tests see which settings a piece of code reads: while a watcher is set, every read calls it
// with the file, section and key asked for. Returns the watcher set before; an empty one
// stops watching.
using ReadWatcher
    = std::function<void(const QString &path, const QString &section, const QString &key)>;
ReadWatcher watchReads(ReadWatcher watcher);

// The file as it is now, kept in a temporary file beside it, so that a change written after can
// be taken back on a full disk: the copy takes its room on the disk when it is made, and
// putting it back is a rename, which needs none. The destructor removes the copy unless it was
// put back; a killed run leaves it to Scratch::sweep.
class KeptCopy
{
public:
    explicit KeptCopy(const QString &path);
    ~KeptCopy();
    KeptCopy(const KeptCopy &) = delete;
    KeptCopy &operator=(const KeptCopy &) = delete;

    // False when the copy could not be made (error() says why): nothing can be put back.
    bool isValid() const { return m_valid; }
    QString error() const { return m_error; }
    // Puts the file back as it was kept (a file that was missing is removed again). False when
    // that failed; error() says why.
    bool putBack();

private:
    struct Copy;
    QString m_path;
    bool m_existed = false;
    bool m_valid = false;
    QString m_error;
    std::unique_ptr<Copy> m_copy;
};

} // namespace IniFile
