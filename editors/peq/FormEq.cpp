/*
 * Runs the EQ page of the shown channel. The constructor wires every control to a handler. A
 * reload goes updatepeqview, then updateeq and selectChannel, then updatenewdata, which fills the
 * band panel, the level controls and the crossover rows from appState->curDevice. While the page
 * sets controls from the record it holds internalChange, so the handlers only update texts, and
 * only user moves emit to the gain and delay editors or store and send. Crossover edits are
 * written to the record for the channel and its link members and then marked on a throttle keyed
 * by channel * 2 + side.
 */
#include "FormEq.h"

#include "CCurveWidget.h"
#include "FormEqDraw.h"
#include "FormEqUi.h"
#include "Formeqbtns.h"
#include "PeqTypes.h"

#include "AppState.h"
#include "Commands.h"
#include "DelayUnits.h"
#include "DeviceRecord.h"
#include "EditorChannels.h"
#include "EqTables.h"
#include "FormGain.h"
#include "GainScale.h"
#include "LockOverlay.h"
#include "SendThrottle.h"
#include "TypedEdits.h"
#include "TypedValue.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSlider>

namespace {

constexpr int sendIntervalMs = 30;
constexpr int highPassSide = 0;
// The page numbers the high-pass side 0 and the low-pass side 1, the reverse of the curve's
// numbering in btnscutchangevalue.
constexpr int lowPassSide = 1;
constexpr int lowPassPoint = 9;   // the curve's markers of the crossover corners
constexpr int highPassPoint = 10;
// showPanelRow places the panel at y = 50 * row - 300: row 6 gives y = 0, with band 1 on top, and
// row 0 gives y = -300.
constexpr int panelRows = 6;      // the scroll slider's top value shows band 1 on top

// The lock covers the graph and the controls below the channel buttons, all but the band panel's
// scroll slider on the left: scrolling changes nothing on the processor.
const QRect graphArea(0, 0, 1014, 250);
const QRect controlArea(30, 300, 901, 280);

// Reads the crossover arrays from channel 4 on, so channel 4 is entry 0. The handlers here call it
// only after EditorChannels::isOutput.
CrossoverFilter &filterOf(DeviceRecord *record, int ch, int side)
{
    return side == highPassSide ? record->highPass[ch - 4] : record->lowPass[ch - 4];
}

} // namespace

