/*
 * Two helpers: a focus test for how editing ended, and one that cuts the edits' connections to the
 * view.
 */
#include "TypedEdits.h"

#include <QAbstractSpinBox>
#include <QLineEdit>

bool finishedByReturn(const QWidget *edit)
{
    return edit->hasFocus();
}

void disconnectTypedEdits(QWidget *view)
{
    for (QWidget *child : view->findChildren<QWidget *>())
        if (qobject_cast<QLineEdit *>(child) || qobject_cast<QAbstractSpinBox *>(child))
            QObject::disconnect(child, nullptr, view, nullptr);
}
