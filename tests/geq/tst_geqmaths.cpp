/*
 * Checks the GEQ arithmetic without any widgets: how a slider step and a bypass flag pack into a
 * band word and come back out, how the GEQ bit is set in a channel's bypass byte, the tool-tip and
 * frequency-label text of each band, and the plot geometry in GeqCurve, from each band's column
 * and marker point to the sampled response curve. sampleOf and rows turn a frequency into a sample
 * index and a point list into its rows.
 */
#include "DeviceRecord.h"
#include "EqTables.h"
#include "GeqBands.h"
#include "GeqCurve.h"

#include <QTest>
#include <algorithm>

namespace {

int sampleOf(double hz)
{
    // Exact match on the table's value, so hz must be one of its entries; otherwise the result is
    // the table's length.
    return int(std::find(std::begin(peqfreqtable), std::end(peqfreqtable), hz) - std::begin(peqfreqtable));
}

QList<int> rows(const QList<QPoint> &points)
{
    QList<int> result;
    for (const QPoint &p : points)
        result << p.y();
    return result;
}

} // namespace

class TestGeqMaths : public QObject
{
    Q_OBJECT

private slots:
    void bandWord_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("bypassed");
        QTest::addColumn<unsigned>("word");
        QTest::newRow("lowest") << 0 << false << 0u;
        QTest::newRow("0 dB") << 300 << false << 300u;
        QTest::newRow("highest") << 450 << false << 450u;
        // A bypassed word is the step plus 0x8000: 450 gives 0x81C2 and 300 gives 0x812C.
        QTest::newRow("highest bypassed") << 450 << true << 0x81C2u;
        QTest::newRow("0 dB bypassed") << 300 << true << 0x812Cu;
    }
    void bandWord()
    {
        QFETCH(int, step);
        QFETCH(bool, bypassed);
        QFETCH(unsigned, word);
        DeviceRecord record;
        record.setGeqBand(6, 6, step, bypassed);
        QCOMPARE(record.geqBands[6][6], word);
        QCOMPARE(GeqBands::stepOf(word), step);
        QCOMPARE(GeqBands::isBypassed(word), bypassed);
    }

    // Words from a device or a file may hold anything in bits 0..14.
    void stepOfClampsStrayWords()
    {
        // Steps above 450 read as 450, whether or not bit 15 is set.
        QCOMPARE(GeqBands::stepOf(0x7FFF), 450);
        QCOMPARE(GeqBands::stepOf(0xFFFF), 450);
        QCOMPARE(GeqBands::stepOf(0x81F4), 450); // 500, bypassed
        QCOMPARE(GeqBands::stepOf(0xFFFF0000u | 100u), 100);
    }

    void bypassByte_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<bool>("bypass");
        QTest::addColumn<int>("after");
        QTest::newRow("PEQ bypassed, GEQ on") << 0x01 << true << 0x11;
        QTest::newRow("both off") << 0x11 << false << 0x01;
        // Bit 4 is the GEQ bypass; bits 5..7 are cleared and the low four bits kept, so 0xE1
        // becomes 0x11 and 0x0F becomes 0x1F.
        QTest::newRow("stray high bits, bypass") << 0xE1 << true << 0x11;
        QTest::newRow("stray high bits, activate") << 0xF1 << false << 0x01;
        QTest::newRow("low half kept whole") << 0x0F << true << 0x1F;
    }
    void bypassByte()
    {
        QFETCH(int, before);
        QFETCH(bool, bypass);
        QFETCH(int, after);
        QCOMPARE(int(GeqBands::withGeqBypass(quint8(before), bypass)), after);
        QCOMPARE(GeqBands::isGeqBypassed(quint8(after)), bypass);
    }

    void toolTips_data()
    {
        QTest::addColumn<int>("band");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("text");
        QTest::newRow("lowest") << 0 << 0 << "Gain:-30.0dB\nFreq:20Hz";
        QTest::newRow("0 dB") << 17 << 300 << "Gain:0.0dB\nFreq:1016Hz";
        QTest::newRow("highest") << 30 << 450 << "Gain:15.0dB\nFreq:20480Hz";
        // Gain is (step - 300) / 10 with one decimal; the frequency keeps a decimal where it has
        // one, as 25.2 Hz.
        QTest::newRow("tenth") << 1 << 299 << "Gain:-0.1dB\nFreq:25.2Hz";
    }
    void toolTips()
    {
        QFETCH(int, band);
        QFETCH(int, step);
        QFETCH(QString, text);
        QCOMPARE(GeqBands::toolTip(band, step), text);
    }

    void freqLabels()
    {
        QCOMPARE(GeqBands::freqLabel(0), QStringLiteral("20"));
        QCOMPARE(GeqBands::freqLabel(18), QStringLiteral("1K28"));
        // Band 30, 20480 Hz in its tool tip, reads 20K48, the K standing where the decimal point
        // of 20.48 kHz would be.
        QCOMPARE(GeqBands::freqLabel(30), QStringLiteral("20K48"));
    }

    void bandColumns()
    {
        // The first four bands are spaced unevenly, 24, 23 and 25 columns apart, and band 30 sits
        // 25 columns after band 29 at 768.
        const QList<int> expected = {72, 96, 119, 144};
        for (int band = 0; band < 4; ++band)
            QCOMPARE(GeqCurve::bandColumn(band), expected[band]);
        // From 40 Hz on, one band every 24 columns up to 16255 Hz.
        for (int band = 4; band < 30; ++band)
            QCOMPARE(GeqCurve::bandColumn(band), 144 + 24 * (band - 3));
        QCOMPARE(GeqCurve::bandColumn(30), 793);
    }

    void markerPoints_data()
    {
        QTest::addColumn<int>("band");
        QTest::addColumn<double>("gainDb");
        QTest::addColumn<QPoint>("point");
        // x is the band's column plus 3 (72 + 3 = 75, 793 + 3 = 796); y is 80 at 0 dB and moves 5
        // rows per dB.
        QTest::newRow("band 1, 0 dB") << 0 << 0.0 << QPoint(75, 80);
        QTest::newRow("band 31") << 30 << 0.0 << QPoint(796, 80);
        QTest::newRow("+15 dB") << 0 << 15.0 << QPoint(75, 5);
        // -6.3 dB is 31.5 rows below 80 and truncates to 111; -6.4 dB is exactly 32, row 112.
        QTest::newRow("-6.3 dB") << 0 << -6.3 << QPoint(75, 111);
        QTest::newRow("-6.4 dB") << 0 << -6.4 << QPoint(75, 112);
        QTest::newRow("-30 dB") << 0 << -30.0 << QPoint(75, 230);
    }
    void markerPoints()
    {
        QFETCH(int, band);
        QFETCH(double, gainDb);
        QFETCH(QPoint, point);
        QCOMPARE(GeqCurve::markerPoint(band, gainDb), point);
    }

    void flatCurveSpansThePlot()
    {
        const double gains[31] = {};
        const QList<QPoint> points = GeqCurve::responsePoints(gains);
        // 399 samples from x 0 to 800; the curve's 0 dB row is 75, five rows above the marker's
        // 80.
        QCOMPARE(points.size(), 399);
        QCOMPARE(points.first(), QPoint(0, 75));
        QCOMPARE(points.last(), QPoint(800, 75));
        QVERIFY(std::all_of(points.begin(), points.end(), [](const QPoint &p) { return p.y() == 75; }));
    }

    // Each band's share is truncated to whole pixels before the sum: 0.1 dB is under a pixel.
    void tenthOfADecibelLeavesTheCurveFlat()
    {
        double gains[31] = {};
        gains[17] = 0.1;
        const QList<int> ys = rows(GeqCurve::responsePoints(gains));
        QCOMPARE(ys, QList<int>(399, 75));
    }

    void oneBandAtSixDecibels()
    {
        double gains[31] = {};
        gains[17] = 6.0; // 1016 Hz
        const QList<QPoint> points = GeqCurve::responsePoints(gains);
        const int top = std::min_element(points.begin(), points.end(),
                                         [](const QPoint &a, const QPoint &b) { return a.y() < b.y(); })->y();
        // 6 dB lifts the peak 29 rows, to 46, at the 1000 and 1020 Hz samples; neighbours at 981
        // and 1040 Hz fall off by one or two rows.
        QCOMPARE(top, 46);
        QCOMPARE(points[sampleOf(1000)], QPoint(478, 46));
        QCOMPARE(points[sampleOf(1020)], QPoint(481, 46));
        QCOMPARE(points[sampleOf(981)].y(), 48);
        QCOMPARE(points[sampleOf(1040)].y(), 47);
        // Far from the band the curve is back on 0 dB.
        QCOMPARE(points.first().y(), 75);
        QCOMPARE(points.last().y(), 75);
    }

    // Overlapping bands add up far beyond 15 dB; the rows are left for the painter to clip.
    void everyBandAtTheTopRunsAboveThePlot()
    {
        double gains[31];
        std::fill(std::begin(gains), std::end(gains), 15.0);
        const QList<int> ys = rows(GeqCurve::responsePoints(gains));
        // A row below 0 lies above the top edge of the plot.
        QVERIFY(*std::min_element(ys.begin(), ys.end()) < 0);
    }

    void cutIsMirrored()
    {
        double gains[31] = {};
        gains[17] = -6.0;
        const QList<QPoint> points = GeqCurve::responsePoints(gains);
        // A 6 dB cut drops the curve by the same 29 rows a boost raises it.
        QCOMPARE(points[sampleOf(1000)].y(), 75 + 29);
    }
};

QTEST_MAIN(TestGeqMaths)
#include "tst_geqmaths.moc"
