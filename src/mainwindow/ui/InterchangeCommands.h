#pragma once

class CommandRegistry;

// The interchange subsystem sits below the main window and cannot see its registry, so its
// menu rows are attached here, from the commands it offers (interchange/dialogs/SdiCommands).
// Attaches the interchange commands of the main window's menus: "Import entry file"
// (mnuImportSDI) and "Import all files" (mnuImportAll). The commands share one SDIFile for as
// long as the registry lives, as the main window keeps one.
void registerInterchangeCommands(CommandRegistry &registry);
