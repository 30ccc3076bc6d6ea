#include "timing/RefusedReply.h"

#include "platform/prompts/Prompter.h"

QString RefusedReply::message(Kind kind)
{
    switch (kind) {
    case Kind::Damaged:
        return QStringLiteral(
            "The timing system's reply was damaged: the race was not read. Press Get Race again.");
    case Kind::Late:
        return QStringLiteral("The timing system answered late: its reply was not whole in time, "
                              "and the race was not read. Press Get Race again.");
    }
    return {};
}

void RefusedReply::refuse(Kind kind, Prompter *prompter)
{
    m_last = kind;
    bool &said = kind == Kind::Damaged ? m_saidDamaged : m_saidLate;
    if (said)
        return;
    said = true;
    if (prompter)
        prompter->message(message(kind));
}

void RefusedReply::raceRead()
{
    m_last.reset();
    m_saidDamaged = false;
    m_saidLate = false;
}
