#pragma once

#include <QString>

class PrinterSurface;
class SetupData;

// A printer as a settings section names it: "Printername", "Driver" and "Port". The page
// printer (section "Printer") and the label printer (section "Labels") are kept this way.
struct PrinterChoice
{
    QString deviceName;
    QString driverName;
    QString port;

    // The three keys of the section; a missing key takes the value of `fallback`.
    static PrinterChoice read(
        const SetupData &settings, const QString &section, const PrinterSurface &fallback);
    // Writes the printer's device name, driver name and port to the three keys.
    static void write(SetupData &settings, const QString &section, const PrinterSurface &printer);

    // The installed printer with this device name and driver name (exact, case counts; the
    // port takes no part); the later of two matches. nullptr when none is installed.
    PrinterSurface *findInstalled() const;
};
