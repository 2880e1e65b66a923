#pragma once

#include <array>

class FormDrawLines;
class LockOverlay;
class QLabel;
class QPushButton;
class QWidget;

namespace Ui {

// The overview's widgets: four input strips in a left column, eight output strips in a right
// column and the route lines between them, built from tables of positions and object names (the
// style sheet and the tests select widgets by those names). Everything lies on `formmaindlg`.
class FormMainView
{
public:
    static constexpr int channelCount = 12;
    static constexpr int inputCount = 4;
    static constexpr int outputCount = 8;

    // What every channel strip carries. ch 0..3 are IN-A..IN-D, 4..11 OUT1..OUT8.
    struct ChannelStrip
    {
        QWidget *strip = nullptr;
        QLabel *name = nullptr;
        QPushButton *mute = nullptr;
        QPushButton *gain = nullptr;
        QLabel *gainValue = nullptr;
        QPushButton *delay = nullptr;
        QLabel *delayValue = nullptr;
        QPushButton *geq = nullptr;
        QLabel *geqBypass = nullptr;
        QPushButton *peq = nullptr;
        QLabel *peqBypass = nullptr;
        QPushButton *limit = nullptr;
        QLabel *limitValue = nullptr;
    };

    // What an output strip carries besides: a routing button per input, the route label, the
    // phase switch and its "180°" label.
    struct OutputRouting
    {
        std::array<QPushButton *, inputCount> route{};
        QLabel *routeLabel = nullptr;
        QLabel *phaseLabel = nullptr;
        QPushButton *phase = nullptr;
    };

    void setupUi(QWidget *form);

    QWidget *formmaindlg = nullptr;
    std::array<ChannelStrip, channelCount> strips;
    std::array<OutputRouting, outputCount> outputs;
    FormDrawLines *widgetdrawlines = nullptr;
    LockOverlay *widgetlockback = nullptr;
};

} // namespace Ui
