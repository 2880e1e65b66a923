#pragma once

#include "SimLinkFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QByteArray>
#include <QTimer>

#include <functional>

// A request frame as the processor must receive it, written out here rather than built by the
// application's own code: sync, model, id, command, length, payload, checksum (id + command +
// length + payload, modulo 128) and trailer.
inline QByteArray expectedFrame(quint8 model, quint8 id, quint8 command, const QByteArray &payload)
{
    QByteArray frame = QByteArray::fromHex("b1b2b3");
    frame.append(char(model)).append(char(id)).append(char(command)).append(char(payload.size()));
    frame.append(payload);
    int sum = id + command + int(payload.size());
    for (char byte : payload)
        sum += quint8(byte);
    frame.append(char(sum % 128));
    frame.append(QByteArray::fromHex("a4a5a6"));
    return frame;
}

// A named widget of a dialog; a missing name is a fault of the form, not of the test.
template <class T>
T *child(QObject *parent, const QString &name)
{
    T *found = parent->findChild<T *>(name);
    if (!found)
        qFatal("no child %s", qPrintable(name));
    return found;
}

inline void click(QObject *dialog, const QString &name)
{
    child<QAbstractButton>(dialog, name)->click();
}

// Runs `inspect` on the modal dialog an action opens, then closes it, so a test can drive
// openers that run their dialog with exec().
inline void whenModalOpens(const std::function<void(QWidget *)> &inspect)
{
    QTimer::singleShot(0, [inspect] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        inspect(dialog);
        dialog->close();
    });
}
