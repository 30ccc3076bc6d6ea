#include "foundation/Profile.h"

#include "platform/paths/AppPaths.h"
#include "platform/profile/IniFile.h"

#include <QDir>

#include <limits>

void Profile::setFilename(const QString &name)
{
    if (name.contains(QLatin1Char('/')))
        m_filename = name;
    else
        m_filename = QDir(AppPaths::programDataDir()).filePath(name);
}

QString Profile::stripend(const QString &text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul >= 0 ? text.left(nul) : text;
}

QString Profile::read(const QString &section, const QString &key, const QString &defaultValue,
    qsizetype maxLength) const
{
    QString value = IniFile::read(m_filename, section, key, defaultValue);
    if (value.size() > maxLength) {
        qsizetype cut = maxLength;
        // Never leave half of a surrogate pair behind.
        if (value.at(cut - 1).isHighSurrogate())
            --cut;
        value.truncate(cut);
    }
    return stripend(value).trimmed();
}

QString Profile::getProfile(
    const QString &section, const QString &key, const QString &defaultValue) const
{
    return read(section, key, defaultValue, MaxValueLength);
}

QString Profile::getPathProfile(
    const QString &section, const QString &key, const QString &defaultValue) const
{
    return read(section, key, defaultValue, std::numeric_limits<qsizetype>::max());
}

bool Profile::putProfile(
    const QString &section, const QString &key, const QString &value, QString *error) const
{
    return IniFile::write(m_filename, section, key, value, error);
}
