#pragma once

#include <QRegularExpression>
#include <QString>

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

// A diving event's seeds and a prelim score, and the points every printout, page and grid
// shows for them.
struct ShownScore
{
    float value;
    const char *shown;
};

inline constexpr ShownScore DivingSeeds[] = { { 260.0f, "260.00" }, { 245.5f, "245.50" } };
inline constexpr ShownScore DivingResult = { 281.35f, "281.35" };

// Whether the text shows a value in a time's form ("2:60.00", "(2:81.35)").
inline bool showsATime(const QString &text)
{
    static const QRegularExpression time(QStringLiteral("\\d:\\d\\d\\.\\d\\d"));
    return time.match(text).hasMatch();
}
