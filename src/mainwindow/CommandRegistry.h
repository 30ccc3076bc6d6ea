#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class Forms;
class Meet;
class MeetWorkspace;
class Prompter;
class QUrl;
class QWidget;
class RaceResults;
class clsPrinters;

// What the main window offers the commands of other subsystems: its own operations that a
// command runs before or after its dialog (refill the lists, show progress, open or create a
// meet) and the window to parent a dialog on. The window implements it; a command never
// reaches the window by any other way.
class MainWindowHost
{
public:
    MainWindowHost();
    virtual ~MainWindowHost();
    MainWindowHost(const MainWindowHost &) = delete;
    MainWindowHost &operator=(const MainWindowHost &) = delete;

    // The window's one printer wrapper: made when a command first prints (it reads the printer
    // settings when made) and kept, so a printer or font chosen in one dialog holds in the next.
    clsPrinters &printer();
    // The printer wrapper, once made, reads its settings from the meet open now; the window
    // calls it whenever it opens another meet.
    void readMeetSettings();

    virtual void createMeetDatabase(bool readFile, const QString &fileName) = 0;
    // Builds a new meet from a meet file as createMeetDatabase(true, fileName) does and runs
    // `more` on the new meet's Meet object (its database under construction) right after the
    // file is read, inside the same build: when `more` throws, no new meet is left and the
    // meet open before stays open. A host without meets (a test's) does nothing.
    using MeetStep = std::function<void(Meet &)>;
    virtual void createMeetFromFile(const QString &fileName, const MeetStep &more)
    {
        (void)fileName;
        (void)more;
    }
    virtual void openMeetDatabase(const QString &file) = 0;
    virtual void fillEventLists() = 0;
    virtual void fillTeamList() = 0;
    virtual void setStatus1(const QString &text) = 0;
    virtual void setStatus2(const QString &text) = 0;
    // The open meet's name was changed: the window shows the stored name. A host without a
    // status bar (a test's) does nothing.
    virtual void meetNameChanged() { }
    // The open meet's set-up was confirmed and its lane counts may have changed: the window
    // shows the stored ones. A host without the Results tab (a test's) does nothing.
    virtual void laneCountChanged() { }
    // The parent for the dialogs a command shows (only widget code uses it).
    virtual QWidget *dialogParent() = 0;
    // Writes what was typed into the window and is not written yet (a row of the Swimmers
    // tab's grid still being edited), so a command that reads the meet reads it; where that
    // fails, asks whether to go on without it. False to leave the command unrun. A host
    // without such input (a test's) has nothing to write.
    virtual bool writeTypedInput() { return true; }
    // The capture of the Omega console's output on the window's timer Timer1: TurnOnOmega
    // (re)starts it at 5000 ms, stopOmega hands what the capture heard to the race file, sets the
    // timer to 10000 ms, disables it and lets go of the port and the files the capture held. A
    // host without the timer (a test's) does nothing.
    virtual void TurnOnOmega() { }
    virtual void stopOmega() { }
    // The meet's set-up was confirmed with another timing system: the console of the one before
    // lets go of its ports (its timing window closes). A host without one does nothing.
    virtual void timingSystemChanged() { }
    // Opens a page (the help page, as a file URL) in the desktop's browser; false when no
    // browser could be started. A host without a desktop (a test's) does nothing and says it
    // was opened.
    virtual bool openUrl(const QUrl &url)
    {
        (void)url;
        return true;
    }

    // The results tab's heats, for the timing window and the dialogs of the Results menu; they
    // act on the event and heat the tab shows. A host without the tab (a test's) has no heats:
    // GetRace gives null, the lane getters NT (10000) or 0, and the rest do nothing.
    // The event the Events and Results tabs chose last; 0 before any.
    virtual int currentEventKey() const { return 0; }
    virtual RaceResults *GetRace() { return nullptr; }
    // The current heat.
    virtual int getHeat() { return 0; }
    // A free lane of the current heat: the grid's current row when it holds no swim, else the
    // lowest free lane up to the meet's lane count; 0 when those are all taken.
    virtual int getLane() { return 0; }
    virtual float getTime(int) { return 10000.0f; }
    virtual float getBackup(int) { return 10000.0f; }
    virtual int getResultKey(int) { return 0; }
    virtual void saveNewTime(int, float, float) { }
    // Loads the chosen event again (heat 1) and shows it.
    virtual void refreshGrid() { }
    // Writes the heats held in memory by the results tab's one rule (the semifinal save in the
    // "Semifinals" view, else the save with the finals option and the swim-off mark) and
    // unlocks the event lists. False when a swimmer has no legal time. Database errors reach
    // the caller, with nothing of the save written.
    virtual bool saveResults() { return true; }

protected:
    // The forms the printer wrapper opens its font dialog through; a host without forms (a
    // test's) gets a wrapper that has none.
    virtual Forms *printerForms() { return nullptr; }

private:
    std::unique_ptr<clsPrinters> m_printer;
};

