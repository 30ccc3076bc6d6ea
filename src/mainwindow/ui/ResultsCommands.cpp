#include "mainwindow/ui/ResultsCommands.h"

#include "mainwindow/CommandRegistry.h"
#include "mainwindow/ui/ResultsTab.h"

void registerResultsCommands(CommandRegistry &registry, std::function<ResultsTab &()> tab)
{
    auto attach = [&](const char *name, void (ResultsTab::*command)()) {
        registry.attach(
            QLatin1String(name), [tab, command](CommandEnvironment &) { (tab().*command)(); },
            CommandRegistry::Needs::OpenMeet);
    };
    attach("mnuPrEvent", &ResultsTab::printEventResults);
    attach("mnuPrResults", &ResultsTab::printEventResults);
    attach("mnuLblHeat", &ResultsTab::printLabelsForHeat);
    attach("mnuInserHeat", &ResultsTab::insertHeat);
    attach("mnuDeleteheat", &ResultsTab::deleteHeat);
    attach("mnuSplitUp", &ResultsTab::splitHeat);
}
