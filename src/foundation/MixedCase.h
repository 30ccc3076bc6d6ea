#pragma once

#include <QString>

// Names typed in capitals put in mixed case. A name that is not entirely in capitals is the
// user's own spelling and comes back unchanged.
class MixedCase
{
public:
    static QString FirstName(const QString &name);
    // An all-capitals text longer than one character: lower case with a capital first letter
    // ("MARY ANN" gives "Mary ann").
    static QString LeadCap(const QString &text);
    // An all-capitals last name: lower case with capitals first, after "Mc" and "Mac", after
    // the first "-" and "'", and after the first blank; the last character is never raised
    // by these rules ("MACK" gives "Mack", "SMITH-J" gives "Smith-j").
    static QString LastName(const QString &name);
};
