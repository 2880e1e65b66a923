#include "FormGain.h"

#include "FormGainUi.h"
#include "GainScale.h"
#include "LevelMeter.h"

#include "AppState.h"
#include "CComCtrl.h"
#include "ChannelEdits.h"
#include "Commands.h"
#include "DeviceRecord.h"
#include "EditorChannels.h"
#include "LockOverlay.h"
#include "TypedEdits.h"
#include "WaitMs.h"

#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

namespace {

constexpr int sendIntervalMs = 50;
constexpr int meterIntervalMs = 100;
// A level request never follows a gain frame closer than this; shorter than the send interval, so
// a drag that sends a gain on every tick still leaves room for the requests between the gains.
constexpr int levelRequestGapAfterGainMs = 20;
// About ten requests gone unanswered: the processor no longer reports its levels.
constexpr int levelReplyTimeoutMs = 1000;
constexpr int reloadHoldMs = 200;
constexpr int muteSendDelayMs = 50;

// Lock states 1 and 2 leave the row of mute buttons usable; state 3 covers everything.
const QRect lockedAboveMutes(0, 0, 1014, 510);
const QRect lockedWhole(0, 0, 1014, 700);

} // namespace

QString FormGain::muteStyle(bool muted)
{
    return muted ? QStringLiteral("background-image:url(:/gain/skin/gainm1.png);")
                 : QStringLiteral("background-image:url(:/gain/skin/gainm0.png);");
}

FormGain::FormGain(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::FormGain>())
{
    ui->setupUi(this);

    meterTimer = new QTimer(this);
    meterTimer->setObjectName(QStringLiteral("meterTimer"));
    connect(meterTimer, &QTimer::timeout, this, &FormGain::timetosendlight);

    QList<ChannelEdits::Channel> channels;
    for (const Ui::FormGain::Strip &s : ui->strips)
        channels.append({s.strip, s.channelButton, s.slider, {s.slider}});
    ChannelEdits::Hooks hooks;
    hooks.store = [this](int ch, int position) { storeGain(ch, position); };
    hooks.send = [this](int ch) { sendGainFrame(ch); };
    hooks.sendsSuppressed = [] { return appState->suppressGainSend != 0; };
    edits = new ChannelEdits(std::move(channels), std::move(hooks), sendIntervalMs, this);

    for (int ch = 0; ch < EditorChannels::count; ++ch) {
        const Ui::FormGain::Strip &s = ui->strips[ch];
        connect(s.slider, &QSlider::valueChanged, this, [this, ch](int position) { edits->valueChanged(ch, position); });
        connect(s.stepUp, &QPushButton::clicked, this, [this, ch] { edits->step(ch, +1); });
        connect(s.stepDown, &QPushButton::clicked, this, [this, ch] { edits->step(ch, -1); });
        connect(s.edit, &QDoubleSpinBox::editingFinished, this, [this, ch] { applyTypedGain(ch); });
        connect(s.mute, &QPushButton::clicked, this, [this, ch] { toggleMute(ch); });
        s.meterCover->show();
    }
}

FormGain::~FormGain()
{
    disconnectTypedEdits(this);
}

// --- reload, model, lock ---

void FormGain::updategainview(int model)
{
    if (edits->deferWhileReloading(ChannelEdits::Request::View, [this, model] { updategainview(model); }))
        return;
    updategainlock();
    if (model < 0 || model > 2)
        return;
    edits->reload([this, model] {
        updatenewdata();
        edits->showModel(model);
    });
}

