/*
 * Appends one UTF-8 line to debug.log per call; success means every byte of the line was written.
 */
#include "foundation/Dbgr.h"

#include "platform/paths/AppPaths.h"

#include <QFile>

bool Dbgr::printLn(const QString &text)
{
    QFile log(AppPaths::inCurrentFolder(QStringLiteral("debug.log")));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray line = text.toUtf8() + '\n';
    return log.write(line) == line.size();
}
