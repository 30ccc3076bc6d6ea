#pragma once

#include "foundation/AgeGroup.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

class ScoreTotals;

// The two score pages of the whole-meet score window: team totals ("TeamScore.htm") and
// individual totals ("IndivScore.htm"). Each is built whole in memory (Windows-1252 bytes,
// CR LF line ends, meet text escaped) for one write of the file.
namespace ScorePages {

struct Head
{
    enum class Scope { AllEvents, UpToEvent, Unchosen };
    Scope scope = Scope::AllEvents;
    int limit = 0; // the highest event key that counts, whatever the scope
    QString limitNumber; // the printed number of that event, as stored
    qint64 backColour = 16777215;
    qint64 foreColour = 0;
    QString meetName;
    QDate meetDate;
};

// "#RRGGBB" of a Windows colour number (red in the lowest byte).
QString HexCol(qint64 colour);

// Team totals: one table for all ages, else one per age group; cells girls, boys, combined.
QByteArray writeTeamPage(
    ScoreTotals &totals, const Head &head, bool allAges, const QList<AgeGroup> &ages);
// Individual totals: women, then men, one cell per age group in each.
QByteArray writeIndivPage(ScoreTotals &totals, const Head &head, const QList<AgeGroup> &ages);

} // namespace ScorePages
