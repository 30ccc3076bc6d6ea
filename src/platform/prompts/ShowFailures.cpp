/*
 * Runs a step and turns what it throws into at most one critical box, returning false on any
 * caught failure; ReportedFailure derives from std::exception, so it must be caught first.
 */
#include "platform/prompts/ShowFailures.h"

#include "platform/db/DbError.h"
#include "platform/prompts/Prompter.h"

#include <QString>

#include <exception>

bool showFailures(Prompter &prompter, const std::function<void()> &step)
{
    try {
        step();
        return true;
    } catch (const DbError &e) {
        prompter.message(e.message(), Prompter::OkOnly | Prompter::Critical);
    } catch (const ReportedFailure &) {
        // Shown already.
    } catch (const std::exception &e) {
        prompter.message(QString::fromUtf8(e.what()), Prompter::OkOnly | Prompter::Critical);
    }
    return false;
}
