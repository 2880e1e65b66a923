#pragma once

#include <array>

class FormEqDraw;
class Formeqbtns;
class LockOverlay;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QWidget;

namespace Ui {

// The PEQ page: graph, channel buttons, band panel, crossover strip, gain and delay columns.
struct FormEq
{
    // One crossover filter row: type, corner frequency and its slider with step buttons.
    struct CrossoverRow
    {
        QComboBox *slope = nullptr;
        QLineEdit *edit = nullptr;
        QPushButton *down = nullptr;
        QSlider *slider = nullptr;
        QPushButton *up = nullptr;
    };

    // One delay unit: its edit over the slider with step buttons.
    struct DelayColumn
    {
        QLineEdit *edit = nullptr;
        QPushButton *down = nullptr;
        QSlider *slider = nullptr;
        QPushButton *up = nullptr;
    };

    QWidget *widgeteqin = nullptr;
    ::FormEqDraw *widgetdraw = nullptr;
    QWidget *widgeteqtop = nullptr;
    std::array<QPushButton *, 12> channelButtons{};
    QWidget *widgeteqbtns = nullptr;
    ::Formeqbtns *widgeteqbtn = nullptr;
    QSlider *vlSlidereqview = nullptr;
    QPushButton *btneqbypassall = nullptr;

    QWidget *widgetoutaa = nullptr;
    QWidget *widgetouta = nullptr;
    CrossoverRow high;  // high-pass, the low end of the output's band
    CrossoverRow low;   // low-pass

    QWidget *widgeteqgain = nullptr;
    QPushButton *btnup = nullptr;
    QPushButton *btndown = nullptr;
    QSlider *vlSliderGain = nullptr;
    QPushButton *btngainm = nullptr;
    QDoubleSpinBox *lineEdit = nullptr;

    QWidget *widgetoutb = nullptr;
    std::array<DelayColumn, 3> delay;  // milliseconds, metres, feet

    LockOverlay *widgetpeqlockback = nullptr;
    LockOverlay *widgetpeqlockback_2 = nullptr;

    void setupUi(QWidget *form);
};

} // namespace Ui