FormEq::FormEq(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::FormEq>())
{
    ui->setupUi(this);
    // Hidden until selectChannel shows it for an output channel.
    ui->widgetoutaa->hide();

    ui->vlSlidereqview->setRange(0, panelRows);
    ui->vlSliderGain->setRange(GainScale::minPosition, GainScale::maxPosition);
    // Both corner sliders span 35..398, so a crossover can never select an index below 19.7 Hz.
    for (Ui::FormEq::CrossoverRow *row : {&ui->high, &ui->low})
        row->slider->setRange(crossoverFreqMin, peqFreqCount - 1);
    ui->high.slider->setValue(40);

    // The three delay sliders hold one position: a move runs round the ring once.
    for (int u = 0; u < 3; ++u)
        connect(ui->delay[u].slider, &QSlider::valueChanged, ui->delay[(u + 1) % 3].slider, &QSlider::setValue);
    // QSlider::setValue emits only on a change, so the ring stops once the move has reached all
    // three sliders.
    for (int u = 0; u < 3; ++u) {
        QSlider *s = ui->delay[u].slider;
        connect(ui->delay[u].down, &QPushButton::clicked, s, [s] { s->setValue(s->value() - 1); });
        connect(ui->delay[u].up, &QPushButton::clicked, s, [s] { s->setValue(s->value() + 1); });
        connect(ui->delay[u].edit, &QLineEdit::editingFinished, this, [this, u] { onDelayTyped(u); });
    }
    // All three sliders hold the same value, so one handler on slider 0 serves every move.
    connect(ui->delay[0].slider, &QSlider::valueChanged, this, &FormEq::onDelaySlider);

    connect(ui->vlSliderGain, &QSlider::valueChanged, this, &FormEq::onGainSlider);
    connect(ui->btnup, &QPushButton::clicked, this, [this] { ui->vlSliderGain->setValue(ui->vlSliderGain->value() + 1); });
    connect(ui->btndown, &QPushButton::clicked, this, [this] { ui->vlSliderGain->setValue(ui->vlSliderGain->value() - 1); });
    connect(ui->lineEdit, &QDoubleSpinBox::editingFinished, this, &FormEq::onGainTyped);
    connect(ui->btngainm, &QPushButton::clicked, this, &FormEq::toggleMute);
    connect(ui->btneqbypassall, &QPushButton::clicked, this, &FormEq::toggleBypassAll);
    connect(ui->vlSlidereqview, &QSlider::valueChanged, this, &FormEq::showPanelRow);
    // Set after the connection, so showPanelRow places the panel with band 1 on top from the
    // start.
    ui->vlSlidereqview->setValue(panelRows);
    ui->widgeteqbtns->installEventFilter(this);

    for (int ch = 0; ch < EditorChannels::count; ++ch)
        connect(ui->channelButtons[ch], &QPushButton::clicked, this, [this, ch] {
            // peqEditChannel counts from 1, the page's channel from 0.
            appState->peqEditChannel = ch + 1;
            selectChannel(ch);
        });

    for (int side : {highPassSide, lowPassSide}) {
        const Ui::FormEq::CrossoverRow &row = side == highPassSide ? ui->high : ui->low;
        QSlider *s = row.slider;
        connect(s, &QSlider::valueChanged, this, [this, side](int i) { onCrossoverFreq(side, i); });
        connect(row.slope, &QComboBox::currentIndexChanged, this, [this, side](int t) { onCrossoverSlope(side, t); });
        connect(row.edit, &QLineEdit::editingFinished, this, [this, side] { onCrossoverTyped(side); });
        connect(row.down, &QPushButton::clicked, s, [s] { s->setValue(s->value() - 1); });
        connect(row.up, &QPushButton::clicked, s, [s] { s->setValue(s->value() + 1); });
    }

    channel = 0;
    if (appState)
        appState->peqChannel = 0;

    CCurveWidget *curve = ui->widgetdraw->curveWidget();
    Formeqbtns *panel = ui->widgeteqbtn;
    connect(panel, &Formeqbtns::peqredraw, curve, &CCurveWidget::updatePoint);
    connect(panel, &Formeqbtns::peqredrawallbtns, curve, &CCurveWidget::updateAllPoints);
    connect(panel, &Formeqbtns::peqredrawbypass, curve, qOverload<>(&QWidget::update));
    connect(ui->widgetdraw, &FormEqDraw::btnschangevalue, panel, &Formeqbtns::btnschangegainvalue);
    connect(ui->widgetdraw, &FormEqDraw::btnschanged, panel, &Formeqbtns::btnschanged);
    connect(ui->widgetdraw, &FormEqDraw::btnschanged, this, &FormEq::scrollToBand);
    connect(ui->widgetdraw, &FormEqDraw::btnscutchangevalue, this, &FormEq::btnscutchangevalue);

    // The item is an output and a side; the frame carries the filter as it is at send time.
    sendThrottle = new SendThrottle(
        sendIntervalMs, [](int key) { sendCrossover(key / 2, key % 2); }, this);
}

FormEq::~FormEq()
{
    disconnectTypedEdits(this);
}

// --- channel, reload, lock ---

void FormEq::updatepeqview(int model)
{
    // The lock is updated before the reload. The channel buttons change only for a model of 0, 1
    // or 2.
    updatepeqlock();
    updateeq();
    if (model < 0 || model > 2)
        return;
    for (int ch = 0; ch < EditorChannels::count; ++ch)
        ui->channelButtons[ch]->setVisible(EditorChannels::shownInModel(ch, model));
}

void FormEq::updateeq()
{
    const int requested = appState->peqEditChannel;
    // A requested channel outside 1..count leaves the page as it is.
    if (requested < 1 || requested > EditorChannels::count)
        return;
    selectChannel(requested - 1);
}

void FormEq::selectChannel(int ch)
{
    // Set before updatenewdata, which reads channel for every control it fills.
    channel = ch;
    appState->peqChannel = ch;
    updatenewdata();
    ui->channelButtons[ch]->setChecked(true);
    ui->widgetoutaa->setVisible(EditorChannels::isOutput(ch));
}

