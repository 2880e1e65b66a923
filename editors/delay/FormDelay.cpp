/*
 * Runs the delay view. ChannelEdits handles the throttled sends, stepping and the reload guard,
 * and the form gives it hooks that store a position in the view, the app state and the record. The
 * reload and selection slots first ask the edits whether to wait behind a reload. Typed text, step
 * buttons, the Up and Down keys and the PEQ page all end in setForUser or step on the same edits,
 * while switch clicks go out through sendNow.
 */
#include "FormDelay.h"

#include "FormDelayUi.h"

#include "AppState.h"
#include "ChannelEdits.h"
#include "Commands.h"
#include "DeviceRecord.h"
#include "EditorChannels.h"
#include "LockOverlay.h"
#include "TypedEdits.h"
#include "WaitMs.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSlider>

namespace {

constexpr int sendIntervalMs = 50;
// Length of the pause at the end of a reload, passed to waitMs.
constexpr int reloadHoldMs = 200;
// A switch shows as on only when its stored flags equal this value exactly.
constexpr quint8 switchedFlag = 0x80;
// The same rectangle as the overlay's geometry in setupUi, so the lock covers the whole view.
const QRect lockedArea(0, 0, 1011, 700);

} // namespace

FormDelay::FormDelay(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::FormDelay>())
{
    ui->setupUi(this);

    // Each channel hands the edits its strip, its channel button, its millisecond slider, and all
    // three unit sliders.
    QList<ChannelEdits::Channel> channels;
    for (const Ui::FormDelay::Strip &s : ui->strips)
        channels.append({s.strip, s.channelButton, s.msSlider(),
                         {s.units[0].slider, s.units[1].slider, s.units[2].slider}});
    ChannelEdits::Hooks hooks;
    hooks.store = [this](int ch, int position) { storeDelay(ch, position); };
    hooks.send = [](int ch) { sendDelay(ch); };
    hooks.sendsSuppressed = [] { return appState->suppressDelaySend != 0; };
    edits = new ChannelEdits(std::move(channels), std::move(hooks), sendIntervalMs, this);

    for (int ch = 0; ch < EditorChannels::count; ++ch) {
        Ui::FormDelay::Strip &s = ui->strips[ch];
        // Only the millisecond slider reports to the edits; the ring below carries its position to
        // the other two sliders.
        connect(s.msSlider(), &QSlider::valueChanged, this, [this, ch](int position) { edits->valueChanged(ch, position); });
        for (DelayUnits::Unit unit : DelayUnits::units) {
            const Ui::FormDelay::UnitControls &controls = s.of(unit);
            connect(controls.edit, &QLineEdit::editingFinished, this, [this, ch, unit] { applyTyped(ch, unit); });
            connect(controls.up, &QPushButton::clicked, this, [this, ch] { edits->step(ch, +1); });
            connect(controls.down, &QPushButton::clicked, this, [this, ch] { edits->step(ch, -1); });
        }
        connect(s.delaySwitch, &QPushButton::clicked, this, [this, ch] { switchClicked(ch); });

        // The value ring: a position set on any of the three sliders reaches the other two, and
        // stops where a slider already holds it.
        QSlider *ms = s.units[0].slider;
        QSlider *metres = s.units[1].slider;
        QSlider *feet = s.units[2].slider;
        // QSlider::setValue emits valueChanged only when the value really changes, and that is
        // what ends each pass round the ring.
        connect(ms, &QSlider::valueChanged, metres, &QSlider::setValue);
        connect(metres, &QSlider::valueChanged, feet, &QSlider::setValue);
        connect(feet, &QSlider::valueChanged, ms, &QSlider::setValue);
    }
}

FormDelay::~FormDelay()
{
    disconnectTypedEdits(this);
}

// --- reload, model, lock ---

void FormDelay::updatedelayview(int model)
{
    // While a reload runs, the request is passed on as a repeat of this same call.
    if (edits->deferWhileReloading(ChannelEdits::Request::View, [this, model] { updatedelayview(model); }))
        return;
    // The lock is applied for any model value, including the values rejected just below.
    updatedelaylock();
    if (model < 0 || model > 2)
        return;
    edits->reload([this, model] {
        updatenewdata();
        edits->showModel(model);
    });
}

