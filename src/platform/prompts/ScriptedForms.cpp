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
