#pragma once

// Race type numbers of a Results row (and the kind of a Sessions row). There is no race
// type 5. The first swim of an event is a timed final or a prelim; the later rounds are
// added by the seeding of finals, semifinals and swim-offs.
//
// Code names the numbers through the constants (racetype::Final); the getters give the
// same numbers under their established names.
class racetype
{
public:
    static constexpr int TimedFinal = 1;
    static constexpr int Prelim = 2;
    static constexpr int Final = 3;
    static constexpr int SwimOff = 4;
    static constexpr int Semifinal = 6;

    static constexpr int tf() { return TimedFinal; }
    static constexpr int prelim() { return Prelim; }
    static constexpr int FIN() { return Final; }
    static constexpr int SWMOFF() { return SwimOff; }
    static constexpr int SemiFinal() { return Semifinal; }
};