void FormEq::updatenewdata()
{
    DeviceRecord *record = appState->curDevice;
    if (!record)
        return;
    // Holds appState->suppressPeqSend for the whole reload.
    SuppressSend suppress(appState->suppressPeqSend);
    // The band panel's reload also places every curve marker from the record and repaints the
    // curve; nothing below changes what the curve reads.
    ui->widgeteqbtn->loadChannel(channel);
    updateLevelControls();
    loadCrossover();
    // Bit 0 of the channel's bypass flags is the PEQ bypass-all.
    ui->btneqbypassall->setChecked(record->bypassFlags[channel] & 1);
}

void FormEq::updatepeqlock()
{
    const DeviceRecord *record = appState->curDevice;
    // Locks only on a connected device whose lockState is 1 or 3. An unchanged lock state returns
    // early, so the covers are not placed again.
    const bool locked = record && record->connected && (record->lockState == 1 || record->lockState == 3);
    if (locked == ui->widgetpeqlockback->isCovering())
        return;
    if (locked) {
        ui->widgetpeqlockback->cover(graphArea);
        ui->widgetpeqlockback_2->cover(controlArea);
    } else {
        ui->widgetpeqlockback->uncover();
        ui->widgetpeqlockback_2->uncover();
    }
    // The band panel scrolls partly outside the covered area: the whole panel is kept off as well.
    ui->widgeteqbtn->setEnabled(!locked);
}

// --- gain and mute ---

void FormEq::updateLevelControls()
{
    updateGainControls();
    if (const DeviceRecord *record = appState->curDevice)
        setDelayPosition(record->delays[channel].position());
}

void FormEq::updateGainControls()
{
    const DeviceRecord *record = appState->curDevice;
    if (!record)
        return;
    {
        // Held only for the slider and box, and released before the mute key is drawn.
        QScopedValueRollback setting(internalChange, true);
        ui->vlSliderGain->setValue(record->levels[channel].gain);
        // Reads the slider back, because the slider has already clamped the record's value to its
        // range.
        ui->lineEdit->setValue(GainScale::decibels(ui->vlSliderGain->value()));
    }
    updateMuteButton();
}

void FormEq::updateMuteButton()
{
    if (const DeviceRecord *record = appState->curDevice)
        ui->btngainm->setStyleSheet(FormGain::muteStyle(record->levels[channel].mute));
}

void FormEq::onGainSlider(int step)
{
    ui->lineEdit->setValue(GainScale::decibels(step));
    // Any other move is the user's, also while another view's reload holds the gain frames: the
    // gain editor counts it and sends it after the hold.
    if (!internalChange)
        emit sendtogainview(channel, step);
}

void FormEq::onGainTyped()
{
    // Taken however editing ends (Return, Tab, a click elsewhere): the box has already shown the
    // typed number clamped, so the gain follows it.
    ui->vlSliderGain->setValue(GainScale::positionOf(ui->lineEdit->value()));
    // Shown from the slider again, so the box holds the dB of the position actually taken rather
    // than the typed number.
    ui->lineEdit->setValue(GainScale::decibels(ui->vlSliderGain->value()));
}

void FormEq::toggleMute()
{
    DeviceRecord *record = appState->curDevice;
    if (!record)
        return;
    // Any nonzero mute counts as on and becomes 0; 0 becomes 1.
    const quint8 mute = record->levels[channel].mute ? 0 : 1;
    ui->btngainm->setStyleSheet(FormGain::muteStyle(mute));
    // Stored before the signal, so the gain editor reads the new mute.
    record->levels[channel].mute = mute;
    // The gain editor sends it: at once, or after a reload that holds the gain frames.
    emit sendmutetogainview(channel);
    for (int member : EditorChannels::linkMembers(channel))
        record->levels[member].mute = mute;
}

