// The PEQ curve as numbers: rows of the summed band and crossover responses at the 399 sample
// columns, and the band readers of the shown channel.

#include "EqTables.h"
#include "FilterResponse.h"
#include "PeqChannel.h"
#include "PeqFixture.h"
#include "PeqResponse.h"

#include <QtTest>

namespace {

PeqCurveRows curveOf(PeqFixture &fx)
{
    const int ch = fx.state.peqChannel;
    BiquadSection coeffs;
    PeqCurveRows rows;
    computePeqCurve(fx.record, ch, peqBypassed(fx.record, ch), coeffs, rows);
    return rows;
}

bool allRowsAre(const PeqCurveRows &rows, int y)
{
    return std::all_of(rows.y.begin(), rows.y.end(), [y](int row) { return row == y; });
}

}  // namespace

class TestPeqResponse : public QObject
{
    Q_OBJECT

private slots:
    void flatCurve();
    void bellBand();
    void lowShelfIsFlatBelowItsCorner_data();
    void lowShelfIsFlatBelowItsCorner();
    void highShelfIsFlatAboveItsCorner();
    void bypassedBandAddsNothing();
    void bandTermsAreTruncatedOneByOne();
    void bypassedOutputKeepsCrossovers();
    void crossoversOnlyOnOutputs();
    void crossoverScales_data();
    void crossoverScales();
    void butterworthWindows();
    void outOfRangeRecordValuesAreBounded();
    void bandReaders();
};

void TestPeqResponse::flatCurve()
{
    PeqFixture fx(6);
    const PeqCurveRows rows = curveOf(fx);
    QVERIFY(allRowsAre(rows, 75));
    QCOMPARE(rows.x.front(), 0);
    QCOMPARE(rows.x.back(), 800);
    QCOMPARE(rows.x[238], 478);
}

void TestPeqResponse::bellBand()
{
    PeqFixture fx(0);
    fx.band(3) = PeqBand{PeqBell, 238, 361, 14};  // +6.1 dB at 1 kHz, Q 2.9
    const PeqCurveRows rows = curveOf(fx);
    QCOMPARE(rows.x[238], 478);
    QCOMPARE(rows.y[238], 45);  // 75 - trunc(5 * 6.1)
    BiquadSection s;
    for (int i : {0, 150, 230, 245, 300, 398})
        QCOMPARE(rows.y[i], 75 - int(5 * s.peakResponse96k(1000, 6.1f, 2.9f, float(peqfreqtable[i]))));
}

void TestPeqResponse::lowShelfIsFlatBelowItsCorner_data()
{
    QTest::addColumn<int>("freq");
    QTest::addColumn<int>("gain");
    QTest::addColumn<int>("lastFlat"); // the last sample drawn at the shelf's full gain
    QTest::addColumn<int>("flatRow");
    QTest::newRow("99 Hz, +10.1 dB") << 118 << 401 << 118 << 25;
    // 30.1 Hz in single precision lies above the table's 30.1 Hz: the flat side reaches the next
    // sample, 30.7 Hz, which the bell's skirt would draw one pixel lower.
    QTest::newRow("30.1 Hz, +5.0 dB") << 57 << 350 << 58 << 50;
}

void TestPeqResponse::lowShelfIsFlatBelowItsCorner()
{
    QFETCH(int, freq);
    QFETCH(int, gain);
    QFETCH(int, lastFlat);
    QFETCH(int, flatRow);
    PeqFixture fx(2);
    fx.band(0) = PeqBand{LowShelf6, freq, gain, 30};
    const PeqCurveRows rows = curveOf(fx);
    BiquadSection s;
    const auto bellRow = [&](int i) {
        return 75 - int(5 * s.peakResponse96k(float(peqfreqtable[freq]), gainStepToDb(gain), 0.707f,
                                              float(peqfreqtable[i])));
    };
    for (int i = 0; i <= lastFlat; ++i)
        QCOMPARE(rows.y[i], flatRow);
    QVERIFY(lastFlat == freq || bellRow(lastFlat) != flatRow);
    for (int i = lastFlat + 1; i < peqFreqCount; ++i)
        QCOMPARE(rows.y[i], bellRow(i));
}

void TestPeqResponse::highShelfIsFlatAboveItsCorner()
{
    PeqFixture fx(9);
    fx.band(8) = PeqBand{HighShelf12, 320, 199, 3};  // -10.1 dB at 4.85 kHz, Q 0.95
    const PeqCurveRows rows = curveOf(fx);
    for (int i = 320; i < peqFreqCount; ++i)
        QCOMPARE(rows.y[i], 125);
    BiquadSection s;
    QCOMPARE(rows.y[319], 75 - int(5 * s.peakResponse96k(4850, -10.1f, 0.95f, 4760)));
    QVERIFY(rows.y[300] < 125);
}

