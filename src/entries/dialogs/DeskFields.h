#pragma once

#include "platform/db/Database.h"
#include "platform/widgets/ui/LengthLimit.h"

#include <QLineEdit>
#include <QString>

// Keeps a box within the size of the text field it is stored in, so that no write of it is
// refused by the database; a character that does not fit is left out whole.
inline void limitToField(QLineEdit *box, Database &db, const QString &table, const QString &field)
{
    for (const FieldInfo &info : db.fields(table)) {
        if (info.name.compare(field, Qt::CaseInsensitive) == 0 && info.size > 0) {
            limitLength(box, info.size);
            return;
        }
    }
}
