#pragma once

#include "AppState.h"
#include "CComCtrl.h"
#include "Commands.h"
#include "DeviceList.h"
#include "DeviceRecord.h"
#include "MessageBoxes.h"
#include "SimBus.h"
#include "SimHost.h"
#include "WaitMs.h"
#include "forsettcpip.h"

#include <QLineEdit>
#include <QtTest>

// A simulated processor at the other end of the application's own TCP link to 127.0.0.1: the TCP
// settings dialog connects it and the controller's link threads carry the frames both ways.
class SimOverviewFixture
{
public:
    explicit SimOverviewFixture(quint8 model = 0x48, quint8 id = 1)
        : model(model)
        , id(id)
    {
        appState = &state;
        comCtrl = &controller;
        MessageBoxes::setHandler([this](MessageBoxes::Kind, const QString &title, const QString &) {
            boxTitles << title;
            return false;
        });
        bus()->addProcessor(model, id);
        const quint16 port = host.listenTcp();
        QVERIFY(port != 0);
        tcpDialog = &tcp;
        tcp.findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("127.0.0.1"));
        tcp.findChild<QLineEdit *>(QStringLiteral("lineEdit_2"))->setText(QString::number(port));
        tcp.on_pushButton_ok_clicked();
        QCOMPARE(tcp.tcpConnected, quint8(1));
        tcp.linkMode = forsettcpip::TcpLink;
        state.linkType = 2;
        controller.connectToNetwork();
        QObject::connect(&controller, &CComCtrl::loadcurprogramdata,
                         [this](const QString &text) { state.curDevice->parseBlockReply(text); });

        record = addDeviceRecord(model, id);
        record->connected = 1;
        state.curDevice = record;
        state.modelCode = model;
        state.deviceId = id;
    }

    ~SimOverviewFixture()
    {
        // The link goes down before the simulator, as it would in the application.
        controller.shutdownLink(1000);
        tcp.linkMode = forsettcpip::NoLink;
        tcpDialog = nullptr;
        MessageBoxes::setHandler({});
        comCtrl = nullptr;
        appState = nullptr;
        deviceList.clear();
    }

    SimBus *bus() const { return host.bus(); }
    SimProcessor processor() const { return bus()->processor(model, id); }
    void updateProcessor(const std::function<void(SimProcessor &)> &change) { bus()->updateProcessor(model, id, change); }

    // Reads the processor's live settings into the record, block by block, and unpacks them.
    bool loadLiveSettings()
    {
        std::fill(std::begin(record->blockRead), std::end(record->blockRead), quint8(0));
        for (int b = 0; b < ProgramImage::blockCount; ++b)
            sendReadLiveBlock(b);
        for (int i = 0; i < 100 && !record->allBlocksRead(); ++i)
            waitMs(50);
        if (!record->allBlocksRead())
            return false;
        record->liveToSlot0();
        record->unpackImage();
        return true;
    }

    // Payloads of the requests with this command that reached the processor, in order.
    QList<QByteArray> payloads(quint8 command) const
    {
        QList<QByteArray> list;
        for (const SimRequest &request : bus()->requestsFor(command))
            list.append(request.payload());
        return list;
    }

    quint8 model;
    quint8 id;
    AppState state;
    CComCtrl controller;
    SimHost host;
    forsettcpip tcp;
    DeviceRecord *record = nullptr;
    QStringList boxTitles;
};