void FormEq::toggleBypassAll()
{
    DeviceRecord *record = appState->curDevice;
    if (!record)
        return;
    const quint8 old = record->bypassFlags[channel];
    const quint8 bit = (old & 1) ^ 1;
    // Keeps bits 4..7, replaces bit 0 and clears bits 1..3: 0x35 becomes 0x30.
    record->bypassFlags[channel] = quint8((old & 0xF0) | bit);
    ui->widgetdraw->curveWidget()->update();
    sendBypass(0);
    for (int member : EditorChannels::linkMembers(channel))
        record->bypassFlags[member] = quint8((record->bypassFlags[member] & 0xF0) | bit);
    emit peqbypassalltomain();
}

// --- delay ---

void FormEq::setDelayPosition(int position)
{
    // Held so the moves below do not send the delay back to the delay editor.
    QScopedValueRollback setting(internalChange, true);
    QSlider *slider = ui->delay[0].slider;
    if (slider->value() != position)
        slider->setValue(position);
    else
        onDelaySlider(position); // the texts still have to show it (the first load, a new record)
}

void FormEq::onDelaySlider(int position)
{
    const DelayUnits::Values values = DelayUnits::valuesOf(position);
    for (int u = 0; u < 3; ++u)
        ui->delay[u].edit->setText(DelayUnits::text(values.in(DelayUnits::units[u])));
    if (!internalChange)
        emit sendtodelayview(channel, position);
}

void FormEq::onDelayTyped(int u)
{
    QLineEdit *edit = ui->delay[u].edit;
    const DelayUnits::Unit unit = DelayUnits::units[u];
    // Only Return takes the text; text left by Tab or a click is dropped and restored below.
    const std::optional<float> typed =
        finishedByReturn(edit) ? DelayUnits::readTyped(unit, edit->text()) : std::nullopt;
    if (typed) {
        const int position = DelayUnits::positionOf(unit, *typed);
        // setValue runs the ring and onDelaySlider, which emits. An unchanged position does not
        // emit, so the typed value is sent here.
        if (ui->delay[u].slider->value() != position)
            ui->delay[u].slider->setValue(position);
        else
            emit sendtodelayview(channel, position);
    }
    // Shows the position the page now holds, also after refused or dropped text.
    const DelayUnits::Values values = DelayUnits::valuesOf(ui->delay[0].slider->value());
    edit->setText(DelayUnits::text(values.in(unit)));
}

// --- band panel scrolling ---

void FormEq::showPanelRow(int row)
{
    // Rows outside 0..6 are ignored; row 3 places the panel at y = -150.
    if (row < 0 || row > panelRows)
        return;
    ui->widgeteqbtn->setGeometry(0, 50 * row - 300, 580, 450);
}

void FormEq::scrollToBand(int band)
{
    if (band < 0)
        return;
    // Bands 0..2 show row 6, bands 3..5 row 3, and the rest row 0. A negative band is ignored.
    ui->vlSlidereqview->setValue(band <= 2 ? panelRows : band <= 5 ? 3 : 0);
}

bool FormEq::eventFilter(QObject *watched, QEvent *event)
{
    // Turned over the panel, the wheel moves the panel's slider as if turned over the slider.
    if (watched == ui->widgeteqbtns && event->type() == QEvent::Wheel)
        return QCoreApplication::sendEvent(ui->vlSlidereqview, event);
    return QWidget::eventFilter(watched, event);
}

// --- crossover ---

void FormEq::loadCrossover()
{
    // Only outputs have crossover filters.
    if (!EditorChannels::isOutput(channel))
        return;
    DeviceRecord *record = appState->curDevice;
    QScopedValueRollback setting(internalChange, true);
    for (int side : {lowPassSide, highPassSide}) {
        const CrossoverFilter &filter = filterOf(record, channel, side);
        const Ui::FormEq::CrossoverRow &row = side == highPassSide ? ui->high : ui->low;
        row.slope->setCurrentIndex(filter.type < PeqTypes::slopeCount ? filter.type : 0);
        // The order check in onCrossoverFreq also runs here against the record. A stored high-pass
        // at or above the low-pass shows that slider one index short, while the record keeps its
        // value.
        row.slider->setValue(clampCrossoverFreqIndex(filter.frequency));
        row.edit->setText(freqText(row.slider->value()));
    }
}

