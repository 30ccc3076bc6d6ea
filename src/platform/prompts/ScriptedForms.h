#pragma once

#include "platform/prompts/Forms.h"

#include <QStringList>

#include <functional>

// Forms for tests: records every form asked for (by the caption it would show) and runs the
// test's stand-in for the user, when one is set, on the object the form was given.
class ScriptedForms : public Forms
{
public:
    void printerFonts(clsPrinters &printer) override;
    void editComments(Comments &comments) override;
    void coloradoEvents(ColoTimer &driver, Database *db) override;
    void editRecordNames(Database &db) override;
    void editRecords(Database &db) override;

    std::function<void(clsPrinters &)> onPrinterFonts;
    std::function<void(Comments &)> onEditComments;
    std::function<void(ColoTimer &, Database *)> onColoradoEvents;
    std::function<void(Database &)> onEditRecordNames;
    std::function<void(Database &)> onEditRecords;

    QStringList shown; // the captions of the forms opened, in order
};
