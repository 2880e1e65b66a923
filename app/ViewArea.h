#pragma once

#include <QMdiArea>

// The document area the views live in. Which view is in front is the main window's to say: its
// routes apply the device lock and keep the view buttons in step. So the area's own keyboard
// switching between sub-windows (Ctrl+Tab, Ctrl+Shift+Tab) is left out; the keys go on to the
// focused widget as any other key would.
class ViewArea : public QMdiArea
{
    Q_OBJECT

public:
    explicit ViewArea(QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;
};
