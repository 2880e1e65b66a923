#pragma once

#include "CHoverPoint.h"
#include "GeqBands.h"

#include <QWidget>

class QLabel;

namespace Ui {
// The curve's form: the large "Bypassed" caption over the plot.
struct FormShowDraw
{
    QLabel *labelbypass = nullptr;

    void setupUi(QWidget *form);
    void retranslateUi(QWidget *form);
};
} // namespace Ui

// The graphic EQ's curve: the summed response of the shown channel's bands as a red line over a
// translucent orange fill, and a marker on the band edited last. Every painting reads the shown
// channel afresh from the application state and the current record; a bypassed band adds
// nothing, and a bypassed channel is a flat line under "Bypassed".
class FormShowDraw : public QWidget
{
    Q_OBJECT

public:
    explicit FormShowDraw(QWidget *parent = nullptr);
    ~FormShowDraw() override;

    // Puts the marker on a band (0..30) at the height its display copy gives, with the text for
    // its value box, and schedules one repaint.
    void showBandMarker(int band, const QString &text);

    const CHoverPoint &bandMarker() const { return marker; }
    // The gains in dB the last painting drew, a bypassed band as 0.
    const double (&paintedGains() const)[GeqBands::bandCount] { return bandGain; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CHoverPoint marker;
    double bandGain[GeqBands::bandCount] = {};
    Ui::FormShowDraw *ui;
};
