#pragma once

#include <QString>
#include <QWidget>

// Makes a captioned control (button, check box, option button) with the objectName that tests
// and the window's code find it by, and its tip when one is given.
template<class Control>
Control *namedControl(
    QWidget *parent, const char *caption, const char *name, const char *tip = nullptr)
{
    auto *control = new Control(QString::fromLatin1(caption), parent);
    control->setObjectName(QLatin1String(name));
    if (tip)
        control->setToolTip(QString::fromLatin1(tip));
    return control;
}
