#pragma once

#include "CHoverPoint.h"
#include "FilterResponse.h"

#include <QList>
#include <QWidget>

namespace Ui {
class CCurveWidget;
}

// The PEQ graph's drawing surface: the summed response of the shown channel's nine bands and,
// on outputs, of its crossover filters, with the draggable band markers "1".."9" and the
// crossover markers "H" and "L".
//
// It holds no parameter values: every paint and placement reads AppState::peqChannel of the
// current record. A drag reports the new values through the signals; the page applies them and
// calls updatePoint() back, which puts the marker on the value actually applied.
class CCurveWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CCurveWidget(QWidget *parent = nullptr);
    ~CCurveWidget() override;

    // Places every marker from the record, hiding all hover texts; "H" and "L" only on outputs.
    void updateAllPoints();
    // Places one marker (band 0..8, 9 "L", 10 "H"), shows its hover text and brings it to front.
    void updatePoint(int which);
    // Makes the marker the hovered one, painted last and hit first.
    void bringToFront(CHoverPoint *marker);

    // The marker of band 0..8, 9 "L" or 10 "H" (numbered as for updatePoint), or null.
    const CHoverPoint *marker(int which) const;
    // The marker painted last and hit first.
    const CHoverPoint *frontMarker() const;

signals:
    void hoverActived(CHoverPoint *marker);
    void hoverMoved(CHoverPoint *marker);
    // side 0 low-pass, 1 high-pass; the frequency index under the pointer
    void btnscutchangevalue(int side, int freqIndex);
    // band 0..8, the frequency index under the pointer, the pointer row 0..225
    void btnschangevalue(int band, int freqIndex, int y);
    void btnschanged(int band);

public slots:
    void hoverPointActived(CHoverPoint *marker);
    void hoverPointMoved(CHoverPoint *marker);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    static constexpr int bandMarkerCount = 9;
    static constexpr int markerSlotCount = 30;  // slots past the band markers are spare

    void drawResponse(QPainter *painter);
    void setUpMarker(CHoverPoint &marker, const QString &label, int x);
    void placeBandMarker(int band);
    void placeCrossoverMarker(CHoverPoint &marker, bool highPass);
    QString hoverTextOf(const CHoverPoint *marker) const;
    int bandOf(const CHoverPoint *marker) const;  // -1 for the crossover markers
    CHoverPoint *markerAt(const QPoint &pos) const;
    // One drag step; false when the marker stopped at a limit.
    bool dragBand(int band, int px);
    bool dragCrossover(bool highPass, int px);

    CHoverPoint points[markerSlotCount];
    CHoverPoint hpPoint;
    CHoverPoint lpPoint;
    BiquadSection coeffs;
    // Drag limits, in plot columns.
    int xMin = 0;
    int xMax = 0;
    int xLowShelfMax = 0;
    int xHighShelfMin = 0;
    int xPhaseMin = 0;
    int xPhaseMax = 0;
    int dragY = 0;
    QList<CHoverPoint *> drawOrder;  // front entry is painted last and hit first
    CHoverPoint *dragPoint = nullptr;
    int lastPickedBand = -1;
    Ui::CCurveWidget *ui;
};
