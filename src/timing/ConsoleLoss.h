#pragma once

#include <QString>

class Prompter;
class SerialPort;

// A console that is gone while a driver talks to it: its device went away (unplugged), or it
// answers nothing or nothing its protocol knows (switched off, a loose cable, another line
// setting). The driver reports the loss once, closes the port and asks the console nothing
// more until the window lends it a port again (setCom): the retries of one operation end at
// once rather than each waiting out its bound and showing a message of its own, and the window
// says the console was lost rather than that a race was not found.
class ConsoleLoss
{
public:
    static QString message();

    // After an exchange failed: true when the console is lost, already or now (the port says
    // its device is gone; the message is then shown once and the port closed).
    bool check(SerialPort *port, Prompter *prompter);
    // The driver knows the console is gone (its port, open a moment ago, no longer opens; no
    // reply, or no reply of its protocol, came): the same report, once.
    void lose(SerialPort *port, Prompter *prompter);
    bool lost() const { return m_lost; }
    void reset() { m_lost = false; }

private:
    bool m_lost = false;
};
