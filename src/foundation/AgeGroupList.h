#pragma once

#include "foundation/AgeGroup.h"

#include <QList>
#include <QString>
#include <QStringList>

// The individual and relay age groups a meet may keep beside its database in "agegrps.dat"
// and "relagegrps.dat": one "min,max" line per group, in file order; lines without "," (a
// heading, blank lines) and lines with an age below zero are skipped. The files are kept by hand;
// the program only reads them.
class AgeGroupList
{
public:
    // Reads both files from the folder of the current meet database (the program data folder
    // while none is recorded). A missing file gives an empty list; so does one that is there
    // but cannot be read (not a regular file, over the size bound, unreadable), which also
    // leaves a message in problems() for the caller to show.
    void init();
    // Reads both files from the given folder.
    void init(const QString &folder);

    const QList<AgeGroup> &getIndivAges() const { return m_indiv; }
    const QList<AgeGroup> &getRelayAges() const { return m_relay; }

    // What the last init could not read, one message per file; empty when both files were
    // read or missing.
    const QStringList &problems() const { return m_problems; }

    // File names of the two lists, in the meet's folder.
    static constexpr const char *IndivFile = "agegrps.dat";
    static constexpr const char *RelayFile = "relagegrps.dat";

    // The sexes a list by age group lists, in its order: the girls, the boys, then the mixed
    // ("N") teams of a mixed relay; each sex group by group in the list's order, in one layout.
    static const QStringList &listedSexes();

    // What a command that lists by age group says instead of printing (or writing) an empty
    // list, when a list it needs is missing, holds no group or could not be read at the last
    // init: which file of which folder, and what to put in it. Empty when every list needed
    // holds a group. The caller says first what it did not do.
    QString lacking(bool individual, bool relay) const;

    // A list file is a few lines; a larger file is refused whole.
    static constexpr qint64 MaxFileSize = 1 << 20;

    // One list file; empty when the file is missing or unreadable (the reason then appended
    // to problems when given).
    static QList<AgeGroup> readFile(const QString &path, QStringList *problems = nullptr);

private:
    enum class FileState { Read, Missing, Unreadable };
    static QList<AgeGroup> readFile(const QString &path, QStringList *problems, FileState *state);
    QString lackingOne(const char *file, const QString &which, FileState state,
        const QList<AgeGroup> &groups, const QString &problem) const;

    QString m_folder;
    QList<AgeGroup> m_indiv;
    QList<AgeGroup> m_relay;
    QStringList m_problems;
    FileState m_indivState = FileState::Missing;
    FileState m_relayState = FileState::Missing;
    QString m_indivProblem;
    QString m_relayProblem;
};
