#include "Formeqbtns.h"

#include "FormeqbtnsUi.h"
#include "PeqTypes.h"

#include "AppState.h"
#include "Commands.h"
#include "DeviceRecord.h"
#include "EditorChannels.h"
#include "EqTables.h"
#include "LockOverlay.h"
#include "SendThrottle.h"
#include "TypedEdits.h"
#include "TypedValue.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <cmath>

namespace {

constexpr int sendIntervalMs = 30;
constexpr int bandCount = PeqTypes::bandCount;

// The throttle's item: one band of one channel.
int bandKey(int channel, int band) { return channel * bandCount + band; }

int bandType(int channel, int band)
{
    return appState->curDevice->peqBands[channel][band].type & peqTypeMask;
}

} // namespace

// Its type is only known where the Ui struct is, so it is defined before its first use.
const auto &Formeqbtns::group(int band, Value which) const
{
    const Ui::Formeqbtns::Strip &s = ui->strips[band];
    return which == Value::Freq ? s.freq : which == Value::Gain ? s.gain : s.width;
}

Formeqbtns::Formeqbtns(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::Formeqbtns>())
{
    ui->setupUi(this);

    sendThrottle = new SendThrottle(
        sendIntervalMs, [](int key) { sendPeqBand(key / bandCount, key % bandCount); }, this);
    sendThrottle->setHold([] { return appState && appState->suppressPeqSend; });

    for (int band = 0; band < bandCount; ++band) {
        const Ui::Formeqbtns::Strip &s = ui->strips[band];
        s.freq.slider->setRange(0, peqFreqCount - 1);
        s.gain.slider->setRange(gainStepMin, gainStepMax);
        s.width.slider->setRange(0, peqWidthCount - 1);

        connect(s.type, &QComboBox::currentIndexChanged, this, [this, band](int t) { onTypeChosen(band, t); });
        connect(s.bypass, &QPushButton::clicked, this, [this, band] { onBypassClicked(band); });
        connect(s.number, &QPushButton::clicked, this, [this, band] {
            updateeqbtns(band);
            emit peqredraw(band);
        });
        connect(s.set0, &QPushButton::clicked, this,
                [this, band] { ui->strips[band].gain.slider->setValue(gainStepZero); });
        for (Value which : {Value::Freq, Value::Gain, Value::Width}) {
            const Ui::Formeqbtns::ValueGroup &g = group(band, which);
            QSlider *sl = g.slider;
            connect(sl, &QSlider::valueChanged, this, [this, band, which](int v) { onSliderChanged(band, which, v); });
            connect(g.edit, &QLineEdit::editingFinished, this, [this, band, which] { onTyped(band, which); });
            connect(g.down, &QPushButton::clicked, sl, [sl] { sl->setValue(sl->value() - 1); });
            connect(g.up, &QPushButton::clicked, sl, [sl] { sl->setValue(sl->value() + 1); });
        }
    }
}

Formeqbtns::~Formeqbtns()
{
    disconnectTypedEdits(this);
}

// --- reload ---

void Formeqbtns::loadChannel(int newChannel)
{
    if (!appState->curDevice || !EditorChannels::isChannel(newChannel))
        return;
    SuppressSend suppress(appState->suppressPeqSend);
    loading = true;
    channel = newChannel;
    for (int band = 0; band < bandCount; ++band) {
        const quint8 typeByte = appState->curDevice->peqBands[channel][band].type;
        const int type = typeByte & peqTypeMask;
        const Ui::Formeqbtns::Strip &s = ui->strips[band];
        // A code outside the list shows as no item and edits as a bell until the user picks one.
        s.type->setCurrentIndex(PeqTypes::isValid(type) ? type : -1);
        applyTypeRanges(band, type);
        for (Value which : {Value::Freq, Value::Gain, Value::Width}) {
            QSlider *slider = group(band, which).slider;
            slider->setValue(storedValue(channel, band, which));
            showValueText(band, which, slider->value());
            // A value outside the type's range is clamped by the slider: the record takes the
            // clamped value too, so the band's next frame carries what the page shows. Only the
            // shown channel: a reload copies nothing to linked channels.
            storeValue(channel, band, which, slider->value());
        }
        s.bypass->setChecked(typeByte & peqBypassBit);
    }
    loading = false;
    // The markers read the record, which now holds the clamped values.
    emit peqredrawallbtns();
}

