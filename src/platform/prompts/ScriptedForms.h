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
    // Without a stand-in the form is cancelled.
    bool selectStored(const QStringList &files, QString &chosen) override;

    std::function<void(clsPrinters &)> onPrinterFonts;
    std::function<void(Comments &)> onEditComments;
    std::function<void(ColoTimer &, Database *)> onColoradoEvents;
    std::function<void(Database &)> onEditRecordNames;
    std::function<void(Database &)> onEditRecords;
    std::function<bool(const QStringList &, QString &)> onSelectStored;

    QStringList shown; // the captions of the forms opened, in order
};
