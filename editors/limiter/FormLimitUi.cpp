#include "FormLimitUi.h"

#include "Backdrop.h"
#include "CompressorCur.h"
#include "EditorChannels.h"
#include "LateListComboBox.h"
#include "LockOverlay.h"
#include "SharedLookSlider.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

using namespace LimiterScale;

namespace Ui {

namespace {

using EditorChannels::inputCount;
using EditorChannels::isInput;

// Designed places; the editor moves the output strips and buttons onto the rows of the page or
// model it shows.
const int channelButtonY[FormLimit::channelCount] = {70,  133, 196, 263, 346, 400,
                                                     463, 533, 596, 662, 725, 790};
constexpr int stripX = 390;
constexpr int inputStripY = 52;
constexpr int outputStripY = 322;
constexpr int stripPitch = 64;
constexpr int channelButtonX = 350;

// x of each parameter group's parts within a strip; the edits stand at y 10, the sliders and
// step buttons on the slider row.
struct GroupPlace
{
    int edit, down, up, slider;
};
const GroupPlace groupPlaces[paramCount] = {
    {91, 86, 173, 102},   // attack
    {199, 198, 283, 213}, // release
    {308, 307, 391, 321}, // ratio
    {416, 413, 498, 427}, // threshold
};
constexpr int inputSliderRow = 40;
constexpr int outputSliderRow = 42;

// Order the parts of a strip are made in, which is also their focus order.
enum Part { Edit, Down, Up, Slider, Knee };
struct StripPart
{
    Part part;
    Param param;
};
const StripPart stripParts[] = {
    {Edit, Attack},    {Down, Attack},    {Up, Attack},      {Slider, Attack},
    {Slider, Release}, {Up, Release},     {Edit, Release},   {Down, Release},
    {Down, Ratio},     {Edit, Ratio},     {Up, Ratio},       {Slider, Ratio},
    {Edit, Threshold}, {Slider, Threshold}, {Down, Threshold}, {Up, Threshold},
    {Knee, Attack},
};

// Order of the panel's strips and channel buttons; later siblings lie above earlier ones, so
// each button lies above its strip.
struct PanelItem
{
    bool strip;
    int channel;
};
const PanelItem panelOrder[] = {
    {true, 2},  {true, 0},  {false, 2}, {false, 0},
    {true, 3},  {true, 1},  {false, 3}, {false, 1},
    {true, 10}, {true, 4},  {true, 8},  {false, 8},
    {true, 9},  {true, 11}, {true, 6},  {true, 7}, {false, 11}, {false, 10},
    {true, 5},  {false, 5}, {false, 4}, {false, 9}, {false, 7}, {false, 6},
};

// The output axis on the left (grey) and the input axis below (black); the sheet colours them.
struct ScaleLabel
{
    const char *name;
    int x, y, width;
    const char *text;
};
const ScaleLabel scaleLabelTable[] = {
    {"label_12", 23, 315, 21, "-20"}, {"label_9", 23, 225, 16, " 0"},    {"label_8", 23, 135, 21, "+20"},
    {"label_13", 40, 405, 21, "-40"}, {"label_14", 140, 410, 21, "-20"}, {"label_15", 230, 410, 21, " 0"},
    {"label_16", 320, 410, 21, "+20"},
};

// Position of the channel within its group: IN-A..IN-D 0..3, OUT1..OUT8 0..7.
int groupIndex(int channel)
{
    return isInput(channel) ? channel : channel - inputCount;
}

QString groupTag(int channel)
{
    return isInput(channel) ? QStringLiteral("in") : QString();
}

QString sliderName(int channel, Param param)
{
    static const char letters[paramCount] = {'a', 'b', 'c', 'd'};
    const int k = groupIndex(channel);
    QString suffix;
    if (k > 0)
        suffix = param == Threshold ? QStringLiteral("_%1").arg(k + 1) : QString::number(k);
    return QStringLiteral("sldrlimit") + groupTag(channel) + QLatin1Char(letters[param]) + suffix;
}

// Attack, release and ratio groups are named like the delay editor's (mi, me, fe); the
// threshold step buttons reuse the attack stem with numbers from 13.
QString stem(Param param)
{
    static const char *const stems[paramCount] = {"mi", "me", "fe", "mi"};
    return QLatin1String(stems[param]);
}

int stepNumber(int channel, Param param)
{
    return groupIndex(channel) + (param == Threshold ? 13 : 5);
}

QString editName(int channel, Param param)
{
    const int k = groupIndex(channel);
    if (param == Threshold) {
        const QString base = isInput(channel) ? QStringLiteral("Editlimitinhold")
                                              : QStringLiteral("Editlimithold");
        return k == 0 ? base : base + QStringLiteral("_%1").arg(k + 1);
    }
    return QStringLiteral("Editdelay%1%2_%3").arg(groupTag(channel), stem(param)).arg(k + 5);
}

QString stepButtonName(int channel, Param param, const char *direction)
{
    return QStringLiteral("btndelay%1%2%3_%4")
        .arg(groupTag(channel), stem(param), QLatin1String(direction))
        .arg(stepNumber(channel, param));
}

QString kneeName(int channel)
{
    return channel == 0 ? QStringLiteral("comboxlimit")
                        : QStringLiteral("comboxlimit%1").arg(channel + 1);
}

QFont valueFont()
{
    return QFont(QStringLiteral("Arial"), 14);
}

// The knee lists and the curve's scale are narrow: in the desktop's default font (wider here
// than the one they were drawn for) "S-KN1".."S-KN5" would all be cut to "S-KN".
QFont compactFont()
{
    return QFont(QStringLiteral("Arial"), 8);
}

} // namespace

void FormLimit::setupUi(QWidget *form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("FormLimit"));
    form->resize(1014, 1000);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(form->sizePolicy().hasHeightForWidth());
    form->setSizePolicy(policy);
    form->setMaximumSize(1014, 1000);

