#pragma once

#include "FrameSender.h"
#include "SetViewFixture.h"
#include "SimBus.h"
#include "SimHost.h"

#include <QApplication>
#include <QProgressDialog>
#include <QTcpSocket>
#include <QtTest>

// The settings view's world with a simulated processor on the other end of a TCP connection to
// 127.0.0.1: requests go out through the socket, replies come back through the controller while
// the view's waits process events.
class SimLinkFixture : public SetViewFixture, public FrameSender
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
        QObject::connect(&socket, &QTcpSocket::readyRead, &controller,
                         [this] { controller.dataReceived(socket.readAll()); });
        socket.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(socket.waitForConnected(2000));
        controller.setFrameSender(this);
        current().connected = 1;
    }

    ~SimLinkFixture() override
    {
        controller.setFrameSender(nullptr);
        // The link goes down before the simulator, as it would in the application.
        socket.disconnectFromHost();
        if (socket.state() != QAbstractSocket::UnconnectedState)
            socket.waitForDisconnected(1000);
    }

    bool canSend() const override { return socket.state() == QAbstractSocket::ConnectedState; }
    void queueBytes(const QByteArray &frame) override { socket.write(frame); }
    void sendWhole(const QByteArray &frame) override
    {
        socket.write(frame);
        wholeFrames.append(frame);
    }

    SimBus *bus() const { return host.bus(); }
    SimProcessor processor() const { return bus()->processor(model, id); }
    void updateProcessor(const std::function<void(SimProcessor &)> &change) { bus()->updateProcessor(model, id, change); }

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
    QTcpSocket socket;
    QList<QByteArray> wholeFrames;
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
