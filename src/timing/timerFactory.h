#pragma once

#include "timing/TimingSys.h"

#include <memory>

class Forms;
class Prompter;

// Makes the driver that [Timing] System of the meet's settings names, read at every call.
// Only the exact upper-case names name a driver; anything else gives none.
class timerFactory
{
public:
    static std::unique_ptr<TimingSys> getTimer(Prompter &prompter, Forms *forms);
    // The driver for one stored name (nullptr when it names none).
    static std::unique_ptr<TimingSys> makeTimer(
        const QString &system, Prompter &prompter, Forms *forms);
    // The folder of the meet database the settings record, where the Omega race file and the
    // IST result folder lie (the current folder when none is recorded).
    static QString meetFolder();
};
