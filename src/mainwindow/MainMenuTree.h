#pragma once

class CommandRegistry;

// Declares the main window's menu tree and toolbar, in the order they are shown, with the
// captions and objectNames the program has always had. Handlers are attached afterwards by
// the subsystems that implement them.
void declareMainWindowCommands(CommandRegistry &registry);
