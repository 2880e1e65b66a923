/*
 * Installs itself as the widget's event filter on construction and counts paint events in a public
 * field a test reads.
 */
#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

// Counts the paintings a widget receives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // Returning false still delivers each paint to the widget, so counting never stops it
        // drawing.
        return false;
    }
};