    widgetlimit = new Backdrop(QStringLiteral(":/limit/skin/limitback_EN.png"), form);
    widgetlimit->setObjectName(QStringLiteral("widgetlimit"));
    widgetlimit->setGeometry(0, 10, 1014, 1000);

    Compwidget = new CompressorCur(widgetlimit);
    Compwidget->setObjectName(QStringLiteral("Compwidget"));
    Compwidget->setGeometry(39, 127, 285, 285);

    addScaleLabels();
    for (const PanelItem &item : panelOrder) {
        if (item.strip)
            addStrip(item.channel);
        else
            addChannelButton(item.channel);
    }

    // Made before the keys, so it lies beneath them.
    widgetlimitpages = new QWidget(widgetlimit);
    widgetlimitpages->setObjectName(QStringLiteral("widgetlimitpages"));
    widgetlimitpages->setGeometry(108, 494, 199, 43);
    btnout58 = new QPushButton(widgetlimit);
    btnout14 = new QPushButton(widgetlimit);
    btnout58->setObjectName(QStringLiteral("btnout58"));
    btnout14->setObjectName(QStringLiteral("btnout14"));
    btnout58->setGeometry(206, 500, 95, 30);
    btnout14->setGeometry(114, 500, 95, 30);
    for (QPushButton *page : {btnout58, btnout14})
        page->setCheckable(true);

    widgetlimitlockback = new LockOverlay(widgetlimit);
    widgetlimitlockback->setObjectName(QStringLiteral("widgetlimitlockback"));
    widgetlimitlockback->setGeometry(0, 30, 951, 461);
    widgetlimitlockback_2 = new LockOverlay(widgetlimit);
    widgetlimitlockback_2->setObjectName(QStringLiteral("widgetlimitlockback_2"));
    widgetlimitlockback_2->setGeometry(341, 490, 611, 481);

    retranslateUi(form);
}

