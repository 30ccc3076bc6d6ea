#pragma once

#include "platform/db/DbError.h"
#include "platform/prompts/Prompter.h"

#include <QString>

#include <exception>

// The printout dialogs' slots are the command boundary: a failure (the database, the printer)
// is shown through the prompter under the dialog's caption, never thrown into the event loop.
template<class F>
void guardedPrintout(Prompter &prompter, const QString &caption, F &&work)
{
    try {
        work();
    } catch (const ReportedFailure &) {
    } catch (const DbError &error) {
        prompter.message(error.message(), Prompter::OkOnly | Prompter::Exclamation, caption);
    } catch (const std::exception &error) {
        prompter.message(QString::fromLocal8Bit(error.what()),
            Prompter::OkOnly | Prompter::Exclamation, caption);
    }
}
