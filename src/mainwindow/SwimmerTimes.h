#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class Database;

// The rows of the Swimmers tab's grid for one swimmer, and the writes of its edited times:
// the seed time goes to the entry, the result to the first swim's Results row, the final to
// the finals swim's Results row, each by that row's own key.
namespace SwimmerTimes {

// Which events the grid lists: every entered event, those with a first swim, or those with
// both a first swim and a finals swim.
enum class Show { SeedTimes = 0, ResultTimes = 1, FinalsTimes = 2 };

struct Row
{
    QString eventNumber;
    int distance = 0;
    QString strokeName;
    int entryKey = 0;
    float seedTime = 0;
    int resultKey = 0; // 0 when the view has no result
    float result = 0;
    int finalKey = 0; // 0 when the view has no final
    float final = 0;
    int strokeKey = 0; // the event's; 8 is diving, whose times are scores
    int eventKey = 0;
};

QList<Row> rows(Database &db, int swimmerKey, Show show);

// The "Seed" column's text: the codes 10000, 20000 and 30000 as "NT", "DQ" and "Scratch",
// any other value as stored.
QString seedText(float seedTime);

void writeSeedTime(Database &db, int entryKey, float seedTime);
void writeResult(Database &db, int resultKey, float result);

} // namespace SwimmerTimes
