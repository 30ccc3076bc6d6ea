/*
 * Shows every event in a grid whose model writes each accepted edit straight back to table Events,
 * beside a read-only list of the score plans to choose from. The column list built by columns
 * leaves only the final-heats and score-plan columns open and supplies, for each of them, a check
 * that turns typed text into a stored value or refuses it. EventsModel only changes how the Final
 * flag is drawn. The Default button rewrites both editable fields for all events in one UPDATE and
 * then refreshes the model so the grid shows the new values.
 */
#include "scoring/dialogs/EditScoreClasses.h"

#include "foundation/SetupData.h"
#include "foundation/VbText.h"
#include "platform/db/BoundTableModel.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/prompts/Prompter.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

namespace {

// The fields come in the same order as the list returned by columns, where Final is seventh.
const QString eventsQuery = QStringLiteral(
    "SELECT EventKey, Sex, Minage, Maxage, Distance, StrokeKey, Final, HeatsAtNight, "
    "ScoreNameKey FROM Events ORDER BY EventKey");

// Index of the Final entry in the list returned by columns, counted from 0; a column added before
// it must move this number too.
constexpr int FinalColumn = 6;

// The grid's model: "Final" shows as a check box that cannot be changed.
class EventsModel : public BoundTableModel
{
public:
    using BoundTableModel::BoundTableModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only the Final column is drawn differently; the stored Final value is read, so any
        // nonzero number shows as checked.
        if (index.isValid() && index.column() == FinalColumn) {
            const bool final = storedValue(index.row(), QStringLiteral("Final")).toInt() != 0;
            if (role == Qt::CheckStateRole)
                return final ? Qt::Checked : Qt::Unchecked;
            // Text roles are emptied so the cell shows just the check box and not the number
            // beside it; other roles still come from the base model.
            if (role == Qt::DisplayRole || role == Qt::EditRole)
                return {};
        }
        return BoundTableModel::data(index, role);
    }
};

// Turns typed text into a non-negative int or nothing: "4" gives 4, while "2.5" (2.5 differs from
// 2), "-1" and anything above the largest int value are refused.
std::optional<int> wholeNumber(const QVariant &typed)
{
    double value = 0;
    if (!strictNumber(typed.toString(), &value) || value != double(qint64(value)) || value < 0
        || value > 2147483647.0)
        return std::nullopt;
    return int(value);
}

QList<BoundTableModel::Column> columns(Database &db)
{
    // Builds a column the user cannot edit, with its field name and short header.
    auto locked = [](const char *field, const char *caption) {
        BoundTableModel::Column c;
        c.field = QLatin1String(field);
        c.caption = QLatin1String(caption);
        c.readOnly = true;
        return c;
    };
    BoundTableModel::Column strokeColumn = locked("StrokeKey", "Strk");
    // Keys 1 to 8 index the word list counting from one, so key 3 shows "Breast"; any other key
    // shows an empty cell.
    strokeColumn.display = [](const QVariant &stored) -> QVariant {
        static const QStringList words { "Free", "Back", "Breast", "Fly", "IM", "FRelay",
            "MedRelay", "Diving" };
        const int key = stored.toInt();
        return key >= 1 && key <= 8 ? words.at(key - 1) : QString();
    };
    BoundTableModel::Column heats;
    heats.field = QStringLiteral("HeatsAtNight");
    heats.caption = QStringLiteral("NiteHeats");
    // Returning nullopt refuses the typed value; otherwise the whole number is what gets stored.
    heats.edit = [](const QVariant &typed) -> std::optional<QVariant> {
        const std::optional<int> n = wholeNumber(typed);
        if (!n)
            return std::nullopt;
        return QVariant(*n);
    };
    BoundTableModel::Column plan;
    plan.field = QStringLiteral("ScoreNameKey");
    plan.caption = QStringLiteral("ScoreType");
    // The key must pass the whole-number check and also exist in ScoreNames; the lambda holds the
    // database by reference, so the database must outlive the model.
    plan.edit = [&db](const QVariant &typed) -> std::optional<QVariant> {
        const std::optional<int> n = wholeNumber(typed);
        if (!n)
            return std::nullopt;
        const QVariant found = db.scalar(
            QStringLiteral("SELECT ScoreNameKey FROM ScoreNames WHERE ScoreNameKey = ?"), { *n });
        // A null result means no ScoreNames row has that key, e.g. typing 9 when only plans 1 to 3
        // exist.
        if (found.isNull())
            return std::nullopt;
        return QVariant(*n);
    };
    // Final sits at index 6 here, matching FinalColumn; HeatsAtNight and ScoreNameKey are the only
    // columns left editable.
    return { locked("EventKey", "#"), locked("Sex", "Sx"), locked("Minage", "Min"),
        locked("Maxage", "Max"), locked("Distance", "Dist"), strokeColumn, locked("Final", "Final"),
        heats, plan };
}

