#include "FormGeq.h"

#include "AppState.h"
#include "Commands.h"
#include "DeviceRecord.h"
#include "EditorChannels.h"
#include "EqTables.h"
#include "FormGeqDraw.h"
#include "FormGeqUi.h"
#include "GeqBands.h"
#include "LockOverlay.h"
#include "SendThrottle.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSlider>
#include <QTimer>

using namespace GeqBands;

namespace {

constexpr int sendIntervalMs = 50;
// Set all leaves this long after each band it resets, so the throttle sends that band first.
constexpr int setAllStepMs = 400;
const QRect lockArea(10, 30, 941, 700);

// The throttle keeps one key per channel and band.
int bandKey(int ch, int band) { return ch * bandCount + band; }

DeviceRecord *currentRecord()
{
    return appState ? appState->curDevice : nullptr;
}

} // namespace

FormGeq::FormGeq(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::FormGeq)
{
    ui->setupUi(this);
    for (QSlider *slider : ui->bandSlider)
        slider->setRange(gainStepMin, gainStepMax);

    throttle = new SendThrottle(sendIntervalMs, [](int key) {
        sendGeqBand(key / bandCount, key % bandCount);
    }, this);
    // Ticks wait while the flag keeps frames off the wire, so nothing pending is lost to it.
    throttle->setHold([] { return appState && appState->suppressGeqSend; });

    setAllTimer = new QTimer(this);
    setAllTimer->setSingleShot(true);
    setAllTimer->setInterval(setAllStepMs);
    connect(setAllTimer, &QTimer::timeout, this, &FormGeq::setAllStep);

    for (int band = 0; band < bandCount; ++band) {
        connect(ui->bandSlider[band], &QSlider::valueChanged, this,
                [this, band](int step) { bandChanged(band, step); });
        connect(ui->bandBypass[band], &QPushButton::clicked, this,
                [this, band] { bandBypassClicked(band); });
        connect(ui->bandSet0[band], &QPushButton::clicked, this,
                [this, band] { ui->bandSlider[band]->setValue(gainStepZero); });
    }
    for (int ch = 0; ch < Ui::FormGeq::channelCount; ++ch)
        connect(ui->channelButton[ch], &QPushButton::clicked, this, [this, ch] {
            ui->channelButton[ch]->setChecked(true);
            showChannel(ch);
        });
    connect(ui->btneqbypassxx, &QPushButton::clicked, this, &FormGeq::channelBypassClicked);
    connect(ui->btngeqset0_32, &QPushButton::clicked, this, &FormGeq::startSetAll);

    ui->widgetgeqlockback->uncover();
}

FormGeq::~FormGeq()
{
    delete ui;
}

// --- Channel selection, reload, layout and lock ---

void FormGeq::updategeq()
{
    const int ch = appState->geqEditChannel - 1;
    if (!EditorChannels::isChannel(ch))
        return;
    showChannel(ch);
    ui->channelButton[ch]->setChecked(true);
}

void FormGeq::showChannel(int ch)
{
    if (ch != setAll.channel)
        stopSetAll();
    channel = ch;
    appState->geqChannel = ch;
    reload();
}

void FormGeq::updatenewdata()
{
    reload();
}

void FormGeq::reload()
{
    const DeviceRecord *record = currentRecord();
    if (!record || !EditorChannels::isChannel(channel))
        return;
    SuppressSend hold(appState->suppressGeqSend);
    QScopedValueRollback<bool> setting(loading, true);
    // Bypass buttons first: the graph reads each band's bypass while the sliders move.
    for (int band = 0; band < bandCount; ++band)
        ui->bandBypass[band]->setChecked(isBypassed(record->geqBands[channel][band]));
    for (int band = 0; band < bandCount; ++band)
        ui->bandSlider[band]->setValue(stepOf(record->geqBands[channel][band]));
    ui->btneqbypassxx->setChecked(isGeqBypassed(record->bypassFlags[channel]));
    // Sliders that did not move ran no slot: bring every display copy and tool tip in step.
    for (int band = 0; band < bandCount; ++band)
        showBandValue(band);
    repaintGraph();
}

void FormGeq::updategeqview(int model)
{
    updategeq();
    updategeqlock();
    if (model < 0 || model > 2)
        return;
    reload();
    for (int ch = 0; ch < Ui::FormGeq::channelCount; ++ch)
        ui->channelButton[ch]->setVisible(EditorChannels::shownInModel(ch, model));
}

