#pragma once

#include <QValidator>

// A line edit's validator for a whole number that its dialog checks against its range itself:
// any sign and any digits may be typed. Refusing the keystroke that leaves the range would leave
// the digits typed before it, another number ("-80" giving port 80); this way the check sees the
// number as typed and refuses it whole. For the same reason its edit has no length limit, which
// would cut "100000" to port 10000. The dialog refuses what is not a whole number in plain digits
// (a lone sign, digits of another script).
class WholeNumberValidator : public QValidator
{
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString &input, int &pos) const override;
};
