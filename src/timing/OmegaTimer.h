#pragma once

#include "timing/OmegaRecord.h"
#include "timing/TimingSys.h"

#include <QFile>

#include <tuple>

// The Omega console's driver: it never talks to the console but reads the races the capture
// (OmegaCapture) has written into "timer.dat". The file is opened for each operation only, so
// races appended meanwhile are reached by moving forward, a file deleted and written anew is
// the one the next operation reads, and no handle on it outlives the operation. The splits of
// the race held (readSplits) are read from the file at the save: only while the file still
// holds that race's finish where it was read; otherwise the race has none.
//
// Races are shown by record number: a finish record is one whose arrival flag is set, and the
// current race is the race of the current record (it and the records directly before it with
// split numbers 1 up to it). "Race #" in the window is that record number. Records are read in
// blocks, so stepping through a file of many thousands of races answers at once.
class OmegaTimer : public TimingSys
{
public:
    // Opens (creates when missing) "timer.dat" in the meet's folder and moves to its first
    // finish record.
    explicit OmegaTimer(const QString &folder);

    bool hasSessions() override { return false; }
    // The last finish record of that event and heat in the file (its most complete copy) that
    // the round judge calls the round's; false when the file has none, and then no race is held
    // (the record number stays).
    bool GetRace(int event, int heat) override;
    void setRoundJudge(RoundJudge judge) override { m_judge = std::move(judge); }
    std::optional<ConsoleRace> heldRace() override;
    // Races of event 0 and heat 0 are the capture's arrivals of no heat.
    int noHeatRace() override { return int(m_noHeat); }
    static bool ofNoHeat(const OmegaRecord &record)
    {
        return record.event == 0 && record.heat == 0;
    }
    QString setCom(SerialPort *) override { return {}; }
    float getTimes(int lane) override;
    float getBackup(int lane) override;
    int getRaceNumber() override { return m_recordNumber; }
    int GetNextRace() override;
    // Returns the race-number field of the record reached.
    int GetPreviousRace() override;
    // The first finish record at or after that record (from record 1 for a number below 1).
    int GetRaceByNumber(int raceNumber) override;
    QList<float> getSplits(int lane) override;
    QString getRaceString() override;
    int getEventNumber() override { return m_current.event; }
    int getHeatNumber() override { return m_current.heat; }
    QString getNextRaceString() override;
    QString getPrevRaceString() override;
    void setDB(Database &db) override { m_db = &db; }
    void readSplits() override;
    QString getDateString() override;
    QString getTimerName() override { return QStringLiteral("Omega"); }
    bool usesPorts() override { return false; }
    bool holdsRace() override { return m_held; }
    // A lane without a time at the race's finish had no arrival message (an empty lane, or a
    // message cut short and skipped): the race says nothing of it, and a save leaves the lane
    // as the heat holds it.
    bool givesLane(int lane) override;

private:
    class Reading;
    qint64 recordCount() const;
    OmegaRecord readRecord(qint64 number);
    // Records first..first+count-1 (fewer at the end of the file) as raw bytes.
    QByteArray readBlock(qint64 first, qint64 count);
    // Makes the first finish record at or after `start` current; past the last one the
    // current race stays.
    void moveForward(qint64 start);
    void makeCurrent(qint64 number, const OmegaRecord &record);
    // The race of no heat next to the race taken at record `taken` by GetRace for that event
    // and heat, or where that heat's race would lie (0: none taken), among the file's finish
    // records (number, event, heat); 0 for none.
    static qint64 noHeatAfter(
        const QList<std::tuple<qint64, int, int>> &finishes, qint64 taken, int event, int heat);
    // A finish record as the round judge reads it.
    static ConsoleRace consoleRace(const OmegaRecord &record);

    QFile m_file;
    qint64 m_recordNumber = 1;
    OmegaRecord m_current; // empty until a finish record is reached
    bool m_held = false; // m_current is a finish record
    qint64 m_noHeat = 0; // see noHeatRace
    QList<QList<float>> m_splits; // lanes 1-10 at index 0-9
    RoundJudge m_judge;
    Database *m_db = nullptr;
};
