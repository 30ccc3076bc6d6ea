#pragma once

#include <QString>

// Where the program's files live on this platform.
//  - programDataDir: $POOLWICK_HOME when set, else ~/.config/poolwick; made when missing.
//    Holds the program-wide and shared settings files and the user's copies of shipped files.
//  - shippedFile: a file the program ships (lsclist.dat, the help page): the data folder's
//    copy when there is one, else the one installed beside the program.
//  - defaultMeetsDir: ~/poolwick/meets/ (the meets folder of $POOLWICK_HOME when that is set),
//    made when first used.
//  - currentFolder: the folder of the open meet database, or the data folder while no meet is
//    open. Files named without a folder resolve against it; the process itself never
//    changes its working directory.
namespace AppPaths {
QString programDataDir();
QString shippedFile(const QString &name);
QString defaultMeetsDir();
QString currentFolder();
void setCurrentFolder(const QString &folder);   // "" returns to the data folder
// A file named without a folder, in the current folder. A name that holds a folder already
// (absolute) is returned unchanged.
QString inCurrentFolder(const QString &fileName);
// A file of `folder` named by one name component made from user text (a meet's name): the
// name is never read as a path of its own, so a leading ":" (Qt's resource prefix) or "/"
// keeps the file in the folder.
QString fileInFolder(const QString &folder, const QString &name);
// User text (a meet's name) made one file-name component, whole wherever a file system takes
// it: "/" and what the file systems of USB sticks and shared folders refuse (\ : * ? " < > |
// and control characters: TAB, CR, LF, BEL, ESC ...) become "-"; leading and trailing dots
// and blanks go (a hidden file, a climb out of the folder; refused there too); a text longer
// than maxBytes in its encoded form is cut by whole characters. "" when nothing is left.
QString fileNameOf(const QString &text, qsizetype maxBytes);
// The longest name a file of `folder` may have, in bytes of its encoded form: what the
// folder's file system says, else 255 (the limit of the common ones) when it cannot tell,
// as for a folder not made yet.
int maxFileNameBytes(const QString &folder);
} // namespace AppPaths
