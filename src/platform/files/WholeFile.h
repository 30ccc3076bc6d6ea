#pragma once

#include <QByteArray>
#include <QString>

// Files written all at once: the bytes go to a temporary file in the target's folder that is
// then renamed over the target, so afterwards the target is either what it was (or absent) or
// holds exactly the new bytes, never a part of them.
namespace WholeFile {

// On failure returns false and, when error is given, puts the system's reason in *error.
bool write(const QString &path, const QByteArray &bytes, QString *error);

} // namespace WholeFile
