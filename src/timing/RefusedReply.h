#pragma once

#include <QString>

#include <optional>

class Prompter;

// A reply of a console that answers, refused by its driver: its fields do not hold (a check that
// adds up over letters or a time no swim has, a BestBET reply whose fields do not hold), or it
// did not come whole within the wait (the console answered late). The console is not lost: its
// cables are not what failed. Each kind is said once through the prompter until a race is read,
// however often the user presses while the fault lasts; the timing window's status line gives
// the word of the last request at every press (`text`, the driver's refusedText).
class RefusedReply
{
public:
    enum class Kind { Damaged, Late };

    static QString message(Kind kind);

    // At each request: nothing of it refused yet.
    void clear() { m_last.reset(); }
    // The reply of the request just made was refused: said unless said since the last race read.
    void refuse(Kind kind, Prompter *prompter);
    // A race was read: a refusal after it is said again.
    void raceRead();
    // The reply of the request just made was refused.
    bool refused() const { return m_last.has_value(); }
    // The word of the request just made, or empty when its reply was not refused.
    QString text() const { return m_last ? message(*m_last) : QString(); }

private:
    std::optional<Kind> m_last;
    bool m_saidDamaged = false;
    bool m_saidLate = false;
};
