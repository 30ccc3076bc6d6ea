#pragma once

#include <QString>

// A path split into folder, root name and extension, with tests on the file it names.
// Folders are separated by "/" only. A relative path names a file in the current folder
// (the open meet's folder; see AppPaths::inCurrentFolder) when it is tested or deleted.
class file
{
public:
    // Keeps the path and splits it: the folder is everything up to and including the last
    // "/" ("" when there is none); of the file name, the root is the part before the first
    // "." and the extension the part after it ("a.b.c" has root "a" and extension "b.c"). A
    // file name without "." is all root, with an empty extension.
    void setFile(const QString &path);
    QString getFile() const { return m_path; }
    QString pathName() const { return m_folder; } // with its trailing "/"
    QString rootName() const { return m_root; }
    QString Extension() const { return m_extension; } // without the point
    // True when the path holds no "*" and names an existing file (not a folder).
    bool exists() const;
    // Deletes the file when exists() is true. False when the file was there and could not be
    // deleted (in use, a read-only folder); true otherwise.
    bool deleteFile() const;

private:
    QString resolved() const;

    QString m_path;
    QString m_folder;
    QString m_root;
    QString m_extension;
};
