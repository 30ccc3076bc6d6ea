#pragma once

// Texts typed for a time that only start like one, are no time at all, or show as no time:
// every place where a person types a time refuses each with "Illegal time" and stores nothing.
// ("61.5.2" and "99:99.99" read as a number of seconds past 59.99 even when read only as far
// as they go; "1.5:30.00" would round its minutes to 2:30.00; "0.003" shows as ".00", which
// reads back as no time.)
inline constexpr const char *UnreadableTimes[]
    = { "2:6x.1", "1:2:3", "61.5.2", "abc", "99:99.99", "1.5:30.00", "0.003" };
