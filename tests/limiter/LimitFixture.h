#pragma once

#include "CompressorCur.h"
#include "FormLimit.h"
#include "ProcessorFixture.h"
#include "SendThrottle.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <memory>

// A limiter editor on device 0x48 id 1, connected, its frames recorded instead of sent. The
// throttle is stepped by hand: one tick() is one 50 ms tick.
struct LimitFixture
{
    std::unique_ptr<ProcessorFixture> processor;
    AppState *state = nullptr;
    DeviceRecord *record = nullptr;
    FormLimit *view = nullptr;
    SendThrottle *throttle = nullptr;
    CompressorCur *curve = nullptr;

    void setUp()
    {
        processor = std::make_unique<ProcessorFixture>();
        state = &processor->state;
        record = processor->record;
        for (int ch = 0; ch < DeviceRecord::channelCount; ++ch)
            record->limiters[ch] = {0, 80, 2, 10, 1};
        view = new FormLimit;
        throttle = view->findChild<SendThrottle *>();
        curve = view->findChild<CompressorCur *>(QStringLiteral("Compwidget"));
    }

    void tearDown()
    {
        delete view;
        processor.reset();
    }

    RecordingSender &sender() const { return processor->sender; }

    template <typename T>
    T *widget(const QString &name) const
    {
        T *found = view->findChild<T *>(name);
        if (!found)
            qFatal("no widget %s", qPrintable(name));
        return found;
    }
    QSlider *slider(const QString &name) const { return widget<QSlider>(name); }
    QLineEdit *edit(const QString &name) const { return widget<QLineEdit>(name); }
    QPushButton *button(const QString &name) const { return widget<QPushButton>(name); }
    QComboBox *combo(const QString &name) const { return widget<QComboBox>(name); }

    QList<QByteArray> frames() const { return sender().frames; }

    // Ticks until nothing is pending (at most maxTicks); fails on a tick that sends two frames.
    // Returns the number of ticks.
    int drain(int maxTicks = 40)
    {
        int ticks = 0;
        while (throttle->hasPending() && ticks < maxTicks) {
            const int before = int(sender().frames.size());
            throttle->tick();
            if (sender().frames.size() - before > 1)
                qFatal("two frames in one tick");
            ++ticks;
        }
        return ticks;
    }

    // Wire code of each frame's channel, in order.
    QList<int> sentChannels() const
    {
        QList<int> codes;
        for (const QByteArray &frame : frames())
            codes << quint8(Frame::payload(frame).at(0));
        return codes;
    }
};
