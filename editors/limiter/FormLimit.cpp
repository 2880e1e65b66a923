#include "FormLimit.h"

#include "AppState.h"
#include "Commands.h"
#include "CompressorCur.h"
#include "DeviceRecord.h"
#include "EditorChannels.h"
#include "FormLimitUi.h"
#include "LockOverlay.h"
#include "SendThrottle.h"
#include "TypedEdits.h"
#include "WaitMs.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSlider>
#include <cmath>

using namespace LimiterScale;

namespace {

constexpr int channelCount = Ui::FormLimit::channelCount;
using EditorChannels::inputCount;
constexpr int outputsPerPage = 4;
constexpr int sendIntervalMs = 50;
// The hold that keeps a reload's own changes off the wire while events are processed.
constexpr int reloadHoldMs = 100;

// Rows of the output strips and their buttons: four on a page of the 8-output model, or
// every output of a smaller model below the two inputs.
constexpr int pageStripRows[outputsPerPage] = {308, 372, 436, 500};
constexpr int pageButtonRows[outputsPerPage] = {320, 392, 452, 520};
constexpr int modelStripRows[6] = {180, 244, 308, 372, 436, 500};
constexpr int modelButtonRows[6] = {190, 260, 320, 392, 452, 520};

// The lock picture covers the curve and the upper strips; a clear panel covers the column of
// strips and channel buttons from the top, so no control straddles the seam between the two.
// The page buttons stay free.
const QRect lockPictureArea(0, 30, 951, 461);
const QRect lockClearArea(341, 30, 611, 941);

quint8 &settingByte(LimiterSetting &setting, LimiterScale::Param param)
{
    switch (param) {
    case Attack: return setting.attack;
    case Release: return setting.release;
    case Ratio: return setting.ratio;
    case Threshold: break;
    }
    return setting.threshold;
}

// The release edits and the input threshold edits take a typed value only on Return or Enter:
// leaving them by Tab or a click drops what was typed. The other edits take it either way.
bool appliesOnlyOnReturn(int ch, Param param)
{
    return param == Release || (param == Threshold && EditorChannels::isInput(ch));
}

// In a link group these controls select their own channel on every change, a reload's included;
// the others select only as the group's highest channel, after a user's change.
bool selectsItselfWhenLinked(int ch, Param param)
{
    switch (param) {
    case Attack: return ch == 3;                          // IN-D
    case Threshold: return ch == 5 || ch == 6 || ch >= 8; // OUT2, OUT3, OUT5..OUT8
    default: return false;
    }
}

LimiterSetting *settingOf(int ch)
{
    return appState && appState->curDevice ? &appState->curDevice->limiters[ch] : nullptr;
}

} // namespace

FormLimit::FormLimit(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::FormLimit)
{
    ui->setupUi(this);
    // The style sheet paints the view's own background (the strip above the page).
    setAttribute(Qt::WA_StyledBackground);
    curve = ui->Compwidget;

    throttle = new SendThrottle(sendIntervalMs, [](int ch) { sendLimiter(ch); }, this);
    // Ticks wait while any reload holds the suppress flag, so nothing pending is lost to it.
    // A reload's own changes are never counted (see isUserChange), so the hold need not refuse
    // them; the user's changes made while a reload waits are counted and sent after it.
    throttle->setHold([] { return appState && appState->suppressLimitSend; });

    for (int ch = 0; ch < channelCount; ++ch) {
        const Ui::LimitStrip &c = ui->channels[ch];
        connect(c.channelButton, &QPushButton::pressed, this, [this, ch] { showChannel(ch); });
        for (int p = 0; p < paramCount; ++p) {
            const Param param = Param(p);
            connect(c.slider[p], &QSlider::valueChanged, this,
                    [this, ch, param](int value) { sliderChanged(ch, param, value); });
            connect(c.down[p], &QPushButton::clicked, this,
                    [this, ch, param] { stepSlider(ch, param, -1); });
            connect(c.up[p], &QPushButton::clicked, this,
                    [this, ch, param] { stepSlider(ch, param, +1); });
            if (param != Ratio)
                connect(c.edit[p], &QLineEdit::editingFinished, this,
                        [this, ch, param] { editFinished(ch, param); });
        }
        connect(c.knee, &QComboBox::currentIndexChanged, this,
                [this, ch](int index) { kneeChanged(ch, index); });
        connect(c.knee, &QComboBox::activated, this, [this, ch] { kneeActivated(ch); });
    }
    connect(ui->btnout14, &QPushButton::clicked, this, [this] { showOutputPage(0); });
    connect(ui->btnout58, &QPushButton::clicked, this, [this] { showOutputPage(1); });

    showOutputPage(0);
    curve->setThresholdLimits(thresholdMinDb, thresholdMaxDb);
    curve->setRatioHandleOn(true);
    connect(curve, &CompressorCur::updateholdvalues, this, &FormLimit::updateholdvalues);
}

