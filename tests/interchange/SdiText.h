#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <initializer_list>
#include <utility>

// Records written by hand from the column tables: 160 blanks with the given bytes placed at
// their first column (numbered from 1). Independent of the code under test.
inline QByteArray columns(std::initializer_list<std::pair<int, QByteArray>> fields)
{
    QByteArray record(160, ' ');
    for (const auto &[first, bytes] : fields)
        record.replace(first - 1, bytes.size(), bytes);
    return record;
}

// A record as written: 160 columns, CR LF.
inline QByteArray line(const QByteArray &record)
{
    return record + "\r\n";
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
