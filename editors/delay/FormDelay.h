#pragma once

#include <QWidget>

// Delay editor in milliseconds, metres and feet.
class FormDelay : public QWidget
{
    Q_OBJECT

public:
    explicit FormDelay(QWidget *parent = nullptr);

signals:
    void updatedelayvalues(int ch);

public slots:
    void updatedelayview(int model);
    void updatedelaylock();
    void updatedelay();
    void messgeformpeq(int ch, int value);
};