void FormEq::onCrossoverFreq(int side, int index)
{
    if (!EditorChannels::isOutput(channel) || !appState->curDevice)
        return;
    DeviceRecord *record = appState->curDevice;
    const Ui::FormEq::CrossoverRow &row = side == highPassSide ? ui->high : ui->low;
    // The high-pass corner stays below the low-pass corner; a move onto or past it stops short.
    const int other = clampCrossoverFreqIndex(filterOf(record, channel, 1 - side).frequency);
    // With the low-pass at 100, a high-pass move to 100 sets its slider to 99. That re-enters this
    // handler with a value in order.
    const bool inOrder = side == highPassSide ? index < other : index > other;
    if (!inOrder) {
        row.slider->setValue(side == highPassSide ? other - 1 : other + 1);
        return;
    }
    row.edit->setText(freqText(index));
    // During a load only the text follows; nothing is stored or sent.
    if (internalChange)
        return;
    filterOf(record, channel, side).frequency = index;
    for (int member : EditorChannels::linkMembers(channel))
        filterOf(record, member, side).frequency = index;
    ui->widgetdraw->curveWidget()->updatePoint(side == highPassSide ? highPassPoint : lowPassPoint);
    sendThrottle->markUserChange(channel * 2 + side, side == highPassSide ? 2 : 1);
}

void FormEq::onCrossoverSlope(int side, int slope)
{
    // A slope of -1 comes from a combo box with no current item and is ignored.
    if (internalChange || !EditorChannels::isOutput(channel) || !appState->curDevice || slope < 0)
        return;
    DeviceRecord *record = appState->curDevice;
    filterOf(record, channel, side).type = quint8(slope);
    for (int member : EditorChannels::linkMembers(channel))
        filterOf(record, member, side).type = quint8(slope);
    sendThrottle->markUserChange(channel * 2 + side);
    ui->widgetdraw->curveWidget()->update();
}

void FormEq::onCrossoverTyped(int side)
{
    const Ui::FormEq::CrossoverRow &row = side == highPassSide ? ui->high : ui->low;
    const std::optional<double> typed =
        finishedByReturn(row.edit) ? parseTypedValue(row.edit->text(), 0.0, peqfreqtable[peqFreqCount - 1] + 1.0)
                                   : std::nullopt;
    if (typed) {
        const int index = PeqTypes::typedFreqIndex(*typed);
        // The high-pass is capped at 397, leaving index 398 for a low-pass above it.
        // onCrossoverFreq then keeps the two in order.
        row.slider->setValue(side == highPassSide ? qMin(index, peqFreqCount - 2) : index);
    }
    // Always shows the slider's index, also after refused or dropped text.
    row.edit->setText(freqText(row.slider->value()));
}

void FormEq::btnscutchangevalue(int side, int freqIndex)
{
    // The curve numbers the low-pass corner 0 and the high-pass corner 1.
    if (side == 0)
        ui->low.slider->setValue(freqIndex);
    else if (side == 1)
        ui->high.slider->setValue(freqIndex);
}

// --- keys and closing ---

void FormEq::keyPressEvent(QKeyEvent *event)
{
    // Up and Down step the slider of whichever crossover or delay edit has focus and is enabled.
    // Every key is accepted, so none reaches the parent.
    const int delta = event->key() == Qt::Key_Up ? 1 : event->key() == Qt::Key_Down ? -1 : 0;
    if (delta) {
        QList<std::pair<QLineEdit *, QSlider *>> pairs = {{ui->high.edit, ui->high.slider},
                                                          {ui->low.edit, ui->low.slider}};
        for (const Ui::FormEq::DelayColumn &c : ui->delay)
            pairs.append({c.edit, c.slider});
        for (const auto &[edit, slider] : pairs)
            if (edit->hasFocus() && edit->isEnabled())
                slider->setValue(slider->value() + delta);
    }
    event->accept();
}

void FormEq::closeEvent(QCloseEvent *event)
{
    if (appState->peqSubWindow)
        appState->peqSubWindow->hide();
    if (appState->maximizeViews && appState->mainSubWindow)
        appState->mainSubWindow->showMaximized();
    // Ignoring the close keeps the page alive; it is only hidden and can be shown again.
    event->ignore();
}
