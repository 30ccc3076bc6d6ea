#pragma once

#include <memory>

class CommandRegistry;
class EntryDeskOutput;
class Prompter;

// "Enter kids in meet" and its toolbar button: the entry desk on the open meet, with the
// window's one printer wrapper; the club list is refilled when the desk closes.
void registerEntryCommands(CommandRegistry &registry);

// The desk's entry reports (clsEntries) and entries files (SDIFile), which the entries layer
// cannot reach itself. The prompter shows the busy pointer while a report prints.
std::unique_ptr<EntryDeskOutput> makeEntryDeskOutput(Prompter &prompter);