FormLimit::~FormLimit()
{
    disconnectTypedEdits(this);
    delete ui;
}

QAbstractSlider *FormLimit::slider(int ch, Param param) const
{
    return ui->channels[ch].slider[param];
}

// --- Channel selection, pages and layouts ---

void FormLimit::showChannel(int ch)
{
    channel = ch;
    ui->channels[ch].channelButton->setChecked(true);
    curve->setRatioIndex(appState->limitRatio[ch]);
    curve->setThresholdDb(thresholdLevel(appState->limitThreshold[ch]));
    if (const LimiterSetting *setting = settingOf(ch))
        curve->setKnee(qMin<int>(setting->knee, kneeMax));
}

void FormLimit::selectChannel(int ch)
{
    channel = ch;
    if (!ui->channels[ch].channelButton->isChecked())
        showChannel(ch);
}

void FormLimit::updatelimit()
{
    const int number = appState->limitEditChannel;
    if (number < 1 || number > channelCount || !EditorChannels::shownInModel(number - 1, model))
        return;
    channel = number - 1;
    if (pagedOutputs)
        showOutputPage(pageOf(channel));
    showChannel(channel);
}

void FormLimit::placeOutputs(const QList<int> &shown, const int *stripRows, const int *buttonRows)
{
    for (int ch = inputCount; ch < channelCount; ++ch) {
        const Ui::LimitStrip &c = ui->channels[ch];
        const int row = int(shown.indexOf(ch));
        if (row >= 0) {
            c.strip->move(c.strip->x(), stripRows[row]);
            c.channelButton->move(c.channelButton->x(), buttonRows[row]);
        }
        c.strip->setVisible(row >= 0);
        c.channelButton->setVisible(row >= 0);
    }
}

int FormLimit::pageOf(int ch)
{
    return ch >= inputCount + outputsPerPage ? 1 : 0;
}

void FormLimit::showOutputPage(int page)
{
    ui->btnout14->setChecked(page == 0);
    ui->btnout58->setChecked(page == 1);
    QList<int> outputs;
    for (int k = 0; k < outputsPerPage; ++k)
        outputs << inputCount + outputsPerPage * page + k;
    placeOutputs(outputs, pageStripRows, pageButtonRows);
}

void FormLimit::applyModelLayout(int newModel)
{
    model = newModel;
    pagedOutputs = model == 0;
    ui->widgetlimitpages->setVisible(pagedOutputs);
    ui->btnout14->setVisible(pagedOutputs);
    ui->btnout58->setVisible(pagedOutputs);
    QList<int> outputs;
    for (int ch = 0; ch < channelCount; ++ch) {
        const bool onModel = EditorChannels::shownInModel(ch, model);
        if (ch < inputCount) {
            ui->channels[ch].strip->setVisible(onModel);
            ui->channels[ch].channelButton->setVisible(onModel);
        } else if (onModel) {
            outputs << ch;
        }
    }
    if (pagedOutputs)
        showOutputPage(pageOf(channel));
    else
        placeOutputs(outputs, modelStripRows, modelButtonRows);
    // A reload may have selected a channel this model does not have.
    if (!EditorChannels::shownInModel(channel, model))
        showChannel(0);
}

