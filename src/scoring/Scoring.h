#pragma once

#include <QList>
#include <QString>

#include <memory>

class Database;
class Meet;
class Events;
class splits;
class records;
class RelayNames;

// The meet's score plans: tables Scoring (points by place; ScoreType 1 individual, 2 relay;
// ScoreNameKey the plan), ScoresType and ScoreNames (plan 1 "Default" in every new meet).
// A points list is in place order: item 0 is the points for first place. Lists are read in
// ScoringKey order. Plan keys are int.
class Scoring
{
public:
    Scoring();
    ~Scoring();

    // Keeps the database and hands it to the meet, events, splits, records and relay-name
    // companions (the records companion creates the record tables when they are missing).
    void setDB(Database &db);
    // Creates Scoring, ScoresType ("Individual", "Relay") and ScoreNames ("Default") in a new
    // meet database; writes no points.
    void createTable(Database &db);
    // Upgrade of an older database: adds Scoring.ScoreNameKey and ScoreNames with "Default".
    // Rows written before the step get plan 1, so an older meet keeps its points. Runs in
    // one transaction and checks before adding, so it can run again after a failure.
    void update657();

    QList<float> getIndividualScores(int planKey);
    QList<float> getRelayScores(int planKey);
    // Replace the plan's list of that type (in one transaction); an empty list deletes it.
    void putIndividualScores(const QList<float> &points, int planKey);
    void putRelayScores(const QList<float> &points, int planKey);
    int AddScoreName(const QString &name);
    // Adds the individual and relay lists of <folder>/Rivo5.ini ([Score] Scores and
    // RelayScores) as plan 1's lists; returns the number of rows added. A points value
    // beyond a float's range adds nothing and throws std::runtime_error with the message.
    int import(const QString &folder);

    Meet *meet() const { return m_meet.get(); }
    Events *events() const { return m_events.get(); }

private:
    Database &db() const;
    QList<float> getScores(int scoreType, int planKey);
    void putScores(const QList<float> &points, int scoreType, int planKey);
    static void createScoreNames(Database &db);

    Database *m_db = nullptr;
    std::unique_ptr<Meet> m_meet;
    std::unique_ptr<Events> m_events;
    std::unique_ptr<splits> m_splits;
    std::unique_ptr<records> m_records;
    std::unique_ptr<RelayNames> m_relayNames;
};
