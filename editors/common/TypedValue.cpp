#include "TypedValue.h"

#include <QtMath>

std::optional<double> parseTypedValue(const QString &text, double minimum, double maximum)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !qIsFinite(value))
        return std::nullopt;
    return qBound(minimum, value, maximum);
}
