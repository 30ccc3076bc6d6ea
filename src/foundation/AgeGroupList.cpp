#include "foundation/AgeGroupList.h"

#include "foundation/SetupData.h"
#include "foundation/VbText.h"
#include "platform/paths/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

void AgeGroupList::init()
{
    QString folder = SetupData().getDataRootPath();
    if (folder.isEmpty())
        folder = AppPaths::programDataDir();
    init(folder);
}

void AgeGroupList::init(const QString &folder)
{
    const QDir dir(folder);
    m_indiv = readFile(dir.filePath(QStringLiteral("agegrps.dat")));
    m_relay = readFile(dir.filePath(QStringLiteral("relagegrps.dat")));
}

QList<AgeGroup> AgeGroupList::readFile(const QString &path)
{
    QList<AgeGroup> groups;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return groups;
    // A list file is a few lines; a bound keeps a wrong file from filling memory.
    const QByteArray bytes = f.read(1 << 20);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        if (comma < 0)
            continue;
        AgeGroup g;
        g.setMinage(ValInt(line.left(comma)));
        g.setMaxage(ValInt(line.mid(comma + 1)));
        groups.append(g);
    }
    return groups;
}
