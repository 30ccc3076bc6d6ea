#pragma once

#include "scoring/ScoreKid.h"

#include <QList>
#include <QStringList>

// The club scores of the press results, one text per club of the ranking (highest total
// first): the place (a blank and the number, or " Tie" for a total equal to the one before;
// the first club is compared with 0), ". ", the short name, "," and the total, then ";".
QStringList pressClubScores(const QList<ScoreKid> &ranking);