void FormLimit::addScaleLabels()
{
    int i = 0;
    for (const ScaleLabel &entry : scaleLabelTable) {
        auto *label = new QLabel(widgetlimit);
        label->setObjectName(QLatin1String(entry.name));
        label->setGeometry(entry.x, entry.y, entry.width, 16);
        label->setFont(compactFont());
        scaleLabels[i++] = label;
    }
}

// The page's first slider: every other slider of the page is drawn with its look.
const QSlider *FormLimit::firstSlider() const
{
    for (const LimitStrip &c : channels)
        for (const QSlider *slider : c.slider)
            if (slider)
                return slider;
    return nullptr;
}

void FormLimit::addStrip(int channel)
{
    LimitStrip &c = channels[channel];
    c.strip = new QWidget(widgetlimit);
    c.strip->setObjectName(QStringLiteral("widgetlimit%1").arg(channel + 1));
    const int y = isInput(channel) ? inputStripY + stripPitch * channel
                                   : outputStripY + stripPitch * groupIndex(channel);
    c.strip->setGeometry(stripX, y, 523, 64);

    const int row = isInput(channel) ? inputSliderRow : outputSliderRow;
    for (const StripPart &part : stripParts) {
        const Param p = part.param;
        const GroupPlace &place = groupPlaces[p];
        switch (part.part) {
        case Edit:
            c.edit[p] = new QLineEdit(c.strip);
            c.edit[p]->setObjectName(editName(channel, p));
            c.edit[p]->setGeometry(place.edit, 10, 98, 24);
            c.edit[p]->setFont(valueFont());
            c.edit[p]->setAlignment(Qt::AlignCenter);
            // The ratio is chosen with its slider only; the edit shows it.
            c.edit[p]->setEnabled(p != Ratio);
            break;
        case Down:
            c.down[p] = EditorChannels::createStepButton(c.strip, stepButtonName(channel, p, "down"),
                                                         QRect(place.down, row, 16, 18));
            break;
        case Up:
            c.up[p] = EditorChannels::createStepButton(c.strip, stepButtonName(channel, p, "up"),
                                                       QRect(place.up, row, 16, 18));
            break;
        case Slider:
            c.slider[p] = new SharedLookSlider(Qt::Horizontal, c.strip, firstSlider());
            c.slider[p]->setObjectName(sliderName(channel, p));
            c.slider[p]->setGeometry(place.slider, row, 71, 17);
            c.slider[p]->setFocusPolicy(Qt::WheelFocus);
            c.slider[p]->setRange(minimum(p), maximum(p));
            c.slider[p]->setValue(p == Attack ? 4 : 5);
            break;
        case Knee:
            c.knee = new LateListComboBox(c.strip);
            c.knee->setObjectName(kneeName(channel));
            c.knee->setGeometry(32, 10, 56, 21);
            c.knee->setFont(compactFont());
            break;
        }
    }
}

void FormLimit::addChannelButton(int channel)
{
    const QRect place(channelButtonX, channelButtonY[channel], 57, 29);
    QPushButton *button = EditorChannels::createChannelButton(widgetlimit, channel, place);
    // Held down, it selects its channel again and again, like the step buttons.
    button->setAutoRepeat(true);
    channels[channel].channelButton = button;
}

void FormLimit::retranslateUi(QWidget *form)
{
    const auto tr = [](const char *text) {
        return QCoreApplication::translate("FormLimit", text, nullptr);
    };
    form->setWindowTitle(tr("Form"));
    int i = 0;
    for (const ScaleLabel &entry : scaleLabelTable)
        scaleLabels[i++]->setText(tr(entry.text));
    for (int channel = 0; channel < channelCount; ++channel) {
        LimitStrip &c = channels[channel];
        c.channelButton->setText(tr(EditorChannels::buttonText(channel).toLatin1().constData()));
        QStringList knees;
        for (const QString &name : kneeNames())
            knees << tr(name.toLatin1().constData());
        if (channel == 0)
            knees[1] = tr("H_KN");
        c.knee->clear();
        c.knee->insertItems(0, knees);
    }
}

} // namespace Ui
