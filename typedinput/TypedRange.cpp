/*
 * valueOf parses, clamps and rounds typed text, textOf formats a number as the box shows it, and
 * stateOf and fixup build the validator's answers from these two.
 */
#include "TypedRange.h"

#include "TypedValue.h"

#include <QLocale>
#include <cmath>

std::optional<double> TypedRange::valueOf(const QString &text, const QLocale &locale) const
{
    const std::optional<double> clamped = parseTypedValue(text, locale, minimum, maximum);
    if (!clamped)
        return std::nullopt;
    // With two decimals a step is 0.01: 3.14159 becomes round(314.159) / 100 = 3.14.
    const double stepsPerUnit = std::pow(10.0, decimals);
    // Adding zero turns a negative zero ("-0.01" rounded) into the zero the box shows.
    return std::round(*clamped * stepsPerUnit) / stepsPerUnit + 0.0;
}

QString TypedRange::textOf(double value, const QLocale &locale) const
{
    QLocale plain = locale;
    plain.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(value, 'f', decimals);
}

QValidator::State TypedRange::stateOf(const QString &text, const QLocale &locale) const
{
    // Only the exact shown form is Acceptable: with two places "3.1" stays Intermediate until
    // fixup rewrites it as "3.10".
    if (const std::optional<double> value = valueOf(text, locale))
        return textOf(*value, locale) == text ? QValidator::Acceptable : QValidator::Intermediate;
    const QString start = text.trimmed();
    // Appending a zero tests whether more typing could complete the text.
    if (start.isEmpty() || valueOf(start + QLatin1Char('0'), locale))
        return QValidator::Intermediate;
    return QValidator::Invalid;
}

void TypedRange::fixup(QString &text, const QLocale &locale) const
{
    if (const std::optional<double> value = valueOf(text, locale))
        text = textOf(*value, locale);
}