void Formeqbtns::applyTypeRanges(int band, int type)
{
    const PeqTypeInfo &info = PeqTypes::info(type);
    const Ui::Formeqbtns::Strip &s = ui->strips[band];
    const bool wasLoading = loading;
    loading = true; // a clamp by the new range only changes the text
    s.freq.slider->setRange(info.freqMin, info.freqMax);
    s.width.slider->setRange(0, info.widthMax);
    loading = wasLoading;
    // Through the lock overlay: a band loaded while the page is locked gets its rule on unlock.
    for (QWidget *w : {static_cast<QWidget *>(s.gain.slider), static_cast<QWidget *>(s.gain.down),
                       static_cast<QWidget *>(s.gain.up)})
        LockOverlay::setControlEnabled(w, info.gainEnabled);
    for (QWidget *w : {static_cast<QWidget *>(s.width.slider), static_cast<QWidget *>(s.width.down),
                       static_cast<QWidget *>(s.width.up)})
        LockOverlay::setControlEnabled(w, info.widthEnabled);
}

bool Formeqbtns::typeAllows(int band, Value which) const
{
    const PeqTypeInfo &info = PeqTypes::info(bandType(channel, band));
    return which == Value::Freq || (which == Value::Gain ? info.gainEnabled : info.widthEnabled);
}

// --- value changes ---

void Formeqbtns::showValueText(int band, Value which, int v)
{
    QString text;
    switch (which) {
    case Value::Freq:
        text = freqText(v);
        break;
    case Value::Gain:
        text = gainText(v);
        break;
    case Value::Width: {
        const int type = bandType(channel, band);
        if (type == PhaseShifter)
            text = QString::number(v);
        else if (type == PeqBell)
            text = widthText(v);
        else
            text = QStringLiteral("-------");
        break;
    }
    }
    group(band, which).edit->setText(text);
}

int Formeqbtns::storedValue(int ch, int band, Value which) const
{
    const DeviceRecord *record = appState->curDevice;
    const PeqBand &peq = record->peqBands[ch][band];
    if (which == Value::Freq)
        return peq.frequency;
    if (which == Value::Gain)
        return peq.gain;
    return (peq.type & peqTypeMask) == PhaseShifter ? record->phaseShift[ch][band] : peq.width;
}

void Formeqbtns::storeValue(int ch, int band, Value which, int v)
{
    DeviceRecord *record = appState->curDevice;
    PeqBand &peq = record->peqBands[ch][band];
    switch (which) {
    case Value::Freq:
        peq.frequency = v;
        break;
    case Value::Gain:
        peq.gain = v;
        break;
    case Value::Width:
        if ((peq.type & peqTypeMask) == PhaseShifter)
            record->phaseShift[ch][band] = v;
        else
            peq.width = quint8(v);
        break;
    }
}

void Formeqbtns::onSliderChanged(int band, Value which, int v)
{
    showValueText(band, which, v);
    if (loading || !appState->curDevice)
        return;
    storeValue(channel, band, which, v);
    for (int member : EditorChannels::linkMembers(channel))
        storeValue(member, band, which, v);
    bandChanged(band);
    emit peqredraw(band);
}

void Formeqbtns::bandChanged(int band)
{
    // Only the user's changes get here (a reload stores without counting), so one made while
    // another view's reload holds the sends is counted and goes out after the hold.
    sendThrottle->markUserChange(bandKey(channel, band));
    updateeqbtns(band);
}

void Formeqbtns::onBypassClicked(int band)
{
    if (!appState->curDevice)
        return;
    const bool on = ui->strips[band].bypass->isChecked();
    appState->curDevice->setPeqBypass(channel, band, on);
    for (int member : EditorChannels::linkMembers(channel))
        appState->curDevice->setPeqBypass(member, band, on);
    bandChanged(band);
    emit peqredrawbypass();
}

