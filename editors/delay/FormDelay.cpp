#include "FormDelay.h"

#include "FormDelayUi.h"

#include "AppState.h"
#include "Commands.h"
#include "DeviceRecord.h"
#include "LockOverlay.h"
#include "SendThrottle.h"
#include "WaitMs.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSlider>

namespace {

constexpr int sendIntervalMs = 50;
constexpr int reloadHoldMs = 200;
constexpr quint8 switchedFlag = 0x80;
const QRect lockedArea(0, 0, 1011, 700);

constexpr DelayUnits::Unit units[] = {DelayUnits::Unit::Milliseconds, DelayUnits::Unit::Metres,
                                      DelayUnits::Unit::Feet};

bool isChannel(int ch)
{
    return ch >= 0 && ch < EditorChannels::count;
}

} // namespace

FormDelay::FormDelay(QWidget *parent)
    : QDialog(parent), ui(std::make_unique<Ui::FormDelay>())
{
    ui->setupUi(this);

    for (int ch = 0; ch < EditorChannels::count; ++ch) {
        Ui::FormDelay::Strip &s = ui->strips[ch];
        connect(s.msSlider(), &QSlider::valueChanged, this, [this, ch](int position) { delayChanged(ch, position); });
        for (DelayUnits::Unit unit : units) {
            const Ui::FormDelay::UnitControls &controls = s.of(unit);
            connect(controls.edit, &QLineEdit::editingFinished, this, [this, ch, unit] { applyTyped(ch, unit); });
            connect(controls.up, &QPushButton::clicked, this, [this, ch] { stepDelay(ch, +1); });
            connect(controls.down, &QPushButton::clicked, this, [this, ch] { stepDelay(ch, -1); });
        }
        connect(s.delaySwitch, &QPushButton::clicked, this, [this, ch] { switchClicked(ch); });

        // The value ring: a position set on any of the three sliders reaches the other two, and
        // stops where a slider already holds it.
        QSlider *ms = s.units[0].slider;
        QSlider *metres = s.units[1].slider;
        QSlider *feet = s.units[2].slider;
        connect(ms, &QSlider::valueChanged, metres, &QSlider::setValue);
        connect(metres, &QSlider::valueChanged, feet, &QSlider::setValue);
        connect(feet, &QSlider::valueChanged, ms, &QSlider::setValue);
    }

    sendThrottle = new SendThrottle(sendIntervalMs, [](int ch) { sendDelay(ch); }, this);
    // Ticks wait while a reload keeps delay sends off the wire; a user's own change made meanwhile
    // is still marked, so it goes out once the reload is over.
    sendThrottle->setHold([this] { return appState->suppressDelaySend && !markingUserChange; });
}

FormDelay::~FormDelay() = default;

// --- reload, model, lock ---

void FormDelay::updatedelayview(int model)
{
    // A second device or model arriving inside the reload's wait runs once this reload is over.
    if (reloading) {
        deferredModel = model;
        return;
    }
    updatedelaylock();
    if (model < 0 || model > 2)
        return;
    {
        QScopedValueRollback inReload(reloading, true);
        updatenewdata();
    }
    showModelChannels(model);
    runDeferred();
}

void FormDelay::updatenewdata()
{
    const DeviceRecord *record = appState->curDevice;
    if (!record)
        return;
    SuppressSend suppress(appState->suppressDelaySend);
    {
        QScopedValueRollback settingControls(loading, true);
        for (int ch = 0; ch < EditorChannels::count; ++ch)
            ui->strips[ch].delaySwitch->setChecked(record->delays[ch].flags == switchedFlag);
        for (int ch = 0; ch < EditorChannels::count; ++ch) {
            QSlider *slider = ui->strips[ch].msSlider();
            const int before = slider->value();
            slider->setValue(record->delays[ch].position());
            // A slider that did not move runs no slot: refresh its channel all the same, so every
            // display copy matches the device after a reload.
            if (slider->value() == before)
                storeDelay(ch, before);
        }
    }
    waitMs(reloadHoldMs);
}

void FormDelay::showModelChannels(int model)
{
    for (int ch = 0; ch < EditorChannels::count; ++ch) {
        const bool shown = EditorChannels::shownInModel(ch, model);
        ui->strips[ch].strip->setVisible(shown);
        ui->strips[ch].channelButton->setVisible(shown);
    }
}

void FormDelay::runDeferred()
{
    if (deferredModel) {
        const int model = *deferredModel;
        deferredModel.reset();
        updatedelayview(model);
    }
    if (deferredSelection) {
        deferredSelection = false;
        updatedelay();
    }
}

void FormDelay::updatedelaylock()
{
    const DeviceRecord *record = appState->curDevice;
    if (record && record->connected && (record->lockState == 1 || record->lockState == 3))
        ui->widgetdelaylockback->cover(lockedArea);
    else
        ui->widgetdelaylockback->uncover();
}