QLabel *boxedLabel(const QString &text, QWidget *parent, const char *name)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFrameShape(QFrame::Box);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #000080;"));
    return label;
}

} // namespace

EditScoreClasses::EditScoreClasses(Database &db, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_prompter(prompter)
{
    setObjectName(QStringLiteral("EditScoreClasses"));
    setWindowTitle(QStringLiteral("Enter Final Heats and Score types"));

    m_model = new EventsModel(db, eventsQuery, columns(db), this);
    // Model errors, such as a refused edit, reach the user through the prompter.
    m_model->setErrorHandler([this](const QString &text) { m_prompter.message(text); });
    m_evGrid = new QTableView(this);
    m_evGrid->setObjectName(QStringLiteral("evGrid"));
    m_evGrid->setModel(m_model);
    m_evGrid->verticalHeader()->hide();

    m_lsScNames = new QListWidget(this);
    m_lsScNames->setObjectName(QStringLiteral("lsScNames"));
    m_lsScNames->setToolTip(QStringLiteral("List of scoring classes"));
    // The statement is handed out by the database as a reference, so after all rows are read it is
    // reset rather than dropped.
    Statement &q = db.prepare(
        QStringLiteral("SELECT ScoreNameKey, ScoreName FROM ScoreNames ORDER BY ScoreNameKey"));
    while (q.step()) {
        auto *item = new QListWidgetItem(Str(q.intValue(0)) + QLatin1Char(' ') + q.textValue(1));
        // The plan key is kept in UserRole, apart from the "key name" text shown.
        item->setData(Qt::UserRole, q.intValue(0));
        m_lsScNames->addItem(item);
    }
    q.reset();

    auto *setDefault = new QPushButton(QStringLiteral("Default"), this);
    setDefault->setObjectName(QStringLiteral("SetDefault"));
    setDefault->setToolTip(QStringLiteral("Set final heats annd score types"));
    // Turning off auto-default keeps Enter, pressed while editing a grid cell, from clicking this
    // button.
    setDefault->setAutoDefault(false);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Closit"));
    close->setAutoDefault(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_evGrid, 0, 0, 1, 3);
    grid->addWidget(boxedLabel(QStringLiteral("Enter number of heats to be swum at finals for "
                                              "Prelims/Finals events. For timed finals events, "
                                              "this means the number of PRELIM heats not swum "
                                              "until evening."),
                        this, "Label1"),
        1, 0, 1, 3);
    // The plan list spans rows 2 and 3 of column 0, beside the hint and the two buttons.
    grid->addWidget(m_lsScNames, 2, 0, 2, 1);
    grid->addWidget(boxedLabel(QStringLiteral("Enter the number of the scoring class inthe "
                                              "ScoreType column above."),
                        this, "Label2"),
        2, 1, 1, 2);
    grid->addWidget(setDefault, 3, 1);
    grid->addWidget(close, 3, 2);
    resize(620, 480);

    connect(setDefault, &QPushButton::clicked, this, &EditScoreClasses::setDefault);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

EditScoreClasses::~EditScoreClasses() = default;

void EditScoreClasses::setDefault()
{
    try {
        // The configured final heats are read before the transaction opens. With a value of 2, an
        // event whose Final is nonzero gets 2 heats at night and a timed-final event gets 0; every
        // event gets plan 1.
        const int finalHeats = SetupData().Finalheats();
        Transaction tx(m_db);
        m_db.exec(QStringLiteral("UPDATE Events SET HeatsAtNight = CASE WHEN Final <> 0 THEN ? "
                                 "ELSE 0 END, ScoreNameKey = 1"),
            { finalHeats });
        // Commit and refresh happen only if the update did not throw; on a DbError the grid keeps
        // its previous values and the message goes to the prompter.
        tx.commit();
        m_model->refresh();
    } catch (const DbError &e) {
        m_prompter.message(QString::fromUtf8(e.what()));
    }
}
