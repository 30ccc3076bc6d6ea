/*
 * Holds one settings file name and routes every read and write through the INI file layer. Both
 * getters share one read path that cuts the length, drops text from the first NUL and trims. The
 * two getters differ only in the length limit they pass.
 */
#include "foundation/Profile.h"

#include "platform/paths/AppPaths.h"
#include "platform/profile/IniFile.h"
#include "platform/text/Characters.h"

#include <QDir>

#include <limits>

void Profile::setFilename(const QString &name)
{
    // Any "/" marks a name that already holds a folder, so it is used as given.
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
    // The cut comes before the trim, so leading blanks count toward the 79: five blanks followed
    // by 80 letters come back as 74 letters.
    const QString value
        = Characters::left(IniFile::read(m_filename, section, key, defaultValue), maxLength);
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
    // The largest qsizetype is a limit no value reaches, so a path is never cut.
    return read(section, key, defaultValue, std::numeric_limits<qsizetype>::max());
}

bool Profile::putProfile(
    const QString &section, const QString &key, const QString &value, QString *error) const
{
    return IniFile::write(m_filename, section, key, value, error);
}

bool Profile::putProfiles(
    const QString &section, const QList<std::pair<QString, QString>> &values, QString *error) const
{
    return IniFile::write(m_filename, section, values, error);
}
