#pragma once

#include "TypedRange.h"

#include <QValidator>

// A line edit's validator for a number in a range. Any number may be typed, in range or not;
// when editing finishes (Return, or leaving the edit) one out of range becomes the nearest end
// of it. Text that cannot become a number is refused as it is typed.
class TypedNumberValidator : public QValidator
{
    Q_OBJECT

public:
    TypedNumberValidator(const TypedRange &range, QObject *parent);

    State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

private:
    TypedRange range;
};
