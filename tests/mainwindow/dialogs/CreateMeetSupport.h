#pragma once

#include "mainwindow/ui/Rivo6.h"
#include "meet/dialogs/CreateMeet.h"
#include "platform/prompts/ScriptedPrompter.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

// Creates a meet through File > "Create new meet database w/o events", as a user would: the
// dialog is filled, path is chosen in its save box, and Save is pressed.
inline void createMeetThroughDialog(
    Rivo6 &window, ScriptedPrompter &prompter, const QString &path, const QString &title)
{
    prompter.fileNames.push_back(path);
    QTimer::singleShot(0, &window, [&window, title] {
        auto *dialog = window.findChild<CreateMeet *>();
        ASSERT_NE(dialog, nullptr);
        auto edit = [dialog](const char *name) {
            return dialog->findChild<QLineEdit *>(QLatin1String(name));
        };
        edit("txMeetname")->setText(title);
        edit("txLocation")->setText("Lakeside Pool");
        edit("txDate")->setText("06-14-2026");
        edit("txEnddate")->setText("06-15-2026");
        edit("txSanction")->setText(" S-77 ");
        dialog->findChild<QRadioButton *>("opCourse(1)")->click();
        dialog->findChild<QPushButton *>("pickfile")->click();
        dialog->findChild<QPushButton *>("OK")->click();
    });
    window.findChild<QAction *>(QStringLiteral("mnuCreateData"))->trigger();
}
