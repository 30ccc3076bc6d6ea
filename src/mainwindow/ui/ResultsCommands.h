#pragma once

#include <functional>

class CommandRegistry;
class MainWindowHost;
class MeetWorkspace;
class Prompter;
class ResultsTab;

// The Results menu's commands on the heats of the Results tab, and the Print menu's "Event
// results": print the event's results, labels for the current heat, insert, delete and split
// a heat. tab gives the window's Results tab (made after the commands are registered).
void registerResultsCommands(CommandRegistry &registry, std::function<ResultsTab &()> tab);

// Attaches the Results tab's "Correct times" and "Relay names..." buttons to their dialogs,
// which reach the heats through the window. Everything given must outlive the tab.
void connectResultsButtons(
    ResultsTab &tab, MainWindowHost &window, MeetWorkspace &workspace, Prompter &prompter);
