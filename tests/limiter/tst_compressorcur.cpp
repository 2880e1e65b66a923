#include "CompressorCur.h"
#include "LimiterScale.h"
#include "PaintCounter.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace LimiterScale;

namespace {

bool isCurveGreen(const QColor &c)
{
    return c.green() > 150 && c.red() < 120 && c.blue() < 120;
}

// Green curve pixels in column x, inside the plot.
int greenRows(const QImage &image, int x)
{
    int rows = 0;
    for (int y = curveTop + 6; y < curveSize - 2; ++y)
        rows += isCurveGreen(image.pixelColor(x, y));
    return rows;
}

} // namespace

// The transfer curve on its own: handle hits, drags, signals, painting.
class TestCompressorCur : public QObject
{
    Q_OBJECT

private:
    // The widget as the limiter editor sets it up.
    void setUpAsEditor(CompressorCur &curve)
    {
        curve.setGeometry(0, 0, 285, 285);
        curve.setThresholdLimits(-20.0f, 20.0f);
        curve.setRatioHandleOn(true);
    }

private slots:
    void startsAsBuilt()
    {
        CompressorCur curve;
        QCOMPARE(curve.objectName(), QString("CompressorCur"));
        QCOMPARE(curve.size(), QSize(400, 300));
        QCOMPARE(curve.thresholdDb(), 10.0f);
        QCOMPARE(curve.minThreshold(), -20.0f);
        QCOMPARE(curve.maxThreshold(), 16.0f);
        QCOMPARE(curve.ratioIndex(), 0);
        QCOMPARE(curve.knee(), 0);
        QVERIFY(!curve.ratioHandleOn());
        QCOMPARE(curve.dragHandle(), int(CompressorCur::NoHandle));
    }

    // Press on each ratio's drawn handle and drag onto it: that ratio is chosen.
    void dragOnEachRatioHandleSelectsIt_data()
    {
        QTest::addColumn<float>("threshold");
        QTest::newRow("-20 dB") << -20.0f;
        QTest::newRow("0 dB") << 0.0f;
        QTest::newRow("+10 dB") << 10.0f;
    }
    void dragOnEachRatioHandleSelectsIt()
    {
        QFETCH(float, threshold);
        CompressorCur curve;
        setUpAsEditor(curve);
        curve.setThresholdDb(threshold);
        QSignalSpy moved(&curve, &CompressorCur::updateholdvalues);
        for (int target = 0; target < ratioCount; ++target) {
            // Handles one or two rows apart overlap; take the rows only this ratio's handle is
            // nearest to.
            const int y = ratioHandleY(threshold, target);
            if (ratioIndexForDrag(threshold, y) != target)
                continue;
            const int start = ratioHandleY(threshold, curve.ratioIndex());
            QTest::mousePress(&curve, Qt::LeftButton, {}, QPoint(curveRight, start));
            QCOMPARE(curve.dragHandle(), int(CompressorCur::RatioHandle));
            QTest::mouseMove(&curve, QPoint(curveRight, y));
            QCOMPARE(curve.ratioIndex(), target);
            QCOMPARE(curve.takeLastHandle(), int(CompressorCur::RatioHandle));
            QCOMPARE(curve.lastHandle(), int(CompressorCur::NoHandle));
            QTest::mouseRelease(&curve, Qt::LeftButton, {}, QPoint(curveRight, y));
            QCOMPARE(curve.dragHandle(), int(CompressorCur::NoHandle));
        }
        QVERIFY(moved.count() >= 6);
    }

    void thresholdDragFollowsPointer()
    {
        CompressorCur curve;
        setUpAsEditor(curve);
        QSignalSpy moved(&curve, &CompressorCur::updateholdvalues);
        QTest::mousePress(&curve, Qt::LeftButton, {}, QPoint(229, 54)); // edge of the handle
        QCOMPARE(curve.dragHandle(), int(CompressorCur::ThresholdHandle));
        QTest::mouseMove(&curve, QPoint(100, 100)); // above the 1:1 line: moved onto it
        QCOMPARE(curve.thresholdDb(), float(-160.0 / 9.0));
        QCOMPARE(curve.lastHandle(), int(CompressorCur::ThresholdHandle));
        QTest::mouseMove(&curve, QPoint(100, 280));
        QCOMPARE(curve.thresholdDb(), -20.0f);
        QTest::mouseMove(&curve, QPoint(270, 13));
        QCOMPARE(curve.thresholdDb(), 20.0f);
        QCOMPARE(moved.count(), 3);
        QTest::mouseRelease(&curve, Qt::LeftButton, {}, QPoint(270, 13));
        // With the widget's own upper limit a drag stops at +16 dB.
        CompressorCur own;
        own.setGeometry(0, 0, 285, 285);
        QTest::mousePress(&own, Qt::LeftButton, {}, QPoint(225, 58));
        QTest::mouseMove(&own, QPoint(270, 13));
        QCOMPARE(own.thresholdDb(), 16.0f);
    }

