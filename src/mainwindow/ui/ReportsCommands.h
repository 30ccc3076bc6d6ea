#pragma once

class CommandRegistry;

// The entry and management reports of the Print menu. (The report forms live in
// src/reports/dialogs; their menu handlers live here, where the command registry is seen.)
void registerReportsCommands(CommandRegistry &registry);