void FormLimit::updatelimitview(int newModel)
{
    if (deferWhileReloading([this, newModel] { updatelimitview(newModel); }))
        return;
    updatelimitlock();
    if (newModel < 0 || newModel > 2)
        return;
    reload();
    applyModelLayout(newModel);
    runDeferred();
}

void FormLimit::updatelimitlock()
{
    const DeviceRecord *record = appState->curDevice;
    const bool locked = record && record->connected
                        && (record->lockState == 1 || record->lockState == 3);
    if (locked) {
        ui->widgetlimitlockback->cover(lockPictureArea);
        ui->widgetlimitlockback_2->cover(lockClearArea);
    } else {
        ui->widgetlimitlockback->uncover();
        ui->widgetlimitlockback_2->uncover();
    }
}

// --- Reload ---

void FormLimit::updatenewdata()
{
    if (deferWhileReloading([this] { updatenewdata(); }))
        return;
    reload();
    runDeferred();
}

bool FormLimit::deferWhileReloading(std::function<void()> request)
{
    if (!reloadRunning)
        return false;
    deferred = std::move(request);
    return true;
}

void FormLimit::runDeferred()
{
    if (!deferred)
        return;
    const std::function<void()> request = std::move(deferred);
    deferred = nullptr;
    request();
}

void FormLimit::reload()
{
    const DeviceRecord *record = appState->curDevice;
    if (!record)
        return;
    QScopedValueRollback<bool> running(reloadRunning, true);
    SuppressSend hold(appState->suppressLimitSend);
    {
        QScopedValueRollback<bool> setting(loadingControls, true);
        for (int ch = 0; ch < channelCount; ++ch) {
            const LimiterSetting values = record->limiters[ch];
            const Ui::LimitStrip &c = ui->channels[ch];
            c.knee->setCurrentIndex(qMin<int>(values.knee, kneeMax));
            c.slider[Attack]->setValue(values.attack);
            c.slider[Release]->setValue(values.release);
            c.slider[Ratio]->setValue(values.ratio);
            c.slider[Threshold]->setValue(values.threshold);
        }
    }
    // Controls whose value did not change ran no slot: bring every text and display copy in
    // step with the record, and the overview with them.
    for (int ch = 0; ch < channelCount; ++ch)
        for (int p = 0; p < paramCount; ++p)
            showValue(ch, Param(p));
    showChannel(channel);
    waitMs(reloadHoldMs);
}

// --- Value changes ---

bool FormLimit::isUserChange(int ch, const QWidget *control) const
{
    return !loadingControls && !spreading && (control->hasFocus() || changeOrigin == ch + 1);
}

template <typename Change>
void FormLimit::asUserChange(int ch, Change change)
{
    QScopedValueRollback<int> origin(changeOrigin, ch + 1);
    change();
}

void FormLimit::countChange(int ch)
{
    throttle->markUserChange(ch);
}

void FormLimit::showValue(int ch, Param param)
{
    const int value = slider(ch, param)->value();
    ui->channels[ch].edit[param]->setText(valueText(param, value));
    const bool onCurve = ui->channels[ch].channelButton->isChecked();
    if (param == Ratio) {
        appState->limitRatio[ch] = value;
        if (onCurve)
            curve->setRatioIndex(value);
    } else if (param == Threshold) {
        appState->limitThreshold[ch] = value;
        if (onCurve)
            curve->setThresholdDb(thresholdLevel(value));
        emit updatelimitvalues(ch);
    }
}

void FormLimit::sliderChanged(int ch, Param param, int value)
{
    showValue(ch, param);
    LimiterSetting *setting = settingOf(ch);
    if (!setting)
        return;
    settingByte(*setting, param) = quint8(value);
    const bool user = isUserChange(ch, slider(ch, param));
    const QList<int> others = EditorChannels::linkMembers(ch);
    if (!others.isEmpty() && selectsItselfWhenLinked(ch, param))
        selectChannel(ch);
    if (others.isEmpty()) {
        selectChannel(ch);
        if (user)
            countChange(ch);
    } else if (user) {
        // A linked channel follows only the user, never a reload.
        spreadToGroup(ch, others, [this, param, value](int other) {
            slider(other, param)->setValue(value);
            settingByte(appState->curDevice->limiters[other], param) = quint8(value);
        });
    }
}

