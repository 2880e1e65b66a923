#include "LockOverlay.h"

#include <QPainter>
#include <QStyleOption>

LockOverlay::LockOverlay(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    hide();
}

void LockOverlay::cover(const QRect &area)
{
    uncover();
    setGeometry(area);
    const QList<QWidget *> controls = parentWidget()->findChildren<QWidget *>();
    for (QWidget *control : controls) {
        if (control == this || isAncestorOf(control) || !control->isEnabled())
            continue;
        const QRect rect(control->mapTo(parentWidget(), QPoint(0, 0)), control->size());
        if (area.contains(rect) && control->focusPolicy() != Qt::NoFocus) {
            control->setEnabled(false);
            m_disabled.append(control);
        }
    }
    m_covering = true;
    show();
    raise();
}

void LockOverlay::uncover()
{
    for (const QPointer<QWidget> &control : std::as_const(m_disabled))
        if (control)
            control->setEnabled(true);
    m_disabled.clear();
    m_covering = false;
    hide();
}

void LockOverlay::paintEvent(QPaintEvent *)
{
    // Lets the style sheet's background image (matched by object name) draw the overlay.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
