/*
 * Test prompter: message, input and the file choosers take their answers from queues the test
 * fills beforehand, fall back to a default when a queue is empty, and record every call. The save
 * chooser shares the open chooser's queue and records.
 */
#include "platform/prompts/ScriptedPrompter.h"

int ScriptedPrompter::message(const QString &text, int style, const QString &title)
{
    messages.push_back({ text, style, title });
    if (!answers.empty()) {
        // A queued answer is returned as given, even one that is not a button of the box's set.
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // Only the button-set bits count: 4|32 (YesNo with Question) masks to 4 and gets Yes, while
    // sets 6 and 7 get Ok.
    switch (style & 7) {
    case OkCancel:
        return Ok;
    case AbortRetryIgnore:
        return Abort;
    case YesNoCancel:
    case YesNo:
        return Yes;
    case RetryCancel:
        return Retry;
    default:
        return Ok;
    }
}

QString ScriptedPrompter::input(const QString &prompt, const QString &, const QString &)
{
    prompts << prompt;
    if (inputs.empty())
        return {};
    QString answer = inputs.front();
    inputs.pop_front();
    return answer;
}

QString ScriptedPrompter::openFileName(
    const QString &title, const QString &filter, const QString &initialPath)
{
    prompts << title;
    filters << filter;
    initialPaths << initialPath;
    if (fileNames.empty())
        return {};
    QString answer = fileNames.front();
    fileNames.pop_front();
    return answer;
}

QString ScriptedPrompter::saveFileName(
    const QString &title, const QString &filter, const QString &initialPath)
{
    return openFileName(title, filter, initialPath);
}

void ScriptedPrompter::setBusy(bool busy)
{
    busyDepth += busy ? 1 : -1;
    if (busyDepth > maxBusyDepth)
        maxBusyDepth = busyDepth;
}

void ScriptedPrompter::beep()
{
    ++beeps;
}

void ScriptedPrompter::status(const QString &text, int panel)
{
    statusTexts << text;
    (panel == 2 ? status2 : status1) = text;
}
