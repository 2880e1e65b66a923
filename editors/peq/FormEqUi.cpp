/*
 * Builds the PEQ page's widget tree at fixed pixel positions inside a 1014x900 form. Small helpers
 * give each new widget its object name and geometry and hand it back with its own type, so setup
 * code can go on configuring it. setupUi fills the Ui::FormEq pointers in screen order: the
 * backdrop and graph, the channel row, the headings, the band panel, the crossover strip, and the
 * gain and delay columns. The two lock overlays are made last; as the form's youngest children
 * they stack above every earlier sibling.
 */
#include "FormEqUi.h"

#include "FormEqDraw.h"
#include "Formeqbtns.h"
#include "PeqTypes.h"

#include "DelayUnits.h"
#include "EditorChannels.h"
#include "LateListComboBox.h"
#include "GainScale.h"
#include "LockOverlay.h"
#include "TypedDoubleSpinBox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

namespace {

using EditorChannels::createStepButton;

// Returns the same pointer, typed as passed in, so a caller can chain a call on it or store it in
// a typed field.
template <typename T>
T *named(T *widget, const QString &name, const QRect &geometry)
{
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    return widget;
}

// WA_StyledBackground lets a plain QWidget paint its style sheet background, which it otherwise
// skips.
QWidget *container(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *widget = named(new QWidget(parent), name, geometry);
    widget->setAttribute(Qt::WA_StyledBackground);
    return widget;
}

QSlider *slider(QWidget *parent, Qt::Orientation orientation, const QString &name, const QRect &geometry)
{
    auto *s = named(new QSlider(orientation, parent), name, geometry);
    s->setFocusPolicy(Qt::WheelFocus);
    return s;
}

QLabel *label(QWidget *parent, const QString &name, const QString &text, const QRect &geometry, const QFont &font)
{
    auto *l = named(new QLabel(text, parent), name, geometry);
    l->setFont(font);
    return l;
}

// Builds one crossover row at row y, and side ends every object name, so the high row's combo is
// "cbxHPFSlopehigh". The combo and edit sit at y, and the step buttons and slider sit 5 pixels
// lower, with the slider running between down (x 414) and up (x 520).
Ui::FormEq::CrossoverRow crossoverRow(QWidget *strip, const QString &side, int y)
{
    Ui::FormEq::CrossoverRow row;
    row.slope = named(new LateListComboBox(strip), QStringLiteral("cbxHPFSlope") + side, QRect(123, y, 123, 24));
    row.slope->setFont(QFont(QStringLiteral("Arial"), 10));
    row.slope->setMaxVisibleItems(14);
    row.slope->setLayoutDirection(Qt::LeftToRight);
    // One item per slope code from 0, so a combo index equals the slope code.
    for (int t = 0; t < PeqTypes::slopeCount; ++t)
        row.slope->addItem(PeqTypes::slopeName(t));
    row.edit = named(new QLineEdit(strip), QStringLiteral("Editeqfreq") + side, QRect(280, y, 91, 24));
    row.edit->setAlignment(Qt::AlignCenter);
    row.down = createStepButton(strip, QStringLiteral("btndowneqfreq") + side, QRect(414, y + 5, 16, 18));
    row.slider = slider(strip, Qt::Horizontal, QStringLiteral("sldreqfreq") + side, QRect(430, y + 5, 91, 17));
    row.up = createStepButton(strip, QStringLiteral("btnupeqfreq") + side, QRect(520, y + 5, 16, 18));
    return row;
}

} // namespace

