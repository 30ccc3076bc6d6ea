#pragma once

#include <QString>

// The number-to-text and text-to-number conventions every file, key and criterion of the
// program relies on.
//
// Str: one blank before a number that is not negative, a minus sign before a negative one,
// and no zero before the point of a fraction (0.25 -> " .25", -0.5 -> "-.5"). A float is
// written with at most 7 significant digits (105.32f -> " 105.32", never the double
// expansion " 105.319999694824"), a double with at most 15; trailing zeros after the point
// are dropped. Every number is written in plain decimals, never in an exponent form, since Val
// takes no exponent: small ones in full (" .00001"), large ones as their rounded digits with
// zeros after them (10000000.0f -> " 10000000", 123456789012.0f -> " 123456800000").
//
// Val: the number a text starts with. Leading blanks are skipped; an optional sign, digits and
// at most one decimal point are taken; reading stops at the first other character. A text
// that starts with no number gives 0.
//
// Whole numbers read from text round to the nearest whole number, halves to even
// (6.5 -> 6, 7.5 -> 8), saturating at the limits of int.

QString Str(int value);
QString Str(qint64 value);
QString Str(float value);
QString Str(double value);

double Val(const QString &text);

// Rounds half to even into an int, saturating at the int range (NaN gives 0).
int roundHalfEven(double value);

// Val rounded to a whole number, halves to even.
int ValInt(const QString &text);

// The strict conversion: the whole text, blanks around it aside, must be a number (sign,
// digits, at most one point, an optional exponent). Returns false and leaves *result alone
// when it is not.
bool strictNumber(const QString &text, double *result);
