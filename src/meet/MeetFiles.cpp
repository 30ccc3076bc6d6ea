#include "meet/Meet.h"

// The readers and writers of meet files and event files. Until they are in place a meet is
// set up through the dialogs: reading adds nothing and writing writes nothing.

void Meet::readMeet(const QString &path)
{
    Q_UNUSED(path);
}

void Meet::saveMeet() { }
