#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class Database;
class Events;
class Labels;

// Prints seed cards, the cards that go with each swimmer to the marshalling area: label cards
// through the label printer (Labels) in seed-time order ("Unseeded") or in heat and lane
// order with a heat line ("Preseeded"), or Canadian seed cards, fields at fixed inch positions
// in 3.5-inch slots on the label printer's pages (three a page on Letter or A4, else one).
class SeedCardPrinter
{
public:
    // One unscratched swim of an event that has a Seeding row.
    struct Row
    {
        QString eventNumber; // as stored
        QString frname;
        QString lname;
        int ageClass = 0;
        QString teamCode;
        int heat = 0;
        int lane = 0;
        float seedTime = 0;
        int strokeKey = 0; // the event's: a diving seed (8) shows as points
    };

    explicit SeedCardPrinter(Database &db);
    ~SeedCardPrinter();

    // The event's rows, by seed time, or by heat and lane when preseeded.
    QList<Row> rows(int eventKey, bool preseeded);

    // The lines of a label card; eventHeading is the event's heading without its number.
    static QStringList cardLines(const Row &row, const QString &eventHeading, bool preseeded);

    // An offset text in twips: its leading number v (0 when it starts with none) as
    // v x 10 x 1440 / 2.54.
    static float offsetTwips(const QString &text);

    // Prints the cards of the events, in the order given. The offsets apply to Canadian cards.
    void print(
        const QList<int> &eventKeys, bool preseeded, bool canadian, float xOffset, float yOffset);

private:
    void printLabelCards(int eventKey, bool preseeded);
    void printCanadianCards(int eventKey, bool preseeded, float xOffset, float yOffset);

    Database &m_db;
    std::unique_ptr<Events> m_events;
    std::unique_ptr<Labels> m_labels; // the label object of the print under way
    int m_cardCounter = 0; // the slot of the next Canadian card on its page: 0, 1 or 2
};
