/*
 * Words each refusal kind for the prompter and the status line, and keeps one said-flag per kind,
 * so each fault is prompted once until raceRead clears the flags.
 */
#include "timing/RefusedReply.h"

#include "platform/prompts/Prompter.h"

QString RefusedReply::message(Kind kind, int lane)
{
    switch (kind) {
    case Kind::Damaged:
        return QStringLiteral(
            "The timing system's reply was damaged: the race was not read. Press Get Race again.");
    case Kind::Late:
        return QStringLiteral("The timing system answered late: its reply was not whole in time, "
                              "and the race was not read. Press Get Race again.");
    case Kind::NoLaneField:
        return QStringLiteral("The timing system's reply has no field for lane %1, which holds a "
                              "swimmer of the heat (the console answered late, or it is set for "
                              "fewer lanes): the race was not read.")
            .arg(lane);
    }
    return {};
}

void RefusedReply::refuse(Kind kind, Prompter *prompter, int lane)
{
    // The kind and lane are kept even when the prompt is skipped, so text() words the latest
    // refusal.
    m_last = kind;
    m_lane = lane;
    // Binds this kind's own flag, so a Late refusal does not silence a later Damaged one.
    bool &said = kind == Kind::Damaged ? m_saidDamaged
        : kind == Kind::Late           ? m_saidLate
                                       : m_saidNoLaneField;
    if (said)
        return;
    said = true;
    if (prompter)
        prompter->message(message(kind, lane));
}

void RefusedReply::raceRead()
{
    m_last.reset();
    m_saidDamaged = false;
    m_saidLate = false;
    m_saidNoLaneField = false;
}