void FormGain::updatenewdata()
{
    const DeviceRecord *record = appState->curDevice;
    if (!record)
        return;
    SuppressSend suppress(appState->suppressGainSend);
    edits->loadValues([record](int ch) { return record->levels[ch].gain; });
    updateMuteButtons();
    emit upmetubtns();
    waitMs(reloadHoldMs);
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

void FormGain::updategain()
{
    const int c = appState->gainEditChannel;
    if (c < 1 || c > EditorChannels::count)
        return;
    if (edits->deferWhileReloading(ChannelEdits::Request::Selection, [this] { updategain(); }))
        return;
    edits->markChannel(c - 1);
    ui->strips[c - 1].slider->setFocus();
    updateMuteButtons();
}

// --- gain and mute edits ---

void FormGain::storeGain(int ch, int position)
{
    const float db = GainScale::decibels(position);
    ui->strips[ch].edit->setValue(db);
    appState->gainDb[ch] = db;
    appState->curDevice->levels[ch].gain = position;
    emit updategainvalues(ch);
}

void FormGain::applyTypedGain(int ch)
{
    edits->setForUser(ch, GainScale::positionOf(ui->strips[ch].edit->value()));
}

void FormGain::messgeformpeq(int ch, int value)
{
    if (EditorChannels::isChannel(ch))
        edits->setForUser(ch, value);
}

void FormGain::mutefrompeq(int ch)
{
    if (EditorChannels::isChannel(ch))
        edits->sendNow(ch);
}

void FormGain::toggleMute(int ch)
{
    DeviceRecord *record = appState->curDevice;
    edits->markChannel(ch);
    const quint8 mute = record->levels[ch].mute ? 0 : 1;
    ui->strips[ch].mute->setStyleSheet(muteStyle(mute));
    record->levels[ch].mute = mute;

    waitMs(muteSendDelayMs);
    if (appState->curDevice != record)
        return; // another device was chosen during the wait: this click was not meant for it
    edits->sendNow(ch);

    // Only the clicked channel is sent; its link group follows in the record.
    const QList<int> members = EditorChannels::linkMembers(ch);
    if (!members.isEmpty()) {
        for (int member : members)
            record->levels[member].mute = mute;
        updateMuteButtons();
    }
    emit upmetubtns();
}

void FormGain::sendGainFrame(int ch)
{
    sendGain(ch);
    // Throttled gains and mutes alike leave the processor a moment before the next level request,
    // but never hold the requests back: the meters follow the levels during a drag too.
    if (meterTimer->isActive() && meterTimer->remainingTime() < levelRequestGapAfterGainMs)
        meterTimer->start(levelRequestGapAfterGainMs);
}

// --- level meters ---

bool FormGain::metersInUse() const
{
    // While a search probes the ports, a level that comes back may be another processor's.
    const DeviceRecord *record = appState->curDevice;
    return isVisible() && appState->gainViewActive && record && record->connected && !linkProbingPorts();
}

bool FormGain::levelsStale() const
{
    if (!levelsAge.isValid())
        return false; // at the floor already
    const DeviceRecord *record = appState->curDevice;
    return levelsAge.hasExpired(levelReplyTimeoutMs) || !record || record->modelCode != levelsModel
        || record->deviceId != levelsId;
}

void FormGain::updateMeterTimer()
{
    if (!metersInUse()) {
        stopMeters();
        return;
    }
    // Another processor chosen: the levels shown are not its own, and it may be slow to answer.
    if (levelsStale())
        dropMeters();
    if (!meterTimer->isActive())
        meterTimer->start(meterIntervalMs);
}

void FormGain::timetosendlight()
{
    // A change that nobody reported (another record made current) stops the requests here.
    if (!metersInUse()) {
        stopMeters();
        return;
    }
    // A request put off behind a gain frame is made; the requests go on at their own pace.
    if (meterTimer->interval() != meterIntervalMs)
        meterTimer->start(meterIntervalMs);
    // The link may stay up while the processor stops answering: its last levels are not live.
    if (levelsStale())
        dropMeters();
    sendReadLevels();
}

void FormGain::stopMeters()
{
    meterTimer->stop();
    // A level nobody asks for any more is not live: the meters show no signal until polled again.
    dropMeters();
}

void FormGain::dropMeters()
{
    levelsAge.invalidate();
    for (int c = 0; c < EditorChannels::count; ++c)
        setMeterLevel(c, LevelMeter::noSignal);
}

void FormGain::readlight(const QString &text)
{
    // The answer to a request sent just before polling stopped would light meters nobody updates.
    if (!metersInUse())
        return;
    for (int c = 0; c < EditorChannels::count; ++c)
        setMeterLevel(c, LevelMeter::levelOf(text, c));
    levelsAge.restart();
    // Only the processor addressed answers a level request.
    levelsModel = appState->curDevice->modelCode;
    levelsId = appState->curDevice->deviceId;
}

void FormGain::setMeterLevel(int c, int level)
{
    QWidget *cover = ui->strips[c].meterCover;
    cover->setGeometry(LevelMeter::coverLeft, LevelMeter::coverTop, LevelMeter::coverWidth,
                       LevelMeter::coverHeight(level));
    cover->show();
}

// --- showing and closing ---

void FormGain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateMeterTimer();
}

void FormGain::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    updateMeterTimer();
}

void FormGain::closeEvent(QCloseEvent *event)
{
    // The editor lives as long as the main window: closing only hides its sub-window.
    if (appState->gainSubWindow)
        appState->gainSubWindow->hide();
    if (appState->maximizeViews && appState->mainSubWindow)
        appState->mainSubWindow->setWindowState(Qt::WindowMaximized);
    event->ignore();
}