void FormDelay::updatenewdata()
{
    const DeviceRecord *record = appState->curDevice;
    if (!record)
        return;
    // The switches and positions are loaded while suppress is alive; it is built on
    // suppressDelaySend, the value the sendsSuppressed hook reads.
    SuppressSend suppress(appState->suppressDelaySend);
    for (int ch = 0; ch < EditorChannels::count; ++ch)
        ui->strips[ch].delaySwitch->setChecked(record->delays[ch].flags == switchedFlag);
    edits->loadValues([record](int ch) { return record->delays[ch].position(); });
    waitMs(reloadHoldMs);
}

void FormDelay::updatedelaylock()
{
    const DeviceRecord *record = appState->curDevice;
    // The view is covered only for a connected record in lock state 1 or 3; no record, no
    // connection or any other state uncovers it.
    if (record && record->connected && (record->lockState == 1 || record->lockState == 3))
        ui->widgetdelaylockback->cover(lockedArea);
    else
        ui->widgetdelaylockback->uncover();
}

void FormDelay::updatedelay()
{
    const int c = appState->delayEditChannel;
    // delayEditChannel counts from 1, and a value outside 1..count is ignored before the deferral.
    if (c < 1 || c > EditorChannels::count)
        return;
    if (edits->deferWhileReloading(ChannelEdits::Request::Selection, [this] { updatedelay(); }))
        return;
    edits->markChannel(c - 1);
}

// --- delay edits ---

void FormDelay::storeDelay(int ch, int position)
{
    showTexts(ch, position);
    // The app state keeps the millisecond value, and the record keeps the raw position.
    appState->delayMs[ch] = DelayUnits::valuesOf(position).milliseconds;
    appState->curDevice->delays[ch].setPosition(position);
    emit updatedelayvalues(ch);
}

void FormDelay::showTexts(int ch, int position)
{
    const DelayUnits::Values values = DelayUnits::valuesOf(position);
    for (DelayUnits::Unit unit : DelayUnits::units)
        ui->strips[ch].of(unit).edit->setText(DelayUnits::text(values.in(unit)));
}

void FormDelay::applyTyped(int ch, DelayUnits::Unit unit)
{
    const Ui::FormDelay::UnitControls &controls = ui->strips[ch].of(unit);
    // The text is read only if Return ended the editing; leaving the edit by Tab or a click drops
    // it.
    const std::optional<float> typed =
        finishedByReturn(controls.edit) ? DelayUnits::readTyped(unit, controls.edit->text()) : std::nullopt;
    if (typed)
        edits->setForUser(ch, DelayUnits::positionOf(unit, *typed));
    // What the edits show is always the position now held: refused or dropped text and a value
    // that maps to the same position are replaced as well.
    showTexts(ch, ui->strips[ch].msSlider()->value());
}

void FormDelay::messgeformpeq(int ch, int value)
{
    if (EditorChannels::isChannel(ch))
        edits->setForUser(ch, value);
}

void FormDelay::keyPressEvent(QKeyEvent *event)
{
    const int step = event->key() == Qt::Key_Up ? 1 : event->key() == Qt::Key_Down ? -1 : 0;
    if (step == 0)
        return;
    // Only an enabled edit that holds the focus steps its channel, so a disabled edit does not.
    for (int ch = 0; ch < EditorChannels::count; ++ch)
        for (const Ui::FormDelay::UnitControls &controls : ui->strips[ch].units)
            if (controls.edit->hasFocus() && controls.edit->isEnabled()) {
                edits->step(ch, step);
                return;
            }
}

void FormDelay::switchClicked(int ch)
{
    DeviceRecord *record = appState->curDevice;
    edits->markChannel(ch);
    const bool on = ui->strips[ch].delaySwitch->isChecked();
    // On stores the switched flag and off stores zero, both for the clicked channel and for each
    // link member.
    const quint8 flags = on ? switchedFlag : 0;
    record->delays[ch].flags = flags;
    edits->sendNow(ch);

    // Only the clicked channel is sent; its link group follows in the view and the record.
    for (int member : EditorChannels::linkMembers(ch)) {
        ui->strips[member].delaySwitch->setChecked(on);
        record->delays[member].flags = flags;
    }
}

// --- closing ---

void FormDelay::closeEvent(QCloseEvent *event)
{
    // The editor lives as long as the main window: closing only hides its sub-window.
    if (appState->delaySubWindow)
        appState->delaySubWindow->hide();
    // When views are maximised, the main sub-window is maximised again as this one hides.
    if (appState->maximizeViews && appState->mainSubWindow)
        appState->mainSubWindow->setWindowState(Qt::WindowMaximized);
    event->ignore();
}
