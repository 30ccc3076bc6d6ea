#pragma once

class CommandRegistry;

// The reports subsystem sits below the main window and cannot see its registry, so its menu
// rows are attached here: Print > Clubs ("Print participating", "Participating to clipboard",
// "Print phone list"), Print > "Scratch sheets" and Print > Reports ("Overentered swimmers", "Swims per session(jobs)",
// "Meet manager report", "Surcharge report", "Swimmers in relays"). The printouts share one
// printer wrapper, made when first needed, for as long as the registry lives.
void registerReportsCommands(CommandRegistry &registry);
