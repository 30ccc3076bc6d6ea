#pragma once

#include "foundation/times.h"

// A time that may be a diving score. With stroke key 8 (diving) getFormatted shows the value
// as points with two decimals ("245.50", ".50") and setText takes the leading number as
// points (one too large for the float is refused); every other operation, and both operations for
// any other stroke key, behave as a plain times. getWFormatted, getMinFormatted and
// getWMinFormatted always give the time forms. Result code holds one DTimes through the times
// interface and calls setStrokeKey whenever it moves to another event.
class DTimes : public times
{
public:
    void setStrokeKey(int strokeKey) { m_strokeKey = strokeKey; }
    int strokeKey() const { return m_strokeKey; }
    // A seed or result of an event of that stroke as getFormatted shows it: points in a
    // diving event, else the time.
    static QString formatted(float value, int strokeKey);
    // A seed or result as a file's time field holds it (an interchange file's): in a diving
    // event the points its number gives, the code words (NT, DQ, the scratch words) and the
    // time form earlier versions wrote points in ("2:45.50") as a time reads them; for any
    // other stroke the time.
    static float fromField(const QString &text, int strokeKey);
    // Reads what is typed for a time or score of an event of that stroke as setTypedText does
    // ("1:05.32", NT, DQ, the scratch words; points in a diving event). False, with the value
    // untouched and typedRefusal's message in *refusal, for a text it refuses.
    static bool readTyped(const QString &text, int strokeKey, float *value, QString *refusal);
    // Reads a typed cut or record, for which 0 is none, as readTyped does, but nothing typed
    // and "NT" give 0 and the other codes are refused.
    static bool readTypedStandard(
        const QString &text, int strokeKey, float *value, QString *refusal);

    QString getFormatted() override;
    bool setText(const QString &text) override;
    // With stroke key 8 the typed text must be wholly a number of points from 0 to 9999.99
    // (or nothing, 0; or "NT", no score), kept to two decimals: a negative score, a value the
    // program keeps as a code (10000 and up) and a score above 0 that rounds to .00 are
    // refused.
    bool setTypedText(const QString &text) override;
    // For diving, what a score may be; for other strokes the time's message.
    QString typedRefusal() const override;

private:
    bool isDiving() const;
    int m_strokeKey = 0;
};
