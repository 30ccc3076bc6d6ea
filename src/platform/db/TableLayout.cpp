// What the cursors know of a table: its fields and kinds, its key and the indexes named
// after their fields, read from the schema once per schema change.

#include "platform/db/Database.h"
#include "platform/db/DbInternal.h"

namespace DbDetail {

std::shared_ptr<TableLayout> loadLayout(Database &db, const QString &table)
{
    // The table is found case-insensitively; the layout takes the name as spelled in the schema.
    Statement &find = db.prepare(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type='table' AND name=?1 COLLATE NOCASE"));
    find.bind(1, table);
    if (!find.step())
        throw DbError(DbError::ItemNotFound,
            QStringLiteral("Item not found in this collection: there is no table %1 "
                           "in the meet database.")
                .arg(table));
    auto layout = std::make_shared<TableLayout>();
    layout->name = find.textValue(0);
    find.reset();

    Statement &columns
        = db.prepare(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?1)"));
    columns.bind(1, layout->name);
    int primaryColumns = 0;
    int primaryColumn = -1;
    while (columns.step()) {
        FieldInfo f = parseDeclaredType(columns.textValue(0), columns.textValue(1));
        // A pk value above 0 marks a column of the primary key. A key field is set only when
        // exactly one column forms the key and it is declared exactly INTEGER, which in SQLite
        // makes it the rowid.
        if (columns.intValue(2) > 0) {
            ++primaryColumns;
            if (columns.textValue(1).compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0)
                primaryColumn = int(layout->fields.size());
        }
        const int index = int(layout->fields.size());
        // exact and folded give a field's position by its name as written and in folded form;
        // quotedNames and fields share the same positions.
        layout->exact.insert(f.name, index);
        layout->folded.insert(fold(f.name), index);
        layout->quotedNames << quoted(f.name);
        layout->fields << f;
    }
    columns.reset();
    if (primaryColumns == 1 && primaryColumn >= 0) {
        layout->keyField = primaryColumn;
        layout->fields[primaryColumn].autoIncrement = true;
    }

    Statement &indexes = db.prepare(QStringLiteral("SELECT name FROM pragma_index_list(?1)"));
    indexes.bind(1, layout->name);
    QStringList names;
    while (indexes.step())
        names << indexes.textValue(0);
    indexes.reset();
    Statement &covered = db.prepare(QStringLiteral("SELECT name FROM pragma_index_info(?1)"));
    for (const QString &name : std::as_const(names)) {
        covered.bind(1, name);
        QStringList fields;
        while (covered.step())
            fields << covered.textValue(0);
        covered.reset();
        // Only single-column indexes can order a cursor; indexes over several columns are skipped.
        if (fields.size() != 1)
            continue;
        const QString field = fold(fields.first());
        layout->fieldByIndex.insert(fold(name), field);
        // The program's own name for an index is its field; "<Table>_<Field>" wins over any
        // other index on the same field.
        const bool ours = fold(name) == fold(layout->name + QLatin1Char('_') + fields.first());
        if (ours || !layout->indexByField.contains(field))
            layout->indexByField.insert(field, name);
    }
    return layout;
}

} // namespace DbDetail
