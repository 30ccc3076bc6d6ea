/*
 * Reads the shipped committee-code file in one read capped at MaxBytes and splits its decoded text
 * into lines. A read failure becomes a message for the user instead of lines.
 */
#include "foundation/LscList.h"

#include "platform/files/WholeFile.h"
#include "platform/paths/AppPaths.h"

#include <QRegularExpression>

namespace LscList {

Lines read()
{
    Lines result;
    const QString path = AppPaths::shippedFile(QStringLiteral("lsclist.dat"));
    const WholeFile::ReadResult file = WholeFile::read(path, MaxBytes);
    // A missing file returns an empty result with an empty error, which callers treat as "let the
    // user type the code".
    if (file.status == WholeFile::ReadStatus::Missing)
        return result;
    if (!file.ok()) {
        result.error
            = WholeFile::describe(file, QStringLiteral("The list of committee codes"), path);
        return result;
    }
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    result.lines = WholeFile::decodeText(file.bytes).split(lineEnd);
    // A file ending in a line break splits into a final empty item. This loop drops it, together
    // with any blank lines just before it.
    while (!result.lines.isEmpty() && result.lines.last().isEmpty())
        result.lines.removeLast();
    return result;
}

} // namespace LscList
