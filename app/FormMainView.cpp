#include "FormMainView.h"

#include "AppState.h"
#include "Commands.h"
#include "DeviceRecord.h"
#include "EditorChannels.h"
#include "FormDrawLines.h"
#include "LockOverlay.h"
#include "OverviewText.h"
#include "Views.h"
#include "WaitMs.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

namespace {

const QString mutedStyle = QStringLiteral("background-image:url(:/buttons/skin/inmuteon.png);");
const QString unmutedStyle = QStringLiteral("background-image:url(:/buttons/skin/inmenudef.png);");
const QString notRoutedStyle = QStringLiteral("background-image:none;color: rgb(255, 255, 255);");
const QString bypassedStyle = QStringLiteral("color: rgb(152,176, 255);");
const QString activeStyle = QStringLiteral("color: rgb(84,84, 84);");

QString routedStyle(int input)
{
    return QStringLiteral("background-image:url(:/buttons/skin/out%1.png);").arg(QLatin1Char(char('a' + input)));
}

constexpr quint8 geqBypassBit = 0x10;
constexpr quint8 peqBypassBit = 0x01;

// The overview's lock pictures. In states 1 and 2 the columns of mute buttons stay free.
struct LockCover
{
    const char *picture;
    QRect area;
};
const LockCover lockCovers[] = {
    {"amainlock01", QRect(30, 0, 855, 610)},
    {"amainlock02", QRect(30, -2, 855, 610)},
    {"alockchange", QRect(0, 0, 1014, 700)},
    {"blacklock", QRect(0, 0, 1014, 700)},
};

} // namespace

// One family of editor buttons: a click on channel n's button tells the editor which channel to
// show, lets it load that channel, shows it and selects its view button.
struct FormMainView::EditorFamily
{
    QPushButton *ChannelStrip::*button;
    int AppState::*editChannel;
    void (FormMainView::*loadChannel)();
    void (*show)();
    int viewIndex;
};

const FormMainView::EditorFamily FormMainView::editorFamilies[] = {
    {&ChannelStrip::gain, &AppState::gainEditChannel, &FormMainView::updategaindlg, showGainView, 1},
    {&ChannelStrip::delay, &AppState::delayEditChannel, &FormMainView::updatedelaydlg, showDelayView, 2},
    {&ChannelStrip::geq, &AppState::geqEditChannel, &FormMainView::updategeqdlg, showGeqView, 3},
    {&ChannelStrip::limit, &AppState::limitEditChannel, &FormMainView::updatelimitdlg, showLimitView, 4},
    {&ChannelStrip::peq, &AppState::peqEditChannel, &FormMainView::updateeqdlg, showPeqView, 5},
};

FormMainView::FormMainView(QWidget *parent)
    : QWidget(parent)
{
    setupUi(this);
    for (const OutputRouting &output : outputs)
        output.routeLabel->setText(OverviewText::noRoute);

    for (int ch = 0; ch < channelCount; ++ch) {
        const ChannelStrip &strip = strips[size_t(ch)];
        // Dark until a load lights the marks of the bypassed editors.
        for (QLabel *mark : {strip.geqBypass, strip.peqBypass})
            mark->setStyleSheet(activeStyle);
        connect(strip.mute, &QPushButton::clicked, this, [this, ch] { toggleMute(ch); });
        for (const EditorFamily &family : editorFamilies)
            connect(strip.*family.button, &QPushButton::clicked, this, [this, &family, ch] { openEditor(family, ch); });
    }
    for (int o = 0; o < outputCount; ++o) {
        const OutputRouting &output = outputs[size_t(o)];
        for (int in = 0; in < inputCount; ++in)
            connect(output.route[size_t(in)], &QPushButton::clicked, this, [this, in, o] { toggleRoute(in, o); });
        connect(output.phase, &QPushButton::clicked, this, [this, o] { togglePhase(o); });
    }
}

void FormMainView::closeEvent(QCloseEvent *event)
{
    event->ignore();
}

// ---- Refresh from the record ----

void FormMainView::updatemainview(int model)
{
    updatemainlock();
    updategeqbypass();
    updatepeqbypass();
    widgetdrawlines->update();
    updateabcdbtn();
    updatephasebtns();
    showModel(model);
}

void FormMainView::showModel(int model)
{
    if (model < 0 || model > 2)
        return;
    for (int ch = 0; ch < channelCount; ++ch)
        strips[size_t(ch)].strip->setVisible(EditorChannels::shownInModel(ch, model));
    // The IN-C and IN-D routing buttons of OUT1 to OUT6 follow those inputs; OUT7's and OUT8's go
    // with their strips.
    const bool fourInputs = EditorChannels::shownInModel(2, model);
    for (int o = 0; o < 6; ++o) {
        outputs[size_t(o)].route[2]->setVisible(fourInputs);
        outputs[size_t(o)].route[3]->setVisible(fourInputs);
    }
}

void FormMainView::updatemainlock()
{
    const DeviceRecord *record = appState->curDevice;
    const int lockState = record && record->connected ? record->lockState : 0;
    if (lockState < 1 || lockState > 4) {
        widgetlockback->uncover();
        return;
    }
    const LockCover &lock = lockCovers[lockState - 1];
    widgetlockback->setStyleSheet(
        QStringLiteral("background-image:url(:/back/skin/%1.png);").arg(QLatin1String(lock.picture)));
    widgetlockback->cover(lock.area);
}

