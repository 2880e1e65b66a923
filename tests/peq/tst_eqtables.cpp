// Lookup tables, gain scale, texts and the frequency <-> column geometry.

#include "CurveGeometry.h"
#include "EqTables.h"

#include <QtTest>
#include <cmath>

class TestEqTables : public QObject
{
    Q_OBJECT

private slots:
    void freqTableValues_data();
    void freqTableValues();
    void freqTableIsStrictlyIncreasingInSmallSteps();
    void freqTableFallsOnDistinctColumns();
    void widthTables_data();
    void widthTables();
    void qTableFollowsBandwidthFormula();
    void geqCentresAreThirdOctaves();
    void gainSteps_data();
    void gainSteps();
    void texts_data();
    void texts();
    void freqToPixel_data();
    void freqToPixel();
    void geqCentreColumns();
    void pixelToFreqIndex_data();
    void pixelToFreqIndex();
    void pixelToFreqIndexSelectsNextColumn();
    void freqTableIndex_data();
    void freqTableIndex();
    void freqTableIndexOfEachEntry();
    void nearestWidthIndex_data();
    void nearestWidthIndex();
    void clampsBoundRecordValues();
};

void TestEqTables::freqTableValues_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("hz");
    const QList<QPair<int, double>> rows = {
        {0, 10}, {1, 10.2}, {35, 19.7}, {65, 35.1}, {99, 67.5}, {114, 90.1}, {115, 94},
        {118, 99}, {119, 101}, {202, 500}, {238, 1000}, {239, 1020}, {240, 1040}, {274, 2000},
        {308, 3850}, {326, 5440}, {327, 5500}, {328, 5660}, {358, 10100}, {366, 11800},
        {367, 12100}, {368, 12200}, {382, 16000}, {397, 21400}, {398, 21900},
    };
    for (const auto &row : rows)
        QTest::addRow("index %d", row.first) << row.first << row.second;
}

void TestEqTables::freqTableValues()
{
    QFETCH(int, index);
    QFETCH(double, hz);
    // QCOMPARE on doubles uses a fuzzy compare, so the table entries must equal these values to
    // within floating-point rounding.
    QCOMPARE(peqfreqtable[index], hz);
}

void TestEqTables::freqTableIsStrictlyIncreasingInSmallSteps()
{
    // About 1/36 octave a step (1.9 %); the uneven steps of the list stay within 0.8 .. 4.4 %.
    for (int i = 1; i < peqFreqCount; ++i) {
        // For example, 10.2 / 10 gives 1.02; the widest step, from 90.1 to 94 Hz, gives 1.0433,
        // just under the 1.044 bound.
        const double ratio = peqfreqtable[i] / peqfreqtable[i - 1];
        // The failure message names the index i of the offending entry.
        QVERIFY2(ratio > 1.008 && ratio < 1.044, qPrintable(QString::number(i)));
    }
}

void TestEqTables::freqTableFallsOnDistinctColumns()
{
    // Markers are placed from the frequency in single precision, the curve's samples from the
    // double: both must land on the same column, and no two samples share one.
    int previous = -1;
    for (int i = 0; i < peqFreqCount; ++i) {
        const int x = CurveGeometry::freqToPixel(peqfreqtable[i]);
        QCOMPARE(CurveGeometry::freqToPixel(static_cast<float>(peqfreqtable[i])), x);
        QVERIFY2(x > previous, qPrintable(QString::number(i)));
        previous = x;
    }
    // After the loop, previous holds the column of the last entry, which must be the plot's right
    // edge, 800.
    QCOMPARE(previous, 800);
}

void TestEqTables::widthTables_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("octaves");
    QTest::addColumn<double>("q");
    QTest::newRow("narrowest") << 0 << 0.017 << 86.6;
    QTest::newRow("w1") << 1 << 0.02 << 72.1;
    QTest::newRow("w2") << 2 << 0.025 << 57.7;
    QTest::newRow("w13") << 13 << 0.333 << 4.3;
    QTest::newRow("default half octave") << 14 << 0.5 << 2.9;
    QTest::newRow("w15") << 15 << 0.667 << 2.1;
    QTest::newRow("one octave") << 17 << 1.0 << 1.41;
    QTest::newRow("w34") << 34 << 3.75 << 0.29;
    QTest::newRow("w32") << 32 << 3.5 << 0.33;
    QTest::newRow("w39") << 39 << 4.667 << 0.207;
    QTest::newRow("widest") << 40 << 4.75 << 0.2;
}

