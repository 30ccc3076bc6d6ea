#pragma once

class CommandRegistry;

// File > "Make zip backup" (mnuMakZip): a zip archive of the open meet's database and its
// settings file, under a name the user chooses. The meet stays open throughout. The status
// bar names the archive, what it holds and how the meet is opened from it again.
void registerBackupCommands(CommandRegistry &registry);
