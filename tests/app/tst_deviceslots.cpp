/*
 * Tests the device slots: the slot arrays in the shared appState, the records in deviceList, and
 * the DeviceSlots calls that fill, mark, shift and clear them. Every test starts from a fresh
 * AppState and an empty deviceList, with curDevice on a placeholder record that the DeviceSlots
 * object is also built on. The label helpers are checked as a round trip. The add, remove and
 * clear tests then read back slot labels, flags and records. The last test draws a slot button
 * with the application's style sheet and measures the contrast of its label against the key.
 */
#include "AppState.h"
#include "ContrastRatio.h"
#include "DeviceList.h"
#include "DeviceRecord.h"
#include "DeviceSlots.h"
#include "FormChTool.h"
#include "OrvantaResources.h"

#include <QPushButton>
#include <QtTest>
#include <limits>
#include <memory>

// The device-list slots and the records behind them, and how the list draws a slot.
class DeviceSlotsTest : public QObject
{
    Q_OBJECT

private slots:
    // Orders the fixture: appState must exist before curDevice is set on it, and the placeholder
    // is both the current record and the one DeviceSlots falls back to.
    void init();
    void cleanup();

    void labels_data();
    void labels();
    void unknownLabelReadsNothing();
    void editChannelFitsModel_data();
    void editChannelFitsModel();

    void addByHandTakesLowestFreeId();
    void addByHandIntoFullListChangesNothing();
    void addFoundMarksExistingSlot();
    void addFoundIgnoresUnknownModel();
    void addFoundWithoutFreeSlotMakesNoRecord();

    void removeRefusesFoundOrOnlineSlot();
    void removeClosesGapWithFlags();
    void removeCurrentRecordFallsBackToPlaceholder();

    void clearKeepsOnlineSlotsInOrder();
    void clearCurrentRecordFallsBackToPlaceholder();

    void slotLabelReadsOnItsKey_data();
    void slotLabelReadsOnItsKey();

private:
    // Lists each (model, id) as a found device.
    void listDevices(std::initializer_list<std::pair<quint8, quint8>> devices);
    QStringList usedLabels() const;

    // Owned here so its address stays fixed for the whole test; the fallback tests compare
    // curDevice against this exact pointer.
    std::unique_ptr<DeviceRecord> placeholder;
    std::unique_ptr<DeviceSlots> deviceSlots;
};

void DeviceSlotsTest::init()
{
    appState = new AppState;
    placeholder = std::make_unique<DeviceRecord>();
    appState->curDevice = placeholder.get();
    deviceSlots = std::make_unique<DeviceSlots>(placeholder.get());
}

void DeviceSlotsTest::cleanup()
{
    // Runs in reverse of init: the DeviceSlots object holding the placeholder pointer goes first
    // and the placeholder last. Clearing deviceList keeps records from leaking into the next test.
    deviceSlots.reset();
    delete appState;
    appState = nullptr;
    deviceList.clear();
    placeholder.reset();
}

void DeviceSlotsTest::listDevices(std::initializer_list<std::pair<quint8, quint8>> devices)
{
    // A failing QVERIFY returns only from this helper, so the calling test runs on but is already
    // marked failed.
    for (const auto &[model, id] : devices)
        QVERIFY(deviceSlots->addFound(model, id) >= 0);
}

QStringList DeviceSlotsTest::usedLabels() const
{
    // Skips unused slots and keeps slot order, so a gap left by a removal would show up as a
    // different list.
    QStringList labels;
    for (int i = 0; i < DeviceSlots::count; ++i)
        if (appState->slotUsed[i])
            labels << appState->slotLabel[i];
    return labels;
}

void DeviceSlotsTest::labels_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("label");
    // The id is written as two lowercase hex digits after the model name: 10 gives "0a", 32 gives
    // "20", 3 gives "03".
    QTest::newRow("4IN8OUT id 10") << 0x48 << 10 << "4IN8OUT:0a";
    QTest::newRow("4IN8OUT id 32") << 0x48 << 32 << "4IN8OUT:20";
    QTest::newRow("2IN6OUT id 3") << 0x26 << 3 << "2IN6OUT:03";
    QTest::newRow("2IN4OUT id 1") << 0x24 << 1 << "2IN4OUT:01";
}

void DeviceSlotsTest::labels()
{
    QFETCH(int, model);
    QFETCH(int, id);
    QFETCH(QString, label);
    QCOMPARE(deviceLabel(quint8(model), quint8(id)), label);
    quint8 readModel = 0;
    quint8 readId = 0;
    // Parsing the expected label must give back the model and id it was built from.
    QVERIFY(parseDeviceLabel(label, &readModel, &readId));
    QCOMPARE(int(readModel), model);
    QCOMPARE(int(readId), id);
}

