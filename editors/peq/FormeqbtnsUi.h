#pragma once

#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSlider;
class QWidget;

namespace Ui {

// The nine band strips of the PEQ band panel, built from one layout. Each strip's widgets carry
// the band's suffix: none for band 1, "_2".."_9" for the others.
struct Formeqbtns
{
    // One value column: the edit above its down button, slider and up button.
    struct ValueGroup
    {
        QLineEdit *edit = nullptr;
        QPushButton *down = nullptr;
        QSlider *slider = nullptr;
        QPushButton *up = nullptr;
    };

    struct Strip
    {
        QWidget *strip = nullptr;
        QPushButton *number = nullptr;
        QComboBox *type = nullptr;
        ValueGroup freq;
        ValueGroup gain;
        ValueGroup width;
        QPushButton *bypass = nullptr;
        QPushButton *set0 = nullptr;
    };

    std::array<Strip, 9> strips;

    void setupUi(QWidget *form);
};

} // namespace Ui
