#include "foundation/Profile.h"

#include "platform/paths/AppPaths.h"
#include "platform/profile/IniFile.h"

#include <QDir>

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

QString Profile::getProfile(
    const QString &section, const QString &key, const QString &defaultValue) const
{
    QString value = IniFile::read(m_filename, section, key, defaultValue);
    if (value.size() > MaxValueLength) {
        qsizetype cut = MaxValueLength;
        // Never leave half of a surrogate pair behind.
        if (value.at(cut - 1).isHighSurrogate())
            --cut;
        value.truncate(cut);
    }
    return stripend(value).trimmed();
}

bool Profile::putProfile(
    const QString &section, const QString &key, const QString &value, QString *error) const
{
    return IniFile::write(m_filename, section, key, value, error);
}
