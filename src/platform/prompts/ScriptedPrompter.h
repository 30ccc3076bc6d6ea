#pragma once

#include "platform/prompts/Prompter.h"

#include <QStringList>
#include <deque>

// A prompter for tests: answers come from queues filled beforehand, and everything shown is
// recorded. A message with no queued answer gets the first button of its set (Ok, Yes,
// Abort or Retry); an input with none gets "", a file chooser "".
class ScriptedPrompter : public Prompter
{
public:
    struct Shown
    {
        QString text;
        int style = 0;
        QString title;
    };

    int message(const QString &text, int style = OkOnly, const QString &title = {}) override;
    QString input(
        const QString &prompt, const QString &title = {}, const QString &defaultText = {}) override;
    QString openFileName(
        const QString &title, const QString &filter, const QString &initialPath = {}) override;
    QString saveFileName(
        const QString &title, const QString &filter, const QString &initialPath = {}) override;
    void setBusy(bool busy) override;
    void beep() override;
    void status(const QString &text, int panel = 1) override;

    std::deque<int> answers;
    std::deque<QString> inputs;
    std::deque<QString> fileNames;

    std::vector<Shown> messages;
    QStringList prompts;
    QStringList filters; // the filter of every file chooser shown, in order
    QStringList initialPaths; // the starting path of every file chooser shown, in order
    QStringList statusTexts; // every status text, in order
    QString status1;
    QString status2;
    int beeps = 0;
    int busyDepth = 0;
    int maxBusyDepth = 0;
};
