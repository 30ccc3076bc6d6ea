#pragma once

#include "timing/TimingSys.h"

#include <QList>
#include <QString>

#include <array>

class Prompter;

// The IST timing system, which leaves one result file per race in the folder "ist" of the
// meet's folder (made when missing; the working directory is never changed). A race's file is
// named prefix-eee-hhF*.gen (event and heat in three and two digits), the prefix being the
// first three characters of the first ".gen" file in name order. The folder is looked at anew
// at every GetRace, the prefix taken again from it, so that a window opened before the meet's
// first result file finds the file once it is written.
// Names are matched by that structure, without letter case, and the first match in name order
// is read.
//
// The file is text with ";" between fields: the first line's third field is the number n of
// splits per lane; every further line is one lane (lane 1 first, at most ten): a field not
// read, n split times in seconds (the last one is the final time), then the backup time in
// seconds, which may be empty. Every read first clears all ten lanes.
//
// Only a whole race is read: a first line whose third field is a count, at least one lane
// line, every lane line with its split fields and beginning with its own lane's number, every
// time field empty or a number of seconds that a swim can take (finite, not negative, under 100
// minutes: another would read as no time or as a result code), and a line end after the last line
// unless that line has every field of a lane (backup included, which may be empty). A file cut
// while it was written or copied ends inside its last line, whose last time would read short; one
// cut and then written again reads the lanes after the cut one lane early; a time in minutes
// ("1:01.19") or with letters would read as its leading number. The lines stand for lanes 1,
// 2 ... in order, so a file may leave out the lanes after its last line, but not one that holds
// a swimmer of the heat (setSwimmerLanes): a file cut at a line end lacks it, and its lane
// would read as no time. A file that is not whole, or that is empty, unreadable or larger than
// MaxFileBytes, is no race, and the user is told through the prompter which file was refused
// and why (the lane whose line does not hold), and the status line that it was (refusedText).
// No file for the event and heat is no race either, without a message. A lane after the file's
// last line is one the race does not give (givesLane).
class ISTTimer : public TimingSys
{
public:
    static constexpr int MaxLanes = 10;
    static constexpr qint64 MaxFileBytes = 256 * 1024;

    // dataFolder: the meet's folder, in which "ist" lies. The prompter (not owned; none: no
    // messages) hears of result files that are no whole race.
    explicit ISTTimer(const QString &dataFolder, Prompter *prompter = nullptr);

    QString resultFolder() const { return m_folder; }
    // The prefix of the folder as it stood when the driver was made or at the last GetRace.
    QString prefix() const { return m_prefix; }
    // Whether a file name is the result file of that event and heat for the prefix.
    static bool matches(const QString &fileName, const QString &prefix, int event, int heat);

    bool hasSessions() override { return false; }
    // True when a file for the event and heat was found and read; the event and heat read
    // back are then the ones asked for. Otherwise no race is held: every lane reads 0.
    bool GetRace(int event, int heat) override;
    float getTimes(int lane) override;
    float getBackup(int lane) override;
    int getRaceNumber() override { return 1; }
    QList<float> getSplits(int lane) override;
    int getEventNumber() override { return m_event; }
    int getHeatNumber() override { return m_heat; }
    QString getTimerName() override { return QStringLiteral("IST Timing"); }
    bool usesPorts() override { return false; }
    bool holdsRace() override { return m_held; }
    void setSwimmerLanes(const QList<int> &lanes) override { m_swimmerLanes = lanes; }
    bool givesLane(int lane) override { return lane >= 1 && lane <= m_lanesGiven; }
    QString refusedText() override { return m_refused; }

    // Reads one result file's text into the lanes; false, and nothing changed, when it is not a
    // whole race.
    bool readResultText(const QString &text);
    static bool isWholeRace(const QString &text);
    // Why a result file's text is no whole race, in words for the user; empty when it is one.
    static QString damage(const QString &text);

private:
    void readLaneLine(const QString &line, int lane, int n);
    // The last GetRace refused the file of that name.
    void refuse(const QString &fileName);

    Prompter *m_prompter = nullptr;
    QString m_folder;
    QString m_prefix;
    int m_event = 0;
    int m_heat = 0;
    bool m_held = false; // a result file was read, and no GetRace failed since
    int m_lanesGiven = 0; // the lane lines of the file read
    QList<int> m_swimmerLanes;
    QString m_refused; // refusedText
    std::array<float, MaxLanes> m_times {};
    std::array<float, MaxLanes> m_backups {};
    std::array<QList<float>, MaxLanes> m_splits;
};
