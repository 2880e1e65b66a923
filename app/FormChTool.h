#pragma once

#include <QWidget>

// The device list: thirteen slots down the left edge of the main window.
class FormChTool : public QWidget
{
    Q_OBJECT

public:
    explicit FormChTool(QWidget *parent = nullptr);

signals:
    void startgui();

public slots:
    void refreshguibtns(int slot);
    void setbuttonEn(int enabled);
};