void TestPeqResponse::bypassedBandAddsNothing()
{
    PeqFixture fx(1);
    for (int type : {PeqBell, LowShelf12, HighShelf6, PhaseShifter})
        fx.band(type) = PeqBand{quint8(type | peqBypassBit), 200, 450, 0};
    QVERIFY(allRowsAre(curveOf(fx), 75));
}

void TestPeqResponse::bandTermsAreTruncatedOneByOne()
{
    // Two +0.1 dB bands at the same place: each adds trunc(0.5) = 0, though their sum is 1.
    PeqFixture fx(0);
    fx.band(0) = PeqBand{PeqBell, 238, 301, 40};
    fx.band(1) = PeqBand{PeqBell, 238, 301, 40};
    QCOMPARE(curveOf(fx).y[238], 75);
}

void TestPeqResponse::bypassedOutputKeepsCrossovers()
{
    PeqFixture fx(4);
    fx.band(0) = PeqBand{PeqBell, 238, 400, 14};
    fx.highPass() = CrossoverFilter{3, 238};  // Linkwitz-Riley 12 at 1 kHz
    fx.record.bypassFlags[4] = 0x01;
    const PeqCurveRows rows = curveOf(fx);
    BiquadSection s;
    QCOMPARE(rows.y[238], 75 + int(-5 * s.linkwitzHighPassResponse96k(1000, 1000)));  // -6.99 dB
    QCOMPARE(rows.y[238], 109);
    QCOMPARE(rows.y[398], 75);
}

void TestPeqResponse::crossoversOnlyOnOutputs()
{
    PeqFixture fx(3);
    fx.record.highPass[0] = CrossoverFilter{12, 300};
    fx.record.lowPass[0] = CrossoverFilter{12, 100};
    QVERIFY(allRowsAre(curveOf(fx), 75));

    // Types past the list add nothing.
    PeqFixture out(5);
    out.highPass() = CrossoverFilter{13, 300};
    out.lowPass() = CrossoverFilter{255, 100};
    QVERIFY(allRowsAre(curveOf(out), 75));
}

void TestPeqResponse::crossoverScales_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("highPassScale");
    QTest::addColumn<double>("lowPassScale");
    QTest::newRow("Bessel 12") << 1 << 1.7 << 5.0;
    QTest::newRow("Butterworth 12") << 2 << 3.0 << 3.0;
    QTest::newRow("Linkwitz 12") << 3 << 5.0 << 5.0;
    QTest::newRow("Bessel 24") << 4 << 3.0 << 10.0;
    QTest::newRow("Linkwitz 24") << 6 << 8.0 << 10.0;
    QTest::newRow("Bessel 36") << 7 << 4.7 << 15.0;
    QTest::newRow("Linkwitz 36") << 9 << 11.0 << 15.0;
    QTest::newRow("Bessel 48") << 10 << 6.0 << 20.0;
    QTest::newRow("Linkwitz 48") << 12 << 14.0 << 20.0;
}

void TestPeqResponse::crossoverScales()
{
    QFETCH(int, type);
    QFETCH(double, highPassScale);
    QFETCH(double, lowPassScale);
    const int family = (type - 1) % 3;  // 0 Bessel, 1 Butterworth, 2 Linkwitz-Riley

    // One side at a time: a high-pass at 1 kHz, then a low-pass at 1 kHz.
    for (bool highPass : {true, false}) {
        PeqFixture fx(11);
        (highPass ? fx.highPass() : fx.lowPass()) = CrossoverFilter{quint8(type), 238};
        const PeqCurveRows rows = curveOf(fx);
        BiquadSection s;
        for (int i : {100, 202, 238, 274, 350}) {
            const float f = float(peqfreqtable[i]);
            double r = 0;
            if (family == 0)
                r = highPass ? s.besselHighPassResponse48k(1000, f) : s.besselLowPassResponse48k(1000, f);
            else if (family == 1)
                r = highPass ? s.butterworthHighPassResponse48k(1000, f) : s.butterworthLowPassResponse48k(1000, f);
            else
                r = highPass ? s.linkwitzHighPassResponse96k(1000, f) : s.linkwitzLowPassResponse96k(1000, f);
            const double scale = highPass ? highPassScale : lowPassScale;
            QCOMPARE(rows.y[i], 75 + int(-scale * r));
        }
    }
}

