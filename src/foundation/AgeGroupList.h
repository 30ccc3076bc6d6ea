#pragma once

#include "foundation/AgeGroup.h"

#include <QList>
#include <QString>

// The individual and relay age groups a meet may keep beside its database in "agegrps.dat"
// and "relagegrps.dat": one "min,max" line per group, in file order; lines without "," (a
// heading, blank lines) are skipped. The files are kept by hand; the program only reads them.
class AgeGroupList
{
public:
    // Reads both files from the folder of the current meet database (the program data folder
    // while none is recorded). A missing file gives an empty list.
    void init();
    // Reads both files from the given folder.
    void init(const QString &folder);

    const QList<AgeGroup> &getIndivAges() const { return m_indiv; }
    const QList<AgeGroup> &getRelayAges() const { return m_relay; }

    // One list file; empty when the file is missing or unreadable.
    static QList<AgeGroup> readFile(const QString &path);

private:
    QList<AgeGroup> m_indiv;
    QList<AgeGroup> m_relay;
};
