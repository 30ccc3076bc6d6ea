/*
 * Turns the timing-system name stored in the meet settings into a driver. getTimer reads the name
 * afresh through a new SetupData and hands it to makeTimer, which compares it with five fixed
 * names and builds the matching driver, or returns nullptr. The Omega and IST drivers are given a
 * folder from meetFolder rather than the forms.
 */
#include "timing/timerFactory.h"

#include "foundation/SetupData.h"
#include "platform/paths/AppPaths.h"
#include "timing/BestBet.h"
#include "timing/ColoTimer.h"
#include "timing/DakTimer.h"
#include "timing/ISTTimer.h"
#include "timing/OmegaTimer.h"

std::unique_ptr<TimingSys> timerFactory::getTimer(Prompter &prompter, Forms *forms)
{
    return makeTimer(SetupData().getTimingSystem(), prompter, forms);
}

std::unique_ptr<TimingSys> timerFactory::makeTimer(
    const QString &system, Prompter &prompter, Forms *forms)
{
    if (system == QLatin1String("COLORADO"))
        return std::make_unique<ColoTimer>(prompter, forms);
    // Only the Daktronics driver is also given the lane count, read from the settings when it is
    // made.
    if (system == QLatin1String("DAKTRONICS"))
        return std::make_unique<DakTimer>(prompter, forms, SetupData().getLanes());
    if (system == QLatin1String("BESTBET"))
        return std::make_unique<BestBet>(&prompter);
    if (system == QLatin1String("OMEGA"))
        return std::make_unique<OmegaTimer>(meetFolder());
    if (system == QLatin1String("IST"))
        return std::make_unique<ISTTimer>(meetFolder(), &prompter);
    return nullptr;
}

QString timerFactory::meetFolder()
{
    const QString folder = SetupData().getDataRootPath();
    // An empty data root falls back to the current folder, so the file-based drivers still get a
    // folder to look in.
    return folder.isEmpty() ? AppPaths::currentFolder() : folder;
}
