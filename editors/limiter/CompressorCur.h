#pragma once

#include <QImage>
#include <QWidget>

// The transfer curve of one limiter channel: output level over input level from -40 to +20 dB,
// 1:1 up to the threshold and flatter above it by the ratio, shaped by the knee. Two square
// handles, on the threshold point and on the ratio point at the right edge, can be dragged;
// the widget then changes its own threshold or ratio and emits updateholdvalues(), and the
// editor takes the result into its sliders.
//
// It holds only what the editor gives it and repaints only when one of those values changes.
class CompressorCur : public QWidget
{
    Q_OBJECT

public:
    enum Handle { NoHandle = -1, ThresholdHandle = 0, RatioHandle = 1 };

    explicit CompressorCur(QWidget *parent = nullptr);

    float thresholdDb() const { return m_thresholdDb; }
    void setThresholdDb(float db);
    float minThreshold() const { return m_minThreshold; }
    float maxThreshold() const { return m_maxThreshold; }
    // Limits of a threshold drag.
    void setThresholdLimits(float minDb, float maxDb);
    int ratioIndex() const { return m_ratioIndex; }
    void setRatioIndex(int index);
    int knee() const { return m_knee; }
    void setKnee(int knee);
    // On: the ratio point follows the ratio and its handle is drawn and draggable. Off: the
    // curve is flat above the threshold.
    bool ratioHandleOn() const { return m_ratioHandleOn; }
    void setRatioHandleOn(bool on);

    // The handle being dragged, or NoHandle.
    int dragHandle() const { return m_dragHandle; }
    // The handle whose drag last set a value; reading it this way marks it taken (NoHandle).
    int lastHandle() const { return m_lastHandle; }
    int takeLastHandle();

signals:
    void updateholdvalues();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void drawCurve(QPainter &painter);
    void setDragHandle(int handle);

    int m_dragHandle = NoHandle;
    int m_lastHandle = ThresholdHandle;
    int m_knee = 0;
    int m_ratioIndex = 0;
    bool m_ratioHandleOn = false;
    float m_maxThreshold = 16.0f;
    float m_minThreshold = -20.0f;
    float m_thresholdDb = 10.0f;
    QImage m_image;  // drawn off screen, then copied in one call
};
