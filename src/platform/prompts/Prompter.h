#pragma once

#include <QString>

#include <stdexcept>

// How model code reaches the user: message boxes, input boxes, file choosers, the busy
// pointer, a beep and the main window's status text. The program installs the Qt
// implementation; tests use ScriptedPrompter. Model code never includes widgets.
class Prompter
{
public:
    // Button sets and icons, with the values message-box styles are written in.
    enum Style {
        OkOnly = 0,
        OkCancel = 1,
        AbortRetryIgnore = 2,
        YesNoCancel = 3,
        YesNo = 4,
        RetryCancel = 5,
        Critical = 16,
        Question = 32,
        Exclamation = 48,
        Information = 64,
        DefaultButton2 = 256,
        DefaultButton3 = 512,
    };
    // Answers.
    enum Answer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

    virtual ~Prompter() = default;

    // A message box; returns the button pressed. An empty title shows the program's name.
    virtual int message(const QString &text, int style = OkOnly, const QString &title = {}) = 0;
    // An input box; returns the typed text, or "" when cancelled (as input boxes do).
    virtual QString input(const QString &prompt, const QString &title = {},
                          const QString &defaultText = {}) = 0;
    // File choosers; filter in "Caption (*.ext)" form; "" when cancelled. The save chooser
    // asks before it returns the name of a file that exists.
    virtual QString openFileName(const QString &title, const QString &filter,
                                 const QString &initialPath = {}) = 0;
    virtual QString saveFileName(const QString &title, const QString &filter,
                                 const QString &initialPath = {}) = 0;
    // The hourglass pointer; nested calls stack. Prefer BusyPointer.
    virtual void setBusy(bool busy) = 0;
    virtual void beep() = 0;
    // Text of a panel of the main window's status bar (1 or 2).
    virtual void status(const QString &text, int panel = 1) = 0;
};

// The status text that ends a command which wrote a file ("Zip backup saved as /m/a.zip") or
// a folder of files ("Web pages saved in /m/web"), so the user knows where to look.
inline void tellSavedAs(Prompter &prompter, const QString &what, const QString &file)
{
    prompter.status(what + QStringLiteral(" saved as ") + file);
}
inline void tellSavedIn(Prompter &prompter, const QString &what, const QString &folder)
{
    prompter.status(what + QStringLiteral(" saved in ") + folder);
}

// Shows the busy pointer for the length of a scope.
class BusyPointer
{
public:
    explicit BusyPointer(Prompter &prompter)
        : m_prompter(prompter)
    {
        m_prompter.setBusy(true);
    }
    ~BusyPointer() { m_prompter.setBusy(false); }
    BusyPointer(const BusyPointer &) = delete;
    BusyPointer &operator=(const BusyPointer &) = delete;

private:
    Prompter &m_prompter;
};

// Thrown by model code that has already shown the user why it stopped (a box with a title of
// its own): the command boundary undoes the command and shows nothing more.
class ReportedFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