void TestEqTables::widthTables()
{
    QFETCH(int, width);
    QFETCH(double, octaves);
    QFETCH(double, q);
    // Width and table position run in opposite directions: width 0, the narrowest (0.017 octave),
    // is read at position 40, and width 40, the widest, at position 0.
    QCOMPARE(widthTablePos(width), 40 - width);
    QCOMPARE(peqocttable[40 - width], octaves);
    QCOMPARE(peqqtable[40 - width], q);
}

void TestEqTables::qTableFollowsBandwidthFormula()
{
    // Each Q is the bandwidth's Q rounded by hand; the hand rounding stays within 2.1 %.
    for (int p = 0; p < peqWidthCount; ++p) {
        if (p > 0) {
            QVERIFY(peqocttable[p] < peqocttable[p - 1]);
            QVERIFY(peqqtable[p] > peqqtable[p - 1]);
        }
        const double twoN = std::pow(2.0, peqocttable[p]);
        // For N octaves, Q = sqrt(2^N) / (2^N - 1); one octave gives 1.414 against the table's
        // 1.41, and half an octave gives 2.871 against 2.9, about 1 % off.
        const double q = std::sqrt(twoN) / (twoN - 1.0);
        QVERIFY2(std::fabs(q / peqqtable[p] - 1.0) < 0.021, qPrintable(QString::number(p)));
    }
}

void TestEqTables::geqCentresAreThirdOctaves()
{
    for (int k = 0; k < geqBandCount; ++k) {
        // The centres lie a third of an octave apart from 20 Hz; for example, k = 7 gives 20 *
        // 2^(7/3) = 100.79, which rounds to 101.
        const double exact = 20.0 * std::pow(2.0, k / 3.0);
        // Below 100 Hz a centre is rounded to 0.1 Hz and from 100 Hz up to whole hertz, so k = 26
        // gives 8127.4 and therefore 8127.
        const double rounded = exact < 100.0 ? std::round(exact * 10.0) / 10.0 : std::round(exact);
        QCOMPARE(geqfreqtable[k], rounded);
    }
    QCOMPARE(geqfreqtable[7], 101.0);
    QCOMPARE(geqfreqtable[26], 8127.0);
    QCOMPARE(geqfreqtable[30], 20480.0);
}

void TestEqTables::gainSteps_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<float>("db");
    // A step is 0.1 dB up from -30 dB, so step 300 is 0 dB, step 361 is -30 + 36.1 = 6.1 dB, and
    // step 450 is +15 dB.
    QTest::newRow("bottom") << 0 << -30.0f;
    QTest::newRow("zero") << 300 << 0.0f;
    QTest::newRow("one step") << 301 << 0.1f;
    QTest::newRow("+6.1") << 361 << 6.1f;
    QTest::newRow("top") << 450 << 15.0f;
}

void TestEqTables::gainSteps()
{
    QFETCH(int, step);
    QFETCH(float, db);
    QCOMPARE(gainStepToDb(step), db);
}

void TestEqTables::texts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Frequency and gain texts carry one decimal place; width texts carry three.
    QTest::newRow("1 kHz") << freqText(238) << "1000.0";
    QTest::newRow("19.7 Hz") << freqText(35) << "19.7";
    QTest::newRow("21.9 kHz") << freqText(398) << "21900.0";
    QTest::newRow("-30 dB") << gainText(0) << "-30.0";
    QTest::newRow("0 dB") << gainText(300) << "0.0";
    QTest::newRow("+15 dB") << gainText(450) << "15.0";
    QTest::newRow("+6.1 dB") << gainText(361) << "6.1";
    QTest::newRow("half octave") << widthText(14) << "0.500";
    QTest::newRow("narrowest") << widthText(0) << "0.017";
    QTest::newRow("widest") << widthText(40) << "4.750";
    // Values read from a device are bounded before the lookup.
    QTest::newRow("index past the table") << freqText(1000) << "21900.0";
    QTest::newRow("negative index") << freqText(-3) << "10.0";
    QTest::newRow("gain over range") << gainText(9999) << "15.0";
    QTest::newRow("width over range") << widthText(200) << "4.750";
}

