#pragma once

// Texts typed for a diver's score in a diving event, and what every place where a score is
// typed makes of them: points with two decimals, or a refusal with DivingScoreRefusal and
// nothing stored. A time ("2:45.50"), a score below 0, one that rounds to no score and the
// values the program keeps as codes are refused.
struct TypedScore
{
    const char *text;
    bool taken;
    float points; // stored when taken
    const char *shown; // as printouts show the stored points
};

inline constexpr TypedScore TypedScores[] = {
    { "281.35", true, 281.35f, "281.35" },
    { " 7.125 ", true, 7.13f, "7.13" },
    { "-12", false, 0, nullptr },
    { "0.003", false, 0, nullptr },
    { "10000", false, 0, nullptr },
    { "20000", false, 0, nullptr },
    { "30000", false, 0, nullptr },
    { "2:45.50", false, 0, nullptr },
};

inline constexpr const char *DivingScoreRefusal
    = "A diving score is a number of points from 0 to 9999.99";
