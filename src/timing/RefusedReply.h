#pragma once

#include <QString>

#include <optional>

class Prompter;

// A reply of a console that answers, refused by its driver: its fields do not hold (a check that
// adds up over letters or a time no swim has, a BestBET reply whose fields do not hold), it did
// not come whole within the wait (the console answered late), or it ends, whole as far as it
// goes, before the field of a lane that holds a swimmer of the heat (a BestBET console set for
// fewer lanes, or one that answered late). The console is not lost: its cables are not what
// failed. Each kind is said once through the prompter until a race is read, however often the
// user presses while the fault lasts; the timing window's status line gives the word of the last
// request at every press (`text`, the driver's refusedText).
class RefusedReply
{
public:
    enum class Kind { Damaged, Late, NoLaneField };

    // `lane`: of NoLaneField, the swimmer's lane whose field the reply lacks.
    static QString message(Kind kind, int lane = 0);

    // At each request: nothing of it refused yet.
    void clear() { m_last.reset(); }
    // The reply of the request just made was refused: said unless said since the last race read.
    void refuse(Kind kind, Prompter *prompter, int lane = 0);
    // A race was read: a refusal after it is said again.
    void raceRead();
    // The reply of the request just made was refused.
    bool refused() const { return m_last.has_value(); }
    // The word of the request just made, or empty when its reply was not refused.
    QString text() const { return m_last ? message(*m_last, m_lane) : QString(); }

private:
    std::optional<Kind> m_last;
    int m_lane = 0;
    bool m_saidDamaged = false;
    bool m_saidLate = false;
    bool m_saidNoLaneField = false;
};
