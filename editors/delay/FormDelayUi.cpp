/*
 * Builds the delay view's widgets in code from the geometry and name tables below. Each of the
 * twelve strips gets three unit columns and a switch, then the channel buttons are added, then the
 * lock overlay on top. The first millisecond slider is the look that every other slider is drawn
 * with.
 */
#include "FormDelayUi.h"

#include "Backdrop.h"
#include "LockOverlay.h"
#include "SharedLookSlider.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

namespace {

using EditorChannels::inputCount;
using EditorChannels::widgetName;

// The input strips and their channel buttons sit at these y values; the output strips are spaced
// by a formula, and their buttons by the table.
constexpr int inputStripY[inputCount] = {72, 150, 228, 306};
constexpr int inputButtonY[inputCount] = {90, 170, 250, 320};
constexpr int outputButtonY[EditorChannels::count - inputCount] = {80, 140, 210, 270, 330, 400, 460, 520};

// Object names, one per channel in channel order, used as they stand.
const char *const switchNames[EditorChannels::count] = {
    "delayswitch1", "delayswitch2", "delayoswitch3", "delayswitch4",
    "delayswitch01", "delayswitch02", "delayswitch03", "delayswitch04",
    "delayswitch05", "delayswitch06", "delayswitch07", "delayswitch08",
};

// Per unit column: the name stem and the x of its edit; the buttons and slider sit beside it.
struct UnitColumn
{
    const char *stem;
    int editX;
};
// Example: column me puts its edit at x 151, its down button at 149, its slider from 165 to 236
// and its up button at 235.
constexpr UnitColumn unitColumns[Ui::FormDelay::unitCount] = {{"mi", 31}, {"me", 151}, {"fe", 271}};

QRect stripGeometry(int ch)
{
    if (ch < inputCount)
        return QRect(40, inputStripY[ch], 397, 61);
    // Output channel 4 lands at y 60, and channel 11 at 60 + 64 × 7 = 508.
    return QRect(500, 60 + 64 * (ch - inputCount), 397, 61);
}

QRect channelButtonGeometry(int ch)
{
    if (ch < inputCount)
        return QRect(5, inputButtonY[ch], 57, 29);
    return QRect(460, outputButtonY[ch - inputCount], 57, 29);
}

QPushButton *createPlainButton(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setFlat(true);
    // Without autoDefault, a Return in an edit of this dialog does not click the button.
    button->setAutoDefault(false);
    return button;
}

Ui::FormDelay::UnitControls createUnit(QWidget *strip, int ch, const UnitColumn &column, const QFont &font,
                                       const QSlider *sliderLook)
{
    const QString stem = QString::fromLatin1(column.stem);
    const int x = column.editX;
    Ui::FormDelay::UnitControls unit;

    unit.edit = new QLineEdit(strip);
    unit.edit->setObjectName(widgetName(QStringLiteral("Editdelay") + stem, ch));
    unit.edit->setGeometry(x, 10, 98, 24);
    unit.edit->setFont(font);
    unit.edit->setAlignment(Qt::AlignCenter);

    unit.down = createPlainButton(strip, widgetName(QStringLiteral("btndelay%1down").arg(stem), ch),
                                  QRect(x - 2, 40, 16, 18));
    // Holding a step button down repeats its click.
    unit.down->setAutoRepeat(true);

    unit.slider = new SharedLookSlider(Qt::Horizontal, strip, sliderLook);
    unit.slider->setObjectName(widgetName(QStringLiteral("sldrdelay") + stem, ch));
    unit.slider->setGeometry(x + 14, 40, 71, 17);
    // WheelFocus lets the wheel, as well as a click or Tab, give the slider focus.
    unit.slider->setFocusPolicy(Qt::WheelFocus);
    unit.slider->setRange(DelayUnits::minPosition, DelayUnits::maxPosition);

    unit.up = createPlainButton(strip, widgetName(QStringLiteral("btndelay%1up").arg(stem), ch),
                                QRect(x + 84, 40, 16, 18));
    unit.up->setAutoRepeat(true);
    return unit;
}

} // namespace

namespace Ui {

void FormDelay::setupUi(QWidget *form)
{
    form->setObjectName(QStringLiteral("FormDelay"));
    form->resize(1014, 700);
    form->setMinimumSize(0, 0);
    form->setMaximumSize(1024, 700);
    form->setWindowTitle(QStringLiteral("DELAY"));

    widgetdelay = new QWidget(form);
    widgetdelay->setObjectName(QStringLiteral("widgetdelay"));
    widgetdelay->setGeometry(0, 0, 1014, 700);
    widgetdelay->setMinimumSize(919, 584);
    widgetdelay->setMaximumSize(1024, 700);

    widgetadelayback = new Backdrop(QStringLiteral(":/delay/skin/Delay-change.png"), widgetdelay);
    widgetadelayback->setObjectName(QStringLiteral("widgetadelayback"));
    widgetadelayback->setGeometry(8, 0, 911, 61);

    const QFont arial14(QStringLiteral("Arial"), 14);
    for (int ch = 0; ch < EditorChannels::count; ++ch) {
        Strip &s = strips[ch];
        s.strip = new QWidget(widgetdelay);
        s.strip->setObjectName(QStringLiteral("widgetdelay%1").arg(ch + 1));
        s.strip->setGeometry(stripGeometry(ch));
        // strips[0].units[0].slider is still null when the first unit is built, so that slider
        // draws as itself and every later slider borrows its look.
        for (int u = 0; u < unitCount; ++u)
            s.units[u] = createUnit(s.strip, ch, unitColumns[u], arial14, strips[0].units[0].slider);
        // The millisecond slider starts one step off zero, so the first reload always fills the edits.
        s.msSlider()->setValue(1);

        s.delaySwitch = createPlainButton(s.strip, QString::fromLatin1(switchNames[ch]), QRect(373, 2, 26, 58));
        s.delaySwitch->setCheckable(true);
    }
    // Created after all the strips so the buttons stack above them; an input button spans x 5 to
    // 62 and overlaps its strip from x 40.
    for (int ch = 0; ch < EditorChannels::count; ++ch)
        strips[ch].channelButton = EditorChannels::createChannelButton(widgetdelay, ch, channelButtonGeometry(ch));

    // Created last so it lies above every control.
    widgetdelaylockback = new LockOverlay(widgetdelay);
    widgetdelaylockback->setObjectName(QStringLiteral("widgetdelaylockback"));
    // The same rectangle as lockedArea in FormDelay.
    widgetdelaylockback->setGeometry(0, 0, 1011, 700);
}

} // namespace Ui
