#pragma once

class CommandRegistry;

// The commands on the meet's events, sessions and records: "Add/Edit meet events"
// (mnuAddEvents), "Define sessions" (mnuDefSession, after which the window's lists are filled
// again), "Record names" and "Meet records" (mnuRecordNames, mnuMeetRecords), the import of
// an older records file (mnuRecDat), the event comments (mnuComments) and Print > "Meet
// events" "to paper" and "to clipboard" (mnupaper, mnuclip).
void registerMeetEventsCommands(CommandRegistry &registry);
