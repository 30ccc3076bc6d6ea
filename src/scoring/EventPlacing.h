#pragma once

#include "scoring/Scoring.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class Database;

// Places and scores one event on demand at a type of places chosen by the user (the
// place-and-score window), whatever the meet's stored level, always awarding points.
//
// The groups take the swims that count: the final swims in lanes 1 to 10 of an event with
// finals, else its first swims (race type 1 or 2); never a swim-off or a semifinal, which
// would take a second place and overwrite the entry's points (a swim-off settles a tie of
// first swims). Scratched swims and exhibition entries are left out. Groups split at the
// event's cuts, by seed time or by result time, so that each swim is in exactly one group;
// each group is placed from first place through Scoring::scoreRec with the event's list (the
// relay list for a relay). One group of an event with finals (placeSingle) is placed by the
// final-heats rule instead, exhibition finals included, as every command places finals. A
// placing writes the entries' points and the swims' places in one transaction, 0 for every
// entry of the event that no group holds and for every swim of the group's race types that it
// leaves unplaced; it writes only the values that change.
class EventPlacing
{
public:
    enum class Basis { Seed, Results };

    void setDB(Database &db, Scoring &scoring);

    // One group: not disqualified first. An event with finals is placed by its final heats as
    // every other command places them (Scoring::placeFinalHeats); its group lists the swims
    // of the heats, fastest heat first.
    std::vector<Scoring::PlaceGroup> placeSingle(int eventKey);
    // Fast below the slow cut, slow from it.
    std::vector<Scoring::PlaceGroup> placeTwoLevel(int eventKey, Basis basis);
    // Fast up to the fast cut, middle above it up to the slow cut, slow above it (only the
    // swims with a time: a no-time swim there is in no group).
    std::vector<Scoring::PlaceGroup> placeThreeLevel(int eventKey, Basis basis);

    // The timed-final swims of one sex and age range, fastest first, without disqualified and
    // scratched swims, numbered from 1 within the range; nothing is placed, scored or stored.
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
    Scoring::PlaceGroup countingRows(int eventKey);
    std::vector<Scoring::PlaceGroup> place(int eventKey, std::vector<Scoring::PlaceGroup> groups);

    Database *m_db = nullptr;
    Scoring *m_scoring = nullptr;
};
