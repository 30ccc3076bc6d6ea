#include "meet/Meet.h"

#include <QDir>

#include <stdexcept>

// The readers and writers of meet files and event files. Until they are in place a meet is
// set up through the dialogs.

// Refuses rather than returning with nothing read: the caller builds a new meet database
// around this call, and a silent return would leave it without its meet row or events while
// the user believes the file was read. The caller's failure path removes the half-built
// database and shows this text.
void Meet::readMeet(const QString &path)
{
    throw std::runtime_error(
        QStringLiteral("The meet file %1 was not read: this version of the program cannot read "
                       "meet files yet. Create the meet with \"Create new meet database w/o "
                       "events\" and set up its events instead.")
            .arg(QDir::toNativeSeparators(path))
            .toLocal8Bit()
            .toStdString());
}

// Refuses for the same reason: a caller that saves the event list must not tell the user a
// meet file was written when nothing was.
void Meet::saveMeet()
{
    throw std::runtime_error(
        QStringLiteral("The meet file was not written: this version of the program cannot "
                       "write meet files yet.")
            .toLocal8Bit()
            .toStdString());
}