void DeviceSlotsTest::unknownLabelReadsNothing()
{
    // Sentinels preset here show that a failed parse writes neither output.
    quint8 model = 0x11;
    quint8 id = 0x22;
    QVERIFY(!parseDeviceLabel(QStringLiteral("Korrin8:00"), &model, &id));
    QVERIFY(!parseDeviceLabel(QString(), &model, &id));
    QCOMPARE(int(model), 0x11);
    QCOMPARE(int(id), 0x22);
}

void DeviceSlotsTest::editChannelFitsModel_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("fitted");
    // Channels 1 to 4 are inputs and 5 upward are outputs, as the row names show. A channel the
    // model lacks becomes 2 if it is an input and 5 if it is an output, so 2IN6OUT keeps 10 but
    // moves 11 to 5. Channels the model has are kept.
    QTest::newRow("2IN4OUT OUT6") << 0x24 << 10 << 5;
    QTest::newRow("2IN4OUT IN-D") << 0x24 << 4 << 2;
    QTest::newRow("2IN4OUT OUT4") << 0x24 << 8 << 8;
    QTest::newRow("2IN6OUT OUT6") << 0x26 << 10 << 10;
    QTest::newRow("2IN6OUT OUT7") << 0x26 << 11 << 5;
    QTest::newRow("2IN6OUT IN-C") << 0x26 << 3 << 2;
    QTest::newRow("4IN8OUT keeps all") << 0x48 << 12 << 12;
    QTest::newRow("4IN8OUT IN-D") << 0x48 << 4 << 4;
}

void DeviceSlotsTest::editChannelFitsModel()
{
    QFETCH(int, model);
    QFETCH(int, channel);
    QFETCH(int, fitted);
    QCOMPARE(fitEditChannel(channel, quint8(model)), fitted);
}

void DeviceSlotsTest::addByHandTakesLowestFreeId()
{
    // Ids 1 and 2 already have records, so the first hand addition must take id 3 and the next one
    // id 4. Another model starts again at 1.
    addDeviceRecord(0x48, 1);
    addDeviceRecord(0x48, 2);
    QCOMPARE(deviceSlots->addByHand(0x48), 0);
    QCOMPARE(appState->slotLabel[0], QStringLiteral("4IN8OUT:03"));
    QVERIFY(hasDeviceRecord(0x48, 3));
    QCOMPARE(deviceSlots->addByHand(0x48), 1);
    QCOMPARE(appState->slotLabel[1], QStringLiteral("4IN8OUT:04"));
    QCOMPARE(deviceSlots->addByHand(0x24), 2);
    QCOMPARE(appState->slotLabel[2], QStringLiteral("2IN4OUT:01"));
    QCOMPARE(deviceSlots->addedCount(), 3);
    // Adding by hand puts both edit channels back at 1.
    QCOMPARE(appState->geqEditChannel, 1);
    QCOMPARE(appState->peqEditChannel, 1);
    // A hand addition is neither found nor online.
    QCOMPARE(int(appState->slotFound[0]) + appState->slotOnline[0], 0);
}

void DeviceSlotsTest::addByHandIntoFullListChangesNothing()
{
    for (int i = 0; i < DeviceSlots::count; ++i)
        QCOMPARE(deviceSlots->addByHand(0x26), i);
    const int records = deviceList.size();
    // With every slot taken, -1 comes back and no record is made.
    QCOMPARE(deviceSlots->addByHand(0x26), -1);
    QCOMPARE(deviceList.size(), records);
    QCOMPARE(deviceSlots->addedCount(), DeviceSlots::count);
}

void DeviceSlotsTest::addFoundMarksExistingSlot()
{
    QCOMPARE(deviceSlots->addByHand(0x48), 0);
    QCOMPARE(deviceSlots->addByHand(0x26), 1);
    QCOMPARE(int(appState->slotFound[1]), 0);
    // The label 2IN6OUT:01 already sits in slot 1, so the found device only sets that slot's found
    // flag and adds no record.
    QCOMPARE(deviceSlots->addFound(0x26, 1), 1);
    QCOMPARE(int(appState->slotFound[1]), 1);
    QCOMPARE(deviceList.size(), 2);

    QCOMPARE(deviceSlots->addFound(0x24, 7), 2);
    QCOMPARE(appState->slotLabel[2], QStringLiteral("2IN4OUT:07"));
    QCOMPARE(int(appState->slotFound[2]), 1);
    QVERIFY(hasDeviceRecord(0x24, 7));
    QCOMPARE(deviceSlots->addedCount(), 2); // a found device is no hand addition
}

