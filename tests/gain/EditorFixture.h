#pragma once

#include "AppState.h"
#include "CComCtrl.h"
#include "DeviceList.h"
#include "DeviceRecord.h"
#include "Frame.h"
#include "RecordingSender.h"
#include "SendThrottle.h"

#include <QList>
#include <QObject>

// A 4IN8OUT processor, id 1, selected and connected, whose frames land in a recording link. Every
// channel starts unmuted at 0 dB with no delay and no link.
struct EditorFixture
{
    AppState state;
    RecordingSender sender;
    DeviceRecord *record = nullptr;

    EditorFixture()
    {
        appState = &state;
        comCtrl = new CComCtrl;
        comCtrl->setFrameSender(&sender);
        record = addDeviceRecord(0x48, 1);
        record->connected = 1;
        for (int ch = 0; ch < DeviceRecord::channelCount; ++ch) {
            record->levels[ch] = {0, 400};
            record->delays[ch] = {};
            record->linkMask[ch] = ownLinkBit(ch);
        }
        state.curDevice = record;
        state.modelCode = 0x48;
        state.deviceId = 1;
    }
    ~EditorFixture()
    {
        delete comCtrl;
        comCtrl = nullptr;
        appState = nullptr;
        deviceList.clear();
    }
    EditorFixture(const EditorFixture &) = delete;
    EditorFixture &operator=(const EditorFixture &) = delete;

    // Payloads of the frames sent with one command, in order.
    QList<QByteArray> payloads(quint8 command) const
    {
        QList<QByteArray> result;
        for (const RecordingSender::Handover &handover : sender.handovers)
            if (Frame::command(handover.frame) == command)
                result.append(Frame::payload(handover.frame));
        return result;
    }

    // Links channels of one group: each listed channel's mask names the whole list.
    void link(const QList<int> &channels)
    {
        quint8 mask = 0;
        for (int ch : channels)
            mask |= ownLinkBit(ch);
        for (int ch : channels)
            record->linkMask[ch] = mask;
        state.inputsLinked = record->inputsLinked();
        state.outputsLinked = record->outputsLinked();
    }
};

// Steps an editor's throttle by hand until nothing is pending. Gives the channel code each tick
// sent (-1 for a tick that sent nothing, -2 for a tick that sent more than one frame).
inline QList<int> drainThrottle(QObject *editor, const EditorFixture &fixture, quint8 command, int maxTicks = 40)
{
    auto *throttle = editor->findChild<SendThrottle *>();
    QList<int> perTick;
    for (int i = 0; i < maxTicks && throttle->hasPending(); ++i) {
        const int before = fixture.payloads(command).size();
        throttle->tick();
        const QList<QByteArray> sent = fixture.payloads(command);
        if (sent.size() - before > 1)
            return {-2};
        perTick.append(sent.size() > before ? quint8(sent.last().at(0)) : -1);
    }
    return perTick;
}
