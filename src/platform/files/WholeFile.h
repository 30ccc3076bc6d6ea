#pragma once

#include <QByteArray>
#include <QString>

// Whole files, read and written at once.
//
// Writing: the bytes go to a temporary file in the target's folder (a Scratch::File, so a
// killed run's leftover is recognised and swept) that is then renamed over the target. Every
// write and the close are checked, and nothing is renamed unless all of them succeeded, so
// afterwards the target is either byte for byte what it was (or absent) or holds exactly the
// new bytes, never a part of them: a full disk fails the call and leaves the old file. A
// target that is a symbolic link is written through the link.
//
// Reading: every file that comes from outside the program (a meet file, a club list, an age
// group list, a records file, an interchange file, a settings file of the older version) is
// read through read(), which refuses at once anything that is not a regular file (a named
// pipe or a device would block the program forever) and anything larger than the caller's
// bound, before a byte is read.
namespace WholeFile {

// On failure returns false and, when error is given, puts the system's reason in *error.
// The new bytes are synced to the disk before the rename, and the folder after it.
bool write(const QString &path, const QByteArray &bytes, QString *error);

// The same temporary file and rename, and the same failures, without syncing to the disk: a
// crash of the program never leaves a part of the new bytes, but after a power cut the file
// may hold its old bytes or, on some file systems, none. Only for output the program can make
// again at any time (the web pages), where a sync per file costs more than making the file.
bool writeUnsynced(const QString &path, const QByteArray &bytes, QString *error);

enum class ReadStatus {
    Ok,
    Missing, // no such file
    NotAFile, // a folder, a named pipe, a device, a socket
    TooLarge, // larger than the bound
    Unreadable, // permissions or an input/output error
};

struct ReadResult
{
    ReadStatus status = ReadStatus::Missing;
    QByteArray bytes; // the whole file when status is Ok, else empty
    QString reason; // the system's reason when status is Unreadable
    bool cut = false; // readStart only: the file goes on past the bytes read

    bool ok() const { return status == ReadStatus::Ok; }
};

// Reads the whole of a regular file of at most maxBytes bytes. Never blocks on a file that is
// not a regular one, and never reads more than maxBytes + 1 bytes even when the file grows
// while it is read (a file that grew past the bound reads as TooLarge).
ReadResult read(const QString &path, qint64 maxBytes);

// The same checks and reading, except that a file larger than maxBytes is not refused: its
// first maxBytes bytes are read and `cut` is set. For readers with a cut rule of their own
// (settings files are read as far as the bound) and for a look at a file's header.
ReadResult readStart(const QString &path, qint64 maxBytes);

// The message a user sees for a failed read, naming the file as `what` ("The club list",
// "The records file") followed by its path. Empty for Ok.
QString describe(const ReadResult &result, const QString &what, const QString &path);

// One decoding rule for text from outside: UTF-8 when the whole of it is valid UTF-8 (a
// leading byte-order mark dropped), else Windows-1252.
QString decodeText(const QByteArray &bytes);

} // namespace WholeFile
