/*
 * Builds the gain view's widgets in code: a bar of channel buttons above twelve identical channel
 * strips, placed from fixed x tables, and a lock overlay over everything. Each strip stacks step
 * buttons around a vertical gain slider, a dB spin box, a meter cover, a mute button and two
 * columns of scale labels. Every widget is parented to a panel, and only the Strip fields and
 * panel pointers keep a handle on them.
 */
#include "FormGainUi.h"

#include "GainScale.h"
#include "LevelMeter.h"
#include "LockOverlay.h"
#include "SharedLookSlider.h"
#include "TypedDoubleSpinBox.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace {

using EditorChannels::createStepButton;
using EditorChannels::widgetName;

// Strip x inside widgetgain, one per channel; neighbouring strips touch (2 + 75 = 77), except for
// an 8-pixel gap after the fourth strip (227 + 75 = 302, next at 310).
constexpr int stripX[EditorChannels::count] = {2, 77, 152, 227, 310, 385, 460, 535, 610, 685, 760, 835};
// Button x inside widgetgaintop, which itself starts at x 15, so the first button lies at 25 in
// the panel.
constexpr int buttonX[EditorChannels::count] = {10, 80, 150, 220, 310, 380, 460, 530, 600, 680, 750, 820};
constexpr int stripY = 80;
constexpr QSize stripSize(75, 484);
const QString whiteText = QStringLiteral("color: rgb(255, 255, 255);");

struct ScaleMark
{
    const char *text;
    int y;
};
constexpr ScaleMark sliderScale[] = {{"+12", 70}, {"0", 102}, {" -10", 129}, {"-20", 156}, {"-30", 183}, {"-40", 210}};
constexpr ScaleMark meterScale[] = {{"20", 290}, {"10", 311}, {"0", 333}, {"-10", 354}, {"-20", 375}, {"-30", 396}, {"-40", 417}};

QWidget *createPanel(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(name);
    panel->setGeometry(geometry);
    return panel;
}

template <std::size_t N>
void addScale(QWidget *strip, int x, const ScaleMark (&marks)[N])
{
    // Small enough that "+12" fits the 21 pixels beside the slider.
    const QFont scaleFont(QStringLiteral("Arial"), 8);
    for (const ScaleMark &mark : marks) {
        auto *label = new QLabel(QString::fromLatin1(mark.text), strip);
        label->setFont(scaleFont);
        label->setGeometry(x, mark.y, 21, 16);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

} // namespace

namespace Ui {

void FormGain::setupUi(QWidget *form)
{
    form->setObjectName(QStringLiteral("FormGain"));
    form->resize(930, 700);
    form->setMinimumSize(0, 0);
    form->setMaximumSize(1014, 700);
    form->setWindowTitle(QStringLiteral("Form"));

    widgetgain = createPanel(form, QStringLiteral("widgetgain"), QRect(0, 0, 1014, 700));
    widgetgain->setMaximumSize(1014, 700);
    widgetgaintop = createPanel(widgetgain, QStringLiteral("widgetgaintop"), QRect(15, 40, 885, 40));
    widgetagainback = createPanel(widgetgain, QStringLiteral("widgetagainback"), QRect(390, 0, 100, 40));

    const QFont arial14(QStringLiteral("Arial"), 14);
    for (int ch = 0; ch < EditorChannels::count; ++ch) {
        Strip &s = strips[ch];
        s.channelButton = EditorChannels::createChannelButton(widgetgaintop, ch, QRect(buttonX[ch], 5, 57, 29));
        s.channelButton->setAutoRepeat(true);

        s.strip = createPanel(widgetgain, QStringLiteral("widgetgain%1").arg(ch + 1),
                              QRect(QPoint(stripX[ch], stripY), stripSize));

        s.stepUp = createStepButton(s.strip, widgetName(QStringLiteral("btnup"), ch), QRect(30, 45, 18, 16));

        // For channel 0 the third argument is still null, because this statement is what sets
        // strips[0].slider; every later slider receives the first one.
        s.slider = new SharedLookSlider(Qt::Vertical, s.strip, strips[0].slider);
        s.slider->setObjectName(widgetName(QStringLiteral("vlSliderGain"), ch));
        s.slider->setGeometry(20, 58, 40, 185);
        s.slider->setTracking(true);
        s.slider->setFocusPolicy(Qt::WheelFocus);
        s.slider->setRange(GainScale::minPosition, GainScale::maxPosition);
        // Starts at position 400, which GainScale reads as 0 dB, in step with the spin box's
        // starting value below.
        s.slider->setValue(GainScale::zeroDbPosition);

        s.stepDown = createStepButton(s.strip, widgetName(QStringLiteral("btndown"), ch), QRect(30, 242, 18, 16));

        s.edit = new TypedDoubleSpinBox(s.strip);
        s.edit->setObjectName(widgetName(QStringLiteral("lineEdit"), ch));
        s.edit->setGeometry(10, 260, 58, 24);
        s.edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
        // One decimal and 0.1 steps match the slider's 0.1 dB per position, over the same -40..12
        // dB range.
        s.edit->setDecimals(1);
        s.edit->setRange(GainScale::minDb, GainScale::maxDb);
        s.edit->setSingleStep(0.1);
        s.edit->setValue(0.0);
        s.edit->setSuffix(QString());
        s.edit->setFont(arial14);
        s.edit->setAlignment(Qt::AlignCenter);

        // Starts at the full cover height of 135, the height coverHeight gives for no signal, so
        // it spans y 295 to 430, just above the mute button at 440.
        s.meterCover = createPanel(s.strip, widgetName(QStringLiteral("widgetlights"), ch),
                                   QRect(40, LevelMeter::coverTop, 12, LevelMeter::fullCover));

        s.mute = new QPushButton(s.strip);
        s.mute->setObjectName(widgetName(QStringLiteral("btngainm"), ch));
        s.mute->setGeometry(25, 440, 26, 26);
        s.mute->setFlat(true);
        s.mute->setFont(arial14);
        s.mute->setStyleSheet(whiteText);

        // Slider marks sit at x 1 and meter marks at x 10; each label is 21 wide, so the meter
        // marks end at 31, left of the meter cover at 40.
        addScale(s.strip, 1, sliderScale);
        addScale(s.strip, 10, meterScale);
    }

    // Created last so it lies above every control.
    widgetgainlockback = new LockOverlay(widgetgain);
    widgetgainlockback->setObjectName(QStringLiteral("widgetgainlockback"));
    widgetgainlockback->setGeometry(0, 0, 1014, 700);
}

} // namespace Ui
