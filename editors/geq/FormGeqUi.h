#pragma once

#include "EditorChannels.h"
#include "GeqBands.h"

#include <QList>

class FormGeqDraw;
class LockOverlay;
class QLabel;
class QPushButton;
class QRect;
class QString;
class QSlider;
class QWidget;

namespace Ui {

struct PageLabel;

// The graphic EQ page, built from tables: the channel row, the graph, the 31 band strips (gain
// slider, frequency label, bypass and Set 0 buttons) between two dB scales, Set all and the lock
// overlay. Every widget carries the object name that the style sheet selects it by.
class FormGeq
{
public:
    static constexpr int channelCount = EditorChannels::count;
    static constexpr int bandCount = GeqBands::bandCount;

    QWidget *widgetgeq = nullptr;
    ::FormGeqDraw *widgetgeqdraw = nullptr;
    QSlider *bandSlider[bandCount] = {};        // slidergeqgain, slidergeqgain_2 ..
    QLabel *bandLabel[bandCount] = {};          // label_28 .. label_58
    QPushButton *bandBypass[bandCount] = {};    // btngeqpass, btngeqpass_2 ..
    QPushButton *bandSet0[bandCount] = {};      // btngeqset0, btngeqset0_2 ..
    QWidget *widgetgeqtop = nullptr;
    QPushButton *channelButton[channelCount] = {}; // btngeqina .. btngeqout8
    QPushButton *btneqbypassxx = nullptr;
    QPushButton *btngeqset0_32 = nullptr;       // Set all
    LockOverlay *widgetgeqlockback = nullptr;

    void setupUi(QWidget *form);
    void retranslateUi(QWidget *form);

private:
    QList<QLabel *> addLabels(const PageLabel *labels, int count);
    QPushButton *addButton(QWidget *parent, const QString &name, const QRect &geometry);

    QList<QLabel *> leftScale;
    QList<QLabel *> rightScale;
    QList<QLabel *> captions;   // "Bypass" and "Set 0" beside the band buttons
};

} // namespace Ui
