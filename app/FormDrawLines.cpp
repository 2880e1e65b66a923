/*
 * Paints the current record's routes over the overview. For each input drawn for the model, every
 * output whose routing cell is set gets a start dot, the route's lines and an end dot in that
 * input's colour. No state is kept: each update() repaints from the record.
 */
#include "FormDrawLines.h"

#include "AppState.h"
#include "DeviceRecord.h"
#include "RouteLines.h"

#include <QPainter>

FormDrawLines::FormDrawLines(QWidget *parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("FormDrawLines"));
    resize(154, 520);
    setWindowTitle(QStringLiteral("Form"));
    // Only a picture: clicks go to the strips beneath its ends.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FormDrawLines::paintEvent(QPaintEvent *)
{
    const DeviceRecord *record = appState ? appState->curDevice : nullptr;
    // Without AppState or a current record, nothing is painted.
    if (!record)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int input = 0; input < RouteLines::inputCount; ++input) {
        if (!RouteLines::inputDrawn(input, appState->modelCode))
            continue;
        const QColor colour = RouteLines::inputColour(input);
        painter.setPen(QPen(colour, 1, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
        // The brush fills both dots in the same colour as the pen.
        painter.setBrush(colour);
        for (int output = 0; output < RouteLines::outputCount; ++output) {
            if (!record->routeMatrix[input][output])
                continue;
            const RouteLines::Route route = RouteLines::route(input, output);
            painter.drawEllipse(route.startDot);
            for (const QLine &line : route.lines)
                painter.drawLine(line);
            painter.drawEllipse(route.endDot);
        }
    }
}
