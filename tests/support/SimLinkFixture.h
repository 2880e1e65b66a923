#pragma once

#include "ConnectedRecord.h"
#include "Frame.h"
#include "MySerialPort.h"
#include "SetViewFixture.h"
#include "SimBus.h"
#include "SimHost.h"
#include "forsettcpip.h"

#include <QApplication>
#include <QLineEdit>
#include <QProgressDialog>
#include <QtTest>

// The settings view's world with a simulated processor at the other end of the application's
// own TCP link to 127.0.0.1: the TCP settings dialog connects it and the controller's link threads
// carry the frames, as after "TCP/IP" in the application.
class SimLinkFixture : public SetViewFixture
{
public:
    explicit SimLinkFixture(quint8 model = 0x48, quint8 id = 1)
        : SetViewFixture(model, id)
        , model(model)
        , id(id)
    {
        bus()->addProcessor(model, id);
        const quint16 port = host.listenTcp();
        QVERIFY(port != 0);
        tcpDialog = &m_tcpDialog;
        m_tcpDialog.ensureForm();
        m_tcpDialog.findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(QStringLiteral("127.0.0.1"));
        m_tcpDialog.findChild<QLineEdit *>(QStringLiteral("lineEdit_2"))->setText(QString::number(port));
        m_tcpDialog.on_pushButton_ok_clicked();
        QCOMPARE(m_tcpDialog.tcpConnected, quint8(1));
        m_tcpDialog.linkMode = forsettcpip::TcpLink;
        state.linkType = 2;
        controller.connectToNetwork();
        connectAsRead(&current());
    }

    ~SimLinkFixture()
    {
        // The link goes down before the simulator, as it would in the application.
        controller.setFrameSender(controller.serialPort);
        controller.shutdownLink(1000);
        m_tcpDialog.linkMode = forsettcpip::NoLink;
    }


    SimBus *bus() const { return host.bus(); }
    SimProcessor processor() const { return bus()->processor(model, id); }
    void updateProcessor(const std::function<void(SimProcessor &)> &change) { bus()->updateProcessor(model, id, change); }

    // The request frames with this command that reached the processor, in order.
    QList<QByteArray> requestFrames(quint8 command) const
    {
        QList<QByteArray> list;
        for (const SimRequest &request : bus()->requestsFor(command))
            list.append(request.bytes);
        return list;
    }

    // The frames the application sends this processor with these payloads.
    QList<QByteArray> framesFor(quint8 command, const QList<QByteArray> &payloads) const
    {
        QList<QByteArray> list;
        for (const QByteArray &payload : payloads)
            list.append(Frame::encode(Frame::requestSync, model, id, command, char(payload.size()) + payload,
                                      Frame::requestTrailer));
        return list;
    }

    // Payloads of the requests with this command that reached the processor, in order.
    QList<QByteArray> payloads(quint8 command) const
    {
        QList<QByteArray> list;
        for (const SimRequest &request : bus()->requestsFor(command))
            list.append(request.payload());
        return list;
    }

    // After every operation the busy cursor and the progress dialog are gone.
    static bool operationDisplayGone()
    {
        if (QGuiApplication::overrideCursor())
            return false;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QProgressDialog *>(widget) && widget->isVisible())
                return false;
        }
        return true;
    }

    quint8 model;
    quint8 id;
    SimHost host;

private:
    // Goes before the controller does: it stops the link threads that use it.
    forsettcpip m_tcpDialog;
};

// A program image whose every byte tells where it is and which program it belongs to.
inline ProgramImage patternedImage(int seed, const QByteArray &name = QByteArray())
{
    ProgramImage image;
    for (int i = 0; i < ProgramImage::size; ++i)
        image.bytes[size_t(i)] = quint8((i * 7 + seed * 31 + i / 64) & 0xFF);
    const QByteArray field = name.leftJustified(ImageLayout::nameLength, ' ', true);
    if (!name.isEmpty())
        std::copy(field.cbegin(), field.cend(), image.bytes.begin() + ImageLayout::name);
    return image;
}

inline QByteArray imageBytes(const ProgramImage &image)
{
    return QByteArray(reinterpret_cast<const char *>(image.bytes.data()), ProgramImage::size);
}
