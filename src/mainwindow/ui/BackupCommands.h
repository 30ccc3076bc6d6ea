#pragma once

class CommandRegistry;

// File > "Make zip backup" (mnuMakZip): a zip archive of the open meet's database and the
// files of its folder its commands read (settings file, age group lists), under a name the
// user chooses. The meet stays open throughout. The status
// bar names the archive, what it holds and how the meet is opened from it again.
void registerBackupCommands(CommandRegistry &registry);
