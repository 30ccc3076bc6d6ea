#pragma once

#include <QString>
#include <QStringList>

// The federation's committee codes that the club, meet set-up and results export dialogs
// offer: the lines of the shipped file "lsclist.dat", read through one bound.
namespace LscList {

// A committee list is a few hundred short lines; a file far larger is no such list.
constexpr qint64 MaxBytes = 256 * 1024;

struct Lines
{
    QStringList lines; // every line as it stands; empty lines at the end dropped
    QString error; // why the file was not read, for the user; empty when read or missing
};

// A missing file gives no lines and no error (the code is then typed); a file over the bound,
// or one that cannot be read, gives no lines and says so.
Lines read();

} // namespace LscList
