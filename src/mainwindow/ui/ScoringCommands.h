#pragma once

class CommandRegistry;

// Lives with the main window, the one layer that sees the registry, the scoring dialogs and
// the printouts: the Score menu (score event, score meet, score classes), the award labels and
// the web pages of the Web menu and the toolbar.
void registerScoringCommands(CommandRegistry &registry);
