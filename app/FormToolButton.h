#pragma once

#include <QWidget>

// The main window's tool bar: connect, views, link, copy, lock and serial settings.
class FormToolButton : public QWidget
{
    Q_OBJECT

public:
    explicit FormToolButton(QWidget *parent = nullptr);

    // Shows the connect or disconnect picture for the current device.
    void updateConnectButton();

signals:
    void connectcom();
    void updataallviews();
    void refprogram();
    void sChangeButtonview(int index);

public slots:

};
