/*
 * Each text hook of the spin box goes through a TypedRange that is rebuilt on every call from the
 * current minimum, maximum and decimals, so a change to any of them applies at once.
 */
#include "TypedDoubleSpinBox.h"

TypedDoubleSpinBox::TypedDoubleSpinBox(QWidget *parent)
    : QDoubleSpinBox(parent)
{
}

QValidator::State TypedDoubleSpinBox::validate(QString &input, int &) const
{
    return range().stateOf(input, locale());
}

void TypedDoubleSpinBox::fixup(QString &input) const
{
    range().fixup(input, locale());
}

double TypedDoubleSpinBox::valueFromText(const QString &text) const
{
    // Text that is not a number keeps the box's current value.
    return range().valueOf(text, locale()).value_or(value());
}

QString TypedDoubleSpinBox::textFromValue(double value) const
{
    return range().textOf(value, locale());
}

TypedRange TypedDoubleSpinBox::range() const
{
    return {minimum(), maximum(), decimals()};
}
