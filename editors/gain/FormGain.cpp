#include "FormGain.h"

#include "FormGainUi.h"
#include "GainScale.h"
#include "LevelMeter.h"

#include "AppState.h"
#include "Commands.h"
#include "DeviceRecord.h"
#include "LockOverlay.h"
#include "SendThrottle.h"
#include "WaitMs.h"

#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSlider>
#include <QTimer>

namespace {

constexpr int sendIntervalMs = 50;
constexpr int meterIntervalMs = 100;
constexpr int reloadHoldMs = 200;
constexpr int muteSendDelayMs = 50;

// Lock states 1 and 2 leave the row of mute buttons usable; state 3 covers everything.
const QRect lockedAboveMutes(0, 0, 1014, 510);
const QRect lockedWhole(0, 0, 1014, 700);

QString muteStyle(quint8 mute)
{
    return mute ? QStringLiteral("background-image:url(:/gain/skin/gainm1.png);")
                : QStringLiteral("background-image:url(:/gain/skin/gainm0.png);");
}

bool isChannel(int ch)
{
    return ch >= 0 && ch < EditorChannels::count;
}

} // namespace

FormGain::FormGain(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::FormGain>())
{
    ui->setupUi(this);

    for (int ch = 0; ch < EditorChannels::count; ++ch) {
        const Ui::FormGain::Strip &s = ui->strips[ch];
        connect(s.slider, &QSlider::valueChanged, this, [this, ch](int position) { gainChanged(ch, position); });
        connect(s.stepUp, &QPushButton::clicked, this, [this, ch] { stepGain(ch, +1); });
        connect(s.stepDown, &QPushButton::clicked, this, [this, ch] { stepGain(ch, -1); });
        connect(s.edit, &QDoubleSpinBox::editingFinished, this, [this, ch] { applyTypedGain(ch); });
        connect(s.mute, &QPushButton::clicked, this, [this, ch] { toggleMute(ch); });
        s.meterCover->show();
    }

    meterTimer = new QTimer(this);
    meterTimer->setObjectName(QStringLiteral("meterTimer"));
    connect(meterTimer, &QTimer::timeout, this, &FormGain::timetosendlight);

    sendThrottle = new SendThrottle(sendIntervalMs, [this](int ch) { sendThrottled(ch); }, this);
    // Ticks wait while a reload keeps gain sends off the wire; a user's own change made meanwhile
    // is still marked, so it goes out once the reload is over.
    sendThrottle->setHold([this] { return appState->suppressGainSend && !markingUserChange; });

    meterTimer->start(meterIntervalMs);
}

FormGain::~FormGain() = default;

// --- reload, model, lock ---

void FormGain::updategainview(int model)
{
    // A second device or model arriving inside the reload's wait runs once this reload is over.
    if (reloading) {
        deferredModel = model;
        return;
    }
    updategainlock();
    if (model < 0 || model > 2)
        return;
    {
        QScopedValueRollback inReload(reloading, true);
        updatenewdata();
    }
    showModelChannels(model);
    runDeferred();
}

void FormGain::updatenewdata()
{
    const DeviceRecord *record = appState->curDevice;
    if (!record)
        return;
    SuppressSend suppress(appState->suppressGainSend);
    {
        QScopedValueRollback settingControls(loading, true);
        for (int ch = 0; ch < EditorChannels::count; ++ch) {
            QSlider *slider = ui->strips[ch].slider;
            const int before = slider->value();
            slider->setValue(record->levels[ch].gain);
            // A slider that did not move runs no slot: refresh its channel all the same, so every
            // display copy matches the device after a reload.
            if (slider->value() == before)
                storeGain(ch, before);
        }
    }
    updateMuteButtons();
    emit upmetubtns();
    waitMs(reloadHoldMs);
}

void FormGain::showModelChannels(int model)
{
    for (int ch = 0; ch < EditorChannels::count; ++ch) {
        const bool shown = EditorChannels::shownInModel(ch, model);
        ui->strips[ch].strip->setVisible(shown);
        ui->strips[ch].channelButton->setVisible(shown);
    }
}

void FormGain::runDeferred()
{
    if (deferredModel) {
        const int model = *deferredModel;
        deferredModel.reset();
        updategainview(model);
    }
    if (deferredSelection) {
        deferredSelection = false;
        updategain();
    }
}

void FormGain::updategainlock()
{
    const DeviceRecord *record = appState->curDevice;
    const int lockState = record && record->connected ? record->lockState : 0;
    if (lockState == 1 || lockState == 2)
        ui->widgetgainlockback->cover(lockedAboveMutes);
    else if (lockState == 3)
        ui->widgetgainlockback->cover(lockedWhole);
    else
        ui->widgetgainlockback->uncover();
}

void FormGain::updateMuteButtons()
{
    const DeviceRecord *record = appState->curDevice;
    if (!record)
        return;
    for (int ch = 0; ch < EditorChannels::count; ++ch)
        ui->strips[ch].mute->setStyleSheet(muteStyle(record->levels[ch].mute));
}

