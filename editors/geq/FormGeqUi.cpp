/*
 * Builds the graphic EQ page by hand. setupUi creates every widget under widgetgeq in a fixed
 * order, placing the band strips on a computed grid and the fixed labels from the PageLabel
 * tables, then calls retranslateUi and connects slots by name. retranslateUi relies on leftScale,
 * rightScale and captions holding their labels in table order: captions[0] is the left Bypass
 * caption and the rest follow otherCaptions. Creation order also decides stacking, since a later
 * sibling is drawn above an earlier one where they overlap.
 */
#include "FormGeqUi.h"

#include "EditorChannels.h"
#include "FormGeqDraw.h"
#include "LockOverlay.h"
#include "SharedLookSlider.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace Ui {

// One fixed label: its object name, the untranslated text passed through tr, and its x, y and
// width; the height is always labelHeight.
struct PageLabel
{
    const char *name;
    const char *text;
    int x, y, width;
};

namespace {

using EditorChannels::inputCount;

constexpr int labelHeight = 16;

// One row every 5 dB from +15 (row 295) to -30 (row 520), in the order the page makes them.
const PageLabel leftScaleLabels[] = {
    {"label_22", "-20", 15, 470, 21}, {"label_24", "-30", 15, 520, 21},
    {"label_23", "-25", 15, 495, 21}, {"label_8", "+15", 15, 295, 21},
    {"label_9", "+10", 15, 320, 21},  {"label_14", "-10", 15, 420, 21},
    {"label_12", "+5", 15, 345, 16},  {"label_10", "0dB", 15, 370, 21},
    {"label_13", "-5", 15, 395, 16},  {"label_15", "-15", 15, 445, 21},
};
// No 0 dB row on the right: Set all stands there.
const PageLabel rightScaleLabels[] = {
    {"label_11", "+15", 875, 295, 21}, {"label_16", "+10", 875, 320, 21},
    {"label_17", "-5dB", 875, 395, 31}, {"label_18", "-10", 875, 420, 21},
    {"label_20", "+5dB", 875, 345, 31}, {"label_25", "-25", 875, 495, 21},
    {"label_26", "-20", 875, 470, 21},  {"label_27", "-30", 875, 520, 21},
    {"label_21", "-15", 875, 445, 21},
};
// Kept apart from otherCaptions because setupUi makes it in the middle of the bypass-button loop.
const PageLabel leftBypassCaption = {"label_59", "Bypass", 0, 560, 41};
// The first entry is made after all bypass buttons, the other two after the Set 0 buttons;
// retranslateUi maps captions[i] to otherCaptions[i - 1].
const PageLabel otherCaptions[] = {
    {"label_60", "Bypass", 870, 560, 41},
    {"label_61", "Set 0", 0, 585, 31},
    {"label_62", "Set 0", 870, 585, 41},
};

// The band strips stand on a 27-pixel grid from column 35; a few parts sit off it.
constexpr int bandLeft = 35;
constexpr int bandPitch = 27;
constexpr int sliderTop = 285;
constexpr int sliderHeight = 263;
constexpr int formSliderMax = 270;
constexpr int labelRow = 545;
constexpr int bypassRow = 560;
constexpr int set0Row = 583;
constexpr int bandButtonSize = 20;

// Left edge of a band strip, e.g. band 0 at 35 and band 30 at 35 + 27 * 30 = 845.
int bandColumn(int band) { return bandLeft + bandPitch * band; }

QRect bandLabelGeometry(int band)
{
    int x = bandColumn(band);
    int width = bandPitch;
    // Cases use 1-based band numbers: band index 1 sits at 60 instead of its grid column 62, and
    // the last four labels are widened for their longer texts.
    switch (band + 1) {
    case 2: x = 60; break;
    case 6: x = 172; break;
    case 9: x = 250; break;
    case 23: x = 630; break;
    case 28: case 29: case 30: width = 28; break;
    case 31: width = 40; break;
    default: break;
    }
    return QRect(x, labelRow, width, labelHeight);
}

// A button sits 3 pixels right of its strip, and bands 11, 13, 16 and 21 sit one more, e.g. index
// 10 gives 35 + 270 + 3 + 1 = 309.
int bandButtonColumn(int band)
{
    const int number = band + 1;
    const bool nudged = number == 11 || number == 13 || number == 16 || number == 21;
    return bandColumn(band) + 3 + (nudged ? 1 : 0);
}

// Inputs run from x 10 every 60 pixels; outputs restart at 280, so the first output is at 280
// whatever the input count.
int channelButtonColumn(int channel)
{
    return channel < inputCount ? 10 + 60 * channel : 280 + 60 * (channel - inputCount);
}

QString channelButtonName(int channel)
{
    // "btnina" .. "btnout8" become "btngeqina" .. "btngeqout8".
    return EditorChannels::buttonName(channel).insert(3, QStringLiteral("geq"));
}

QFont boldArial(int points)
{
    QFont font(QStringLiteral("Arial"), points);
    font.setBold(true);
    return font;
}

// Small enough that "+15" fits its 21 pixels and "1K28" its band.
QFont labelFont()
{
    return QFont(QStringLiteral("Arial"), 8);
}

// Every text goes through the one "FormGeq" translation context.
QString tr(const char *text)
{
    return QCoreApplication::translate("FormGeq", text);
}

} // namespace

