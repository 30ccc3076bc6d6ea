#pragma once

#include <QLineEdit>
#include <QString>

// Limits a box to `units` UTF-16 units, the way the text fields count their size, keeping
// whole characters: QLineEdit cuts typed or pasted text at its limit by units, which can leave
// the first half of a surrogate pair (an emoji) behind; that half is taken out again, so the
// character that does not fit is left out whole.
inline void limitLength(QLineEdit *box, int units)
{
    box->setMaxLength(units);
    QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString &text) {
        if (text.size() < box->maxLength())
            return;
        QString whole;
        whole.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const bool cutHalf = text.at(i).isHighSurrogate()
                && (i + 1 == text.size() || !text.at(i + 1).isLowSurrogate());
            if (!cutHalf)
                whole += text.at(i);
        }
        if (whole.size() == text.size())
            return;
        const int cursor = box->cursorPosition();
        box->setText(whole);
        box->setCursorPosition(qMin(cursor, int(whole.size())));
    });
}