void Ui::FormEq::setupUi(QWidget *form)
{
    form->setWindowTitle(QStringLiteral("EQ"));
    form->resize(1014, 900);
    const QFont arial(QStringLiteral("Arial"), 12);
    QFont headFont(QStringLiteral("Arial"), 10);
    headFont.setBold(true);

    // The backdrop covers the whole form and is made first, so later children of the form stack
    // above it.
    widgeteqin = container(form, QStringLiteral("widgeteqin"), QRect(0, 0, 1014, 900));
    widgetdraw = named(new ::FormEqDraw(widgeteqin), QStringLiteral("widgetdraw"), QRect(25, 0, 860, 260));

    widgeteqtop = container(form, QStringLiteral("widgeteqtop"), QRect(30, 260, 848, 40));
    // One x per channel button, twelve like channelButtons, with steps of 65 to 80 pixels, so the
    // fifth button (channel 4) sits at x 290.
    static const int buttonX[12] = {5, 70, 140, 210, 290, 360, 430, 500, 570, 640, 710, 780};
    for (int ch = 0; ch < EditorChannels::count; ++ch) {
        channelButtons[ch] = EditorChannels::createChannelButton(widgeteqtop, ch, QRect(buttonX[ch], 5, 57, 29));
        channelButtons[ch]->setAutoRepeat(true);
    }

    label(form, QStringLiteral("label"), QStringLiteral("FILTER TYPE"), QRect(80, 310, 100, 16), headFont);
    label(form, QStringLiteral("label_2"), QStringLiteral("FREQ.(Hz)"), QRect(220, 310, 90, 16), headFont);
    label(form, QStringLiteral("label_3"), QStringLiteral("GAIN(dB)"), QRect(334, 310, 80, 16), headFont);
    label(form, QStringLiteral("label_4"), QStringLiteral("WIDTH(oct)"), QRect(430, 310, 90, 16), headFont);

    widgeteqbtns = container(form, QStringLiteral("widgeteqbtns"), QRect(20, 330, 580, 245));
    // The panel is 450 pixels tall in a 245-pixel container, so only its top part shows.
    widgeteqbtn = named(new ::Formeqbtns(widgeteqbtns), QStringLiteral("widgeteqbtn"), QRect(0, 0, 580, 450));

    widgetoutaa = container(form, QStringLiteral("widgetoutaa"), QRect(30, 478, 570, 100));
    widgetouta = container(widgetoutaa, QStringLiteral("widgetouta"), QRect(0, 0, 570, 100));
    high = crossoverRow(widgetouta, QStringLiteral("high"), 25);
    low = crossoverRow(widgetouta, QStringLiteral("low"), 55);

    widgeteqgain = container(form, QStringLiteral("widgeteqgain"), QRect(607, 303, 111, 270));
    btnup = createStepButton(widgeteqgain, QStringLiteral("btnup"), QRect(47, 8, 16, 18));
    vlSliderGain = slider(widgeteqgain, Qt::Vertical, QStringLiteral("vlSliderGain"), QRect(40, 28, 30, 180));
    btndown = createStepButton(widgeteqgain, QStringLiteral("btndown"), QRect(47, 210, 16, 18));
    btngainm = named(new QPushButton(widgeteqgain), QStringLiteral("btngainm"), QRect(8, 236, 26, 26));
    btngainm->setCheckable(true);
    lineEdit = named(new TypedDoubleSpinBox(widgeteqgain), QStringLiteral("lineEdit"), QRect(44, 237, 58, 24));
    // The spin box keeps to GainScale's dB range with one decimal, and NoButtons hides its arrows
    // because btnup and btndown step the gain.
    lineEdit->setRange(GainScale::minDb, GainScale::maxDb);
    lineEdit->setSingleStep(0.1);
    lineEdit->setDecimals(1);
    lineEdit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    lineEdit->setAlignment(Qt::AlignCenter);
    const QFont scaleFont(QStringLiteral("Arial"), 9);
    // Each row pairs an object name with a mark's text, and scaleY gives its top, from 28 (the
    // slider's top) to 195, inside the slider's 28..208 span.
    static const char *const scale[6][2] = {{"label_9", "+12"}, {"label_7", "0"}, {"label_6", " -10"},
                                            {"label_8", "-20"}, {"label_157", "-30"}, {"label_5", "-40"}};
    static const int scaleY[6] = {28, 55, 88, 122, 155, 195};
    for (int i = 0; i < 6; ++i)
        label(widgeteqgain, QString::fromLatin1(scale[i][0]), QString::fromLatin1(scale[i][1]),
              QRect(74, scaleY[i], 32, 14), scaleFont);

    widgetoutb = container(form, QStringLiteral("widgetoutb"), QRect(720, 303, 160, 270));
    static const char *const units[3][3] = {{"label_10", "Milliseconds", "mi"},
                                            {"label_11", "Meters", "me"},
                                            {"label_12", "Feet", "fe"}};
    // Three columns, one per unit, stacked 90 pixels apart. For metres (u 1), "Editdelayme" sits
    // at y 120 and its slider and step buttons at y 152.
    for (int u = 0; u < 3; ++u) {
        const int y = 90 * u;
        const QString suffix = QString::fromLatin1(units[u][2]);
        label(widgetoutb, QString::fromLatin1(units[u][0]), QString::fromLatin1(units[u][1]),
              QRect(10, y + 6, 140, 20), arial)->setAlignment(Qt::AlignCenter);
        DelayColumn &c = delay[u];
        c.edit = named(new QLineEdit(widgetoutb), QStringLiteral("Editdelay") + suffix, QRect(25, y + 30, 110, 24));
        c.edit->setFont(arial);
        c.edit->setAlignment(Qt::AlignCenter);
        c.down = createStepButton(widgetoutb, QStringLiteral("btndelay%1down").arg(suffix), QRect(8, y + 62, 16, 18));
        c.slider = slider(widgetoutb, Qt::Horizontal, QStringLiteral("sldrdelay") + suffix, QRect(25, y + 62, 110, 17));
        c.slider->setRange(DelayUnits::minPosition, DelayUnits::maxPosition);
        c.up = createStepButton(widgetoutb, QStringLiteral("btndelay%1up").arg(suffix), QRect(136, y + 62, 16, 18));
    }

    // A child of the backdrop, at the right end of the heading row above the band panel.
    btneqbypassall = named(new QPushButton(QStringLiteral("BypassAll"), widgeteqin), QStringLiteral("btneqbypassall"),
                           QRect(520, 303, 79, 25));
    btneqbypassall->setCheckable(true);
    QFont bypassFont(QStringLiteral("Arial"), 11);
    bypassFont.setBold(true);
    btneqbypassall->setFont(bypassFont);
    vlSlidereqview = slider(widgeteqin, Qt::Vertical, QStringLiteral("vlSlidereqview"), QRect(10, 350, 25, 100));

    // The first overlay covers the form's top 250 pixels, most of the 260-pixel graph, and the
    // second covers the controls from y 300 to 580.
    widgetpeqlockback = named(new LockOverlay(form), QStringLiteral("widgetpeqlockback"), QRect(0, 0, 1014, 250));
    widgetpeqlockback_2 = named(new LockOverlay(form), QStringLiteral("widgetpeqlockback_2"), QRect(30, 300, 901, 280));
}
