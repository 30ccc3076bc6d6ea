#include "timing/timerFactory.h"

#include "foundation/SetupData.h"
#include "timing/ColoTimer.h"

std::unique_ptr<TimingSys> timerFactory::getTimer(Prompter &prompter, Forms *forms)
{
    return makeTimer(SetupData().getTimingSystem(), prompter, forms);
}

std::unique_ptr<TimingSys> timerFactory::makeTimer(
    const QString &system, Prompter &prompter, Forms *forms)
{
    if (system == QLatin1String("COLORADO"))
        return std::make_unique<ColoTimer>(prompter, forms);
    // DAKTRONICS, BESTBET, OMEGA and IST get their drivers here as those drivers are added;
    // until then they name none, and the main window opens no timing window for them.
    return nullptr;
}
