#pragma once

#include "TypedRange.h"

#include <QDoubleSpinBox>

// A spin box that takes any number typed into it and, when editing finishes (Return, or
// leaving the box), clamps it to the range and rounds it to the shown places. A plain
// QDoubleSpinBox refuses the keystroke that leaves the range and keeps the digits typed before it.
// Text that is not a number is refused: the value stays and the box shows it again.
// The box has no prefix or suffix.
class TypedDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit TypedDoubleSpinBox(QWidget *parent = nullptr);

    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
    double valueFromText(const QString &text) const override;
    QString textFromValue(double value) const override;

private:
    TypedRange range() const;
};
