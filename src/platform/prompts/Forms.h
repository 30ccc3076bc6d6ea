#pragma once

#include <QString>
#include <QStringList>

class ColoTimer;
class Comments;
class Database;
class clsPrinters;

// The forms model code opens, as messages go through Prompter: one operation per form. The
// program installs the widget implementation (QtForms); tests use ScriptedForms. Model code
// never includes widgets, so it names the forms only through this interface.
//
// Each operation shows its form modally and returns when the user has closed it; what the
// form changed is in the objects it was given.
class Forms
{
public:
    virtual ~Forms() = default;

    // "Set Fonts for Printers" on the printer wrapper's fonts and printers.
    virtual void printerFonts(clsPrinters &printer) = 0;
    // "Edit comments" on the comments of the meet database the comments object was given.
    virtual void editComments(Comments &comments) = 0;
    // "Set Swimming 5 Event List" on a Colorado console, with the meet database the driver
    // was given (none when it was given none).
    virtual void coloradoEvents(ColoTimer &driver, Database *db) = 0;
    // "Edit record names" and "Edit meet records" on the records of the meet database.
    virtual void editRecordNames(Database &db) = 0;
    virtual void editRecords(Database &db) = 0;
    // "Select stored meet": the race files stored in a Daktronics console. True when the user
    // pressed "Select"; `chosen` is then the selected name, or "CURRFILE" when none was
    // selected. False when the form was cancelled (`chosen` is not touched).
    virtual bool selectStored(const QStringList &files, QString &chosen) = 0;
};
