/*
 * Drives the main overview form against a simulated processor reached through SimLinkFixture. Each
 * test starts from init, which writes mutes, routes, a phase flag and a bypass byte into the
 * processor's live image. It then reads all blocks back into the shared device record, and only
 * after that builds and refreshes the view. The tests either read the widgets, or click buttons
 * and check both the requests logged on the simulated bus and the processor's image, then load
 * again to see that the readback shows the same. cleanup deletes the view before the fixture that
 * holds the record.
 */
#include "SimLinkFixture.h"

#include "Commands.h"
#include "FormMainView.h"
#include "OrvantaResources.h"
#include "ReplyWindow.h"
#include "RouteLines.h"
#include "WaitMs.h"

#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

using namespace ImageLayout;

// The overview against a simulated processor: what it shows after a load, and what its clicks do
// to the processor's live settings.
class TestOverviewSim : public QObject
{
    Q_OBJECT

private:
    // Created in init and deleted in cleanup, so every test starts from a fresh processor and
    // record.
    SimLinkFixture *fx = nullptr;
    FormMainView *view = nullptr;

    // Both helpers look a widget up by object name among the view's descendants.
    QPushButton *button(const QString &name) const { return view->findChild<QPushButton *>(name); }
    QLabel *label(const QString &name) const { return view->findChild<QLabel *>(name); }

    // Reads the processor's live settings into the record, block by block, and unpacks them.
    bool loadLiveSettings()
    {
        DeviceRecord *record = fx->record;
        // Clears every block's read flag so the wait below counts only replies to this round of
        // requests; flags left from an earlier load would end the wait at once.
        std::fill(std::begin(record->blockRead), std::end(record->blockRead), quint8(0));
        ReplyWindow blocks;
        for (int b = 0; b < ProgramImage::blockCount; ++b) {
            // Each block's read is registered as an expected reply before its request goes out.
            blocks.expect({CMD_READ_BLOCK, b});
            sendReadLiveBlock(b);
        }
        // Polls at most 100 times with 50 ms pauses, about five seconds, then reports failure.
        for (int i = 0; i < 100 && !record->allBlocksRead(); ++i)
            waitMs(50);
        if (!record->allBlocksRead())
            return false;
        // The read bytes go to slot 0 before unpacking, and 0 is the argument the tests pass to
        // updatemainview.
        record->liveToSlot0();
        record->unpackImage();
        return true;
    }

private slots:
    void init()
    {
        fx = new SimLinkFixture;
        fx->updateProcessor([](SimProcessor &p) {
            ProgramImage &live = p.liveImage();
            // Clears all level bytes first so that only the two channels set below read as muted.
            // Channels 0 to 3 are the inputs and 4 onward the outputs, so level(6) is OUT3.
            for (int c = 0; c < DeviceRecord::channelCount; ++c)
                live.bytes[level(c)] = 0;
            live.bytes[level(1)] = 1;      // IN-B muted
            live.bytes[level(6)] = 1;      // OUT3 muted
            // Each output's route byte is a mask with IN-A at 0x08 down to IN-D at 0x01, so 0x05
            // is 0x04 plus 0x01.
            live.bytes[routes + 0] = 0x08; // OUT1 <- IN-A
            live.bytes[routes + 1] = 0x05; // OUT2 <- IN-B, IN-D
            live.bytes[routes + 3] = 0x00; // OUT4 unrouted
            live.bytes[phase + 1] = 1;     // OUT2 inverted
            live.bytes[bypass + 4] = 0x11; // OUT1 with both EQs bypassed
        });
        // A failed load fails the test here, before any view exists.
        QVERIFY(loadLiveSettings());
        view = new FormMainView;
        // The checks rely on both refreshes; the same pair runs again after the readback in
        // clicksReachTheProcessor.
        view->updatemainview(0);
        view->updatemetubtn();
    }
    void cleanup()
    {
        delete view;
        view = nullptr;
        delete fx;
        fx = nullptr;
    }

    void showsTheLoadedSettings()
    {
        // Route labels spell the masks from init: 0x08 gives "A   ", 0x05 gives " B D" and 0x00
        // gives "Off".
        QCOMPARE(label("labelout1")->text(), QStringLiteral("A   "));
        QCOMPARE(label("labelout2")->text(), QStringLiteral(" B D"));
        QCOMPARE(label("labelout4")->text(), QStringLiteral("Off"));
        QCOMPARE(button("btnoutD_2")->styleSheet(), QStringLiteral("background-image:url(:/buttons/skin/outd.png);"));
        // The btnlimitinon buttons carry the phase state: OUT2 was inverted in init, OUT1 was not.
        QVERIFY(button("btnlimitinon_2")->isChecked());
        QVERIFY(!button("btnlimitinon")->isChecked());
        QCOMPARE(button("btninmute1_3")->styleSheet(), QStringLiteral("background-image:url(:/buttons/skin/inmuteon.png);"));
        QCOMPARE(button("btnoutmute_3")->styleSheet(), QStringLiteral("background-image:url(:/buttons/skin/inmuteon.png);"));
        QCOMPARE(button("btnoutmute")->styleSheet(), QStringLiteral("background-image:url(:/buttons/skin/inmenudef.png);"));
        // Both EQ-bypass labels take this colour for the bypass byte 0x11 written for OUT1 in
        // init.
        QCOMPARE(label("geqbypass_5")->styleSheet(), QStringLiteral("color: rgb(152,176, 255);"));
        QCOMPARE(label("peqbypass_5")->styleSheet(), QStringLiteral("color: rgb(152,176, 255);"));
        QVERIFY(view->findChild<QWidget *>(QStringLiteral("widgetlockback"))->isHidden());
    }

