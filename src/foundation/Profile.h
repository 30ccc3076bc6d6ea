#pragma once

#include <QList>
#include <QString>

#include <utility>

// One settings file: reads or writes one value of one section (file format and matching rules
// in platform/profile/IniFile.h). Reading returns the value, or the default when the file or
// key is missing, cut at its first NUL, cut to 79 characters and trimmed of blanks.
class Profile
{
public:
    // A name without a folder names a file in the program data folder.
    void setFilename(const QString &name);
    QString filename() const { return m_filename; }

    QString getProfile(
        const QString &section, const QString &key, const QString &defaultValue) const;
    // As getProfile, without the cut at MaxValueLength: for settings that hold a folder or a
    // file path, which a cut would turn into another file.
    QString getPathProfile(
        const QString &section, const QString &key, const QString &defaultValue) const;
    // Writes at once. CR, LF and NUL in the value are dropped (they could otherwise start
    // another key or section). Returns false when the file could not be written; the file
    // is then unchanged, and `error` (when given) says why.
    bool putProfile(const QString &section, const QString &key, const QString &value,
        QString *error = nullptr) const;
    // Several keys of one section in one write: all are written or none.
    bool putProfiles(const QString &section, const QList<std::pair<QString, QString>> &values,
        QString *error = nullptr) const;

    // Longest value handed back by getProfile.
    static constexpr int MaxValueLength = 79;

private:
    static QString stripend(const QString &text);
    QString read(const QString &section, const QString &key, const QString &defaultValue,
        qsizetype maxLength) const;
    QString m_filename;
};
