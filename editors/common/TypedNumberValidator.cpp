/*
 * Hands both checks to the TypedRange copy it holds, with the validator's own locale; the cursor
 * position is not used.
 */
#include "TypedNumberValidator.h"

TypedNumberValidator::TypedNumberValidator(const TypedRange &range, QObject *parent)
    : QValidator(parent)
    , range(range)
{
}

QValidator::State TypedNumberValidator::validate(QString &input, int &) const
{
    return range.stateOf(input, locale());
}

void TypedNumberValidator::fixup(QString &input) const
{
    range.fixup(input, locale());
}
