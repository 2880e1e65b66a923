/*
 * Builds the band panel's nine strips in a 590x450 form. Each strip is a 580x45 row placed
 * stripPitch pixels apart by band index, so band 0 sits at y 0 and band 8 at y 400 whatever the
 * order of creation. A strip holds the number button, the type combo, value groups at columns 184,
 * 297 and 404, and the bypass and set-0 keys, each named with the band's suffix and placed in
 * strip coordinates.
 */
#include "FormeqbtnsUi.h"

#include "PeqTypes.h"

#include "EditorChannels.h"
#include "LateListComboBox.h"
#include "SharedLookSlider.h"

#include <QComboBox>
#include <QFont>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QWidget>

namespace {

constexpr int stripPitch = 50;

// The band's widget name: the base name for band 1, "<base>_N" for the others.
QString named(const char *base, int band)
{
    return EditorChannels::widgetName(QString::fromLatin1(base), band);
}

QPushButton *stepButton(QWidget *strip, const char *base, int band, int x)
{
    return EditorChannels::createStepButton(strip, named(base, band), QRect(x, 25, 16, 18));
}

// An edit over down button, slider and up button, starting at column x.
Ui::Formeqbtns::ValueGroup valueGroup(QWidget *strip, const char *name, int band, int x, const QSlider *sliderLook)
{
    // The column name follows each prefix, so the width column ("q") yields "Editeqq",
    // "btndowneqq", "sldreqq" and "btnupeqq" before the band suffix.
    const QByteArray base(name);
    Ui::Formeqbtns::ValueGroup group;
    group.edit = new QLineEdit(strip);
    group.edit->setObjectName(named(("Editeq" + base).constData(), band));
    group.edit->setGeometry(x, 0, 85, 24);
    group.edit->setFont(QFont(QStringLiteral("Arial"), 14));
    group.edit->setAlignment(Qt::AlignCenter);
    // The down button sits at x, the 60-pixel slider at x+16 and the up button at x+76, all on row
    // y 25 below the 24-pixel edit.
    group.down = stepButton(strip, ("btndowneq" + base).constData(), band, x);
    group.slider = new SharedLookSlider(Qt::Horizontal, strip, sliderLook);
    group.slider->setObjectName(named(("sldreq" + base).constData(), band));
    group.slider->setGeometry(x + 16, 25, 60, 17);
    group.slider->setFocusPolicy(Qt::WheelFocus);
    group.up = stepButton(strip, ("btnupeq" + base).constData(), band, x + 76);
    return group;
}

QPushButton *stripKey(QWidget *strip, const QString &text, const char *base, int band, int x)
{
    auto *button = new QPushButton(text, strip);
    button->setObjectName(named(base, band));
    button->setGeometry(x, 10, 40, 25);
    button->setFlat(true);
    QFont font(QStringLiteral("Arial"), 12);
    font.setBold(true);
    button->setFont(font);
    return button;
}

} // namespace

void Ui::Formeqbtns::setupUi(QWidget *form)
{
    // A name set before setupUi is kept.
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("Formeqbtns"));
    form->setWindowTitle(QStringLiteral("Form"));
    form->resize(590, 450);

    // Every slider of the panel is drawn with the look of the first one made.
    const QSlider *sliderLook = nullptr;
    // The default focus chain follows creation, which starts in the middle of the panel.
    for (int band : {3, 2, 1, 0, 4, 5, 6, 7, 8}) {
        Strip &s = strips[band];
        s.strip = new QWidget(form);
        s.strip->setObjectName(named("widgeteq", band));
        s.strip->setGeometry(0, stripPitch * band, 580, 45);

        // Shows band + 1, so band 0 reads "1".
        s.number = new QPushButton(QString::number(band + 1), s.strip);
        s.number->setObjectName(named("btn1eqbtn", band));
        s.number->setGeometry(20, 10, 16, 26);
        s.number->setCheckable(true);
        s.number->setFlat(true);
        s.number->setFont(QFont(QStringLiteral("Arial"), 10));

        s.type = new LateListComboBox(s.strip);
        s.type->setObjectName(named("cbxHPFSlope", band));
        s.type->setGeometry(45, 10, 123, 24);
        s.type->setFont(QFont(QStringLiteral("Arial"), 10));
        s.type->setLayoutDirection(Qt::LeftToRight);
        // One item per type code from 0, so a combo index equals the type code.
        for (int t = 0; t < PeqTypes::typeCount; ++t)
            s.type->addItem(PeqTypes::info(t).name);
        s.type->setCurrentIndex(0);

        s.freq = valueGroup(s.strip, "freq", band, 184, sliderLook);
        // Band 3 comes first, so its frequency slider becomes the look for every other slider,
        // while that slider itself gets none.
        if (!sliderLook)
            sliderLook = s.freq.slider;
        s.gain = valueGroup(s.strip, "gain", band, 297, sliderLook);
        s.width = valueGroup(s.strip, "q", band, 404, sliderLook);
        s.bypass = stripKey(s.strip, QStringLiteral("BP"), "btneqbypass", band, 500);
        s.bypass->setCheckable(true);
        s.set0 = stripKey(s.strip, QStringLiteral("0"), "btneqset0", band, 542);
    }
}
