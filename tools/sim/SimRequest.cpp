/*
 * Builds a request's log line: the time right-aligned in seven columns, then the bytes or drop
 * note, then the verdict.
 */
#include "SimRequest.h"

#include "RequestFormat.h"

QString SimRequest::describe() const
{
    QString line = QStringLiteral("%1 ms  ").arg(timeMs, 7);
    if (bytes.isEmpty())
        return line + error;
    line += RequestFormat::loggableText(bytes);
    if (!valid)
        return line + QStringLiteral("  invalid: ") + error;
    return line + (answered ? QString() : QStringLiteral("  (no answer)"));
}
