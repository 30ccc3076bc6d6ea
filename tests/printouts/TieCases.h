#pragma once

#include <QStringList>

#include <vector>

// First swims listed by time in one list, with the places a placing stored, and the place
// each line must show: "Tie" only where both the place and the result are those of the line
// before. A two-level placing numbers each group from 1, so the slower group's winner shows 1,
// not "Tie", under the faster group's winner of another time.
namespace TieCases {

struct Swim
{
    float result;
    int place;
};

struct Case
{
    const char *name;
    std::vector<Swim> swims; // by time, each in a lane of its own from lane 1
    QStringList places;
};

inline const std::vector<Case> &cases()
{
    static const std::vector<Case> list {
        { "two groups placed apart", { { 30, 1 }, { 30.5f, 1 }, { 31, 2 }, { 32, 2 } },
            { "1", "1", "2", "2" } },
        { "a true tie", { { 30, 1 }, { 30, 1 }, { 31, 3 } }, { "1", "Tie", "3" } },
    };
    return list;
}

} // namespace TieCases
