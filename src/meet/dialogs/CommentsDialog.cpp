#include "meet/Comments.h"
#include "meet/dialogs/EditComments.h"

// Comments is model code; the dialog it opens lives with the widgets, so this operation is
// defined here, in the widget library.
void Comments::editCommts()
{
    if (!database())
        return;
    EditComments dialog;
    dialog.setDB(*database(), *this);
    dialog.exec();
}
