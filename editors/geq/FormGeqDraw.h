#pragma once

#include <QList>
#include <QWidget>

class FormShowDraw;
class QLabel;

namespace Ui {
// The frame's form: the scale labels around the plot and the curve on it.
struct FormGeqDraw
{
    QList<QLabel *> scaleLabels;
    ::FormShowDraw *widgetgeqshow = nullptr;

    void setupUi(QWidget *form);
};
} // namespace Ui

// The graphic EQ graph: a black box with the dB and frequency grid and its scale labels, and
// the summed response curve on the plot area.
class FormGeqDraw : public QWidget
{
    Q_OBJECT

public:
    explicit FormGeqDraw(QWidget *parent = nullptr);
    ~FormGeqDraw() override;

    FormShowDraw *curveWidget() const;
    // Moves the curve's marker to a band (0..30); see FormShowDraw.
    void showBandMarker(int band, const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Ui::FormGeqDraw *ui;
};