void Formeqbtns::onTypeChosen(int band, int type)
{
    if (loading || !PeqTypes::isValid(type) || !appState->curDevice)
        return;
    DeviceRecord *record = appState->curDevice;
    updateeqbtns(band);
    record->setPeqType(channel, band, type);
    for (int member : EditorChannels::linkMembers(channel))
        record->setPeqType(member, band, type);
    applyTypeRanges(band, type);

    // The type's defaults go through the sliders, so each is stored, copied and redrawn.
    const PeqTypeInfo &info = PeqTypes::info(type);
    const Ui::Formeqbtns::Strip &s = ui->strips[band];
    s.gain.slider->setValue(gainStepZero);
    const int width = info.defaultWidth < 0 ? record->phaseShift[channel][band] : info.defaultWidth;
    s.width.slider->setValue(width);
    showValueText(band, Value::Width, s.width.slider->value());
    s.freq.slider->setValue(info.defaultFreq);
    // The new type byte goes out even when every default was already in place.
    bandChanged(band);
    emit peqredraw(band);
}

// --- typed values and keys ---

void Formeqbtns::onTyped(int band, Value which)
{
    QLineEdit *e = group(band, which).edit;
    if (!appState->curDevice)
        return;
    QSlider *sl = group(band, which).slider;
    // The edit stays open on every type, but a value the type has no use for (a shelf's width, a
    // phase shifter's gain) is refused like text that is not a number.
    const std::optional<int> v = finishedByReturn(e) ? typedSliderValue(band, which, e->text()) : std::nullopt;
    if (v && typeAllows(band, which))
        sl->setValue(*v);
    // Shows what the band now holds, also when the entry was refused, dropped or changed nothing.
    showValueText(band, which, sl->value());
}

std::optional<int> Formeqbtns::typedSliderValue(int band, Value which, const QString &text) const
{
    switch (which) {
    case Value::Freq:
        if (const auto hz = parseTypedValue(text, 0.0, peqfreqtable[peqFreqCount - 1] + 1.0))
            return PeqTypes::typedFreqIndex(*hz);
        break;
    case Value::Gain:
        // Tenths of a dB, the rest cut off toward zero: 2.55 is 2.5 and -2.55 is -2.5.
        if (const auto db = parseTypedValue(text, -30.0, 15.0))
            return gainStepZero + int(*db * 10.0);
        break;
    case Value::Width:
        if (bandType(channel, band) == PhaseShifter) {
            if (const auto step = parseTypedValue(text, 0.0, phaseStepMax))
                return int(std::lround(*step));
        } else if (const auto octaves = parseTypedValue(text, 0.0, 100.0)) {
            return nearestWidthIndex(*octaves);
        }
        break;
    }
    return std::nullopt;
}

void Formeqbtns::keyPressEvent(QKeyEvent *event)
{
    const int delta = event->key() == Qt::Key_Up ? 1 : event->key() == Qt::Key_Down ? -1 : 0;
    for (int band = 0; delta && band < bandCount; ++band)
        for (Value which : {Value::Freq, Value::Gain, Value::Width}) {
            const Ui::Formeqbtns::ValueGroup &g = group(band, which);
            if (g.edit->hasFocus() && g.edit->isEnabled() && typeAllows(band, which))
                g.slider->setValue(g.slider->value() + delta);
        }
    event->accept();
}

// --- selection and curve ---

void Formeqbtns::updateeqbtns(int band)
{
    if (band < 0 || band >= bandCount)
        return;
    for (int b = 0; b < bandCount; ++b)
        ui->strips[b].number->setChecked(b == band);
}

void Formeqbtns::btnschanged(int band)
{
    updateeqbtns(band);
}

void Formeqbtns::btnschangegainvalue(int band, int freqIndex, int y)
{
    if (band < 0 || band >= bandCount)
        return;
    ui->strips[band].freq.slider->setValue(freqIndex);
    ui->strips[band].gain.slider->setValue(gainStepMax - 2 * y);
}
