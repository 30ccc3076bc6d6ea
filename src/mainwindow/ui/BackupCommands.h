#pragma once

class CommandRegistry;

// File > "Make zip backup" (mnuMakZip): a zip archive of the open meet's database and its
// settings file, under a name the user chooses. The meet stays open throughout.
void registerBackupCommands(CommandRegistry &registry);
