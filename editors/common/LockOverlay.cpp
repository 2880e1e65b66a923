#include "LockOverlay.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace {

// The overlays that cover now. A control's own rule is looked for only in them: editors set rules
// on every reload, mostly while nothing covers.
QList<LockOverlay *> &coveringOverlays()
{
    static QList<LockOverlay *> overlays;
    return overlays;
}

} // namespace

LockOverlay::LockOverlay(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    hide();
}

LockOverlay::~LockOverlay()
{
    coveringOverlays().removeOne(this);
}

void LockOverlay::cover(const QRect &area)
{
    // Every refresh of a locked page covers again: the same area is covered already, and taking
    // the cover off and back would flip every control under it and restyle the overlay twice.
    if (m_covering && geometry() == area)
        return;
    uncover();
    setGeometry(area);
    const QList<QWidget *> controls = parentWidget()->findChildren<QWidget *>();
    for (QWidget *control : controls) {
        if (control == this || isAncestorOf(control) || control->focusPolicy() == Qt::NoFocus)
            continue;
        const QRect rect(control->mapTo(parentWidget(), QPoint(0, 0)), control->size());
        if (!area.contains(rect) || findCovered(control))
            continue; // outside, or another overlay of the editor already holds its rule
        // The control's own flag, not isEnabled(): a container disabled around it is not its rule.
        m_covered.append({control, !control->testAttribute(Qt::WA_ForceDisabled)});
        control->setEnabled(false);
    }
    m_covering = true;
    coveringOverlays().append(this);
    showCoveringLook(true);
    show();
    raise();
}

void LockOverlay::uncover()
{
    for (const Covered &covered : std::as_const(m_covered))
        if (covered.control)
            covered.control->setEnabled(covered.ownEnabled);
    m_covered.clear();
    m_covering = false;
    coveringOverlays().removeOne(this);
    showCoveringLook(false);
    hide();
}

void LockOverlay::showCoveringLook(bool covering)
{
    if (property("covering").toBool() == covering)
        return;
    setProperty("covering", covering);
    // The style sheet selects the picture by the property; a style keeps what it found at polish.
    style()->unpolish(this);
    style()->polish(this);
}

LockOverlay::Covered *LockOverlay::findCovered(const QWidget *control)
{
    for (LockOverlay *overlay : coveringOverlays())
        for (Covered &covered : overlay->m_covered)
            if (covered.control == control)
                return &covered;
    return nullptr;
}

void LockOverlay::setControlEnabled(QWidget *control, bool enabled)
{
    if (Covered *covered = findCovered(control))
        covered->ownEnabled = enabled;
    else
        control->setEnabled(enabled);
}

void LockOverlay::paintEvent(QPaintEvent *)
{
    // Lets the style sheet's background image (matched by object name) draw the overlay.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