    void pressesThatGrabNothing()
    {
        CompressorCur curve;
        setUpAsEditor(curve);
        QSignalSpy moved(&curve, &CompressorCur::updateholdvalues);
        QTest::mouseMove(&curve, QPoint(100, 200)); // no button: nothing
        QTest::mousePress(&curve, Qt::LeftButton, {}, QPoint(231, 58)); // one column too far
        QCOMPARE(curve.dragHandle(), int(CompressorCur::NoHandle));
        QTest::mouseMove(&curve, QPoint(100, 200));
        QTest::mouseRelease(&curve, Qt::LeftButton, {}, QPoint(100, 200));
        QTest::mousePress(&curve, Qt::RightButton, {}, QPoint(225, 58));
        QCOMPARE(curve.dragHandle(), int(CompressorCur::NoHandle));
        QCOMPARE(moved.count(), 0);
        QCOMPARE(curve.thresholdDb(), 10.0f);

        // Without the ratio handle the right edge holds no handle.
        CompressorCur limiter;
        limiter.setGeometry(0, 0, 285, 285);
        QTest::mousePress(&limiter, Qt::LeftButton, {}, QPoint(270, 20));
        QCOMPARE(limiter.dragHandle(), int(CompressorCur::NoHandle));
    }

    void ratioHandleWinsOnTopOfThreshold()
    {
        CompressorCur curve;
        setUpAsEditor(curve);
        curve.setThresholdDb(20.0f);
        QTest::mousePress(&curve, Qt::LeftButton, {}, QPoint(270, 13));
        QCOMPARE(curve.dragHandle(), int(CompressorCur::RatioHandle));
        QTest::mouseMove(&curve, QPoint(270, 40));
        QCOMPARE(curve.ratioIndex(), 9);
    }

    // Painted only when something it shows changed; never continuously.
    void repaintsOnlyOnChange()
    {
        QWidget window;
        window.resize(300, 300);
        auto *curve = new CompressorCur(&window);
        setUpAsEditor(*curve);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        PaintCounter paints(curve);
        QTest::qWait(60);
        QCOMPARE(paints.count, 0);

        curve->setThresholdDb(10.0f);
        curve->setRatioIndex(0);
        curve->setKnee(0);
        curve->setRatioHandleOn(true);
        QTest::qWait(30);
        QCOMPARE(paints.count, 0);

        curve->setKnee(3);
        QTRY_COMPARE(paints.count, 1);
        curve->setRatioIndex(4);
        QTRY_COMPARE(paints.count, 2);
        curve->setThresholdDb(-3.5f);
        QTRY_COMPARE(paints.count, 3);

        // A drag over the same spot changes nothing after its first step.
        const QPoint handle = curvePoints(-3.5f, 4, true).threshold;
        QTest::mousePress(curve, Qt::LeftButton, {}, handle); // handle turns green
        QTRY_COMPARE(paints.count, 4);
        QTest::mouseMove(curve, QPoint(handle.x(), 180));
        QTRY_COMPARE(paints.count, 5);
        QTest::mouseMove(curve, QPoint(handle.x() - 3, 180));
        QTest::qWait(30);
        QCOMPARE(paints.count, 5);
    }

    // What is drawn: no curve for knee "OFF", the hard knee's two lines, a soft knee between.
    void drawsByKnee()
    {
        CompressorCur curve;
        setUpAsEditor(curve);
        curve.setThresholdDb(0.0f);
        curve.setRatioIndex(2); // 2:1, ratio point (270, 58)
        curve.setKnee(0);
        QImage off = curve.grab().toImage();
        QCOMPARE(greenRows(off, 90), 0);
        QVERIFY(!isCurveGreen(off.pixelColor(225, 80)));

        curve.setKnee(1);
        QImage hard = curve.grab().toImage();
        QVERIFY(greenRows(hard, 90) > 0);            // the 1:1 part at (90, 193)
        QVERIFY(isCurveGreen(hard.pixelColor(90, 193)));
        QVERIFY(isCurveGreen(hard.pixelColor(225, 80))); // the 2:1 part, halfway
        // Handles: red outlines at the threshold point and the ratio point.
        for (const QPoint &outline : {QPoint(176, 100), QPoint(268, 54)}) {
            const QColor c = hard.pixelColor(outline);
            QVERIFY2(c.red() > 200 && c.red() - c.green() > 80, qPrintable(c.name()));
        }

        curve.setKnee(6);
        QImage soft = curve.grab().toImage();
        QVERIFY(greenRows(soft, 90) > 0);
        QVERIFY(soft != hard);

    }
};

QTEST_MAIN(TestCompressorCur)
#include "tst_compressorcur.moc"