void TestEqTables::texts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

void TestEqTables::freqToPixel_data()
{
    QTest::addColumn<double>("hz");
    QTest::addColumn<int>("x");
    const QList<QPair<double, int>> rows = {
        {10, 0}, {19.7, 70}, {35.1, 130}, {99, 238}, {500, 406}, {1000, 478},
        {2000, 551}, {3850, 619}, {10100, 719}, {16000, 767}, {21900, 800},
    };
    // The row name is the frequency formatted with %g.
    for (const auto &row : rows)
        QTest::addRow("%g Hz", row.first) << row.first << row.second;
}

void TestEqTables::freqToPixel()
{
    QFETCH(double, hz);
    QFETCH(int, x);
    // logSpan equals ln(21900 / 10) = ln 2190; the expected columns agree with 800 * ln(f / 10) /
    // logSpan rounded down, so 1000 Hz gives 800 * 4.6052 / 7.6917 = 478.98, which becomes 478.
    QCOMPARE(CurveGeometry::logSpan(), 7.6916566f);
    QCOMPARE(CurveGeometry::freqToPixel(hz), x);
}

void TestEqTables::geqCentreColumns()
{
    // Each third octave spans about 800 * ln(2^(1/3)) / 7.6917 = 24.03 columns, hence the steps of
    // 24; the top band, 20480 Hz, lands on column 793.
    const int expected[geqBandCount] = {72, 96, 119, 144, 168, 192, 216, 240, 264, 288, 312,
                                        336, 360, 384, 408, 432, 456, 480, 504, 528, 552, 576,
                                        600, 624, 648, 672, 696, 720, 744, 768, 793};
    for (int k = 0; k < geqBandCount; ++k)
        QCOMPARE(CurveGeometry::freqToPixel(geqfreqtable[k]), expected[k]);
}

void TestEqTables::pixelToFreqIndex_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("index");
    QTest::newRow("left of the plot") << -40 << 0;
    QTest::newRow("x -1") << -1 << 0;
    QTest::newRow("x 0") << 0 << 1;
    QTest::newRow("x 1") << 1 << 1;
    // The answer is the first entry whose column lies right of x: entry 35 (19.7 Hz) sits on
    // column 70, so x 69 selects 35 and x 70 selects the next entry, 36.
    QTest::newRow("x 69") << 69 << 35;
    QTest::newRow("x 70") << 70 << 36;
    QTest::newRow("1 kHz column") << 478 << 239;
    QTest::newRow("x 799") << 799 << 398;
    // Column 800 belongs to the top entry, 398, so x 800 and anything further right give 399, one
    // past it.
    QTest::newRow("x 800") << 800 << 399;
    QTest::newRow("far right") << 5000 << 399;
}

void TestEqTables::pixelToFreqIndex()
{
    QFETCH(int, x);
    QFETCH(int, index);
    // The global scope operator reaches the free function, which this test slot's name hides.
    QCOMPARE(::pixelToFreqIndex(x), index);
}

void TestEqTables::pixelToFreqIndexSelectsNextColumn()
{
    // One pixel left of a sample's column selects that sample.
    for (int i = 1; i < peqFreqCount; ++i)
        QCOMPARE(::pixelToFreqIndex(CurveGeometry::freqToPixel(peqfreqtable[i]) - 1), i);
}

