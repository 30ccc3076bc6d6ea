#pragma once

// Race type numbers of a Results row. There is no race type 5.
class racetype
{
public:
    int tf() const { return 1; }
    int prelim() const { return 2; }
    int FIN() const { return 3; }
    int SWMOFF() const { return 4; }
    int SemiFinal() const { return 6; }
};
