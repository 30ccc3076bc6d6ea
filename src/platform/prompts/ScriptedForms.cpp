#include "platform/prompts/ScriptedForms.h"

void ScriptedForms::printerFonts(clsPrinters &printer)
{
    shown << QStringLiteral("Set Fonts for Printers");
    if (onPrinterFonts)
        onPrinterFonts(printer);
}

void ScriptedForms::editComments(Comments &comments)
{
    shown << QStringLiteral("Edit comments");
    if (onEditComments)
        onEditComments(comments);
}

void ScriptedForms::coloradoEvents(ColoTimer &driver, Database *db)
{
    shown << QStringLiteral("Set Swimming 5 Event List");
    if (onColoradoEvents)
        onColoradoEvents(driver, db);
}

void ScriptedForms::editRecordNames(Database &db)
{
    shown << QStringLiteral("Edit record names");
    if (onEditRecordNames)
        onEditRecordNames(db);
}

void ScriptedForms::editRecords(Database &db)
{
    shown << QStringLiteral("Edit meet records");
    if (onEditRecords)
        onEditRecords(db);
}

bool ScriptedForms::selectStored(const QStringList &files, QString &chosen)
{
    shown << QStringLiteral("Select stored meet");
    return onSelectStored ? onSelectStored(files, chosen) : false;
}
