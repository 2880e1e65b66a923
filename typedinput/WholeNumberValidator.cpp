/*
 * After trimming, an optional leading sign and digits are accepted. Empty text or a lone sign is
 * Intermediate, and any other character is Invalid.
 */
#include "WholeNumberValidator.h"

QValidator::State WholeNumberValidator::validate(QString &input, int &) const
{
    const QString text = input.trimmed();
    const int digitsFrom = text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')) ? 1 : 0;
    for (int i = digitsFrom; i < text.size(); ++i) {
        if (!text.at(i).isDigit())
            return Invalid;
    }
    return text.size() > digitsFrom ? Acceptable : Intermediate;
}