// --- channel selection ---

void FormDelay::updatedelay()
{
    const int c = appState->delayEditChannel;
    if (c < 1 || c > EditorChannels::count)
        return;
    if (reloading) {
        deferredSelection = true;
        return;
    }
    markChannel(c - 1);
}

void FormDelay::markChannel(int ch)
{
    lastChannel = ch;
    QPushButton *button = ui->strips[ch].channelButton;
    if (!button->isChecked())
        button->setChecked(true);
}

// --- delay edits ---

void FormDelay::delayChanged(int ch, int position)
{
    storeDelay(ch, position);
    if (!isUserChange(ch))
        return;
    // A linked channel moves its whole group; the group counts one change, for its highest channel.
    const QList<int> members = linkMembers(ch);
    int linkTarget = ch;
    if (!members.isEmpty()) {
        linkTarget = qMax(ch, members.last());
        QScopedValueRollback moving(propagating, true);
        for (int member : members)
            ui->strips[member].msSlider()->setValue(position);
    }
    countChange(linkTarget);
}

void FormDelay::storeDelay(int ch, int position)
{
    showTexts(ch, position);
    appState->delayMs[ch] = DelayUnits::valuesOf(position).milliseconds;
    appState->curDevice->delays[ch].setPosition(position);
    emit updatedelayvalues(ch);
}

void FormDelay::showTexts(int ch, int position)
{
    const DelayUnits::Values values = DelayUnits::valuesOf(position);
    for (DelayUnits::Unit unit : units)
        ui->strips[ch].of(unit).edit->setText(DelayUnits::text(values.in(unit)));
}

bool FormDelay::isUserChange(int ch) const
{
    if (loading || propagating)
        return false;
    const Ui::FormDelay::Strip &s = ui->strips[ch];
    const bool focused = std::any_of(s.units.begin(), s.units.end(),
                                     [](const Ui::FormDelay::UnitControls &u) { return u.slider->hasFocus(); });
    return focused || internalChange == ch + 1;
}

QList<int> FormDelay::linkMembers(int ch) const
{
    const quint8 groupLinked = ch < 4 ? appState->inputsLinked : appState->outputsLinked;
    return EditorChannels::linkMembers(ch, appState->curDevice->linkMask[ch], groupLinked);
}

void FormDelay::countChange(int ch)
{
    markChannel(ch);
    QScopedValueRollback marking(markingUserChange, true);
    sendThrottle->markChanged(ch);
}

void FormDelay::setPositionFor(int ch, QSlider *slider, int position)
{
    QScopedValueRollback internal(internalChange, ch + 1);
    slider->setValue(position);
}

void FormDelay::stepDelay(int ch, int step)
{
    QSlider *slider = ui->strips[ch].msSlider();
    const int position = slider->value() + step;
    if (position >= DelayUnits::minPosition && position <= DelayUnits::maxPosition)
        setPositionFor(ch, slider, position);
}

void FormDelay::applyTyped(int ch, DelayUnits::Unit unit)
{
    // Only Return or Enter applies the text: leaving the edit by Tab or a click does not.
    const Ui::FormDelay::UnitControls &controls = ui->strips[ch].of(unit);
    if (!controls.edit->hasFocus())
        return;
    const std::optional<float> typed = DelayUnits::readTyped(unit, controls.edit->text());
    if (typed)
        setPositionFor(ch, controls.slider, DelayUnits::positionOf(unit, *typed));
    // What the edits show is always the position now held: refused text and a value that maps to
    // the same position are replaced as well.
    showTexts(ch, ui->strips[ch].msSlider()->value());
}

void FormDelay::messgeformpeq(int ch, int value)
{
    if (isChannel(ch))
        setPositionFor(ch, ui->strips[ch].msSlider(), value);
}

void FormDelay::keyPressEvent(QKeyEvent *event)
{
    const int step = event->key() == Qt::Key_Up ? 1 : event->key() == Qt::Key_Down ? -1 : 0;
    if (step == 0)
        return;
    for (int ch = 0; ch < EditorChannels::count; ++ch)
        for (const Ui::FormDelay::UnitControls &controls : ui->strips[ch].units)
            if (controls.edit->hasFocus() && controls.edit->isEnabled()) {
                stepDelay(ch, step);
                return;
            }
}

void FormDelay::switchClicked(int ch)
{
    DeviceRecord *record = appState->curDevice;
    markChannel(ch);
    const bool on = ui->strips[ch].delaySwitch->isChecked();
    const quint8 flags = on ? switchedFlag : 0;
    record->delays[ch].flags = flags;
    sendDelay(ch);

    // Only the clicked channel is sent; its link group follows in the view and the record.
    for (int member : linkMembers(ch)) {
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
    if (appState->maximizeViews && appState->mainSubWindow)
        appState->mainSubWindow->setWindowState(Qt::WindowMaximized);
    event->ignore();
}
