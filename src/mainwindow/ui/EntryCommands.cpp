/*
 * Links the entry desk to the reports and files it cannot build itself, and attaches the "Enter
 * kids in meet" command. DeskOutput prints a club's entry report through clsEntries and writes a
 * club's entries file through SDIFile. The command runs the EnterKids desk on the open meet with
 * such an output. While the desk is open, the meet's kept places report events placed again on the
 * desk's status bar; that route is removed before the desk is destroyed. The club list is refilled
 * afterwards.
 */
#include "mainwindow/ui/EntryCommands.h"

#include "entries/EntryDeskOutput.h"
#include "entries/dialogs/EnterKids.h"
#include "foundation/SetupData.h"
#include "interchange/SDIFile.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MeetContext.h"
#include "mainwindow/MeetWorkspace.h"
#include "platform/prompts/Prompter.h"
#include "print/clsPrinters.h"
#include "reports/clsEntries.h"

#include <QScopeGuard>

namespace {

class DeskOutput : public EntryDeskOutput
{
public:
    explicit DeskOutput(Prompter &prompter)
        : m_prompter(prompter)
    { }

    // The report is printed landscape, with the per-swimmer fee from the settings, for the given
    // club.
    void printTeamEntry(Database &db, clsPrinters &printer, int clubKey) override
    {
        clsEntries report(&m_prompter);
        report.setDB(db);
        report.setLandscape();
        report.setSwimmerFee(SetupData().swimmerprice());
        report.printEntry(printer, clubKey, 0, QString());
    }

    // The steps run in a fixed order: create, header, team header, team entry, end. An error text
    // goes to `error` only when the caller passes one; true is returned only after writeEndSDI
    // succeeds and the user has been told where the file is.
    bool writeTeamFile(
        Database &db, clsPrinters &printer, const TeamFile &file, QString *error) override
    {
        SDIFile sdi;
        sdi.setDB(db, &printer);
        sdi.setSwimOrg(file.swimOrg);
        sdi.createFile(file.path);
        try {
            sdi.writeHeader(file.contact, file.phone, false, QString(), QString(), QString(),
                QString(), QString(), QString());
            sdi.writeTeamHeader(file.clubKey, file.defaultLsc);
            sdi.writeTeamEntry(file.clubKey);
        } catch (const SdiWriteError &e) {
            // Nothing has reached the disk yet: the file is put into place by writeEndSDI.
            if (error)
                *error = e.message();
            return false;
        }
        // A failure while finishing is reported through the SDIFile's last error, not through an
        // exception.
        if (!sdi.writeEndSDI(false)) {
            if (error)
                *error = sdi.lastError();
            return false;
        }
        tellSavedAs(m_prompter, QStringLiteral("Entry file"), file.path);
        return true;
    }

private:
    Prompter &m_prompter;
};

} // namespace

std::unique_ptr<EntryDeskOutput> makeEntryDeskOutput(Prompter &prompter)
{
    return std::make_unique<DeskOutput>(prompter);
}

void registerEntryCommands(CommandRegistry &registry)
{
    registry.attach(
        QStringLiteral("mnuEnterKids"),
        [](CommandEnvironment &env) {
            // The output is made outside the inner block so that it outlives the desk, which is
            // given a reference to it.
            const std::unique_ptr<EntryDeskOutput> output = makeEntryDeskOutput(env.prompter);
            {
                EnterKids desk(*env.workspace.database(), env.window.printer(), env.prompter,
                    *output, env.window.dialogParent());
                // The events a change at the desk places again are said on the desk's own
                // status bar, which the user sees.
                KeptPlaces *kept
                    = env.workspace.context() ? env.workspace.context()->keptPlaces.get() : nullptr;
                if (kept)
                    kept->tellTo([&desk](const QString &text) { desk.showPlacedAgain(text); });
                // The guard is declared after the desk, so it runs before the desk is destroyed.
                // It detaches the callback that refers to the desk, even when exec throws.
                const auto back = qScopeGuard([kept] {
                    if (kept)
                        kept->tellTo({});
                });
                desk.exec();
            }
            // This runs after the inner block, with the desk already closed and destroyed, so the
            // club list shows the entries made there.
            env.window.fillTeamList();
        },
        CommandRegistry::Needs::OpenMeet);
}