void FormMainView::updategeqbypass() { showBypass(&ChannelStrip::geqBypass, geqBypassBit); }

void FormMainView::updatepeqbypass() { showBypass(&ChannelStrip::peqBypass, peqBypassBit); }

void FormMainView::showBypass(QLabel *ChannelStrip::*indicator, quint8 bit)
{
    const DeviceRecord *record = appState->curDevice;
    for (int ch = 0; ch < channelCount; ++ch)
        (strips[size_t(ch)].*indicator)->setStyleSheet(record->bypassFlags[ch] & bit ? bypassedStyle : activeStyle);
}

void FormMainView::updatemetubtn()
{
    const DeviceRecord *record = appState->curDevice;
    for (int ch = 0; ch < channelCount; ++ch)
        strips[size_t(ch)].mute->setStyleSheet(record->levels[ch].mute ? mutedStyle : unmutedStyle);
}

void FormMainView::updateabcdbtn()
{
    const DeviceRecord *record = appState->curDevice;
    for (int in = 0; in < inputCount; ++in) {
        for (int o = 0; o < outputCount; ++o) {
            const bool routed = record->routeMatrix[in][o] != 0;
            outputs[size_t(o)].route[size_t(in)]->setStyleSheet(routed ? routedStyle(in) : notRoutedStyle);
            showRouteLetter(in, o, routed);
        }
    }
}

void FormMainView::updatephasebtns()
{
    const DeviceRecord *record = appState->curDevice;
    for (int o = 0; o < outputCount; ++o)
        outputs[size_t(o)].phase->setChecked(record->phaseInvert[o] == 1);
}

// ---- Value labels: the editors report a channel after storing its display copy ----

void FormMainView::updategainvalues(int ch)
{
    if (EditorChannels::isChannel(ch))
        strips[size_t(ch)].gainValue->setText(OverviewText::gainText(appState->gainDb[ch]));
}

void FormMainView::updatedelayvalues(int ch)
{
    if (EditorChannels::isChannel(ch))
        strips[size_t(ch)].delayValue->setText(OverviewText::delayText(appState->delayMs[ch]));
}

void FormMainView::updatelimitvalues(int ch)
{
    if (EditorChannels::isChannel(ch))
        strips[size_t(ch)].limitValue->setText(OverviewText::thresholdText(appState->limitThreshold[ch]));
}

// ---- Clicks ----

void FormMainView::toggleMute(int ch)
{
    DeviceRecord *record = appState->curDevice;
    const quint8 mute = record->levels[ch].mute ? 0 : 1;
    record->levels[ch].mute = mute;
    strips[size_t(ch)].mute->setStyleSheet(mute ? mutedStyle : unmutedStyle);

    waitMs(50);
    // The wait handles events: another device may have been selected, or this record removed.
    // Its mute then stays with the record it was made on and nothing goes to the other device.
    if (appState->curDevice != record)
        return;
    sendGain(ch);

    // The linked channels follow on screen and in the record; the processor links them itself.
    const QList<int> members =
        EditorChannels::linkMembers(ch, record->linkMask, appState->inputsLinked, appState->outputsLinked);
    if (members.isEmpty())
        return;
    for (int member : members)
        record->levels[member].mute = mute;
    updatemetubtn();
}

void FormMainView::openEditor(const EditorFamily &family, int ch)
{
    appState->*family.editChannel = ch + 1;
    emit (this->*family.loadChannel)();
    // Asked for before the editor is shown: when a lock keeps it hidden, the main window's check
    // of the view in front, which follows every show, puts the button back on the view still there.
    emit sChangeButtonview(family.viewIndex);
    family.show();
}

void FormMainView::toggleRoute(int input, int output)
{
    DeviceRecord *record = appState->curDevice;
    quint8 &cell = record->routeMatrix[input][output];
    quint8 &mask = record->routeMask[output];
    const quint8 bit = OverviewText::routeBit(input);
    const bool routed = cell == 0;

    outputs[size_t(output)].route[size_t(input)]->setStyleSheet(routed ? routedStyle(input) : notRoutedStyle);
    showRouteLetter(input, output, routed);
    if (routed) {
        mask |= bit;
        cell = 1;
    } else {
        mask &= quint8(0x0F & ~bit);
        cell = 0;
    }
    widgetdrawlines->update();
    sendRouting(output + 1);
}

void FormMainView::showRouteLetter(int input, int output, bool routed)
{
    QLabel *label = outputs[size_t(output)].routeLabel;
    label->setText(OverviewText::setRouteLetter(label->text(), input, routed));
}

void FormMainView::togglePhase(int output)
{
    DeviceRecord *record = appState->curDevice;
    const quint8 on = outputs[size_t(output)].phase->isChecked() ? 1 : 0;
    record->phaseInvert[output] = on;
    sendPhase(output);

    const QList<int> members = EditorChannels::linkMembers(inputCount + output, record->linkMask,
                                                           appState->inputsLinked, appState->outputsLinked);
    for (int member : members) {
        const int o = member - inputCount;
        record->phaseInvert[o] = on;
        outputs[size_t(o)].phase->setChecked(on);
    }
}
