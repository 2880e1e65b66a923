#pragma once

#include <QString>
#include <QValidator>
#include <optional>

class QLocale;

// The numbers a typed box holds: minimum to maximum in steps of one unit of its last decimal place.
// It says what typed text comes to and how the box shows a number, so that a box can take any
// number while it is typed and clamp it when editing finishes: refusing the keystroke that leaves
// the range would leave the digits typed before it, a different number ("15" giving 1).
struct TypedRange
{
    double minimum = 0.0;
    double maximum = 0.0;
    int decimals = 0;

    // The number in text, clamped into the range and rounded to the nearest step. Nothing for
    // text that is not a finite number.
    std::optional<double> valueOf(const QString &text, const QLocale &locale) const;

    // How the box shows a number of the range: its places, no group separators.
    QString textOf(double value, const QLocale &locale) const;

    // Acceptable: the text the box shows for a number of the range. Intermediate: any other
    // number, which valueOf clamps, and text that more typing can make a number ("", "-", "2.").
    // Invalid: anything else, whose keystroke the box refuses.
    QValidator::State stateOf(const QString &text, const QLocale &locale) const;

    // Rewrites a typed number as the box shows it once clamped and rounded; leaves other text.
    void fixup(QString &text, const QLocale &locale) const;
};
