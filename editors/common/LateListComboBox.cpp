#include "LateListComboBox.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QScrollBar>
#include <QWheelEvent>

LateListComboBox::LateListComboBox(QWidget *parent)
    : QComboBox(parent)
{
    // Qt's boxes take the focus from a wheel turn too, and then change with it.
    setFocusPolicy(Qt::StrongFocus);
}

bool LateListComboBox::listBuilt() const
{
    // The list view lives in the popup, a child of the box: asking view() would build it.
    return findChild<QAbstractItemView *>() != nullptr;
}

void LateListComboBox::showPopup()
{
    if (m_changesPending) {
        m_changesPending = false;
        // In the order a box meets them while its page is built: its font, then its styling.
        QEvent fontChange(QEvent::FontChange);
        QComboBox::changeEvent(&fontChange);
        QEvent styleChange(QEvent::StyleChange);
        QComboBox::changeEvent(&styleChange);
        // Built under the style sheet, the list was styled before the popup took the box's font,
        // and the sheet's styling keeps a child from inheriting it.
        view()->setFont(font());
    }
    fitListToItems();
    QComboBox::showPopup();
}

// Qt opens the list as wide as the box; the window holding the list widens to the list's minimum.
void LateListComboBox::fitListToItems()
{
    QAbstractItemView *list = view();
    list->ensurePolished();
    int width = list->sizeHintForColumn(0) + 2 * list->frameWidth();
    if (count() > maxVisibleItems())
        width += list->verticalScrollBar()->sizeHint().width();
    list->setMinimumWidth(width);
}

void LateListComboBox::changeEvent(QEvent *event)
{
    const bool listChange = event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange;
    if (listChange && !listBuilt()) {
        m_changesPending = true;
        QWidget::changeEvent(event);
        return;
    }
    QComboBox::changeEvent(event);
}

void LateListComboBox::wheelEvent(QWheelEvent *event)
{
    if (!hasFocus()) {
        // Ignored, it goes on to the parent.
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}
