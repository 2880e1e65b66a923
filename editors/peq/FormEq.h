#pragma once

#include <QWidget>

// Parametric EQ and crossover page, with the channel's gain, mute and delay.
class FormEq : public QWidget
{
    Q_OBJECT

public:
    explicit FormEq(QWidget *parent = nullptr);

    // Sets the page's gain slider and mute picture from the current record, sending nothing.
    void updateGainControls();
    // Sets the page's delay control; the caller holds the delay suppress-send flag.
    void setDelayPosition(int position);

signals:
    void sendtogainview(int ch, int value);
    void sendtodelayview(int ch, int value);
    void peqbypassalltomain();

public slots:
    void updatepeqview(int model);
    void updatepeqlock();
    void updateeq();
};
