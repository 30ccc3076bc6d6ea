#pragma once

#include "foundation/AgeGroup.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The events editor's list of age groups, the file "ages.dat" in the current folder: one group
// per line, CR LF ended, each written as its lowest and highest age in the print form of
// numbers joined by ", " (" 11 ,  12 "). Any group text the age parser reads is accepted in
// the file; a line it does not recognise (an empty line among them) is passed over.
class AgeListFile
{
public:
    static constexpr const char *FileName = "ages.dat";
    // Far beyond any real list; a larger file is refused rather than read.
    static constexpr qint64 MaxBytes = 1 << 20;

    // The file in the current folder, or another path (tests).
    AgeListFile();
    explicit AgeListFile(const QString &path);

    QString path() const { return m_path; }

    enum class Status { Read, Missing, Failed };
    // Reads the groups in file order. Missing: no such file, the list is empty. Failed: the
    // file could not be read; *error says why.
    Status read(QList<AgeGroup> *groups, QString *error = nullptr) const;
    // The file's bytes for the groups.
    static QByteArray format(const QList<AgeGroup> &groups);
    // Writes the whole file (temporary file and rename); false with *error when that failed,
    // the earlier file then unchanged.
    bool write(const QList<AgeGroup> &groups, QString *error = nullptr) const;

private:
    QString m_path;
};
