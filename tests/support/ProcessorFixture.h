#pragma once

#include "AppState.h"
#include "CComCtrl.h"
#include "ConnectedRecord.h"
#include "DeviceList.h"
#include "DeviceRecord.h"
#include "Frame.h"
#include "RecordingSender.h"

#include <QList>

// A processor selected and connected, whose request frames land in a recording link. Every
// channel starts unmuted at 0 dB with no delay and no link.
struct ProcessorFixture
{
    AppState state;
    RecordingSender sender;
    DeviceRecord *record = nullptr;

    explicit ProcessorFixture(quint8 model = 0x48, quint8 id = 1)
    {
        appState = &state;
        comCtrl = new CComCtrl;
        comCtrl->setFrameSender(&sender);
        record = addDeviceRecord(model, id);
        connectAsRead(record);
        for (int ch = 0; ch < DeviceRecord::channelCount; ++ch) {
            record->levels[ch] = {0, 400};
            record->delays[ch] = {};
            record->linkMask[ch] = ownLinkBit(ch);
        }
        state.curDevice = record;
        state.modelCode = model;
        state.deviceId = id;
    }
    ~ProcessorFixture()
    {
        delete comCtrl;
        comCtrl = nullptr;
        appState = nullptr;
        deviceList.clear();
    }
    ProcessorFixture(const ProcessorFixture &) = delete;
    ProcessorFixture &operator=(const ProcessorFixture &) = delete;

    // Whole frames sent with one command, in order.
    QList<QByteArray> frames(quint8 command) const
    {
        QList<QByteArray> result;
        for (const QByteArray &frame : sender.frames)
            if (Frame::command(frame) == command)
                result.append(frame);
        return result;
    }

    // Their payloads.
    QList<QByteArray> payloads(quint8 command) const
    {
        QList<QByteArray> result;
        for (const QByteArray &frame : frames(command))
            result.append(Frame::payload(frame));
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
