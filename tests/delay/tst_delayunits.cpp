/*
 * Checks the delay unit conversions. Each slider position maps to a millisecond, metre and feet
 * value, each shown with two decimals. Typed text in any unit is parsed by readTyped and mapped
 * back to a position by positionOf, and text that is not a finite number is refused. positionOf
 * clamps any float, NaN and infinities included, into 0..95239. The last test walks every position
 * to show that the millisecond text of each one reads back to that same position.
 */
#include "DelayUnits.h"

#include <QTest>

using DelayUnits::Unit;

// Registers Unit so it can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(DelayUnits::Unit)

class TestDelayUnits : public QObject
{
    Q_OBJECT

private slots:
    void textsOfAPosition_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("ms");
        QTest::addColumn<QString>("metres");
        QTest::addColumn<QString>("feet");
        // 95238 lands exactly on 2000.00 ms, while 95239, the top position, gives 2000.02, so the
        // millisecond text climbs by about 0.02 per position.
        QTest::newRow("0") << 0 << "0.00" << "0.00" << "0.00";
        QTest::newRow("1") << 1 << "0.02" << "0.01" << "0.03";
        QTest::newRow("3") << 3 << "0.06" << "0.02" << "0.07";
        QTest::newRow("42") << 42 << "0.88" << "0.30" << "0.98";
        QTest::newRow("48") << 48 << "1.01" << "0.35" << "1.15";
        QTest::newRow("138") << 138 << "2.90" << "1.00" << "3.28";
        QTest::newRow("476") << 476 << "10.00" << "3.44" << "11.29";
        QTest::newRow("47619") << 47619 << "1000.00" << "344.43" << "1130.02";
        QTest::newRow("95238") << 95238 << "2000.00" << "688.85" << "2260.01";
        QTest::newRow("95239") << 95239 << "2000.02" << "688.86" << "2260.04";
    }
    void textsOfAPosition()
    {
        QFETCH(int, position);
        QFETCH(QString, ms);
        QFETCH(QString, metres);
        QFETCH(QString, feet);
        const DelayUnits::Values values = DelayUnits::valuesOf(position);
        QCOMPARE(DelayUnits::text(values.milliseconds), ms);
        QCOMPARE(DelayUnits::text(values.metres), metres);
        QCOMPARE(DelayUnits::text(values.feet), feet);
    }

    void typedValues_data()
    {
        QTest::addColumn<Unit>("unit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("position");
        // Values above the top clamp to 95239, however far over, even 1e30 feet. Negatives clamp
        // to 0, and blanks around the number are ignored, so " 10 " gives the same 476 as "10".
        QTest::newRow("ms 1") << Unit::Milliseconds << "1" << 48;
        QTest::newRow("ms 0.01") << Unit::Milliseconds << "0.01" << 0;
        QTest::newRow("ms 10") << Unit::Milliseconds << "10" << 476;
        QTest::newRow("ms over the top") << Unit::Milliseconds << "2000.03" << 95239;
        QTest::newRow("metres 1") << Unit::Metres << "1" << 138;
        QTest::newRow("metres over the top") << Unit::Metres << "688.87" << 95239;
        QTest::newRow("feet 1") << Unit::Feet << "1" << 42;
        QTest::newRow("feet just over") << Unit::Feet << "2260.05" << 95239;
        QTest::newRow("negative") << Unit::Metres << "-3" << 0;
        QTest::newRow("huge") << Unit::Feet << "1e30" << 95239;
        QTest::newRow("blanks") << Unit::Milliseconds << " 10 " << 476;
    }
    void typedValues()
    {
        QFETCH(Unit, unit);
        QFETCH(QString, typed);
        QFETCH(int, position);
        const std::optional<float> value = DelayUnits::readTyped(unit, typed);
        // An empty optional means the text was refused, so the row fails here, before any
        // conversion.
        QVERIFY(value);
        QCOMPARE(DelayUnits::positionOf(unit, *value), position);
    }

    // What is not a finite number never reaches the conversion.
    void refusedTexts_data()
    {
        QTest::addColumn<QString>("typed");
        // The rows cover empty text, letters, a trailing unit, the non-finite spellings, a value
        // past float range and a doubled point. Each row is tried in all three units.
        for (const char *text : {"", "abc", "12ms", "nan", "inf", "-inf", "1e400", "1..2"})
            QTest::newRow(text) << QString::fromLatin1(text);
    }
    void refusedTexts()
    {
        QFETCH(QString, typed);
        for (Unit unit : {Unit::Milliseconds, Unit::Metres, Unit::Feet})
            QVERIFY(!DelayUnits::readTyped(unit, typed));
    }

    void conversionIsSafeForAnyNumber()
    {
        // positionOf is also called directly with values readTyped would refuse: NaN and the most
        // negative float give 0, and infinity gives the top position.
        QCOMPARE(DelayUnits::positionOf(Unit::Feet, std::numeric_limits<float>::quiet_NaN()), 0);
        QCOMPARE(DelayUnits::positionOf(Unit::Metres, std::numeric_limits<float>::infinity()), 95239);
        QCOMPARE(DelayUnits::positionOf(Unit::Milliseconds, -std::numeric_limits<float>::max()), 0);
    }

    // Typing the millisecond text of any position gives that position back.
    void millisecondTextsRoundTrip()
    {
        // Dereferencing readTyped's result needs every millisecond text to be accepted. A drift
        // anywhere in the two-decimal rounding fails with the text and both positions in the
        // message.
        for (int position = DelayUnits::minPosition; position <= DelayUnits::maxPosition; ++position) {
            const QString text = DelayUnits::text(DelayUnits::valuesOf(position).milliseconds);
            const int back = DelayUnits::positionOf(Unit::Milliseconds, *DelayUnits::readTyped(Unit::Milliseconds, text));
            if (back != position)
                QFAIL(qPrintable(QStringLiteral("%1 ms gives %2, not %3").arg(text).arg(back).arg(position)));
        }
    }
};

QTEST_MAIN(TestDelayUnits)
#include "tst_delayunits.moc"
