#pragma once

class CommandRegistry;

// The meet set-up commands: "Meet parameters" (mnuSetMeet), "Enter event  prices"
// (mnuEventPrice) and "Change events-- prelim vs timed final" (mnuChgevents). Each shows its
// dialog modally over the open meet's database.
void registerMeetSetupCommands(CommandRegistry &registry);
