#pragma once

#include "EditorChannels.h"
#include "LimiterScale.h"

class CompressorCur;
class LockOverlay;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QWidget;

namespace Ui {

// The controls of one channel: its strip with the knee list and the four parameter groups
// (an edit above a slider between a down and an up button), and the channel button beside it.
struct LimitStrip
{
    QWidget *strip = nullptr;
    QPushButton *channelButton = nullptr;
    QComboBox *knee = nullptr;
    QLineEdit *edit[LimiterScale::paramCount] = {};
    QSlider *slider[LimiterScale::paramCount] = {};
    QPushButton *down[LimiterScale::paramCount] = {};
    QPushButton *up[LimiterScale::paramCount] = {};
};

// The limiter page, built from tables: every widget carries the object name that the style
// sheet selects it by.
class FormLimit
{
public:
    static constexpr int channelCount = EditorChannels::count;

    QWidget *widgetlimit = nullptr;
    CompressorCur *Compwidget = nullptr;
    LimitStrip channels[channelCount];
    QWidget *widgetlimitpages = nullptr;           // the well the two output page keys sit in
    QPushButton *btnout58 = nullptr;
    QPushButton *btnout14 = nullptr;
    LockOverlay *widgetlimitlockback = nullptr;    // the lock picture over the upper page
    LockOverlay *widgetlimitlockback_2 = nullptr;  // clear, over the lower strips

    void setupUi(QWidget *form);
    void retranslateUi(QWidget *form);

private:
    void addScaleLabels();
    void addStrip(int channel);
    void addChannelButton(int channel);
    const QSlider *firstSlider() const;

    QLabel *scaleLabels[7] = {};
};

} // namespace Ui
