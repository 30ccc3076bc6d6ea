/*
 * Builds the status-line text for a console that answered a request for one event and heat with
 * another race.
 */
#include "timing/OtherRace.h"

#include "foundation/VbText.h"

namespace OtherRace {

QString message(int event, int heat, int sentEvent, int sentHeat)
{
    return QStringLiteral("Event") + Str(event) + QStringLiteral(" Heat") + Str(heat)
        + QStringLiteral(" not found: the console sent Event") + Str(sentEvent)
        + QStringLiteral(" Heat") + Str(sentHeat);
}

} // namespace OtherRace
