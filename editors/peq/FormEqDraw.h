#pragma once

#include <QList>
#include <QWidget>

class CCurveWidget;
class QLabel;

namespace Ui {
// The frame's form: the scale labels around the plot and the curve on it.
struct FormEqDraw
{
    QList<QLabel *> scaleLabels;
    ::CCurveWidget *widgetshow = nullptr;

    void setupUi(QWidget *form);
};
}  // namespace Ui

// The PEQ graph: a black box with the dB and frequency grid and its scale labels, and the
// response curve on the plot area. It passes the curve's drag signals on unchanged.
class FormEqDraw : public QWidget
{
    Q_OBJECT

public:
    explicit FormEqDraw(QWidget *parent = nullptr);
    ~FormEqDraw() override;

    CCurveWidget *curveWidget() const;

signals:
    void btnschangevalue(int band, int freqIndex, int y);
    void btnschanged(int band);
    void btnscutchangevalue(int side, int freqIndex);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Ui::FormEqDraw *ui;
};