void FormGeq::updategeqlock()
{
    const DeviceRecord *record = currentRecord();
    // A disconnected device holds no lock: its lock state is only what the last connect said.
    const bool locked = record && record->connected && (record->lockState == 1 || record->lockState == 3);
    // The overlay leaves the channel row free; the channel bypass beside it is locked by hand.
    ui->btneqbypassxx->setEnabled(!locked);
    if (locked)
        ui->widgetgeqlockback->cover(lockArea);
    else
        ui->widgetgeqlockback->uncover();
}

// --- Bands ---

void FormGeq::showBandValue(int band)
{
    const int step = ui->bandSlider[band]->value();
    appState->geqGainDb[band] = stepToDb(step);
    ui->bandSlider[band]->setToolTip(GeqBands::toolTip(band, step));
}

void FormGeq::bandChanged(int band, int step)
{
    showBandValue(band);
    lastBand = band;
    ui->widgetgeqdraw->showBandMarker(band, ui->bandSlider[band]->toolTip());
    DeviceRecord *record = currentRecord();
    if (loading || !record)
        return;
    const bool bypassed = ui->bandBypass[band]->isChecked();
    record->setGeqBand(channel, band, step, bypassed);
    countChange(channel, band);
    setLinkedBands(band, step, bypassed);
}

void FormGeq::countChange(int ch, int band)
{
    throttle->markUserChange(bandKey(ch, band));
}

void FormGeq::bandBypassClicked(int band)
{
    DeviceRecord *record = currentRecord();
    if (!record)
        return;
    lastBand = band;
    const int step = ui->bandSlider[band]->value();
    const bool bypassed = ui->bandBypass[band]->isChecked();
    record->setGeqBand(channel, band, step, bypassed);
    // A frame asked for while the flag is held would be dropped: let the throttle take it later.
    if (appState->suppressGeqSend)
        countChange(channel, band);
    else
        sendGeqBand(channel, band);
    repaintGraph();
    setLinkedBands(band, step, bypassed);
}

void FormGeq::setLinkedBands(int band, int step, bool bypassed)
{
    for (int other : EditorChannels::linkMembers(channel))
        appState->curDevice->setGeqBand(other, band, step, bypassed);
}

// --- Channel bypass ---

void FormGeq::channelBypassClicked()
{
    DeviceRecord *record = currentRecord();
    if (!record)
        return;
    // The record, not the button, says what the click turns the bypass into.
    const bool bypassed = !isGeqBypassed(record->bypassFlags[channel]);
    record->bypassFlags[channel] = withGeqBypass(record->bypassFlags[channel], bypassed);
    ui->btneqbypassxx->setChecked(bypassed);
    repaintGraph();
    sendBypass(1);
    for (int other : EditorChannels::linkMembers(channel))
        record->bypassFlags[other] = withGeqBypass(record->bypassFlags[other], bypassed);
    emit geqbypassalltomain();
}

void FormGeq::repaintGraph()
{
    ui->widgetgeqdraw->update();
}

// --- Set all ---

bool FormGeq::isSettingAll() const
{
    return setAll.record != nullptr;
}

void FormGeq::startSetAll()
{
    stopSetAll();
    setAll = {currentRecord(), channel, 0};
    setAllStep();
}

void FormGeq::stopSetAll()
{
    setAllTimer->stop();
    setAll = {};
}

void FormGeq::setAllStep()
{
    const DeviceRecord *record = currentRecord();
    if (!setAll.record || record != setAll.record || channel != setAll.channel) {
        stopSetAll();
        return;
    }
    for (int band = setAll.nextBand; band < bandCount; ++band) {
        if (stepOf(record->geqBands[channel][band]) == gainStepZero)
            continue;
        ui->bandSlider[band]->setValue(gainStepZero);
        setAll.nextBand = band + 1;
        setAllTimer->start();
        return;
    }
    stopSetAll();
}

// --- Close ---

void FormGeq::closeEvent(QCloseEvent *event)
{
    if (appState->geqSubWindow)
        appState->geqSubWindow->hide();
    else
        hide();
    if (appState->maximizeViews && appState->mainSubWindow)
        appState->mainSubWindow->setWindowState(Qt::WindowMaximized);
    event->ignore();
}