void TestEqTables::freqTableIndex_data()
{
    QTest::addColumn<float>("hz");
    QTest::addColumn<int>("index");
    QTest::newRow("below the table") << 5.0f << 0;
    // 19.7 stored as a float is slightly larger than the double 19.7 in the table, so the first
    // entry not below it is 36 rather than 35.
    QTest::newRow("19.7 in single precision lies above 19.7") << 19.7f << 36;
    QTest::newRow("just under 19.7") << 19.69f << 35;
    // An exact match returns its own entry, and anything just above it moves on to the next, as
    // with 1000.5 Hz selecting 239.
    QTest::newRow("exact 1 kHz") << 1000.0f << 238;
    QTest::newRow("just under 1 kHz") << 999.5f << 238;
    QTest::newRow("just over 1 kHz") << 1000.5f << 239;
    QTest::newRow("top") << 21900.0f << 398;
    // Anything above the top entry, 21900 Hz, gives 399, one past it.
    QTest::newRow("above the table") << 30000.0f << 399;
}

void TestEqTables::freqTableIndex()
{
    QFETCH(float, hz);
    QFETCH(int, index);
    QCOMPARE(::freqTableIndex(hz), index);
}

// Each entry taken in single precision finds itself, except the 40 entries (all below 100 Hz)
// whose single-precision value lies above them: those find the next entry.
void TestEqTables::freqTableIndexOfEachEntry()
{
    const QList<int> roundedUp = {3, 4, 6, 12, 14, 22, 23, 25, 26, 28, 31, 32, 35, 36, 40, 41, 57, 58, 64, 68,
                                  69, 71, 73, 74, 76, 77, 79, 81, 82, 89, 91, 96, 100, 103, 104, 105, 108, 109, 110, 113};
    for (int i = 0; i < peqFreqCount; ++i)
        QCOMPARE(::freqTableIndex(float(peqfreqtable[i])), roundedUp.contains(i) ? i + 1 : i);
    // Entry 113 is 90.1 Hz or less, since entry 114 is 90.1 Hz.
    QVERIFY(peqfreqtable[roundedUp.last()] < 100);
}

void TestEqTables::nearestWidthIndex_data()
{
    QTest::addColumn<double>("octaves");
    QTest::addColumn<int>("width");
    QTest::newRow("0.025 exact") << 0.025 << 2;
    QTest::newRow("0.5 exact") << 0.5 << 14;
    QTest::newRow("0.017 exact") << 0.017 << 0;
    QTest::newRow("4.75 exact") << 4.75 << 40;
    // 0.6 is 0.1 away from width 14's 0.5 but only 0.067 from width 15's 0.667, so 15 wins.
    QTest::newRow("between 0.5 and 0.667") << 0.6 << 15;
    // 0.022 is 0.002 from 0.02 and 0.003 from 0.025, so width 1 wins.
    QTest::newRow("between 0.02 and 0.025, nearer 0.02") << 0.022 << 1;
    QTest::newRow("below the table") << 0.0 << 0;
    QTest::newRow("negative") << -1.0 << 0;
    QTest::newRow("above the table") << 100.0 << 40;
}

void TestEqTables::nearestWidthIndex()
{
    QFETCH(double, octaves);
    QFETCH(int, width);
    // The result is a width index, not a table position: 0.5 octave gives 14, where widthTables
    // reads it at position 26.
    QCOMPARE(::nearestWidthIndex(octaves), width);
}

void TestEqTables::clampsBoundRecordValues()
{
    // The frequency index is held to 0 .. 398, the width to 0 .. 40 and the gain step to 0 .. 450.
    QCOMPARE(clampFreqIndex(-1), 0);
    QCOMPARE(clampFreqIndex(399), 398);
    QCOMPARE(clampFreqIndex(200), 200);
    QCOMPARE(clampWidthIndex(-7), 0);
    QCOMPARE(clampWidthIndex(255), 40);
    QCOMPARE(clampGainStep(-1), 0);
    QCOMPARE(clampGainStep(451), 450);
    // widthTablePos clamps as well: a width below 0 maps to position 40, and one above 40 maps to
    // position 0.
    QCOMPARE(widthTablePos(-5), 40);
    QCOMPARE(widthTablePos(99), 0);
}

// None of these tests needs a widget, so no application object is created.
QTEST_APPLESS_MAIN(TestEqTables)
#include "tst_eqtables.moc"
