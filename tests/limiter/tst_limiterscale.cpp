/*
 * Checks the limiter's arithmetic without any widget: the threshold step scale and its text, the
 * ratio table, the parsing of typed values, and the pixel geometry of the transfer curve with the
 * inverse mappings a drag uses. Every slot calls functions of the LimiterScale namespace directly,
 * and no slot keeps state for another. The curve and drag cases share one frame in which 0 dB sits
 * at (180, 103) and each dB moves 4.5 pixels, so forward and inverse checks can be read against
 * each other.
 */
#include "LimiterScale.h"

#include <QTest>

using namespace LimiterScale;

// The limiter's numbers without any widget: threshold scale, ratio list, typed values and the
// geometry of the transfer curve.
class TestLimiterScale : public QObject
{
    Q_OBJECT

private slots:
    // Each threshold step is half a dB up from -20 dBu, so step 41 is -20 + 41 × 0.5 = 0.5; the
    // text keeps one decimal and the unit follows with no blank.
    void thresholdScale_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<float>("level");
        QTest::addColumn<QString>("text");
        QTest::newRow("bottom") << 0 << -20.0f << "-20.0dBu";
        QTest::newRow("half step") << 1 << -19.5f << "-19.5dBu";
        QTest::newRow("zero") << 40 << 0.0f << "0.0dBu";
        QTest::newRow("above zero") << 41 << 0.5f << "0.5dBu";
        QTest::newRow("top") << 80 << 20.0f << "20.0dBu";
        // A byte from the device beyond the scale is drawn at its end.
        QTest::newRow("beyond") << 200 << 20.0f << "20.0dBu";
    }
    void thresholdScale()
    {
        QFETCH(int, step);
        QFETCH(float, level);
        QFETCH(QString, text);
        QCOMPARE(thresholdLevel(step), level);
        QCOMPARE(thresholdText(step), text);
    }

    void ratioList()
    {
        const QStringList texts = {"1.2:1", "1.5:1", "2:1", "3:1", "4:1",
                                   "6:1", "10:1", "20:1", "40:1", "128:1"};
        // The slopes are the reciprocals of the ratios listed above, e.g. 1 / 1.2 = 0.8333333 and
        // 1 / 128 = 0.0078125.
        const float slopes[] = {0.8333333f, 0.6666667f, 0.5f,  0.33333334f, 0.25f,
                                0.16666667f, 0.1f,      0.05f, 0.025f,      0.0078125f};
        for (int k = 0; k < ratioCount; ++k) {
            QCOMPARE(ratioText(k), texts[k]);
            QCOMPARE(ratioSlope(k), slopes[k]);
        }
        // Past the ten entries the text is empty while the slope stays at the last entry, 128:1,
        // so an index beyond the table still yields a curve.
        QCOMPARE(ratioText(10), QString());
        QCOMPARE(ratioSlope(12), 0.0078125f);
        QCOMPARE(kneeNames(), (QStringList{"OFF", "H-KN", "S-KN1", "S-KN2", "S-KN3", "S-KN4", "S-KN5"}));
        QCOMPARE(attackText(10), QString("10ms"));
        // Release steps are 50 ms each, so step 5 reads 5 × 50 = 250ms, while an attack step is
        // one millisecond.
        QCOMPARE(releaseText(5), QString("250ms"));
    }

    // Typed text: numbers with or without their unit, clamped into range; anything else refused.
    void typedValues_data()
    {
        QTest::addColumn<int>("param");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected"); // -1: refused
        QTest::newRow("attack with unit") << int(Attack) << "35ms" << 35;
        QTest::newRow("attack unit apart") << int(Attack) << " 35 ms " << 35;
        QTest::newRow("attack bare") << int(Attack) << "35" << 35;
        // The unit must be lower case and follow the number; blanks around the number and the unit
        // are accepted, but not inside the number.
        QTest::newRow("attack unit upper case") << int(Attack) << "35MS" << -1;
        QTest::newRow("attack unit mixed case") << int(Attack) << "35Ms" << -1;
        QTest::newRow("attack unit before") << int(Attack) << "ms35" << -1;
        // Attack clamps into 1 to 100 ms: 150 becomes 100 and -7 becomes 1.
        QTest::newRow("attack above") << int(Attack) << "150" << 100;
        QTest::newRow("attack negative") << int(Attack) << "-7" << 1;
        QTest::newRow("attack letters") << int(Attack) << "abc" << -1;
        QTest::newRow("attack empty") << int(Attack) << "" << -1;
        QTest::newRow("attack split digits") << int(Attack) << "3 5" << -1;
        // A number too large for a double is refused, whereas for the threshold 1e300 still parses
        // and clamps to the top step.
        QTest::newRow("attack overflow") << int(Attack) << "1e400" << -1;
        QTest::newRow("attack nan") << int(Attack) << "nan" << -1;
        // Release divides milliseconds by 50 and truncates: 275 / 50 = 5.5 gives 5, 49 gives 0 and
        // clamps up to 1, and 5000 caps at 20.
        QTest::newRow("release truncates to 50 ms") << int(Release) << "275" << 5;
        QTest::newRow("release below a unit") << int(Release) << "49" << 1;
        QTest::newRow("release top") << int(Release) << "1000ms" << 20;
        QTest::newRow("release above") << int(Release) << "5000" << 20;
        QTest::newRow("release infinite") << int(Release) << "inf" << -1;
        QTest::newRow("release unit upper case") << int(Release) << "250MS" << -1;
        // The threshold step is 40 + 2 × dB truncated toward zero: -10.5 gives 40 - 21 = 19, 12.5
        // gives 40 + 25 = 65, 10.7 gives 40 + 21 (from 21.4) = 61 and -10.7 gives 19.
        QTest::newRow("threshold with blank") << int(Threshold) << "-10.5 dBu" << 19;
        QTest::newRow("threshold with unit") << int(Threshold) << "12.5dBu" << 65;
        QTest::newRow("threshold toward zero up") << int(Threshold) << "10.7" << 61;
        QTest::newRow("threshold toward zero down") << int(Threshold) << "-10.7" << 19;
        QTest::newRow("threshold above") << int(Threshold) << "25" << 80;
        QTest::newRow("threshold below") << int(Threshold) << "-30" << 0;
        QTest::newRow("threshold huge") << int(Threshold) << "1e300" << 80;
        QTest::newRow("threshold garbage") << int(Threshold) << "5DBx" << -1;
        QTest::newRow("threshold unit upper case") << int(Threshold) << "5DBU" << -1;
        QTest::newRow("threshold unit lower case") << int(Threshold) << "5dbu" << -1;
        QTest::newRow("threshold empty") << int(Threshold) << "" << -1;
        QTest::newRow("ratio is never typed") << int(Ratio) << "3" << -1;
    }
    void typedValues()
    {
        QFETCH(int, param);
        QFETCH(QString, text);
        QFETCH(int, expected);
        const std::optional<int> value = valueForText(Param(param), text);
        // An expected -1 means refusal, so presence is compared first and the value only when
        // there is one.
        QCOMPARE(value.has_value(), expected >= 0);
        if (value)
            QCOMPARE(*value, expected);
    }

    // The truncation is of the offset from 0 dB, so ±0.49 dB both give ±0.98 steps, truncated to
    // 0, hence step 40; levels past ±20 dB clamp to 0 and 80.
    void thresholdStepsTruncateTowardZero()
    {
        QCOMPARE(thresholdStepForLevel(0.0), 40);
        QCOMPARE(thresholdStepForLevel(0.49), 40);
        QCOMPARE(thresholdStepForLevel(-0.49), 40);
        QCOMPARE(thresholdStepForLevel(20.0), 80);
        QCOMPARE(thresholdStepForLevel(-20.0), 0);
        QCOMPARE(thresholdStepForLevel(99.0), 80);
        QCOMPARE(thresholdStepForLevel(-99.0), 0);
    }

    // The threshold point sits on the 1:1 line (one pixel above it for a fractional position);
    // the ratio point at the right edge drops by the ratio's slope.
    void curvePoints_data()
    {
        QTest::addColumn<float>("threshold");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QList<int>>("ratioYs");
        // The threshold point is (180 + 4.5 × dB, 103 - 4.5 × dB), so +10 gives (225, 58); each
        // ratio point rises above the threshold row by slope × the distance to the right edge at x
        // 270, so 2:1 at 0 dB gives 103 - 0.5 × 90 = 58.
        QTest::newRow("+10 dB") << 10.0f << QPoint(225, 58)
                                << QList<int>{20, 27, 35, 42, 46, 50, 53, 55, 56, 57};
        QTest::newRow("0 dB") << 0.0f << QPoint(180, 103)
                              << QList<int>{28, 42, 58, 72, 80, 87, 93, 98, 100, 102};
        QTest::newRow("-20 dB") << -20.0f << QPoint(90, 193)
                                << QList<int>{43, 72, 103, 132, 148, 162, 174, 183, 188, 191};
        QTest::newRow("+20 dB") << 20.0f << QPoint(270, 13)
                                << QList<int>{13, 13, 13, 13, 13, 13, 13, 13, 13, 13};
        // 5.7 dB gives x 205.65, truncated to 205; the 1:1 line there is at y 78, and the point is
        // drawn one row above it at 77.
        QTest::newRow("fractional") << 5.7f << QPoint(205, 77)
                                    << QList<int>{22, 33, 44, 55, 60, 66, 70, 73, 75, 76};
        // Outside the drawing: clamped onto the axes rather than drawn off the grid.
        QTest::newRow("beyond the top") << 35.0f << QPoint(270, 13)
                                        << QList<int>{13, 13, 13, 13, 13, 13, 13, 13, 13, 13};
        // -90 dB clamps to the bottom-left corner (0, 283), which is -40 dB in this frame, not the
        // -20 dB end of the threshold scale.
        QTest::newRow("beyond the bottom") << -90.0f << QPoint(0, 283)
                                           << QList<int>{58, 102, 148, 192, 215, 237, 255, 269, 276, 280};
    }
    void curvePoints()
    {
        QFETCH(float, threshold);
        QFETCH(QPoint, point);
        QFETCH(QList<int>, ratioYs);
        for (int k = 0; k < ratioCount; ++k) {
            // The last argument turns the ratio handle on; the threshold point is the same for
            // every ratio index.
            const CurvePoints points = LimiterScale::curvePoints(threshold, k, true);
            QCOMPARE(points.threshold, point);
            QCOMPARE(points.ratio, QPoint(curveRight, ratioYs[k]));
            // ratioHandleY must agree with the ratio point's y, since ratioIndexForDrag is checked
            // against those rows.
            QCOMPARE(ratioHandleY(threshold, k), ratioYs[k]);
            // Without the ratio handle the curve is flat above the threshold.
            QCOMPARE(LimiterScale::curvePoints(threshold, k, false).ratio, QPoint(curveRight, point.y()));
        }
    }

    void thresholdDrag()
    {
        // thresholdForDrag inverts the y mapping, (103 - 58) / 4.5 = 10 dB; row 283 and anything
        // lower clamp to the minimum, row 13 to the maximum passed in.
        QCOMPARE(thresholdForDrag(58, -20.0f, 20.0f), 10.0f);
        // Above the 1:1 line a drag point is pushed down onto it: at x 100 the line is at y 183,
        // which maps to (103 - 183) / 4.5 = -160/9 dB.
        QCOMPARE(thresholdForDrag(constrainDragPoint(QPoint(100, 100)).y(), -20.0f, 20.0f),
                 float(-160.0 / 9.0));
        QCOMPARE(thresholdForDrag(283, -20.0f, 20.0f), -20.0f);
        QCOMPARE(thresholdForDrag(400, -20.0f, 20.0f), -20.0f);
        QCOMPARE(thresholdForDrag(13, -20.0f, 20.0f), 20.0f);
        // The upper clamp is the caller's maximum, here 16 dB, not the scale's 20.
        QCOMPARE(thresholdForDrag(13, -20.0f, 16.0f), 16.0f);
        QCOMPARE(constrainDragPoint(QPoint(100, 100)), QPoint(100, 183));
        QCOMPARE(constrainDragPoint(QPoint(100, 250)), QPoint(100, 250));
        // A point below the line keeps its row, and anything under the bottom row 283 clamps to
        // it.
        QCOMPARE(constrainDragPoint(QPoint(100, 500)), QPoint(100, 283));
    }

    // A ratio drag picks the ratio whose handle is drawn under the pointer, at every threshold.
    void ratioDragSelectsHandleUnderPointer()
    {
        // The list mixes negative, zero and fractional thresholds so that handle rows produced by
        // truncation are covered too.
        for (float threshold : {-20.0f, -7.5f, 0.0f, 5.7f, 10.0f}) {
            for (int k = 0; k < ratioCount; ++k) {
                const int y = ratioHandleY(threshold, k);
                // Neighbouring handles can share a row; the drag then takes the higher ratio.
                int expected = k;
                while (expected + 1 < ratioCount && ratioHandleY(threshold, expected + 1) == y)
                    ++expected;
                QCOMPARE(ratioIndexForDrag(threshold, y), expected);
            }
            QCOMPARE(ratioIndexForDrag(threshold, 0), 0);     // above every handle
            QCOMPARE(ratioIndexForDrag(threshold, 283), 9);   // below every handle
        }
        // At +10 dB the handles of 1.2:1 and 1.5:1 are 7 rows apart.
        QCOMPARE(ratioIndexForDrag(10.0f, 21), 0);
        // Row 21 is one row from the 1.2:1 handle at 20 and row 26 one row from the 1.5:1 handle
        // at 27, so each picks the nearer handle.
        QCOMPARE(ratioIndexForDrag(10.0f, 26), 1);
        // At +20 dB every handle lies on the threshold point.
        QCOMPARE(ratioIndexForDrag(20.0f, 13), 9);
    }
};

QTEST_MAIN(TestLimiterScale)
#include "tst_limiterscale.moc"
