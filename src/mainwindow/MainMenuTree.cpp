/*
 * Builds the main window's command tree by declaring, on the given CommandRegistry, the top-level
 * menus, their entries, submenus and separators, and then four toolbar buttons. Three small
 * lambdas wrap the registry's calls so each line reads as parent, object name, caption. Parents
 * and names are passed as Latin-1 text and captions as UTF-8. A parent string names a menu
 * declared earlier in this function, and the empty string puts a menu on the bar itself; every
 * submenu is declared before the entries that name it as parent. Under each parent, items are
 * declared top to bottom in the order they are shown.
 */
#include "mainwindow/MainMenuTree.h"

#include "mainwindow/CommandRegistry.h"

void declareMainWindowCommands(CommandRegistry &r)
{
    using Tab = CommandRegistry::Tab;
    // The tab defaults to Tab::Any; of all the menus declared here, only Results passes another
    // value.
    const auto menu = [&r](const char *parent, const char *name, const char *caption,
                          Tab tab = Tab::Any) {
        r.addMenu(QLatin1String(parent), QLatin1String(name), QString::fromUtf8(caption), tab);
    };
    // Returns what the registry's addEntry returns, so a line can chain shownOn, hidden or
    // checkable onto the new entry.
    const auto entry = [&r](const char *parent, const char *name, const char *caption) {
        return r.addEntry(QLatin1String(parent), QLatin1String(name), QString::fromUtf8(caption));
    };
    // A separator takes only its parent, so it falls after whatever was declared last under that
    // parent.
    const auto separator = [&r](const char *parent) { r.addSeparator(QLatin1String(parent)); };

    // An empty parent makes a menu of the bar itself, not a submenu.
    menu("", "mnufile", "&File");
    entry("mnufile", "mnuCreate", "Create database from QVR or Htk meet file");
    entry("mnufile", "mnuDefSession", "Define sessions");
    entry("mnufile", "mnuopen", "Open meet database");
    // A submenu is a menu with a parent. The entries naming "mnu_import" go inside it, and the
    // separator after them names mnufile again, so it lands in File after the Export submenu.
    menu("mnufile", "mnu_import", "Import");
    entry("mnu_import", "mnuImport", "QVR Natra57 Meet results");
    entry("mnu_import", "mnuImportSDIResults", "SDI Result file");
    entry("mnu_import", "mnuImportSDIResultAsEntry", "SDI Results to use as entries");
    entry("mnu_import", "mnuRecDat", "QVR Records.dat file");
    menu("mnufile", "mnuExport", "Export");
    entry("mnuExport", "mnuUssver", "USS verification file");
    entry("mnuExport", "mnuExpresults", "Meet results file");
    separator("mnufile");
    entry("mnufile", "mnuCreateData", "Create new meet database w/o events");
    entry("mnufile", "mnuAddEvents", "Add/Edit meet events");
    entry("mnufile", "mnuChgevents", "Change events-- prelim vs timed final");
    separator("mnufile");
    entry("mnufile", "mnuMakZip", "Make zip backup");
    menu("mnufile", "mnumaint", "Maintenence");
    entry("mnumaint", "mnuMixed", "Convert names to  mixed case");
    entry("mnumaint", "mnuZP", "Zero all points");
    entry("mnumaint", "mnuZSCP", "Zero points for scratched swimmers");
    // Exit names mnufile, so it comes after the Maintenence submenu as the last item of File.
    entry("mnufile", "mnuExit", "E&xit");

    menu("", "mnuEntries", "Entries");
    entry("mnuEntries", "mnuEnterKids", "Enter kids in meet");
    entry("mnuEntries", "mnuEventPrice", "Enter event  prices");
    separator("mnuEntries");
    entry("mnuEntries", "mnuImportSDI", "Import entry file");
    entry("mnuEntries", "mnuImportAll", "Import all files");

    menu("", "mnuSeed", "Seed");
    entry("mnuSeed", "mnuByevent", "Scratch by event");
    entry("mnuSeed", "mnuscratch", "Scratch from events by team");
    separator("mnuSeed");
    entry("mnuSeed", "mnuSeedPrelims", "Seed prelims and timed finals");
    entry("mnuSeed", "mnuSeedCombined", "Seed combined events");
    entry("mnuSeed", "mnuSeedDual", "Seed dual meets");
    separator("mnuSeed");
    entry("mnuSeed", "mnuSeedFinals", "Scratch and seed finals");
    separator("mnuSeed");
    entry("mnuSeed", "mnuSdSemis", "Seed semifinals from prelims");
    entry("mnuSeed", "mnuFinalFromSemi", "Seed finals from semifinals");

    menu("", "mnuPrint", "Print");
    // This is the only entry given a tab of its own: Tab::Results, the same tab the Results menu
    // is declared with.
    entry("mnuPrint", "mnuPrResults", "Event results").shownOn(Tab::Results);
    entry("mnuPrint", "mnuPrintheat", "Programs and results");
    entry("mnuPrint", "mnuScratchSheets", "Scratch sheets");
    entry("mnuPrint", "mnuTimelint", "Compute time line");
    menu("mnuPrint", "mnuLablels", "Labels");
    entry("mnuLablels", "mnuAwardlabels", "Award labels");
    entry("mnuLablels", "mnuLblTeams", "Team names");
    entry("mnuLablels", "mnuAddress", "Team address labels");
    entry("mnuLablels", "mnuSeedCards", "Seed cards");
    entry("mnuLablels", "mnuReminderlabels", "Reminder labels");
    menu("mnuPrint", "mnumevts", "Meet events");
    entry("mnumevts", "mnupaper", "to paper");
    entry("mnumevts", "mnuclip", "to clipboard");
    menu("mnuPrint", "mnuclubs", "Clubs");
    entry("mnuclubs", "mnuprintClubs", "Print participating");
    entry("mnuclubs", "mnuclubClip", "Participating to clipboard");
    entry("mnuclubs", "mnuPhoneList", "Print phone list");
    menu("mnuPrint", "mnuStats", "Reports");
    entry("mnuStats", "mnuOveretd", "Overentered swimmers");
    entry("mnuStats", "mnuJobs", "Swims per session(jobs)");
    entry("mnuStats", "mnuMeetMgr", "Meet manager report");
    entry("mnuStats", "mnuSurcharge", "Surcharge report");
    entry("mnuStats", "mnuresbyteam", "Results by team");
    entry("mnuStats", "mnuReminders", "Lane maps");
    entry("mnuStats", "mnuSwmrRelays", "Swimmers in relays");

    // Declared with Tab::Results, unlike every other menu here, which takes Tab::Any.
    menu("", "mnuResults", "Results", Tab::Results);
    entry("mnuResults", "mnuPrEvent", "Print event results");
    entry("mnuResults", "mnuLblHeat", "Print labels for this heat");
    // Never shown.
    entry("mnuResults", "mnuMoveSwimmers", "Move swimmers in heat").hidden();
    entry("mnuResults", "mnuAddSwimmer", "Add existing entry to event");
    entry("mnuResults", "mnuAddNewSwim", "Add unentered swimmer");
    separator("mnuResults");
    // Checkable. The hidden entry declared right after it depends on this check mark, so the two
    // stay next to each other.
    entry("mnuResults", "mnuSwimoff", "Swimoff").checkable();
    // Shown while "Swimoff" carries its check mark.
    entry("mnuResults", "mnuAddSwimoff", "Add swimmer to swimoff").hidden();
    entry("mnuResults", "mnuClearSwimoff", "Clear swimmers in swimoff");
    separator("mnuResults");
    entry("mnuResults", "mnuInserHeat", "Insert heat");
    entry("mnuResults", "mnuDeleteheat", "Delete heat");
    entry("mnuResults", "mnuSplitUp", "Split heat into 2");
    separator("mnuResults");
    entry("mnuResults", "mnuEditSplits", "Edit splits");

    menu("", "mnuScore", "Score");
    entry("mnuScore", "mnuScoreit", "Score event");
    entry("mnuScore", "mnuScoreMeet", "Score meet");
    entry("mnuScore", "mnuScoreClass", "Edit score classes and # final heats");

    menu("", "mnuInternet", "Web");
    entry("mnuInternet", "mnuWebpages", "Make web pages");

    menu("", "mnuSetup", "Setup");
    entry("mnuSetup", "mnuSetMeet", "Meet parameters");
    menu("mnuSetup", "mnuRecords", "Records");
    entry("mnuRecords", "mnuRecordNames", "Record names");
    entry("mnuRecords", "mnuMeetRecords", "Meet records");
    entry("mnuSetup", "mnuComments", "Comments");
    entry("mnuSetup", "mnuSetPrinter", "Printer");

    menu("", "mnuHelp", "Help");
    entry("mnuHelp", "mnuBrowseHelp", "Show help in browser");
    entry("mnuHelp", "mnuAbout", "About");

    // Each button runs the command of a menu entry. The open button says what it does: it
    // opens a meet that exists, it does not make a new one.
    r.addToolButton(QStringLiteral("tbOpen"), QStringLiteral("Open meet database"),
        QStringLiteral("open"), QStringLiteral("mnuopen"));
    r.addToolButton(QStringLiteral("btEntries"), QStringLiteral("Enter swimmers and teams"),
        QStringLiteral("entries"), QStringLiteral("mnuEnterKids"));
    // The last argument of each button is the object name of an entry declared above; here it is
    // the Seed menu's first seeding entry, whose caption differs from the button's text.
    r.addToolButton(QStringLiteral("btSeed"),
        QStringLiteral("Seed swimmers in prelims/timed finals"), QStringLiteral("seed"),
        QStringLiteral("mnuSeedPrelims"));
    // The object name "Webpages" has no "bt" or "tb" prefix, unlike the other buttons; it is used
    // as it stands.
    r.addToolButton(QStringLiteral("Webpages"), QStringLiteral("Make web pages"),
        QStringLiteral("web"), QStringLiteral("mnuWebpages"));
}
