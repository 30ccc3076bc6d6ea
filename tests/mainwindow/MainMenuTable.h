/*
 * Constant tables with no code. A row's menu string lists the captions of the menus above it, so
 * the rows inside a submenu carry that submenu's caption as their last part, e.g. "Print, Labels"
 * after the "Labels" row. The tables refer to one another only by text. separatorsAfter finds a
 * row by its menu and caption, and each toolbar button names the objectName of the row it runs.
 * Renaming a caption or objectName in rows therefore means changing the references to it as well.
 */
#pragma once

// The main window's menu tree and toolbar as the program's design lists them, written the way
// the design writes them: the captions of the menus that hold a row ("File, Import"; "" for
// the menu bar), its caption and its objectName, in menu-bar order; separators by the row they
// follow. The registry test and the window test both compare against this one list.

namespace MainMenuTable {

// Describes one menu entry or submenu. separatorsAfter reuses this type with name left null.
struct Row
{
    // Holds the parent captions from the menu bar down, joined by ", " and written with their '&'
    // as the parent's own row writes it ("&File, Import"). An empty string puts the row on the
    // menu bar.
    const char *menu;
    // Holds the caption as shown, with its '&' mnemonic ("E&xit"). Some captions hold double
    // spaces ("Enter event  prices"), and references must repeat them exactly.
    const char *caption;
    // Holds the objectName, which a toolbar button's runs refers to. It is null in
    // separatorsAfter, where menu and caption alone place the line.
    const char *name;
};

// Listed in menu-bar order, with each menu's or submenu's own row before the rows inside it. For
// example, mnuExport comes before its two "&File, Export" rows.
inline constexpr Row rows[] = {
    { "", "&File", "mnufile" },
    { "&File", "Create database from QVR or Htk meet file", "mnuCreate" },
    { "&File", "Define sessions", "mnuDefSession" },
    { "&File", "Open meet database", "mnuopen" },
    { "&File", "Import", "mnu_import" },
    { "&File, Import", "QVR Natra57 Meet results", "mnuImport" },
    { "&File, Import", "SDI Result file", "mnuImportSDIResults" },
    { "&File, Import", "SDI Results to use as entries", "mnuImportSDIResultAsEntry" },
    { "&File, Import", "QVR Records.dat file", "mnuRecDat" },
    { "&File", "Export", "mnuExport" },
    { "&File, Export", "USS verification file", "mnuUssver" },
    { "&File, Export", "Meet results file", "mnuExpresults" },
    { "&File", "Create new meet database w/o events", "mnuCreateData" },
    { "&File", "Add/Edit meet events", "mnuAddEvents" },
    { "&File", "Change events-- prelim vs timed final", "mnuChgevents" },
    { "&File", "Make zip backup", "mnuMakZip" },
    { "&File", "Maintenence", "mnumaint" },
    { "&File, Maintenence", "Convert names to  mixed case", "mnuMixed" },
    { "&File, Maintenence", "Zero all points", "mnuZP" },
    { "&File, Maintenence", "Zero points for scratched swimmers", "mnuZSCP" },
    { "&File", "E&xit", "mnuExit" },
    { "", "Entries", "mnuEntries" },
    { "Entries", "Enter kids in meet", "mnuEnterKids" },
    { "Entries", "Enter event  prices", "mnuEventPrice" },
    { "Entries", "Import entry file", "mnuImportSDI" },
    { "Entries", "Import all files", "mnuImportAll" },
    { "", "Seed", "mnuSeed" },
    { "Seed", "Scratch by event", "mnuByevent" },
    { "Seed", "Scratch from events by team", "mnuscratch" },
    { "Seed", "Seed prelims and timed finals", "mnuSeedPrelims" },
    { "Seed", "Seed combined events", "mnuSeedCombined" },
    { "Seed", "Seed dual meets", "mnuSeedDual" },
    { "Seed", "Scratch and seed finals", "mnuSeedFinals" },
    { "Seed", "Seed semifinals from prelims", "mnuSdSemis" },
    { "Seed", "Seed finals from semifinals", "mnuFinalFromSemi" },
    { "", "Print", "mnuPrint" },
    { "Print", "Event results", "mnuPrResults" },
    { "Print", "Programs and results", "mnuPrintheat" },
    { "Print", "Scratch sheets", "mnuScratchSheets" },
    { "Print", "Compute time line", "mnuTimelint" },
    { "Print", "Labels", "mnuLablels" },
    { "Print, Labels", "Award labels", "mnuAwardlabels" },
    { "Print, Labels", "Team names", "mnuLblTeams" },
    { "Print, Labels", "Team address labels", "mnuAddress" },
    { "Print, Labels", "Seed cards", "mnuSeedCards" },
    { "Print, Labels", "Reminder labels", "mnuReminderlabels" },
    { "Print", "Meet events", "mnumevts" },
    { "Print, Meet events", "to paper", "mnupaper" },
    { "Print, Meet events", "to clipboard", "mnuclip" },
    { "Print", "Clubs", "mnuclubs" },
    { "Print, Clubs", "Print participating", "mnuprintClubs" },
    { "Print, Clubs", "Participating to clipboard", "mnuclubClip" },
    { "Print, Clubs", "Print phone list", "mnuPhoneList" },
    { "Print", "Reports", "mnuStats" },
    { "Print, Reports", "Overentered swimmers", "mnuOveretd" },
    { "Print, Reports", "Swims per session(jobs)", "mnuJobs" },
    { "Print, Reports", "Meet manager report", "mnuMeetMgr" },
    { "Print, Reports", "Surcharge report", "mnuSurcharge" },
    { "Print, Reports", "Results by team", "mnuresbyteam" },
    { "Print, Reports", "Lane maps", "mnuReminders" },
    { "Print, Reports", "Swimmers in relays", "mnuSwmrRelays" },
    { "", "Results", "mnuResults" },
    { "Results", "Print event results", "mnuPrEvent" },
    { "Results", "Print labels for this heat", "mnuLblHeat" },
    { "Results", "Move swimmers in heat", "mnuMoveSwimmers" },
    { "Results", "Add existing entry to event", "mnuAddSwimmer" },
    { "Results", "Add unentered swimmer", "mnuAddNewSwim" },
    { "Results", "Swimoff", "mnuSwimoff" },
    { "Results", "Add swimmer to swimoff", "mnuAddSwimoff" },
    { "Results", "Clear swimmers in swimoff", "mnuClearSwimoff" },
    { "Results", "Insert heat", "mnuInserHeat" },
    { "Results", "Delete heat", "mnuDeleteheat" },
    { "Results", "Split heat into 2", "mnuSplitUp" },
    { "Results", "Edit splits", "mnuEditSplits" },
    { "", "Score", "mnuScore" },
    { "Score", "Score event", "mnuScoreit" },
    { "Score", "Score meet", "mnuScoreMeet" },
    { "Score", "Edit score classes and # final heats", "mnuScoreClass" },
    { "", "Web", "mnuInternet" },
    { "Web", "Make web pages", "mnuWebpages" },
    { "", "Setup", "mnuSetup" },
    { "Setup", "Meet parameters", "mnuSetMeet" },
    { "Setup", "Records", "mnuRecords" },
    { "Setup, Records", "Record names", "mnuRecordNames" },
    { "Setup, Records", "Meet records", "mnuMeetRecords" },
    { "Setup", "Comments", "mnuComments" },
    { "Setup", "Printer", "mnuSetPrinter" },
    { "", "Help", "mnuHelp" },
    { "Help", "Show help in browser", "mnuBrowseHelp" },
    { "Help", "About", "mnuAbout" },
};

// Separator lines: the menu and the caption of the row (entry or submenu) each follows.
inline constexpr Row separatorsAfter[] = {
    { "&File", "Export", nullptr },
    { "&File", "Change events-- prelim vs timed final", nullptr },
    { "Entries", "Enter event  prices", nullptr },
    { "Seed", "Scratch from events by team", nullptr },
    { "Seed", "Seed dual meets", nullptr },
    { "Seed", "Scratch and seed finals", nullptr },
    { "Results", "Add unentered swimmer", nullptr },
    { "Results", "Clear swimmers in swimoff", nullptr },
    { "Results", "Split heat into 2", nullptr },
};

// The toolbar, left to right: button, tooltip, the entry whose command it runs.
struct Button
{
    // Holds the toolbar button's own objectName, which is not one of the menu rows' names.
    const char *name;
    // Holds the tooltip text, which need not match the caption of the entry the button runs:
    // btEntries shows "Enter swimmers and teams" while mnuEnterKids reads "Enter kids in meet".
    const char *tooltip;
    // Holds the objectName of a row in rows; for example, "mnuSeedPrelims" is the "Seed" row "Seed
    // prelims and timed finals".
    const char *runs;
};

// Four buttons, left to right. tbOpen's and Webpages' tooltips equal their entries' captions, but
// btEntries' and btSeed's do not.
inline constexpr Button toolbar[] = {
    { "tbOpen", "Open meet database", "mnuopen" },
    { "btEntries", "Enter swimmers and teams", "mnuEnterKids" },
    { "btSeed", "Seed swimmers in prelims/timed finals", "mnuSeedPrelims" },
    { "Webpages", "Make web pages", "mnuWebpages" },
};

} // namespace MainMenuTable
