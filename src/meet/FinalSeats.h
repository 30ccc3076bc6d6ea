#pragma once

#include <optional>

class Database;

// The seats an event's finals were seeded into: how many final heats and how many lanes each,
// as the finals seeding filled them (the pool's lanes then). One row per event in table
// FinalSeats, made when the first final is seeded. The placing of the final heats counts each
// heat's places from these, so a final keeps the places it was seeded for whatever is deleted,
// scratched or disqualified afterwards and whatever the lane count becomes. A meet whose finals
// were seeded before the table existed (or came in by another road) has no row.
namespace FinalSeats {

struct Seats
{
    int heats = 0;
    int lanes = 0;
    bool operator==(const Seats &) const = default;
};

// Records the seats of the event's finals. A change names the event as a changed input of its
// placing (pw_input_changed), so a placed final is placed again when the transaction commits.
// Runs in the caller's transaction.
void record(Database &db, int eventKey, const Seats &seats);
// The seats recorded for the event's finals; none where none were.
std::optional<Seats> of(Database &db, int eventKey);

} // namespace FinalSeats
