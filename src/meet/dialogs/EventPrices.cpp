/*
 * Lists the events that have a matching Strokes row in a grid where only the price can be edited.
 * A button writes default prices for all listed events. A typed price is parsed by the column's
 * edit function. The button reads the two boxes and chooses the relay or the individual price for
 * each row from its stroke key. It updates every event in one transaction, then reloads the grid.
 */
#include "meet/dialogs/EventPrices.h"

#include "foundation/SetupData.h"
#include "foundation/VbText.h"
#include "foundation/stroke.h"
#include "platform/db/BoundTableModel.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/prompts/Prompter.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// The inner join leaves out events without a Strokes row, so the default button never touches them
// either. strokeKey is selected but not shown; setDefaults reads it through storedValue.
const QString pricesQuery = QStringLiteral(
    "SELECT Events.EventKey, Events.EventNumber, Events.Distance, Events.Sex, Events.Minage, "
    "Events.Maxage,Events.strokeKey, Strokes.strokeName, Events.Final, Events.Price "
    "FROM Strokes INNER JOIN Events ON Strokes.strokeKey = Events.StrokeKey "
    "ORDER BY Events.EventKey;");

QList<BoundTableModel::Column> priceColumns()
{
    // Builds a column that is shown but read-only.
    auto locked = [](const char *field, const char *caption) {
        BoundTableModel::Column c;
        c.field = QLatin1String(field);
        c.caption = QLatin1String(caption);
        c.readOnly = true;
        return c;
    };
    BoundTableModel::Column price;
    price.field = QStringLiteral("Price");
    price.caption = QStringLiteral("Price");
    price.edit = [](const QVariant &typed) -> std::optional<QVariant> {
        bool ok = false;
        const double value = typed.toString().trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
        return QVariant(value);
    };
    // Only the last column, Price, is editable.
    return { locked("EventKey", "#"), locked("EventNumber", "##"), locked("Sex", "Sex"),
        locked("Distance", "Dist"), locked("Minage", "Minage"), locked("Maxage", "Maxage"),
        locked("strokeName", "Stroke"), price };
}

} // namespace

EventPrices::EventPrices(Database &db, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_prompter(prompter)
{
    setObjectName(QStringLiteral("EventPrices"));
    setWindowTitle(QStringLiteral("Set event prices"));

    m_model = new BoundTableModel(db, pricesQuery, priceColumns(), this);
    // Reports errors raised while a typed price is stored.
    m_model->setErrorHandler([this](const QString &text) { m_prompter.message(text); });
    m_evGrid = new QTableView(this);
    m_evGrid->setObjectName(QStringLiteral("evGrid"));
    m_evGrid->setModel(m_model);
    // Row numbers are hidden; the EventKey column, captioned "#", identifies each row instead.
    m_evGrid->verticalHeader()->hide();

    // The meet settings are read once, only to fill the two boxes.
    SetupData setup;
    m_txIndiv = new QLineEdit(Str(setup.SplashPrice()), this);
    m_txIndiv->setObjectName(QStringLiteral("txIndiv"));
    m_txRelay = new QLineEdit(Str(setup.RelayPrice()), this);
    m_txRelay->setObjectName(QStringLiteral("txRelay"));
    auto *defaults = new QPushButton(QStringLiteral("Set default prices"), this);
    defaults->setObjectName(QStringLiteral("seDefaults"));
    defaults->setAutoDefault(false);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Closit"));
    close->setAutoDefault(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_evGrid, 0, 0, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("Individual"), this), 1, 0);
    grid->addWidget(m_txIndiv, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Relay"), this), 1, 2);
    grid->addWidget(m_txRelay, 1, 3);
    grid->addWidget(defaults, 1, 4);
    grid->addWidget(close, 2, 4);
    resize(640, 420);

    connect(defaults, &QPushButton::clicked, this, &EventPrices::setDefaults);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

EventPrices::~EventPrices() = default;

void EventPrices::setDefaults()
{
    try {
        const double individual = Val(m_txIndiv->text());
        const double relay = Val(m_txRelay->text());
        stroke strokes;
        Transaction tx(m_db);
        // Walks the rows the model has currently loaded, so only listed events are updated.
        for (int row = 0; row < m_model->rowCount(); ++row) {
            const int strokeKey = m_model->storedValue(row, QStringLiteral("strokeKey")).toInt();
            const int eventKey = m_model->storedValue(row, QStringLiteral("EventKey")).toInt();
            // The chosen price is rounded to float precision before it is bound, so 2.1 is stored
            // as the float nearest 2.1, widened to double.
            m_db.exec(QStringLiteral("UPDATE Events SET Price = ? WHERE EventKey = ?"),
                { double(float(strokes.isRelay(strokeKey) ? relay : individual)), eventKey });
        }
        // Commit comes after every update. An exception skips both the commit and the reload.
        tx.commit();
        // Reloads the grid so it shows the prices just written.
        m_model->refresh();
    } catch (const DbError &e) {
        m_prompter.message(QString::fromUtf8(e.what()));
    }
}
