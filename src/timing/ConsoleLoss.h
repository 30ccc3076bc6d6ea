#pragma once

#include <QString>

class Prompter;
class SerialPort;

// A console that is gone while a driver talks to it: its device went away (unplugged), or it
// answers nothing or nothing its protocol knows (switched off, a loose cable, another line
// setting). The driver closes the port and asks the console nothing more in the operation under
// way, so the retries of one operation end at once rather than each waiting out its bound; the
// window then says the console was lost rather than that a race was not found.
//
// The loss is said once ("Communication lost with timing system, check cables"), however many
// operations find the console still gone: the next operation opens the port again and asks
// (`retry`), and the first answer of the console ends the loss, so that a later one is said
// again.
class ConsoleLoss
{
public:
    static QString message();

    // After an exchange failed: true when the console is lost, already or now (the port says
    // its device is gone: the loss is said and the port closed).
    bool check(SerialPort *port, Prompter *prompter);
    // The driver knows the console is gone (its port no longer opens; no reply, or no reply of
    // its protocol, came): the port is closed, and the loss said unless it already was.
    void lose(SerialPort *port, Prompter *prompter);
    // The console answered in its protocol: a loss said before is over.
    void answered() { m_said = false; }
    // At the start of an operation: true when the console was lost, and may be asked again; the
    // caller opens the port afresh first.
    bool retry();
    // The same for a console on a serial line: the port is opened afresh on `settings`, without
    // what the console sent meanwhile; a port that does not open loses the console again (said
    // no more). True when the console was lost and its port opened again.
    bool askAgain(SerialPort *port, const QString &settings, Prompter *prompter);
    // The console was lost and has not answered since: the operation under way asks it nothing.
    bool lost() const { return m_lost; }
    // A loss was said and the console has not answered since, though it may be asked again now.
    bool unanswered() const { return m_said; }
    // A port lent anew: nothing is known of the console behind it.
    void reset();

private:
    bool m_lost = false;
    bool m_said = false;
};
