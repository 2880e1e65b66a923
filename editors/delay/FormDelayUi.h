#pragma once

#include "DelayUnits.h"
#include "EditorChannels.h"

#include <array>

class LockOverlay;
class QLineEdit;
class QPushButton;
class QSlider;
class QWidget;

namespace Ui {

// The delay view's widgets: twelve identical channel strips (inputs left, outputs right), each with
// an edit, a slider and fine-step buttons per unit and a delay switch, built from one table.
class FormDelay
{
public:
    static constexpr int unitCount = 3;

    struct UnitControls
    {
        QLineEdit *edit = nullptr;     // Editdelaymi / Editdelayme / Editdelayfe
        QPushButton *down = nullptr;   // btndelaymidown ...
        QSlider *slider = nullptr;     // sldrdelaymi ...
        QPushButton *up = nullptr;     // btndelaymiup ...
    };

    struct Strip
    {
        QWidget *strip = nullptr;      // widgetdelayN
        QPushButton *channelButton = nullptr;
        QPushButton *delaySwitch = nullptr;
        std::array<UnitControls, unitCount> units; // milliseconds, metres, feet

        QSlider *msSlider() const { return units[0].slider; }
        UnitControls &of(DelayUnits::Unit unit) { return units[int(unit)]; }
    };

    void setupUi(QWidget *form);

    QWidget *widgetdelay = nullptr;
    QWidget *widgetadelayback = nullptr;
    std::array<Strip, EditorChannels::count> strips;
    LockOverlay *widgetdelaylockback = nullptr;
};

} // namespace Ui
