/*
 * Implements the Forms interface by showing each dialog modally over the stored parent widget. The
 * record editors get a prompter bound to that same parent, and selectStored reports the user's
 * pick through its out-parameter.
 */
#include "mainwindow/ui/QtForms.h"

#include "meet/Comments.h"
#include "meet/dialogs/EditComments.h"
#include "meet/dialogs/EditRecordNames.h"
#include "meet/dialogs/EditRecords.h"
#include "platform/prompts/ui/QtPrompter.h"
#include "print/dialogs/Printerdata.h"
#include "timing/dialogs/CResult.h"
#include "timing/dialogs/SelectStored.h"

void QtForms::printerFonts(clsPrinters &printer)
{
    Printerdata dialog(printer, m_parent);
    dialog.exec();
}

void QtForms::editComments(Comments &comments)
{
    if (!comments.database())
        return;
    EditComments dialog(*comments.database(), comments, m_parent);
    dialog.exec();
}

void QtForms::coloradoEvents(ColoTimer &driver, Database *db)
{
    // With no database the call returns without showing anything.
    if (!db)
        return;
    CResult dialog(driver, *db, m_parent);
    dialog.exec();
}

void QtForms::editRecordNames(Database &db)
{
    QtPrompter prompter(m_parent);
    EditRecordNames dialog(db, prompter, m_parent);
    dialog.exec();
}

void QtForms::editRecords(Database &db)
{
    QtPrompter prompter(m_parent);
    EditRecords dialog(db, prompter, m_parent);
    dialog.exec();
}

bool QtForms::selectStored(const QStringList &files, QString &chosen)
{
    SelectStored dialog(files, m_parent);
    // On cancel or close, chosen is left untouched and false is returned, so only an accepted
    // dialog writes the selection.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    chosen = dialog.getSelected();
    return true;
}
