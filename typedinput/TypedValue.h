#pragma once

#include <QString>
#include <optional>

class QLocale;

// A number the user typed, clamped into [minimum, maximum]. Text that is not a finite number
// gives nothing: the caller keeps its value and shows it again.
std::optional<double> parseTypedValue(const QString &text, double minimum, double maximum);

// The same for a box that shows its numbers in the user's locale: the locale's notation is read
// first ("2,5" where the comma is the decimal point), plain C notation after it.
std::optional<double> parseTypedValue(const QString &text, const QLocale &locale, double minimum, double maximum);
