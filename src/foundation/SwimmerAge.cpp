/*
 * Turns a stored age into display text, mapping the no-age value 0 to an empty string in both
 * forms.
 */
#include "foundation/SwimmerAge.h"

#include "foundation/VbText.h"

namespace SwimmerAge {

QString str(int age)
{
    return age == 0 ? QString() : Str(age);
}

QString digits(int age)
{
    return age == 0 ? QString() : QString::number(age);
}

} // namespace SwimmerAge
