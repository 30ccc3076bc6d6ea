#pragma once

#include "scoring/Scoring.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <functional>
#include <utility>

class Database;
class Prompter;

// Keeps the places and points a meet stores (a cache of Scoring::placeRound over each round's
// inputs) in step with those inputs. While it lives, every transaction on the meet that changes
// an input of an event's placing places again, before it commits, each round of that event that
// holds places or points (Scoring::placedRounds), and once it has committed says on the status
// bar which events were placed again. The inputs: a swim's result, DQ, scratch and race type, a
// swim added or removed, its heat and lane, the entry's seed time, exhibition flag and event,
// the event's cuts, finals, stroke, scoring and score plan, the points list of its plan and
// kind, the club of a swimmer who has entries and the code of her club (the team maximum counts
// by it); a command names further events itself where it changes what no trigger sees
// (inputChanged: a setting a placing reads, a results file read over placed rounds). (The
// meet's type of places changes in the place-and-score window, which places the meet again
// itself; every setting a placing reads, the type, the team maximums and the lanes among them,
// is recorded with the places (Scoring::placingSettings), and a meet whose settings say
// otherwise is placed again whole (Scoring::placeAtMeetType).) A round that holds no place is
// left alone: the lists show what its placing would store.
class KeptPlaces
{
public:
    // prompter: where the status bar is told; may be null.
    KeptPlaces(Database &db, Prompter *prompter);
    ~KeptPlaces();
    KeptPlaces(const KeptPlaces &) = delete;
    KeptPlaces &operator=(const KeptPlaces &) = delete;

    // The status text for the events placed again: "Event 5 placed again", "Events 5, 7
    // placed again"; where the list of numbers runs past LongestListTold characters, the count
    // ("214 events placed again").
    static QString statusText(const QStringList &eventNumbers);
    static constexpr int LongestListTold = 40;
    // Names an event whose placing's inputs changed where no trigger sees it (a setting a
    // placing reads; a results file read over placed rounds), so that the transaction's
    // commit places its rounds that hold places again. Called inside that transaction; where no
    // KeptPlaces lives on the connection it does nothing.
    static void inputChanged(Database &db, int eventKey);
    // Whether a KeptPlaces lives on the connection: the commit of a change places what it
    // changed.
    static bool keeps(Database &db);
    // Which rounds of the event hold places or points (Scoring::placedRounds).
    static Scoring::PlacedRounds placedRounds(Database &db, int eventKey);
    // Where that text goes while a window of its own stands in front of the main window (the
    // entry desk): its own status bar. Empty: the prompter's status bar again.
    void tellTo(std::function<void(const QString &text)> teller) { m_teller = std::move(teller); }

private:
    void placeAgain(const QSet<int> &eventKeys);
    void tell(const QSet<int> &eventKeys);

    Database &m_db;
    Prompter *m_prompter;
    Scoring m_scoring;
    QHash<int, QString> m_placed; // the events placed again, by key: their numbers
    std::function<void(const QString &)> m_teller;
};
