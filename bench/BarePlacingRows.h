#pragma once

// The program's one walk per event as the placing reads it (Scoring::loadRows), for the bare
// side of the benchmarks that place or show places: every entry of the event with each of its
// swims, the swims placed getting their Seeding, Swimmer and Teams rows. ?1 the event, ?2 and ?3
// the race types whose places the placing compares; the three %s are the conditions for a swim's
// Seeding row, and for its Swimmer row (twice).
namespace BarePlacing {

inline const char *const Rows
    = "SELECT Results.ResultKey, Entry.Entrykey, Swimmer.Frname, Swimmer.Lname, "
      "Teams.TeamCode, Teams.TeamShort, Swimmer.AgeClass, Swimmer.Attached, Results.Result, "
      "Entry.SeedTime, Results.DQ, Results.Scratch, Results.raceType, Seeding.Heat, "
      "Seeding.Lane, Entry.Points, Entry.Points IS NOT 0, Results.Place, "
      "Results.raceType BETWEEN ?2 AND ?3 AND Results.Place <> 0, Teams.TeamKey IS NOT NULL "
      "FROM Entry LEFT JOIN Results ON Results.Entrykey = Entry.Entrykey "
      "LEFT JOIN Seeding ON Seeding.ResultKey = CASE WHEN %s THEN Results.ResultKey END "
      "LEFT JOIN Swimmer ON Swimmer.SwimmerKey = CASE WHEN %s AND %s THEN Entry.SwimmerKey END "
      "LEFT JOIN Teams ON Teams.TeamKey = Swimmer.TeamKey "
      "WHERE Entry.EventKey = ?1 ORDER BY Results.ResultKey";

} // namespace BarePlacing
