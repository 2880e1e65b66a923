/*
 * Paints a slider through its style, passing another slider as the widget, so the style sheet
 * rules the style looks up are that slider's.
 */
#include "SharedLookSlider.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

SharedLookSlider::SharedLookSlider(Qt::Orientation orientation, QWidget *parent, const QSlider *lookAlike)
    : QSlider(orientation, parent)
    , m_lookAlike(lookAlike)
{
}

void SharedLookSlider::paintEvent(QPaintEvent *event)
{
    // With no look-alike, or once the QPointer has cleared because that slider was destroyed, the
    // slider paints as itself.
    if (!m_lookAlike) {
        QSlider::paintEvent(event);
        return;
    }
    // What QSlider draws, the option telling this slider's state, pressed and hovered parts too.
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    if (tickPosition() != NoTicks)
        option.subControls |= QStyle::SC_SliderTickmarks;
    QPainter painter(this);
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, m_lookAlike);
}
