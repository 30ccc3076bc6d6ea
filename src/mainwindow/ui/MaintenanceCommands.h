#pragma once

class CommandRegistry;

// The File menu's maintenance commands ("Convert names to  mixed case", "Zero all points",
// "Zero points for scratched swimmers"), the printer and font dialog of Setup's "Printer" on
// the window's one printer wrapper, and Help's "Show help in browser", which hands the shipped
// help page to the window's URL opener as a file URL (nothing happens while it is missing)
// and names the page's file when no browser could be started.
void registerMaintenanceCommands(CommandRegistry &registry);
