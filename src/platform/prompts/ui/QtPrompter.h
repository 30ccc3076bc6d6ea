#pragma once

#include "platform/prompts/Prompter.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QFileDialog;
class QWidget;

// The program's prompter: Qt message boxes, input boxes and file choosers, modal to the
// parent widget (the main window); the override cursor for the busy pointer; the status bar
// text handed to whoever listens (the main window connects statusChanged or sets a handler).
class QtPrompter : public QObject, public Prompter
{
    Q_OBJECT

public:
    explicit QtPrompter(QWidget *parent = nullptr);
    ~QtPrompter() override;

    // The window prompts are modal to; may change as dialogs open and close.
    void setParentWidget(QWidget *parent);
    QWidget *parentWidget() const;
    // Called with every status text (as well as the signal).
    void setStatusHandler(std::function<void(const QString &, int)> handler);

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

    // A filter in "Caption (*.ext)" form, several joined by ";;"; the older "Caption|*.ext"
    // pairs are accepted too and rewritten.
    static QString qtFilter(const QString &filter);

    // The file chooser both file prompts show: Qt's own dialog, whose list names each file's
    // type by its name alone and never opens a listed file. Opening a file of the open meet
    // (the meet itself, its -wal or -shm) and closing it again would drop every lock the
    // database engine holds on it in this process, and another program could then write the
    // meet under it. A desktop's native chooser reads files to tell their type, so it is not
    // used.
    static void setUpFileDialog(QFileDialog &dialog);

signals:
    void statusChanged(const QString &text, int panel);

private:
    QString titleOr(const QString &title) const;

    QPointer<QWidget> m_parent;
    std::function<void(const QString &, int)> m_statusHandler;
    int m_busyDepth = 0;
};
