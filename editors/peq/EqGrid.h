#pragma once

#include <QColor>

class QPainter;

// The grid that the PEQ and GEQ graph frames paint behind their curves, in frame coordinates
// (860 x 260 surface, plot area from column 30 and row 13). Each function draws with the
// painter's current pen and changes nothing else on the painter.

// The whole picture behind a curve, antialiasing off and one-pixel pens: the black box behind
// the plot and the scale labels (columns 10..849, rows 5..254), then the rows and minor lines
// in a dim teal, then the major lines in majorGridColor().
void drawGraphFrame(QPainter &painter);

// Colour of the border, the 0 dB row and the decade lines.
QColor majorGridColor();

// Ten rows, every 5 dB from +15 dB (row 13) to -30 dB (row 238), columns 30 to 840.
void drawGridRows(QPainter &painter);

// Vertical lines at 10 Hz, 20..100 Hz, 200 Hz..1 kHz, 2..10 kHz, 20 kHz and 21.9 kHz.
void drawMinorFreqLines(QPainter &painter);

// The plot border, the 0 dB row and the lines at 100 Hz, 1 kHz and 10 kHz.
void drawMajorGridLines(QPainter &painter);
