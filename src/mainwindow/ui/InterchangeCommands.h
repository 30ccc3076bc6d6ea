#pragma once

class CommandRegistry;

// The interchange subsystem sits below the main window and cannot see its registry, so its
// menu rows are attached here, from the commands it offers (interchange/dialogs). Attaches
// "Import entry file" (mnuImportSDI), "Import all files" (mnuImportAll), the File menu's
// imports "QVR Natra57 Meet results" (mnuImport), "SDI Result file" (mnuImportSDIResults) and
// "SDI Results to use as entries" (mnuImportSDIResultAsEntry), and its exports "USS
// verification file" (mnuUssver) and "Meet results file" (mnuExpresults). The commands share
// one SDIFile for as long as the registry lives, as the main window keeps one.
void registerInterchangeCommands(CommandRegistry &registry);
