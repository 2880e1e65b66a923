/*
 * Checks the pure helpers behind the overview: route masks as four-letter text, single-letter
 * edits of that text, number formats for gain, delay and threshold, and the dot and line geometry
 * of RouteLines. No widget is built, so the test runs without a QApplication through
 * QTEST_APPLESS_MAIN. Data functions supply the rows, and each test slot compares one result per
 * row.
 */
#include "OverviewText.h"
#include "RouteLines.h"

#include <QTest>

using namespace OverviewText;

class TestOverviewText : public QObject
{
    Q_OBJECT

private slots:
    void routeTextSpellsTheRoutedInputsInPlace_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0x0 << "Off";
        // Each input owns a fixed column, A first, and an unrouted input leaves a space there; 0x8
        // is IN-A and 0x1 is IN-D.
        QTest::newRow("A") << 0x8 << "A   ";
        QTest::newRow("B") << 0x4 << " B  ";
        QTest::newRow("C") << 0x2 << "  C ";
        QTest::newRow("D") << 0x1 << "   D";
        QTest::newRow("A and D") << 0x9 << "A  D";
        QTest::newRow("B and C") << 0x6 << " BC ";
        QTest::newRow("all") << 0xF << "ABCD";
        // Only the low four bits count, so 0xF0 reads as no route and 0x88 as IN-A alone.
        QTest::newRow("unused high bits") << 0xF0 << "Off";
        QTest::newRow("high bits with A") << 0x88 << "A   ";
    }
    void routeTextSpellsTheRoutedInputsInPlace()
    {
        QFETCH(int, mask);
        QFETCH(QString, text);
        QCOMPARE(routeText(quint8(mask)), text);
    }

    void letterChangesOneInputFromTheCurrentText_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("input");
        QTest::addColumn<bool>("routed");
        QTest::addColumn<QString>("text");
        // "Off" is read as four blanks, and clearing the last letter gives "Off" back rather than
        // four spaces.
        QTest::newRow("first route after Off") << "Off" << 2 << true << "  C ";
        QTest::newRow("last route removed") << "  C " << 2 << false << "Off";
        QTest::newRow("add beside another") << "A   " << 3 << true << "A  D";
        QTest::newRow("remove one of two") << "A  D" << 0 << false << "   D";
        QTest::newRow("set twice") << "A   " << 0 << true << "A   ";
        QTest::newRow("clear an unrouted input") << "Off" << 1 << false << "Off";
        // An empty current text behaves like "Off": the new letter lands in its column among
        // blanks.
        QTest::newRow("empty text") << "" << 1 << true << " B  ";
        // An input index past IN-D leaves the text as it was.
        QTest::newRow("input out of range") << "A   " << 4 << true << "A   ";
    }
    void letterChangesOneInputFromTheCurrentText()
    {
        QFETCH(QString, current);
        QFETCH(int, input);
        QFETCH(bool, routed);
        QFETCH(QString, text);
        QCOMPARE(setRouteLetter(current, input, routed), text);
    }

    void routeBitsFollowTheProcessorsOrder()
    {
        // routeBit(i) equals 8 >> i, the same bit order routeText reads.
        QCOMPARE(routeBit(0), quint8(8));
        QCOMPARE(routeBit(1), quint8(4));
        QCOMPARE(routeBit(2), quint8(2));
        QCOMPARE(routeBit(3), quint8(1));
    }

    // The texts are built here in the data function; valueTexts only compares them.
    void valueTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Gain shows one decimal with "dB", delay two decimals with "ms".
        QTest::newRow("gain negative") << gainText(-12.5f) << "-12.5dB";
        QTest::newRow("gain zero") << gainText(0.0f) << "0.0dB";
        QTest::newRow("gain maximum") << gainText(12.0f) << "12.0dB";
        QTest::newRow("gain minimum") << gainText(-40.0f) << "-40.0dB";
        QTest::newRow("delay") << delayText(3.25f) << "3.25ms";
        QTest::newRow("delay zero") << delayText(0.0f) << "0.00ms";
        QTest::newRow("delay maximum") << delayText(2000.02f) << "2000.02ms";
        // Thresholds run in 0.5 dB steps from -20 dB: step 41 gives 41 * 0.5 - 20 = 0.5 dB, and
        // step 80 gives 20 dB.
        QTest::newRow("threshold step 0") << thresholdText(0) << "-20.0dB";
        QTest::newRow("threshold step 40") << thresholdText(40) << "0.0dB";
        QTest::newRow("threshold step 41") << thresholdText(41) << "0.5dB";
        QTest::newRow("threshold step 80") << thresholdText(80) << "20.0dB";
    }
    void valueTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void routeGeometry_data()
    {
        QTest::addColumn<int>("input");
        QTest::addColumn<int>("output");
        QTest::addColumn<QRect>("startDot");
        QTest::addColumn<QList<QPoint>>("path");
        QTest::addColumn<QRect>("endDot");
        // Each path leaves the start dot's right edge at its middle row, here 3 + 6 = 9 and 88 + 2
        // = 90. It turns at a column that differs per route, and ends on the end dot's left edge
        // at its middle row, 5 + 2 = 7.
        QTest::newRow("IN-A to OUT1") << 0 << 0 << QRect(3, 88, 6, 4)
                                      << QList<QPoint>{{9, 90}, {54, 90}, {54, 7}, {119, 7}} << QRect(119, 5, 9, 5);
        QTest::newRow("IN-B to OUT3") << 1 << 2 << QRect(16, 166, 6, 4)
                                      << QList<QPoint>{{22, 168}, {47, 168}, {47, 150}, {110, 150}} << QRect(110, 148, 9, 5);
        QTest::newRow("IN-C to OUT5") << 2 << 4 << QRect(19, 247, 6, 4)
                                      << QList<QPoint>{{25, 249}, {99, 249}, {99, 296}, {110, 296}} << QRect(110, 294, 9, 5);
        QTest::newRow("IN-D to OUT8") << 3 << 7 << QRect(3, 333, 6, 4)
                                      << QList<QPoint>{{9, 335}, {69, 335}, {69, 503}, {118, 503}} << QRect(118, 501, 9, 5);
    }
    void routeGeometry()
    {
        QFETCH(int, input);
        QFETCH(int, output);
        QFETCH(QRect, startDot);
        QFETCH(QList<QPoint>, path);
        QFETCH(QRect, endDot);
        const RouteLines::Route route = RouteLines::route(input, output);
        QCOMPARE(route.startDot, startDot);
        QCOMPARE(route.endDot, endDot);
        // The three lines join into one path.
        QList<QPoint> joined{route.lines[0].p1()};
        for (const QLine &line : route.lines) {
            QCOMPARE(line.p1(), joined.last());
            joined.append(line.p2());
        }
        QCOMPARE(joined, path);
    }

    void twoInputModelsDrawOnlyInputsAAndB()
    {
        // Model bytes 0x26 and 0x24 draw IN-A and IN-B only; 0x48 draws every input.
        for (quint8 model : {quint8(0x26), quint8(0x24)}) {
            QVERIFY(RouteLines::inputDrawn(0, model) && RouteLines::inputDrawn(1, model));
            QVERIFY(!RouteLines::inputDrawn(2, model) && !RouteLines::inputDrawn(3, model));
        }
        for (int input = 0; input < RouteLines::inputCount; ++input)
            QVERIFY(RouteLines::inputDrawn(input, 0x48));
    }
};

QTEST_APPLESS_MAIN(TestOverviewText)
#include "tst_overviewtext.moc"