// --- channel selection ---

void FormGain::updategain()
{
    const int c = appState->gainEditChannel;
    if (c < 1 || c > EditorChannels::count)
        return;
    if (reloading) {
        deferredSelection = true;
        return;
    }
    selectChannel(c);
    ui->strips[c - 1].slider->setFocus();
    updateMuteButtons();
}

void FormGain::selectChannel(int c)
{
    if (c >= 1 && c <= EditorChannels::count)
        markChannel(c - 1);
}

void FormGain::markChannel(int ch)
{
    lastChannel = ch;
    QPushButton *button = ui->strips[ch].channelButton;
    if (!button->isChecked())
        button->setChecked(true);
}

// --- gain edits ---

void FormGain::gainChanged(int ch, int position)
{
    storeGain(ch, position);
    if (!isUserChange(ch))
        return;
    // A linked channel moves its whole group; the group counts one change, for its highest channel.
    const QList<int> members = linkMembers(ch);
    int linkTarget = ch;
    if (!members.isEmpty()) {
        linkTarget = qMax(ch, members.last());
        QScopedValueRollback moving(propagating, true);
        for (int member : members)
            ui->strips[member].slider->setValue(position);
    }
    countChange(linkTarget);
}

void FormGain::storeGain(int ch, int position)
{
    const float db = GainScale::decibels(position);
    ui->strips[ch].edit->setValue(db);
    appState->gainDb[ch] = db;
    appState->curDevice->levels[ch].gain = position;
    emit updategainvalues(ch);
}

bool FormGain::isUserChange(int ch) const
{
    if (loading || propagating)
        return false;
    return ui->strips[ch].slider->hasFocus() || internalChange == ch + 1;
}

QList<int> FormGain::linkMembers(int ch) const
{
    const quint8 groupLinked = ch < 4 ? appState->inputsLinked : appState->outputsLinked;
    return EditorChannels::linkMembers(ch, appState->curDevice->linkMask[ch], groupLinked);
}

void FormGain::countChange(int ch)
{
    markChannel(ch);
    QScopedValueRollback marking(markingUserChange, true);
    sendThrottle->markChanged(ch);
}

void FormGain::setGainFor(int ch, int position)
{
    QScopedValueRollback internal(internalChange, ch + 1);
    ui->strips[ch].slider->setValue(position);
}

void FormGain::stepGain(int ch, int step)
{
    const int position = ui->strips[ch].slider->value() + step;
    if (position >= GainScale::minPosition && position <= GainScale::maxPosition)
        setGainFor(ch, position);
}

void FormGain::applyTypedGain(int ch)
{
    setGainFor(ch, GainScale::positionOf(ui->strips[ch].edit->value()));
}

void FormGain::messgeformpeq(int ch, int value)
{
    if (isChannel(ch))
        setGainFor(ch, value);
}

void FormGain::toggleMute(int ch)
{
    DeviceRecord *record = appState->curDevice;
    markChannel(ch);
    const quint8 mute = record->levels[ch].mute ? 0 : 1;
    ui->strips[ch].mute->setStyleSheet(muteStyle(mute));
    record->levels[ch].mute = mute;

    waitMs(muteSendDelayMs);
    if (appState->curDevice != record)
        return; // another device was chosen during the wait: this click was not meant for it
    sendGain(ch);

    // Only the clicked channel is sent; its link group follows in the record.
    const QList<int> members = linkMembers(ch);
    if (!members.isEmpty()) {
        for (int member : members)
            record->levels[member].mute = mute;
        updateMuteButtons();
    }
    emit upmetubtns();
}

void FormGain::sendThrottled(int ch)
{
    // The next level request follows the gain frame by a full period.
    meterTimer->stop();
    sendGain(ch);
    meterTimer->start(meterIntervalMs);
}

// --- level meters ---

void FormGain::timetosendlight()
{
    const DeviceRecord *record = appState->curDevice;
    if (record && record->connected && appState->gainViewActive)
        sendReadLevels();
}

void FormGain::readlight(const QString &text)
{
    for (int c = 0; c < EditorChannels::count; ++c)
        setMeterLevel(c, LevelMeter::levelOf(text, c));
}

void FormGain::setMeterLevel(int c, int level)
{
    QWidget *cover = ui->strips[c].meterCover;
    cover->setGeometry(LevelMeter::coverLeft, LevelMeter::coverTop, LevelMeter::coverWidth,
                       LevelMeter::coverHeight(level));
    cover->show();
}

// --- closing ---

void FormGain::closeEvent(QCloseEvent *event)
{
    // The editor lives as long as the main window: closing only hides its sub-window.
    if (appState->gainSubWindow)
        appState->gainSubWindow->hide();
    if (appState->maximizeViews && appState->mainSubWindow)
        appState->mainSubWindow->setWindowState(Qt::WindowMaximized);
    event->ignore();
}