// Creates count labels parented to widgetgeq in table order, without text; the returned list's
// indices match the table's, which retranslateUi depends on.
QList<QLabel *> FormGeq::addLabels(const PageLabel *labels, int count)
{
    QList<QLabel *> made;
    for (int i = 0; i < count; ++i) {
        auto *label = new QLabel(widgetgeq);
        label->setObjectName(QLatin1String(labels[i].name));
        label->setGeometry(labels[i].x, labels[i].y, labels[i].width, labelHeight);
        label->setFont(labelFont());
        made.append(label);
    }
    return made;
}

// Every button made here is flat, checkable and in bold Arial 12; callers change the font or add
// behaviour afterwards.
QPushButton *FormGeq::addButton(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setFont(boldArial(12));
    button->setCheckable(true);
    button->setFlat(true);
    return button;
}

void FormGeq::setupUi(QWidget *form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("FormGeq"));
    form->setWindowModality(Qt::NonModal);
    form->resize(1014, 700);
    form->setMaximumSize(1014, 700);

    widgetgeq = new QWidget(form);
    widgetgeq->setObjectName(QStringLiteral("widgetgeq"));
    // The page is 900 pixels tall while the form is capped at 700, so the form clips whatever lies
    // below row 700.
    widgetgeq->setGeometry(0, 0, 1014, 900);
    widgetgeq->setMaximumSize(1014, 900);

    widgetgeqdraw = new ::FormGeqDraw(widgetgeq);
    widgetgeqdraw->setObjectName(QStringLiteral("widgetgeqdraw"));
    widgetgeqdraw->setGeometry(25, 28, 860, 260);

    leftScale = addLabels(leftScaleLabels, int(std::size(leftScaleLabels)));

    for (int band = 0; band < bandCount; ++band) {
        // The third argument is bandSlider[0]: null for band 0, because the array starts empty,
        // and the first slider for every later band.
        auto *slider = new SharedLookSlider(Qt::Vertical, widgetgeq, bandSlider[0]);
        slider->setObjectName(EditorChannels::widgetName(QStringLiteral("slidergeqgain"), band));
        slider->setGeometry(bandColumn(band), sliderTop, bandPitch, sliderHeight);
        slider->setFocusPolicy(Qt::WheelFocus);
        slider->setRange(0, formSliderMax);
        bandSlider[band] = slider;
    }

    rightScale = addLabels(rightScaleLabels, int(std::size(rightScaleLabels)));

    for (int band = 0; band < bandCount; ++band) {
        auto *label = new QLabel(widgetgeq);
        // Band indices 0..30 give the names label_28 .. label_58.
        label->setObjectName(QStringLiteral("label_%1").arg(28 + band));
        label->setGeometry(bandLabelGeometry(band));
        label->setAlignment(Qt::AlignCenter);
        label->setFont(labelFont());
        bandLabel[band] = label;
    }

    for (int band = 0; band < bandCount; ++band) {
        // The left caption is made between the third and fourth bypass buttons, so it lies
        // above the first one where they overlap.
        if (band == 3)
            captions = addLabels(&leftBypassCaption, 1);
        bandBypass[band] = addButton(widgetgeq, EditorChannels::widgetName(QStringLiteral("btngeqpass"), band),
                                     QRect(bandButtonColumn(band), bypassRow, bandButtonSize, bandButtonSize));
    }
    // The right Bypass caption becomes captions[1], made after every bypass button.
    captions += addLabels(&otherCaptions[0], 1);

    widgetgeqtop = new QWidget(widgetgeq);
    widgetgeqtop->setObjectName(QStringLiteral("widgetgeqtop"));
    widgetgeqtop->setGeometry(35, 3, 760, 28);
    for (int ch = 0; ch < channelCount; ++ch) {
        // The buttons sit alone in widgetgeqtop, so auto-exclusive lets only one channel stay
        // checked; outputs get a smaller bold font.
        QPushButton *button = addButton(widgetgeqtop, channelButtonName(ch),
                                        QRect(channelButtonColumn(ch), 4, 50, 20));
        if (ch >= inputCount)
            button->setFont(boldArial(11));
        button->setAutoRepeat(true);
        button->setAutoExclusive(true);
        channelButton[ch] = button;
    }

    btneqbypassxx = addButton(widgetgeq, QStringLiteral("btneqbypassxx"), QRect(800, 3, 79, 25));

    for (int band = 0; band < bandCount; ++band)
        bandSet0[band] = addButton(widgetgeq, EditorChannels::widgetName(QStringLiteral("btngeqset0"), band),
                                   QRect(bandButtonColumn(band), set0Row, bandButtonSize, bandButtonSize));

    // The two Set 0 captions become captions[2] and captions[3].
    captions += addLabels(&otherCaptions[1], 2);

    btngeqset0_32 = addButton(widgetgeq, QStringLiteral("btngeqset0_32"), QRect(872, 368, 40, 20));

    // Made last, so it stacks above every other widget of the page.
    widgetgeqlockback = new LockOverlay(widgetgeq);
    widgetgeqlockback->setObjectName(QStringLiteral("widgetgeqlockback"));
    widgetgeqlockback->setGeometry(10, 30, 941, 700);

    // Must run after every list and array above is filled, since retranslateUi indexes them
    // without checks.
    retranslateUi(form);
    QMetaObject::connectSlotsByName(form);
}

void FormGeq::retranslateUi(QWidget *form)
{
    form->setWindowTitle(tr("Form"));
    // Each list was built from its whole table, so index i always names the same entry in both.
    const auto setTexts = [](const QList<QLabel *> &labels, const PageLabel *table) {
        for (int i = 0; i < labels.size(); ++i)
            labels[i]->setText(tr(table[i].text));
    };
    setTexts(leftScale, leftScaleLabels);
    setTexts(rightScale, rightScaleLabels);
    captions[0]->setText(tr(leftBypassCaption.text));
    for (int i = 1; i < captions.size(); ++i)
        captions[i]->setText(tr(otherCaptions[i - 1].text));
    for (int band = 0; band < bandCount; ++band) {
        // Frequency labels come from GeqBands, not through tr; bypass buttons have no text.
        bandLabel[band]->setText(GeqBands::freqLabel(band));
        bandBypass[band]->setText(QString());
        bandSet0[band]->setText(tr("0"));
    }
    for (int ch = 0; ch < channelCount; ++ch)
        channelButton[ch]->setText(tr(EditorChannels::buttonText(ch).toLatin1().constData()));
    btneqbypassxx->setText(tr("Bypass"));
    btngeqset0_32->setText(tr("Set0"));
}

} // namespace Ui
