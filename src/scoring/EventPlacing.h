#pragma once

#include "scoring/Scoring.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class Database;

// Places and scores one event on demand at a type of places chosen by the user (the
// place-and-score window), whatever the meet's stored level: its finals where it has them, else
// its first swims. They earn points, but a timed final that does not count for the team scores
// earns none as one group.
//
// The placing is Scoring's, at the single level or at the two and three levels (with their
// fallback to one group where the cuts are missing), so that the window shows the places and
// points that every other command stores for the same type of places (level and basis): see
// Scoring::placeSingleLevel, placeTwoLevels and placeThreeLevels. Whether it stores them is the
// Scoring object's (Scoring::setStoring). The groups returned are the placing's open groups in
// place order, without scratched finalists.
class EventPlacing
{
public:
    using Basis = Scoring::Basis;

    void setDB(Database &db, Scoring &scoring);

    std::vector<Scoring::PlaceGroup> placeSingle(int eventKey);
    std::vector<Scoring::PlaceGroup> placeTwoLevel(int eventKey, Basis basis);
    std::vector<Scoring::PlaceGroup> placeThreeLevel(int eventKey, Basis basis);

    // The swims of one sex and age range that a list by age group lists (Scoring::
    // ageGroupSwims: the timed finals, or the final of an event with finals), without
    // disqualified swims, in place order and numbered within the range (Scoring::
    // numberAgeGroup: a diver's score from the highest down; the fastest final heat first; no
    // number for a swim without a time or an exhibition swim); nothing is placed, scored or
    // stored.
    Scoring::PlaceGroup ageGroupRows(int eventKey, const QString &sex, int minAge, int maxAge);

    struct LabelEvent
    {
        QString eventNumber; // the event's printed number, as stored
        QString heading; // the event's text
        QString meetLine; // meet name, a blank, the meet date
        bool relay = false;
        bool diving = false;
    };
    // The award labels of one group of numbered rows (numberPlaces), at most `count` swims,
    // each with its place: a swim without a place (disqualified, without a time) gets none and
    // uses none; a relay gets one label per leg (legs from `legNames`, by result key).
    static QList<QStringList> awardLabels(const Scoring::PlaceGroup &rows, const LabelEvent &event,
        int count, const QString &title, const std::function<QStringList(int resultKey)> &legNames);
    // A result as the places and labels show it: a time, a diver's points "####.00", "NT".
    static QString resultText(float result, bool diving);

private:
    std::vector<Scoring::PlaceGroup> place(int eventKey, const std::function<void()> &placeIt);

    Database *m_db = nullptr;
    Scoring *m_scoring = nullptr;
};