void DeviceSlotsTest::addFoundIgnoresUnknownModel()
{
    // 0x33 is none of the known models, so nothing is listed or recorded.
    QCOMPARE(deviceSlots->addFound(0x33, 4), -1);
    QCOMPARE(deviceList.size(), 0);
    QCOMPARE(int(appState->slotUsed[0]), 0);
}

void DeviceSlotsTest::addFoundWithoutFreeSlotMakesNoRecord()
{
    for (int i = 0; i < DeviceSlots::count; ++i)
        deviceSlots->addByHand(0x48);
    // The found device must not leave a record behind when no slot is free for it.
    QCOMPARE(deviceSlots->addFound(0x26, 5), -1);
    QVERIFY(!hasDeviceRecord(0x26, 5));
}

void DeviceSlotsTest::removeRefusesFoundOrOnlineSlot()
{
    listDevices({{0x48, 1}, {0x26, 2}});
    // Both slots came in found; slot 1 is now online but not found, so each slot is protected by a
    // different flag.
    appState->slotFound[1] = 0;
    appState->slotOnline[1] = 1;
    QVERIFY(!deviceSlots->remove(0)); // found
    QVERIFY(!deviceSlots->remove(1)); // online
    QCOMPARE(usedLabels(), QStringList({"4IN8OUT:01", "2IN6OUT:02"}));
    QCOMPARE(deviceList.size(), 2);
}

void DeviceSlotsTest::removeClosesGapWithFlags()
{
    // Trace: slots 0 to 2 are found; slot 1 loses found, and slot 2 becomes online. Removing slot
    // 1 shifts slot 2 down with its flags (found 1, online 1) and leaves slot 2 empty and offline.
    listDevices({{0x48, 1}, {0x48, 2}, {0x24, 3}});
    appState->slotFound[1] = 0;
    appState->slotOnline[2] = 1;
    QVERIFY(deviceSlots->remove(1));
    QCOMPARE(usedLabels(), QStringList({"4IN8OUT:01", "2IN4OUT:03"}));
    QCOMPARE(int(appState->slotFound[1]), 1);
    QCOMPARE(int(appState->slotOnline[1]), 1);
    QCOMPARE(int(appState->slotUsed[2]), 0);
    QCOMPARE(int(appState->slotOnline[2]), 0);
    QVERIFY(!hasDeviceRecord(0x48, 2));
    // All three slots were found devices, so the hand-addition count is still 0.
    QCOMPARE(deviceSlots->addedCount(), 0);
}

void DeviceSlotsTest::removeCurrentRecordFallsBackToPlaceholder()
{
    QCOMPARE(deviceSlots->addByHand(0x26), 0);
    appState->modelCode = 0x26;
    appState->deviceId = 1;
    // Makes the slot's record the current one before it is removed.
    appState->curDevice = findDeviceRecord(0x26, 1);
    QVERIFY(deviceSlots->remove(0));
    QCOMPARE(appState->curDevice, placeholder.get());
    // deviceId is reset along with curDevice.
    QCOMPARE(int(appState->deviceId), 0);
    QCOMPARE(deviceList.size(), 0);
}

void DeviceSlotsTest::clearKeepsOnlineSlotsInOrder()
{
    // Trace: five found slots. Slot 1 is online; slot 3 is online but not found. Only online slots
    // survive: slot 1 moves to 0 and slot 3 moves to 1, each with its flags. Being found alone
    // does not keep a slot.
    listDevices({{0x48, 1}, {0x48, 2}, {0x26, 3}, {0x24, 4}, {0x48, 5}});
    appState->slotOnline[1] = 1;
    appState->slotOnline[3] = 1;
    appState->slotFound[3] = 0;
    deviceSlots->clearOffline();
    QCOMPARE(usedLabels(), QStringList({"4IN8OUT:02", "2IN4OUT:04"}));
    QCOMPARE(int(appState->slotOnline[0]), 1);
    QCOMPARE(int(appState->slotFound[0]), 1);
    QCOMPARE(int(appState->slotOnline[1]), 1);
    QCOMPARE(int(appState->slotFound[1]), 0);
    for (int i = 2; i < DeviceSlots::count; ++i) {
        QCOMPARE(int(appState->slotUsed[i]), 0);
        QCOMPARE(int(appState->slotOnline[i]), 0);
        QCOMPARE(int(appState->slotFound[i]), 0);
    }
    // Only the records of the kept slots remain.
    QCOMPARE(deviceList.size(), 2);
    QVERIFY(hasDeviceRecord(0x48, 2));
    QVERIFY(hasDeviceRecord(0x24, 4));
}

