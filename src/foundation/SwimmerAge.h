#pragma once

#include <QString>

// A swimmer's age as lists, printouts and interchange files show it. A stored age (AgeClass)
// of 0 means that no age is known, as for a swimmer whose file gave a school class ("Fr",
// "Jr") or nothing where the age goes: it shows as nothing, never as "0".
namespace SwimmerAge {

// The age in Str's form (" 12"); "" for no age.
QString str(int age);
// The age's digits ("12"); "" for no age.
QString digits(int age);

} // namespace SwimmerAge
