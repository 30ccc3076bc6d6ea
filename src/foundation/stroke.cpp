/*
 * Maps the fixed stroke keys to names and back, decodes the numbered event codes of older data
 * files into a stroke and a distance, and creates the Strokes lookup table. setDB or createTable
 * must set the database before openTable, which dereferences it.
 */
#include "foundation/stroke.h"
#include "foundation/Indexer.h"
#include "platform/db/Database.h"

namespace {
const char *const kNames[]
    = { "Free", "Back", "Breast", "Fly", "IM", "Free Relay", "Medley Relay", "Diving" };
// Same order as kNames, one name per key 1..8.
const char *const kCanadianNames[] = { "Free/Libre", "Back/Dos", "Breast/Brasse", "Fly/Papillon",
    "IM/QNI", "FR/RL", "MR/RQN", "Diving" };
} // namespace

void stroke::setDB(Database &db)
{
    m_db = &db;
}

void stroke::openTable()
{
    m_table = Recordset::openTable(*m_db, QStringLiteral("Strokes"));
}

bool stroke::isRelay(int strokeKey) const
{
    return strokeKey == 6 || strokeKey == 7;
}

int stroke::getStrokeKey(const QString &text) const
{
    const QString upper = text.toUpper();
    const QString first = upper.left(2);
    // Only the exact upper-cased "FREE RELAY" gives 6; "FREESTYLE" or "FR RELAY" give 1.
    if (first == QLatin1String("FR"))
        return upper == QLatin1String("FREE RELAY") ? 6 : 1;
    if (first == QLatin1String("BA"))
        return 2;
    if (first == QLatin1String("BR"))
        return 3;
    if (first == QLatin1String("FL") || first == QLatin1String("BU"))
        return 4;
    if (first == QLatin1String("IM"))
        return 5;
    // "RELAY" gives the free relay; any text starting "ME", even "MEDLEY" alone, gives the medley
    // relay.
    if (first == QLatin1String("RE"))
        return 6;
    if (first == QLatin1String("ME"))
        return 7;
    if (first == QLatin1String("DI"))
        return 8;
    return 1;
}

QString stroke::getStrokeName(int key) const
{
    // Keys index the name arrays from 0, so key 1 reads entry 0.
    return key >= 1 && key <= 8 ? QString::fromLatin1(kNames[key - 1]) : QString();
}

QString stroke::getCanadianStrokeName(int key) const
{
    return key >= 1 && key <= 8 ? QString::fromLatin1(kCanadianNames[key - 1]) : QString();
}

int stroke::getStrokeDist(int eventCode, int &distance, const QString &courseText) const
{
    const bool yards = courseText == QLatin1String("YDS");
    struct Code
    {
        int stroke;
        int distance;
    };
    // Entry i holds event code i+1; the entries for codes 5-7 hold distance 0, because the switch
    // sets those distances by course. Code 10 reads codes[9], back 100; code 6 with "LCM" gives
    // free 800.
    static const Code codes[]
        = { { 1, 25 }, { 1, 50 }, { 1, 100 }, { 1, 200 }, { 1, 0 }, { 1, 0 }, { 1, 0 }, { 2, 25 },
              { 2, 50 }, { 2, 100 }, { 2, 200 }, { 3, 25 }, { 3, 50 }, { 3, 100 }, { 3, 200 },
              { 4, 25 }, { 4, 50 }, { 4, 100 }, { 4, 200 }, { 5, 100 }, { 5, 200 }, { 5, 400 } };
    if (eventCode < 1 || eventCode > 22)
        return 0;
    switch (eventCode) {
    case 5:
        distance = yards ? 500 : 400;
        break;
    case 6:
        distance = yards ? 1000 : 800;
        break;
    case 7:
        distance = yards ? 1650 : 1500;
        break;
    default:
        distance = codes[eventCode - 1].distance;
    }
    return codes[eventCode - 1].stroke;
}

void stroke::createTable(Database &db)
{
    m_db = &db;
    makeNameTable(db, QStringLiteral("Strokes"), QStringLiteral("strokeKey"),
        QStringLiteral("strokeName"), 12, kNames);
    // The table is left closed, so openTable must be called before it is read.
    m_table.close();
}
