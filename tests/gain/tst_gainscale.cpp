/*
 * Checks GainScale's mapping between decibels and positions, and LevelMeter's reading of levels
 * from reply text and the cover height drawn for a level, including clamped, infinite and NaN
 * input.
 */
#include "GainScale.h"
#include "LevelMeter.h"

#include <QTest>

class TestGainScale : public QObject
{
    Q_OBJECT

private slots:
    // Every one-decimal value the spin box can hold maps to its own position, and back.
    void everyTenthOfADecibelHasItsPosition()
    {
        // Tenths -400..120 are -40.0..12.0 dB at positions 0..520; comparing one-decimal text
        // keeps binary rounding of tenths from failing the round trip.
        for (int tenth = -400; tenth <= 120; ++tenth) {
            const double db = tenth / 10.0;
            const int position = GainScale::positionOf(db);
            QCOMPARE(position, tenth + 400);
            QCOMPARE(QString::number(GainScale::decibels(position), 'f', 1), QString::number(db, 'f', 1));
        }
    }

    void positionsAreLimited_data()
    {
        QTest::addColumn<double>("db");
        QTest::addColumn<int>("position");
        QTest::newRow("2.3") << 2.3 << 423;
        QTest::newRow("-39.9") << -39.9 << 1;
        QTest::newRow("nearest step") << 2.34 << 423;
        QTest::newRow("below") << -41.0 << 0;
        QTest::newRow("above") << 99.0 << 520;
        QTest::newRow("-inf") << -qInf() << 0;
        // NaN lands on 400, the 0 dB position, while out-of-range and infinite values clamp to 0
        // or 520.
        QTest::newRow("nan") << qQNaN() << 400;
    }
    void positionsAreLimited()
    {
        QFETCH(double, db);
        QFETCH(int, position);
        QCOMPARE(GainScale::positionOf(db), position);
    }

    void meterCoverHeights_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("height");
        QTest::newRow("no signal") << 0 << 135;
        // Levels 1..60 fit 2 * (60 - level), 1 giving 118 and 30 giving 60, while 0 alone gets the
        // full 135.
        QTest::newRow("lowest") << 1 << 118;
        QTest::newRow("half") << 30 << 60;
        QTest::newRow("top") << 60 << 0;
        QTest::newRow("over the top") << 100 << 0;
        QTest::newRow("byte max") << 255 << 0;
    }
    void meterCoverHeights()
    {
        QFETCH(int, level);
        QFETCH(int, height);
        QCOMPARE(LevelMeter::coverHeight(level), height);
    }

    void levelsFromReplyText()
    {
        // Each level is two hex digits at index * 2: 3C is 60, 01 is 1, 1e is 30, 64 is 100; a
        // short, missing or non-hex pair gives 0.
        const QString text = QStringLiteral("3C011e64");
        QCOMPARE(LevelMeter::levelOf(text, 0), 60);
        QCOMPARE(LevelMeter::levelOf(text, 1), 1);
        QCOMPARE(LevelMeter::levelOf(text, 2), 30);
        QCOMPARE(LevelMeter::levelOf(text, 3), 100);
        QCOMPARE(LevelMeter::levelOf(text, 4), 0); // beyond the text
        QCOMPARE(LevelMeter::levelOf(QStringLiteral("zz"), 0), 0);
        QCOMPARE(LevelMeter::levelOf(QStringLiteral("3"), 0), 0);
    }
};

QTEST_MAIN(TestGainScale)
#include "tst_gainscale.moc"
