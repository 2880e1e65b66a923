#pragma once

#include "EditorChannels.h"

#include <array>

class LockOverlay;
class QDoubleSpinBox;
class QPushButton;
class QSlider;
class QWidget;

namespace Ui {

// The gain view's widgets: a bar of channel buttons over twelve identical channel strips, built
// from one table of strip positions. Object names follow the style sheet's rules ("_N" suffix).
class FormGain
{
public:
    struct Strip
    {
        QWidget *strip = nullptr;          // widgetgainN
        QPushButton *channelButton = nullptr;
        QPushButton *stepUp = nullptr;     // btnup
        QSlider *slider = nullptr;         // vlSliderGain
        QPushButton *stepDown = nullptr;   // btndown
        QDoubleSpinBox *edit = nullptr;    // lineEdit
        QWidget *meterCover = nullptr;     // widgetlights
        QPushButton *mute = nullptr;       // btngainm
    };

    void setupUi(QWidget *form);

    QWidget *widgetgain = nullptr;
    QWidget *widgetgaintop = nullptr;
    QWidget *widgetagainback = nullptr;
    std::array<Strip, EditorChannels::count> strips;
    LockOverlay *widgetgainlockback = nullptr;
};

} // namespace Ui
