#pragma once

#include <QString>

// One swim time in the packed form every table of the meet holds: minutes x 100 plus the
// seconds with hundredths, single precision (1:05.32 is 105.32, 1:02:03.45 is 6203.45).
// Codes compared by exact equality: 10000 no time, 20000 disqualified, 30000 scratched; the
// value 0 (nothing entered) also reads "NT". Any other value is shown as a time.
//
// This class is also the interface through which result code holds a DTimes, so diving
// points read as points through the same calls; the operations that DTimes answers itself
// are virtual. A plain times is what code that handles only swims uses.
class times
{
public:
    times() = default;
    virtual ~times() = default;

    float NT() const { return 10000.0f; }
    // Whether a swim can take a place in a results list: it is not disqualified and holds a
    // time, above 0 (not swum yet) and below the codes (10000 no time, 20000 disqualified,
    // 30000 scratched).
    static bool takesPlace(float result, bool dq)
    {
        return !dq && result > 0.0f && result < 10000.0f;
    }
    // Whether a swim is disqualified: by its flag, or by the code typed as its result.
    static bool disqualified(float result, bool dq) { return dq || result == 20000.0f; }
    // While the flag is set, every formatting call first stores 20000 as the value; clearing
    // the flag later does not bring the overwritten value back.
    virtual void setDQ(bool dq);
    float SCRATCH() const { return 30000.0f; }
    float DQ() const { return 20000.0f; }
    // Stores the value unchecked.
    virtual void setSingle(float value);
    virtual float getSingle() const;
    // The time text right-aligned in width characters; a longer text comes back whole, and
    // "NT" is never padded. Always the time form, also on a DTimes set to diving.
    virtual QString getWFormatted(int width);
    // The minutes form right-aligned the same way; here "NT" is padded too.
    virtual QString getWMinFormatted(int width);
    // "NT", "DQ", "SCR", or the time as "ss.hh", "m:ss.hh" or "h:mm:ss.hh" (".45" under one
    // second).
    virtual QString getFormatted();
    // getFormatted cut before its first "." (empty for a time under one second).
    virtual QString getMinFormatted();
    // Parses a time or code word from the numbers its pieces start with, as files are read.
    // Returns false when the text is refused; the value left behind is documented in
    // times.cpp (a refused "65.3" stores 10000, "1:75" 175).
    virtual bool setText(const QString &text);
    // Reads a time a person typed: the text must be wholly one of the forms setText accepts
    // (a packed number "105.32", "m:ss.hh", "h:mm:ss.hh" as printed, a code word, or nothing,
    // which is 0), and setText must accept it; text that only starts with one ("2:6x.1",
    // "1:2:3", "abc"), minutes or hours with a point ("1.5:30.00") and a time that shows as no
    // time ("0.003" shows ".00", which reads back as 0) are refused. A refused text leaves the
    // value as it was.
    virtual bool setTypedText(const QString &text);
    // What the person is told when setTypedText refuses a text.
    virtual QString typedRefusal() const;
    // Packed value to seconds (pure conversion, the stored value is not used).
    virtual float getSeconds(float packed) const;
    // Stores the packed form of a number of seconds.
    virtual void setSeconds(float seconds);
    // The packed form of a number of seconds, without storing it.
    virtual float getMinutes(float seconds) const;
    // Adds a packed time by way of seconds; 10000 (no time) adds nothing. The stored value is
    // not checked: callers start from 0 and add times.
    virtual void addSingle(float packed);

protected:
    // The time text of the stored value, after the DQ flag has had its effect.
    QString formatTime();
    // Two decimals without a zero before the point (the "##.00" form: 0.5 -> ".50").
    static QString pointsText(double value);
    // Whether the text is wholly one number as Val reads one: blanks around it, a sign, digits
    // with at most one point.
    static bool isWholeNumber(const QString &text);

private:
    float m_value = 0.0f;
    bool m_dq = false;
    bool m_refused = false;
};
