#pragma once

#include "platform/db/DbError.h"
#include "platform/prompts/Prompter.h"

#include <QString>

#include <exception>

// The slots of the entry desk and its club dialogs are the command boundary: a failure of the
// database (or of anything below) is shown through the prompter, never thrown into the event
// loop. What a failed command wrote is rolled back by its own transaction.
template<class F>
void deskGuarded(Prompter &prompter, F &&work)
{
    try {
        work();
    } catch (const ReportedFailure &) {
    } catch (const DbError &error) {
        prompter.message(error.message(), Prompter::OkOnly | Prompter::Exclamation);
    } catch (const std::exception &error) {
        prompter.message(
            QString::fromLocal8Bit(error.what()), Prompter::OkOnly | Prompter::Exclamation);
    }
}