void TestPeqResponse::butterworthWindows()
{
    BiquadSection s;
    const auto stages = [&](bool highPass, int n, std::initializer_list<int> ks, float f) {
        double sum = 0;
        for (int k : ks)
            sum += highPass ? s.butterworthHighPassStageResponse48k(1000, f, n, k)
                            : s.butterworthLowPassStageResponse48k(1000, f, n, k);
        return sum;
    };
    const int at1k = 238, at2k = 274, at500 = 202;

    // Butterworth 24 high-pass at 1 kHz: drawn up to 2 kHz, nothing above.
    PeqFixture hp24(4);
    hp24.highPass() = CrossoverFilter{5, at1k};
    PeqCurveRows rows = curveOf(hp24);
    QCOMPARE(rows.y[at1k], 75 + int(-4 * stages(true, 4, {1, 0}, 1000)));
    QCOMPARE(rows.y[at2k], 75 + int(-4 * stages(true, 4, {1, 0}, 2000)));
    for (int i = at2k + 1; i < peqFreqCount; ++i)
        QCOMPARE(rows.y[i], 75);

    // Butterworth 36 low-pass at 1 kHz: nothing below 500 Hz, nor 15 or more samples below.
    PeqFixture lp36(7);
    lp36.lowPass() = CrossoverFilter{8, at1k};
    rows = curveOf(lp36);
    for (int i = 0; i <= at1k - 15; ++i)
        QCOMPARE(rows.y[i], 75);
    QCOMPARE(rows.y[at1k - 14], 75 + int(-5 * stages(false, 6, {1, 0, 2}, float(peqfreqtable[at1k - 14]))));
    QVERIFY(rows.y[at500] == 75 && at500 <= at1k - 15);

    // Butterworth 36 high-pass: the index window cuts it 15 samples above the corner.
    PeqFixture hp36(7);
    hp36.highPass() = CrossoverFilter{8, at1k};
    rows = curveOf(hp36);
    QCOMPARE(rows.y[at1k + 14], 75 + int(-5 * stages(true, 6, {1, 0, 2}, float(peqfreqtable[at1k + 14]))));
    QCOMPARE(rows.y[at1k + 15], 75);

    // Butterworth 48: the high-pass has no index window, the low-pass has one.
    PeqFixture hp48(8);
    hp48.highPass() = CrossoverFilter{11, at1k};
    rows = curveOf(hp48);
    QCOMPARE(rows.y[at1k + 20], 75 + int(-6 * stages(true, 8, {1, 0, 2, 3}, float(peqfreqtable[at1k + 20]))));
    PeqFixture lp48(8);
    lp48.lowPass() = CrossoverFilter{11, at1k};
    rows = curveOf(lp48);
    QCOMPARE(rows.y[at1k - 15], 75);
    QCOMPARE(rows.y[at1k - 14], 75 + int(-6 * stages(false, 8, {1, 0, 2, 3}, float(peqfreqtable[at1k - 14]))));
}

void TestPeqResponse::outOfRangeRecordValuesAreBounded()
{
    // Whatever a device or a file left in the record, the curve reads only inside the tables
    // and draws as the nearest valid values would.
    PeqFixture wild(10);
    wild.band(0) = PeqBand{0x7F, 9999, 9999, 255};    // unknown type, far out of range
    wild.band(1) = PeqBand{LowShelf6, -40, -500, 200};
    wild.highPass() = CrossoverFilter{3, -1};
    wild.lowPass() = CrossoverFilter{6, 100000};

    PeqFixture tame(10);
    tame.band(0) = PeqBand{0x7F, 398, 450, 40};
    tame.band(1) = PeqBand{LowShelf6, 0, 0, 40};
    tame.highPass() = CrossoverFilter{3, 35};
    tame.lowPass() = CrossoverFilter{6, 398};
    const PeqCurveRows tameRows = curveOf(tame);

    const PeqCurveRows wildRows = curveOf(wild);
    QCOMPARE(wildRows.y, tameRows.y);
}

void TestPeqResponse::bandReaders()
{
    PeqFixture fx(4);
    fx.band(0) = PeqBand{PeqBell, 100, 450, 14};
    fx.band(1) = PeqBand{quint8(LowShelf6 | peqBypassBit), 100, 450, 3};
    fx.band(2) = PeqBand{HighShelf12, 100, 0, 3};
    fx.band(3) = PeqBand{PhaseShifter, 100, 300, 3};
    fx.band(4) = PeqBand{PeqBell, 100, 301, 0};
    fx.band(5) = PeqBand{9, 100, 9999, 99};
    QCOMPARE(peqBandGain(0), 15.0f);
    QCOMPARE(peqBandGain(1), 15.0f);  // bypassed bands still report their gain
    QCOMPARE(peqBandGain(2), -30.0f);
    QCOMPARE(peqBandGain(4), 0.1f);
    QCOMPARE(peqBandGain(5), 15.0f);
    QCOMPARE(peqBandQ(0), 2.9f);
    QCOMPARE(peqBandQ(1), 0.707f);
    QCOMPARE(peqBandQ(2), 0.95f);
    QCOMPARE(peqBandQ(3), 2.9f);
    QCOMPARE(peqBandQ(4), 86.6f);
    QCOMPARE(peqBandQ(5), 2.9f);

    // A channel number out of range reads the nearest channel, never outside the record.
    fx.state.peqChannel = 40;
    fx.record.peqBands[11][0].gain = 310;
    QCOMPARE(peqBandGain(0), 1.0f);
}

QTEST_APPLESS_MAIN(TestPeqResponse)
#include "tst_peqresponse.moc"
