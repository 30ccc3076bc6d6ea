/*
 * Shows the RecordNames table as a one-column editable grid whose model adds one blank row after
 * the stored names. An edit to a stored row goes to BoundTableModel. Text typed into the blank row
 * is added through RecordNames, and the model then reloads, so the new name becomes a stored row
 * and a new blank row appears below it. Database errors from either path are shown through the
 * prompter.
 */
#include "meet/dialogs/EditRecordNames.h"

#include "meet/RecordNames.h"
#include "platform/db/BoundTableModel.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/prompts/Prompter.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString namesQuery
    = QStringLiteral("SELECT RecordNames.RNameKey, RecordNames.RName FROM RecordNames "
                     "ORDER BY RecordNames.RNameKey;");

// The names, and one empty row below them that takes a new name.
class NamesModel : public BoundTableModel
{
public:
    // This handler receives the errors that the base class reports for edits to stored rows. The
    // blank row reports its own errors in setData.
    NamesModel(Database &db, Prompter &prompter, QObject *parent)
        : BoundTableModel(db, namesQuery, columns(), parent)
        , m_db(db)
        , m_prompter(prompter)
    {
        setErrorHandler([this](const QString &text) { m_prompter.message(text); });
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // Child indexes have no rows. The top level has the stored rows plus one blank row: with 3
        // names there are 4 rows, and row 3 is the blank one.
        return parent.isValid() ? 0 : BoundTableModel::rowCount() + 1;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid() || role != Qt::EditRole)
            return false;
        // Rows below the stored count are existing names, so the base class stores their edits.
        // Only the row equal to the count, the blank row, falls through.
        if (index.row() < BoundTableModel::rowCount())
            return BoundTableModel::setData(index, value, role);
        const QString name = value.toString();
        // Empty or all-blank text adds nothing and returns false. Any other text is passed as
        // typed, leading and trailing blanks included.
        if (name.trimmed().isEmpty())
            return false;
        // The base class's error handler never sees this path, so DbError is caught here and shown
        // directly.
        try {
            RecordNames names;
            names.setDB(m_db);
            names.addName(name);
        } catch (const DbError &e) {
            m_prompter.message(e.message());
            return false;
        }
        // Reloading the query turns the new name into a stored row and moves the blank row down by
        // one.
        refresh();
        return true;
    }

private:
    static QList<Column> columns()
    {
        // RName is the only visible column.
        Column name;
        name.field = QStringLiteral("RName");
        name.caption = QStringLiteral("Record names");
        return { name };
    }

    // These are references, so the database and the prompter must outlive the model.
    Database &m_db;
    Prompter &m_prompter;
};

} // namespace

EditRecordNames::EditRecordNames(Database &db, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("EditRecordNames"));
    setWindowTitle(QStringLiteral("Edit record names"));
    setModal(true);

    m_model = new NamesModel(db, prompter, this);
    m_ngrid = new QTableView(this);
    m_ngrid->setObjectName(QStringLiteral("ngrid"));
    m_ngrid->setModel(m_model);
    m_ngrid->horizontalHeader()->setStretchLastSection(true);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Closit"));
    // Without auto-default, pressing Enter while editing a cell does not click Close.
    close->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_ngrid);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(360, 320);

    // Close only accepts the dialog, because every edit is already stored as it is typed.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

EditRecordNames::~EditRecordNames() = default;
