#include "ViewArea.h"

#include <QKeyEvent>

namespace {

bool isSwitchKey(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    return (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && (key->modifiers() & Qt::ControlModifier);
}

} // namespace

ViewArea::ViewArea(QWidget *parent)
    : QMdiArea(parent)
{
}

bool ViewArea::eventFilter(QObject *object, QEvent *event)
{
    // The area watches key events well beyond itself; these two it would take as its own.
    if (isSwitchKey(event))
        return QAbstractScrollArea::eventFilter(object, event);
    return QMdiArea::eventFilter(object, event);
}
