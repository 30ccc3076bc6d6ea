/*
 * Builds and checks the main window's table of commands, and runs them. Rows are declared in
 * display order through addMenu, addEntry, addSeparator and addToolButton, and each passes through
 * declare, which throws std::logic_error for a nameless row, a repeated name or a parent that is
 * not a menu declared before it. So a menu comes before its rows, and an entry before the toolbar
 * button that runs it. attach then gives a declared entry its handler and needs, once. run
 * resolves a toolbar button to its entry, checks the open meet and the typed input, and calls the
 * handler inside one print job, showing any exception through the prompter.
 */
#include "mainwindow/CommandRegistry.h"

#include "mainwindow/MeetWorkspace.h"
#include "platform/db/DbError.h"
#include "platform/printer/Printers.h"
#include "platform/prompts/Prompter.h"
#include "print/clsPrinters.h"

#include <stdexcept>

namespace {
const QString noMeetMessage
    = QStringLiteral("No meet is open. Open a meet database or create a new one first.");

// The one PDF file a command's printouts go into is named after the open meet and the
// command ("Spring Open - Programs and results").
QString printJobName(const CommandRegistry::Command &command, MeetWorkspace &workspace)
{
    // With no meet open there is no meet name, so the job is named by the command's caption alone.
    return workspace.context() ? workspace.context()->meet.printJobName(command.caption)
                               : Meet::printoutName(command.caption);
}

// Every declaration error ends here; the message names the fault and the row, or the caption for a
// row without a name.
[[noreturn]] void fault(const QString &what, const QString &name)
{
    throw std::logic_error(
        (QStringLiteral("Main window commands: ") + what + QStringLiteral(": ") + name)
            .toStdString());
}
} // namespace

MainWindowHost::MainWindowHost() = default;

MainWindowHost::~MainWindowHost() = default;

clsPrinters &MainWindowHost::printer()
{
    // Made on the first call only; every later call returns the same wrapper, so settings chosen
    // in it persist.
    if (!m_printer)
        m_printer = std::make_unique<clsPrinters>(printerForms());
    return *m_printer;
}

void MainWindowHost::readMeetSettings()
{
    // Before printer() has made the wrapper there is nothing to update; it reads the settings
    // itself when made.
    if (m_printer)
        m_printer->readSettings();
}

void CommandRegistry::addMenu(
    const QString &menu, const QString &name, const QString &caption, Tab tab)
{
    Command command;
    command.kind = Kind::Menu;
    command.menu = menu;
    command.name = name;
    command.caption = caption;
    command.tab = tab;
    declare(std::move(command));
}

CommandRegistry::EntryRef CommandRegistry::addEntry(
    const QString &menu, const QString &name, const QString &caption)
{
    Command command;
    command.kind = Kind::Entry;
    command.menu = menu;
    command.name = name;
    command.caption = caption;
    declare(std::move(command));
    // declare either throws or appends, so the new row is the last one. An index, not a reference,
    // stays valid when later rows grow the vector.
    return EntryRef(*this, m_commands.size() - 1);
}

CommandRegistry::EntryRef &CommandRegistry::EntryRef::shortcut(const QString &keys)
{
    row().shortcut = keys;
    return *this;
}

CommandRegistry::EntryRef &CommandRegistry::EntryRef::shownOn(Tab tab)
{
    row().tab = tab;
    return *this;
}

CommandRegistry::EntryRef &CommandRegistry::EntryRef::hidden()
{
    row().hidden = true;
    return *this;
}

CommandRegistry::EntryRef &CommandRegistry::EntryRef::checkable()
{
    row().checkable = true;
    return *this;
}

void CommandRegistry::addSeparator(const QString &menu)
{
    Command command;
    command.kind = Kind::Separator;
    command.menu = menu;
    declare(std::move(command));
}

void CommandRegistry::addToolButton(
    const QString &name, const QString &tooltip, const QString &icon, const QString &runs)
{
    // Only an entry already declared qualifies; whether it has a handler is checked later, by
    // isEnabled and run.
    const Command *target = find(runs);
    if (!target || target->kind != Kind::Entry)
        fault(QStringLiteral("a toolbar button runs no menu entry"), name);
    Command command;
    command.kind = Kind::ToolButton;
    command.name = name;
    command.caption = tooltip;
    command.icon = icon;
    command.runs = runs;
    declare(std::move(command));
}