void FormLimit::spreadToGroup(int ch, const QList<int> &others, const std::function<void(int)> &set)
{
    {
        QScopedValueRollback<bool> spread(spreading, true);
        for (int other : others)
            set(other);
    }
    // The group is sent once, for its highest channel.
    const int target = qMax(ch, others.last());
    selectChannel(target);
    countChange(target);
}

void FormLimit::stepSlider(int ch, Param param, int delta)
{
    QAbstractSlider *control = slider(ch, param);
    asUserChange(ch, [&] { control->setValue(control->value() + delta); });
}

void FormLimit::editFinished(int ch, Param param)
{
    QLineEdit *edit = ui->channels[ch].edit[param];
    QAbstractSlider *control = slider(ch, param);
    const bool applies = finishedByReturn(edit) || !appliesOnlyOnReturn(ch, param);
    if (const std::optional<int> value = valueForText(param, edit->text()); value && applies)
        asUserChange(ch, [&] { control->setValue(*value); });
    // Taken, refused or dropped, the edit shows the value in effect.
    edit->setText(valueText(param, control->value()));
}

void FormLimit::kneeChanged(int ch, int index)
{
    LimiterSetting *setting = settingOf(ch);
    if (index < 0 || !setting)
        return;
    setting->knee = quint8(index);
    selectChannel(ch);
    curve->setKnee(index);
    if (!loadingControls && !spreading)
        kneeChangedChannel = ch;
}

// The user picked a knee (by list, key or wheel); activated() follows currentIndexChanged(),
// and only a real change is counted and spread.
void FormLimit::kneeActivated(int ch)
{
    if (kneeChangedChannel != ch)
        return;
    kneeChangedChannel = -1;
    const QList<int> others = EditorChannels::linkMembers(ch);
    if (others.isEmpty()) {
        countChange(ch);
        return;
    }
    const quint8 knee = appState->curDevice->limiters[ch].knee;
    spreadToGroup(ch, others, [this, knee](int other) {
        ui->channels[other].knee->setCurrentIndex(knee);
        appState->curDevice->limiters[other].knee = knee;
    });
}

// --- Curve, keys, close ---

void FormLimit::updateholdvalues()
{
    const int handle = curve->takeLastHandle();
    if (handle == CompressorCur::ThresholdHandle) {
        // A drag sets whole decibels.
        const int step = 2 * int(std::trunc(curve->thresholdDb() - thresholdMinDb));
        asUserChange(channel, [&] { slider(channel, Threshold)->setValue(step); });
    } else if (handle == CompressorCur::RatioHandle) {
        const int index = curve->ratioIndex();
        asUserChange(channel, [&] { slider(channel, Ratio)->setValue(index); });
    } else {
        return;
    }
    // The curve snaps to what the sliders took.
    showChannel(channel);
}

void FormLimit::keyPressEvent(QKeyEvent *event)
{
    const int delta = event->key() == Qt::Key_Up ? 1 : event->key() == Qt::Key_Down ? -1 : 0;
    if (delta != 0) {
        for (int ch = 0; ch < channelCount; ++ch) {
            for (Param param : {Threshold, Attack, Release}) {
                if (ui->channels[ch].edit[param]->hasFocus()) {
                    stepSlider(ch, param, delta);
                    event->accept();
                    return;
                }
            }
        }
    }
    QWidget::keyPressEvent(event);
}

void FormLimit::closeEvent(QCloseEvent *event)
{
    if (appState->limitSubWindow)
        appState->limitSubWindow->hide();
    else
        hide();
    if (appState->maximizeViews && appState->mainSubWindow)
        appState->mainSubWindow->setWindowState(Qt::WindowMaximized);
    event->ignore();
}