void DeviceSlotsTest::clearCurrentRecordFallsBackToPlaceholder()
{
    listDevices({{0x48, 1}, {0x26, 3}});
    appState->modelCode = 0x26;
    appState->deviceId = 3;
    // The current record belongs to a slot that is neither online nor protected, so clearing
    // deletes it out from under curDevice.
    appState->curDevice = findDeviceRecord(0x26, 3);
    deviceSlots->clearOffline();
    QCOMPARE(appState->curDevice, placeholder.get());
    QCOMPARE(int(appState->deviceId), 0);
    QCOMPARE(deviceList.size(), 0);
    QVERIFY(usedLabels().isEmpty());
}

void DeviceSlotsTest::slotLabelReadsOnItsKey_data()
{
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("online");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("hue");
    // Each state is checked with the button both unchecked and checked. The hues are 240 for in
    // use only, 180 for found and 120 for online.
    for (const bool checked : {false, true}) {
        const char *key = checked ? "chosen" : "at rest";
        QTest::addRow("in use, not found, %s", key) << false << false << checked << 240;
        QTest::addRow("found, %s", key) << true << false << checked << 180;
        QTest::addRow("online, %s", key) << true << true << checked << 120;
    }
}

// The slot's state colours its label, which must read on the key's picture: at least 3 : 1
// against every pixel of the key around the label, in the hue the state is known by.
void DeviceSlotsTest::slotLabelReadsOnItsKey()
{
    QFETCH(bool, found);
    QFETCH(bool, online);
    QFETCH(bool, checked);
    QFETCH(int, hue);

    QWidget window;
    // Gives the button the application's look; without the style sheet the grab would show the
    // default style.
    window.setStyleSheet(OrvantaResources::styleSheet());
    auto *list = new FormChTool(&window);
    appState->slotUsed[0] = 1;
    // Fills slot 0 directly in appState, without DeviceSlots, so only the drawing is tested.
    appState->slotLabel[0] = deviceLabel(0x48, 10);
    appState->slotFound[0] = found;
    appState->slotOnline[0] = online;
    list->refreshguibtns(34);
    QPushButton *button = list->slotButton(0);
    button->setChecked(checked);
    window.ensurePolished();

    // Two grabs that differ only in the text: every pixel that changes belongs to the label.
    const QImage labelled = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    button->setText(QString());
    const QImage key = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(labelled.size(), key.size());

    // The label's colour is the one most of its pixels have: only its edges blend with the key.
    QHash<QRgb, int> labelColours;
    QRect labelBox;
    for (int y = 0; y < key.height(); ++y)
        for (int x = 0; x < key.width(); ++x)
            if (labelled.pixel(x, y) != key.pixel(x, y)) {
                ++labelColours[labelled.pixel(x, y)];
                // Grows to the smallest rectangle covering every changed pixel.
                labelBox |= QRect(x, y, 1, 1);
            }
    QVERIFY2(!labelColours.isEmpty(), "the label is not drawn");
    // On a tie, the colour first in hash iteration order is kept.
    QRgb mostUsed = labelColours.constBegin().key();
    for (auto it = labelColours.constBegin(); it != labelColours.constEnd(); ++it)
        if (it.value() > labelColours.value(mostUsed))
            mostUsed = it.key();
    const QColor text = QColor::fromRgb(mostUsed);
    // QColor::hue gives -1 for a grey, which is more than 10 away from every hue tested, so a grey
    // label fails.
    QVERIFY2(qAbs(text.hue() - hue) <= 10, qPrintable(text.name()));

    // Starts at the largest double so the first pixel looked at sets the worst case.
    double worst = std::numeric_limits<double>::max();
    QColor worstKey;
    // Widens the label's box by 2 pixels on each side, clipped to the image, so the key just
    // around the glyphs is measured too.
    const QRect around = labelBox.adjusted(-2, -2, 2, 2).intersected(key.rect());
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x) {
            const QColor behind = QColor::fromRgb(key.pixel(x, y));
            if (contrastRatio(text, behind) < worst) {
                worst = contrastRatio(text, behind);
                worstKey = behind;
            }
        }
    // The message names the text colour, the worst key colour and the ratio to two decimals.
    QVERIFY2(worst >= 3.0, qPrintable(QStringLiteral("%1 on %2: %3 : 1").arg(text.name(), worstKey.name()).arg(worst, 0, 'f', 2)));
}

QTEST_MAIN(DeviceSlotsTest)
#include "tst_deviceslots.moc"
