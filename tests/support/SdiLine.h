#pragma once

#include <QByteArray>

#include <initializer_list>
#include <utility>

// One line of an interchange file as a test writes it: 160 blanks with each field's bytes at
// its first column (numbered from 1, as the federation's tables number them), then CR LF.
inline QByteArray sdiLine(std::initializer_list<std::pair<int, QByteArray>> fields)
{
    QByteArray out(160, ' ');
    for (const auto &[first, bytes] : fields)
        out.replace(first - 1, bytes.size(), bytes);
    return out + "\r\n";
}
