#pragma once

#include "platform/db/DbError.h"
#include "platform/prompts/Prompter.h"

#include <exception>

// The report dialogs' slots are the command boundary: a failure is shown through the
// prompter under the dialog's caption, never thrown on into the event loop.
template<class F>
void reportGuarded(Prompter &prompter, const QString &title, F &&work)
{
    try {
        work();
    } catch (const ReportedFailure &) {
    } catch (const DbError &error) {
        prompter.message(error.message(), Prompter::OkOnly | Prompter::Exclamation, title);
    } catch (const std::exception &error) {
        prompter.message(
            QString::fromLocal8Bit(error.what()), Prompter::OkOnly | Prompter::Exclamation, title);
    }
}
