/*
 * Moves a printer choice between a settings section and the installed printers. read and write
 * keep the keys "Printername", "Driver" and "Port" in step with a printer's names. findInstalled
 * turns a read choice back into an installed printer. Both the page wrapper and the labels use it,
 * each with its own section.
 */
#include "print/PrinterChoice.h"

#include "foundation/SetupData.h"
#include "platform/printer/Printers.h"

PrinterChoice PrinterChoice::read(
    const SetupData &settings, const QString &section, const PrinterSurface &fallback)
{
    // Each key falls back on its own, so a section holding only "Driver" takes the fallback's
    // device name and port.
    return { settings.getProfile(section, QStringLiteral("Printername"), fallback.deviceName()),
        settings.getProfile(section, QStringLiteral("Driver"), fallback.driverName()),
        settings.getProfile(section, QStringLiteral("Port"), fallback.port()) };
}

void PrinterChoice::write(
    SetupData &settings, const QString &section, const PrinterSurface &printer)
{
    settings.putProfile(section, QStringLiteral("Printername"), printer.deviceName());
    settings.putProfile(section, QStringLiteral("Driver"), printer.driverName());
    settings.putProfile(section, QStringLiteral("Port"), printer.port());
}

PrinterSurface *PrinterChoice::findInstalled() const
{
    PrinterSurface *found = nullptr;
    // There is no break, so every installed printer is looked at and a later match replaces an
    // earlier one.
    for (PrinterSurface *p : Printers::installed()) {
        if (p->deviceName() == deviceName && p->driverName() == driverName)
            found = p;
    }
    return found;
}
