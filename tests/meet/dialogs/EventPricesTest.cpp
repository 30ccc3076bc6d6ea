/*
 * Tests the event price dialog: a grid of events with an editable price column, and two boxes for
 * the individual and relay defaults that the seDefaults button applies. The fixture stores default
 * prices in the settings and makes one event per stroke from 1 to 9, each at price 1. It numbers
 * event 2 "2A" so that the number column can be told apart from the key. Prices are read back from
 * Events by SQL after each action.
 */
#include "meet/dialogs/EventPrices.h"

#include "foundation/SetupData.h"
#include "platform/db/BoundTableModel.h"
#include "platform/db/Database.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "support/TestMeetDb.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// Strokes 1 to 8, one event each (keys 1 to 8), and an event of stroke 9, which has no
// Strokes row; every price starts at 1.
class EventPricesTest : public TestMeetDb
{
protected:
    void SetUp() override
    {
        TestMeetDb::SetUp();
        // The settings are tied to the meet's database before the individual price 3 and the relay
        // price 8 are stored; the dialog shows these in its boxes.
        ASSERT_TRUE(settings.setDataPath(db().path()));
        ASSERT_TRUE(settings.setSplashPrice(3));
        ASSERT_TRUE(settings.setRelayPrice(8));
        for (int strokeKey = 1; strokeKey <= 9; ++strokeKey)
            addEvent(strokeKey);
        db().exec("UPDATE Events SET Price = 1");
        db().exec("UPDATE Events SET EventNumber = ? WHERE EventKey = 2", { "2A" });
    }
    // Finds a named child and reports a missing one as a failure; it returns the widget or null.
    template<typename T>
    T *control(EventPrices &dialog, const char *name)
    {
        T *widget = dialog.findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    double price(int eventKey)
    {
        return db().scalar("SELECT Price FROM Events WHERE EventKey = ?", { eventKey }).toDouble();
    }

    SetupData settings;
    ScriptedPrompter prompter;
};

} // namespace

TEST_F(EventPricesTest, GridShowsListedEventsAndOnlyPriceTakesTyping)
{
    EventPrices dialog(db(), prompter);
    QAbstractItemModel *model = control<QTableView>(dialog, "evGrid")->model();
    // Stroke 9 has no Strokes row, so the grid holds 8 rows, and row r shows event key r+1.
    ASSERT_EQ(model->rowCount(), 8); // stroke 9 has no Strokes row
    QStringList captions;
    for (int c = 0; c < model->columnCount(); ++c)
        captions << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(captions,
        (QStringList { "#", "##", "Sex", "Dist", "Minage", "Maxage", "Stroke", "Price" }));
    EXPECT_EQ(model->data(model->index(1, 1)).toString(), "2A"); // "##" is EventNumber
    EXPECT_EQ(model->data(model->index(5, 6)).toString(), "Free Relay");
    // Default prices are shown with a leading space.
    EXPECT_EQ(control<QLineEdit>(dialog, "txIndiv")->text(), " 3");
    EXPECT_EQ(control<QLineEdit>(dialog, "txRelay")->text(), " 8");

    // Columns 0 to 6 are neither editable nor writable through setData.
    for (int c = 0; c < 7; ++c) {
        SCOPED_TRACE(c);
        EXPECT_FALSE(model->flags(model->index(0, c)) & Qt::ItemIsEditable);
        EXPECT_FALSE(model->setData(model->index(0, c), "4"));
    }
    // Row 2 is event key 3.
    EXPECT_TRUE(model->setData(model->index(2, 7), "4.5"));
    EXPECT_DOUBLE_EQ(price(3), 4.5);
    // Not a price: refused with a message, the cell keeps its value.
    EXPECT_FALSE(model->setData(model->index(2, 7), "abc"));
    EXPECT_EQ(prompter.messages.size(), 1u);
    EXPECT_DOUBLE_EQ(price(3), 4.5);
    EXPECT_DOUBLE_EQ(model->data(model->index(2, 7)).toDouble(), 4.5);
}

TEST_F(EventPricesTest, SetDefaultPrices)
{
    {
        EventPrices dialog(db(), prompter);
        control<QPushButton>(dialog, "seDefaults")->click();
        for (int key = 1; key <= 8; ++key) {
            SCOPED_TRACE(key);
            // Keys 6 and 7 take the relay price 8, and the other shown events take the individual
            // price 3.
            EXPECT_DOUBLE_EQ(price(key), key == 6 || key == 7 ? 8.0 : 3.0);
        }
        EXPECT_DOUBLE_EQ(price(9), 1.0); // not shown, keeps its price
        QAbstractItemModel *model = control<QTableView>(dialog, "evGrid")->model();
        EXPECT_DOUBLE_EQ(model->data(model->index(5, 7)).toDouble(), 8.0);
    }
    // An empty relay box gives relay events 0; the boxes are never stored.
    EventPrices dialog(db(), prompter);
    control<QLineEdit>(dialog, "txRelay")->clear();
    control<QLineEdit>(dialog, "txIndiv")->setText("2.25");
    // Key 6 gets 0 from the empty relay box and key 1 gets 2.25, with no message for the empty
    // box.
    control<QPushButton>(dialog, "seDefaults")->click();
    EXPECT_DOUBLE_EQ(price(6), 0.0);
    EXPECT_DOUBLE_EQ(price(1), 2.25);
    EXPECT_FLOAT_EQ(settings.RelayPrice(), 8);
    EXPECT_TRUE(prompter.messages.empty());
}
