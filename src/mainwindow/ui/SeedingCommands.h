#pragma once

class CommandRegistry;

// The seeding dialogs of the menus: "Scratch by event", "Scratch from events by team" and
// "Seed cards", each shown modally on the open meet.
void registerSeedingCommands(CommandRegistry &registry);