// Everything a command handler gets: the prompter, the open meet and the window. All three
// outlive every command.
struct CommandEnvironment
{
    Prompter &prompter;
    MeetWorkspace &workspace;
    MainWindowHost &window;
};

// The commands of the main window: one row per menu, menu entry, separator and toolbar
// button, in the order they are shown. The window builds its menu bar and toolbar from the
// rows (widget code); this class holds no widgets.
//
// The rows are declared first (the menu tree, with captions and objectNames); subsystems then
// attach a handler to the entries they implement, by objectName. An entry without a handler is
// shown disabled, and so is a toolbar button whose entry has none, so nothing looks usable
// that does nothing. Declaring or attaching a name twice, an unknown name or a parent that is
// not a menu is a programming error and throws std::logic_error at start-up.
class CommandRegistry
{
public:
    using Handler = std::function<void(CommandEnvironment &)>;

    enum class Kind { Menu, Entry, Separator, ToolButton };
    // The tab of the main window on which a row is shown; Any shows it on every tab. The
    // values are the tab indexes.
    enum class Tab { Any = -1, Events = 0, Swimmers = 1, Results = 2 };
    // Whether a command can run without an open meet. OpenMeetAsItIs: a command that copies
    // the meet as it is (a backup), which runs also while the meet cannot be placed at its type
    // of places (a full disk).
    enum class Needs { Nothing, OpenMeet, OpenMeetAsItIs };

    struct Command
    {
        Kind kind = Kind::Entry;
        // The objectName of the menu, action or button; empty for a separator.
        QString name;
        // The objectName of the menu holding the row; empty for a menu of the menu bar and for
        // a toolbar button.
        QString menu;
        // The menu or entry caption (with its & mnemonic), or a toolbar button's tooltip.
        QString caption;
        // In QKeySequence's portable text form; empty for none.
        QString shortcut;
        Tab tab = Tab::Any;
        // Not shown until a command of the window shows it.
        bool hidden = false;
        // An entry that carries a check mark.
        bool checkable = false;
        // Toolbar button: the entry whose command it runs, and the name of its icon.
        QString runs;
        QString icon;
        // Set by attach.
        Handler handler;
        Needs needs = Needs::Nothing;
    };

    // Sets how an entry just declared is shown, beyond its caption:
    // addEntry(...).shownOn(Tab::Results).
    class EntryRef
    {
    public:
        EntryRef &shortcut(const QString &keys);
        EntryRef &shownOn(Tab tab);
        EntryRef &hidden();
        EntryRef &checkable();

    private:
        friend class CommandRegistry;
        EntryRef(CommandRegistry &registry, size_t index)
            : m_registry(registry)
            , m_index(index)
        { }
        Command &row() { return m_registry.m_commands[m_index]; }

        CommandRegistry &m_registry;
        size_t m_index;
    };

    // Declaring the rows, in the order they are shown.
    void addMenu(
        const QString &menu, const QString &name, const QString &caption, Tab tab = Tab::Any);
    EntryRef addEntry(const QString &menu, const QString &name, const QString &caption);
    void addSeparator(const QString &menu);
    void addToolButton(
        const QString &name, const QString &tooltip, const QString &icon, const QString &runs);

    // Gives the entry its command.
    void attach(const QString &name, Handler handler, Needs needs = Needs::Nothing);

    const std::vector<Command> &commands() const { return m_commands; }
    // Null when no row has that name.
    const Command *find(const QString &name) const;
    // The captions of the menus that hold the row, from the menu bar down.
    QStringList menuPath(const QString &name) const;
    // A menu is always enabled, an entry when it has a handler, a toolbar button when the entry
    // it runs has one.
    bool isEnabled(const Command &command) const;

    // Runs the command of an entry or toolbar button. A command that needs an open meet tells
    // the user when none is open, and runs only with one: over the meet as typed (the window's
    // input is written first, MainWindowHost::writeTypedInput) and placed at its type of
    // places (MeetContext::placeAtMeetType; a failure to place it is the command's failure),
    // but for a command that copies the meet as it is (Needs::OpenMeetAsItIs).
    // A database error or other failure the handler raises is shown through the prompter (a
    // ReportedFailure, shown already, is not) and goes no further. False when the row has no
    // command (nothing runs).
    bool run(const QString &name, CommandEnvironment &env) const;

private:
    void declare(Command command);
    Command *findMutable(const QString &name);

    std::vector<Command> m_commands;
};
