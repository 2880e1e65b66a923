#pragma once

#include <QObject>

// One device operation at a time. While a search, connect, load, or a program, file, lock, copy,
// link or logo operation waits for the processor, waitMs keeps the event loop running, so the
// user could otherwise start a second operation or select another device in the middle of the
// first. An operation holds DeviceBusy for its whole run; entry points refuse to start while it is
// held, and controls that start operations or change the selection follow busyChanged().
//
//     if (DeviceBusy::isBusy())
//         return;
//     DeviceBusy::Hold hold;
class DeviceBusy : public QObject
{
    Q_OBJECT

public:
    static DeviceBusy *instance();
    static bool isBusy();

    // Holds the busy state for a scope; holds nest, so an operation may call another.
    class Hold
    {
    public:
        Hold();
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;
    };

signals:
    void busyChanged(bool busy);

private:
    DeviceBusy() = default;
    int m_depth = 0;
};
