#pragma once

#include "ProcessorFixture.h"
#include "SendThrottle.h"

#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QObject>
#include <QPushButton>
#include <QTest>

// A 4IN8OUT processor, id 1, selected and connected, whose frames land in a recording link.
using EditorFixture = ProcessorFixture;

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

// What the gain and delay view tests check alike.
namespace EditorTest {

// A per-channel widget's name: none for channel 1, "_N" for the others.
inline QString suffixed(const QString &base, int ch)
{
    return ch == 0 ? base : QStringLiteral("%1_%2").arg(base).arg(ch + 1);
}

inline QPushButton *channelButton(const QWidget *form, int ch)
{
    static const char *const names[12] = {"btnina", "btninb", "btninc", "btnind", "btnout1", "btnout2",
                                          "btnout3", "btnout4", "btnout5", "btnout6", "btnout7", "btnout8"};
    return form->findChild<QPushButton *>(QString::fromLatin1(names[ch]));
}

inline QList<int> checkedChannels(const QWidget *form)
{
    QList<int> checked;
    for (int ch = 0; ch < 12; ++ch)
        if (channelButton(form, ch)->isChecked())
            checked << ch;
    return checked;
}

// Shows the view as the active window, so its widgets can take the keyboard focus.
inline bool activate(QWidget *form)
{
    form->show();
    form->activateWindow();
    return QTest::qWaitForWindowActive(form);
}

inline void addModelRows()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QList<int>>("hidden");
    QTest::newRow("4IN8OUT") << 0 << QList<int>{};
    QTest::newRow("2IN6OUT") << 1 << QList<int>{2, 3, 10, 11};
    QTest::newRow("2IN4OUT") << 2 << QList<int>{2, 3, 8, 9, 10, 11};
}

// The strips ("<stripBase>N") and channel buttons of the hidden channels are hidden, the others not.
inline void verifyHiddenChannels(const QWidget *form, const QString &stripBase, const QList<int> &hidden)
{
    for (int ch = 0; ch < 12; ++ch) {
        const auto *strip = form->findChild<QWidget *>(stripBase + QString::number(ch + 1));
        QCOMPARE(strip->isHidden(), hidden.contains(ch));
        QCOMPARE(channelButton(form, ch)->isHidden(), hidden.contains(ch));
    }
}

// Hosts the view in the area as the main window does (the area then owns it) and asks to close it:
// the request only hides the view's sub-window.
inline void verifyCloseOnlyHides(QMdiArea &area, QWidget *view, QMdiSubWindow *&windowSlot)
{
    QMdiSubWindow *window = area.addSubWindow(view);
    windowSlot = window;
    area.show();
    window->show();
    QVERIFY(!view->close());
    QVERIFY(window->isHidden());
    QVERIFY(!view->isHidden());
}

} // namespace EditorTest
