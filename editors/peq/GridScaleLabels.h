#pragma once

#include <QList>

class QLabel;
class QWidget;

// The twenty dB and frequency scale labels around a graph frame's plot area ("+15" .. "-30",
// "20HZ" .. "20kHZ"), each named as the style sheet expects. Creates them as children of
// frame, placed and styled, and returns them in creation order.
QList<QLabel *> addGridScaleLabels(QWidget *frame);
