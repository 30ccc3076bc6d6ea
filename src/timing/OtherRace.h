#pragma once

#include <QString>

// A console asked for the race of one event and heat that answers with the race of another is
// not answering the request: nothing of that race is held, and the operator is told which race
// came, so that the console (or the heat on screen) can be set right before asking again.
namespace OtherRace {

// "Event 5 Heat 2 not found: the console sent Event 5 Heat 1"
QString message(int event, int heat, int sentEvent, int sentHeat);

} // namespace OtherRace
