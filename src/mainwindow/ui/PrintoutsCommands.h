#pragma once

class CommandRegistry;

// Lives with the main window, the one layer that sees both the registry and the printouts.
// The Print and Reports menu entries of the time line, results by team, club labels,
// reminder labels and lane maps.
void registerPrintoutsCommands(CommandRegistry &registry);
