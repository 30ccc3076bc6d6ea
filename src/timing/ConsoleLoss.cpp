#include "timing/ConsoleLoss.h"

#include "platform/prompts/Prompter.h"
#include "platform/serial/SerialPort.h"

QString ConsoleLoss::message()
{
    return QStringLiteral("Communication lost with timing system, check cables");
}

bool ConsoleLoss::check(SerialPort *port, Prompter *prompter)
{
    if (!m_lost && port && port->failure() == SerialPort::Failure::DeviceLost)
        lose(port, prompter);
    return m_lost;
}

void ConsoleLoss::lose(SerialPort *port, Prompter *prompter)
{
    if (m_lost)
        return;
    m_lost = true;
    // The handle of a vanished device is dead, and what a silent one sends late is no reply to
    // anything; the next operation opens the port afresh.
    if (port) {
        port->close();
        port->clearFailure();
    }
    if (m_said)
        return;
    m_said = true;
    if (prompter)
        prompter->message(message());
}

bool ConsoleLoss::retry()
{
    if (!m_lost)
        return false;
    m_lost = false;
    return true;
}

bool ConsoleLoss::askAgain(SerialPort *port, const QString &settings, Prompter *prompter)
{
    if (!port || !retry())
        return false;
    if (port->reopen(settings))
        return true;
    lose(port, prompter);
    return false;
}

void ConsoleLoss::reset()
{
    m_lost = false;
    m_said = false;
}