void CommandRegistry::declare(Command command)
{
    // Only a separator may be nameless.
    if (command.kind != Kind::Separator && command.name.isEmpty())
        fault(QStringLiteral("a row without a name"), command.caption);
    // find never matches an empty name, so separators never clash with each other.
    if (!command.name.isEmpty() && find(command.name))
        fault(QStringLiteral("declared twice"), command.name);
    // A menu with no parent menu belongs on the menu bar; toolbar buttons have no menu. Example:
    // addMenu("", "mnuFile", …) passes, then addEntry("mnuFile", …) passes, but addEntry to an
    // undeclared menu throws.
    const bool onMenuBar = command.kind == Kind::Menu && command.menu.isEmpty();
    if (command.kind != Kind::ToolButton && !onMenuBar) {
        const Command *parent = find(command.menu);
        if (!parent || parent->kind != Kind::Menu)
            fault(QStringLiteral("not held by a declared menu"), command.name);
    }
    m_commands.push_back(std::move(command));
}

void CommandRegistry::attach(const QString &name, Handler handler, Needs needs)
{
    // Only entries take handlers; a toolbar button uses its entry's handler.
    Command *command = findMutable(name);
    if (!command || command->kind != Kind::Entry)
        fault(QStringLiteral("no menu entry to attach to"), name);
    if (command->handler)
        fault(QStringLiteral("attached twice"), name);
    if (!handler)
        fault(QStringLiteral("attached without a handler"), name);
    command->handler = std::move(handler);
    command->needs = needs;
}

const CommandRegistry::Command *CommandRegistry::find(const QString &name) const
{
    // An empty name is never found: separators are unreachable, and an empty menu means no parent.
    if (name.isEmpty())
        return nullptr;
    // A linear search returning the first match; declare keeps names unique.
    for (const Command &command : m_commands) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

CommandRegistry::Command *CommandRegistry::findMutable(const QString &name)
{
    // Reuses the const lookup; the row found lies in m_commands of this non-const registry.
    return const_cast<Command *>(std::as_const(*this).find(name));
}

QStringList CommandRegistry::menuPath(const QString &name) const
{
    QStringList path;
    const Command *command = find(name);
    // Walks up through the parent menus, prepending each caption. An entry in "Export" under
    // "File" gives ["File", "Export"], without the entry's own caption.
    while (command && !command->menu.isEmpty()) {
        command = find(command->menu);
        if (command)
            path.prepend(command->caption);
    }
    return path;
}

bool CommandRegistry::isEnabled(const Command &command) const
{
    switch (command.kind) {
    case Kind::Menu:
        return true;
    case Kind::Entry:
        return bool(command.handler);
    case Kind::ToolButton: {
        const Command *target = find(command.runs);
        return target && bool(target->handler);
    }
    case Kind::Separator:
        break;
    }
    return false;
}

bool CommandRegistry::run(const QString &name, CommandEnvironment &env) const
{
    const Command *command = find(name);
    // A button is followed one step, to its entry.
    if (command && command->kind == Kind::ToolButton)
        command = find(command->runs);
    if (!command || command->kind != Kind::Entry || !command->handler)
        return false;
    const bool overMeet = command->needs != Needs::Nothing;
    if (overMeet && !env.workspace.isOpen()) {
        env.prompter.message(noMeetMessage, Prompter::OkOnly | Prompter::Exclamation);
        // True because the row has a command, although the handler did not run.
        return true;
    }
    // Whatever prints, exports, places or opens a window over the meet reads what was typed.
    if (overMeet && !env.window.writeTypedInput())
        return true;
    // No exception crosses the event loop: the menu handler is the command's boundary.
    try {
        // Nor does it read places of another type than the meet's: a meet that could not be
        // placed at its type when it was opened (a full disk) is placed now, or the command
        // says why not and stops. A copy of the meet as it is needs neither.
        if (command->needs == Needs::OpenMeet && env.workspace.context())
            env.workspace.context()->placeAtMeetType();
        // Lives until the handler returns or throws, so every printout of one command goes into
        // one job.
        const PrintJob job(printJobName(*command, env.workspace));
        command->handler(env);
    } catch (const DbError &e) {
        // Every failure ends here as a critical message, and run still returns true.
        env.prompter.message(e.message(), Prompter::OkOnly | Prompter::Critical);
    } catch (const ReportedFailure &) {
        // The handler's own box has said it.
    } catch (const std::exception &e) {
        env.prompter.message(QString::fromUtf8(e.what()), Prompter::OkOnly | Prompter::Critical);
    }
    return true;
}
