/*
 * Both overloads clamp a finite parsed number into the bounds. The locale overload falls back to
 * plain C notation when the locale's reading fails or is not finite.
 */
#include "TypedValue.h"

#include <QLocale>
#include <QtMath>

std::optional<double> parseTypedValue(const QString &text, double minimum, double maximum)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !qIsFinite(value))
        return std::nullopt;
    return qBound(minimum, value, maximum);
}

std::optional<double> parseTypedValue(const QString &text, const QLocale &locale, double minimum, double maximum)
{
    bool ok = false;
    const double local = locale.toDouble(text.trimmed(), &ok);
    if (ok && qIsFinite(local))
        return qBound(minimum, local, maximum);
    return parseTypedValue(text, minimum, maximum);
}
