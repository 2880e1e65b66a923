#pragma once

#include <QString>
#include <optional>

// A number the user typed, clamped into [minimum, maximum]. Text that is not a finite number
// gives nothing: the caller keeps its value and shows it again.
std::optional<double> parseTypedValue(const QString &text, double minimum, double maximum);