    void clicksReachTheProcessor()
    {
        // Clears the bus log so the count below covers only the four clicks, one request each.
        fx->bus()->clearLog();
        // OUT1's gain word is read before the clicks because the mute request carries it.
        const int gainWord = fx->record->levels[4].gain;
        button("btnoutmute")->click();    // OUT1 muted
        button("btnoutC")->click();       // OUT1 <- IN-A, IN-C
        button("btnlimitinon_3")->click(); // OUT3 inverted
        button("btnoutB_2")->click();     // OUT2 loses IN-B

        // QTRY_COMPARE keeps polling until the simulated bus has logged four requests or its
        // timeout passes.
        QTRY_COMPARE(fx->bus()->requestCount(), 4);
        for (const SimRequest &request : fx->bus()->requests())
            QVERIFY2(request.valid, qPrintable(request.error));
        // Payloads start with 0x10 plus the output index, so 0x10 is OUT1. The mute request then
        // has 0x01 and the gain word low byte first, so a word 0x1234 adds the bytes 34 12.
        QCOMPARE(fx->payloads(CMD_GAIN),
                 QList<QByteArray>{QByteArray::fromHex("1001") + char(gainWord & 0xFF) + char(gainWord >> 8)});
        // In click order: OUT1 gets mask 0x0A (A and C), and OUT2 keeps only D, 0x01.
        QCOMPARE(fx->payloads(CMD_ROUTING), (QList<QByteArray>{QByteArray::fromHex("100a"), QByteArray::fromHex("1101")}));
        QCOMPARE(fx->payloads(CMD_PHASE), QList<QByteArray>{QByteArray::fromHex("1201")});

        // A copy of the processor's live image after it has applied the requests.
        const ProgramImage live = fx->processor().liveImage();
        QCOMPARE(live.bytes[level(4)], quint8(1));
        QCOMPARE(live.bytes[routes + 0], quint8(0x0A));
        QCOMPARE(live.bytes[routes + 1], quint8(0x01));
        QCOMPARE(live.bytes[phase + 2], quint8(1));

        // Reading the processor back gives what the overview shows.
        QVERIFY(loadLiveSettings());
        view->updatemainview(0);
        view->updatemetubtn();
        // "A C " is mask 0x0A read back; OUT2's "   D" is 0x01.
        QCOMPARE(label("labelout1")->text(), QStringLiteral("A C "));
        QCOMPARE(label("labelout2")->text(), QStringLiteral("   D"));
        QVERIFY(button("btnlimitinon_3")->isChecked());
        QCOMPARE(button("btnoutmute")->styleSheet(), QStringLiteral("background-image:url(:/buttons/skin/inmuteon.png);"));
        // fx->boxes is still empty after the clicks and the readback.
        QVERIFY(fx->boxes.isEmpty());
    }

    // The overview as the application shows it, skinned by the style sheet. ORVANTA_SHOT_DIR, when
    // set, receives the pictures for a look by eye.
    void rendersWithTheSkin_data()
    {
        // Only row 0 expects the route dot drawn; under the other lock values the dot's pixel has
        // another colour.
        QTest::addColumn<int>("lockState");
        QTest::newRow("unlocked") << 0;
        QTest::newRow("change only") << 1;
        QTest::newRow("everything") << 4;
    }
    void rendersWithTheSkin()
    {
        QFETCH(int, lockState);
        // The skinned sheet and the fixed size place the lines widget where the offset below
        // expects it.
        view->setStyleSheet(OrvantaResources::styleSheet());
        view->resize(919, 605);
        // Set in the record before updatemainview, which the grabbed picture then reflects.
        fx->record->lockState = quint8(lockState);
        view->updatemainview(0);
        const QImage shot = view->grab().toImage();
        const QString dir = qEnvironmentVariable("ORVANTA_SHOT_DIR");
        // Saving happens only when the variable is set, and a failed save fails the test.
        if (!dir.isEmpty())
            QVERIFY(shot.save(QDir(dir).filePath(QStringLiteral("overview-lock%1.png").arg(lockState))));

        // Where the lines widget sits in the view: IN-A's route into OUT1 ends in its colour,
        // drawn above the output strip.
        const RouteLines::Route route = RouteLines::route(0, 0);
        // endDot is in the lines widget's own coordinates, and (344, 30) moves it into the view.
        // For IN-A to OUT1 the dot QRect(119, 5, 9, 5) has centre (123, 7), so pixel (467, 37) is
        // read.
        const QPoint endDot = route.endDot.center() + QPoint(344, 30);
        const QColor dot = shot.pixelColor(endDot);
        // Unlocked, the dot shows IN-A's colour; under either lock value that pixel differs.
        if (lockState == 0)
            QCOMPARE(dot, RouteLines::inputColour(0));
        else
            QVERIFY(dot != RouteLines::inputColour(0));
    }
};

QTEST_MAIN(TestOverviewSim)
#include "tst_overviewsim.moc"
