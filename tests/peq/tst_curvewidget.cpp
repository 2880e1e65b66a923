// The PEQ graph as a user meets it: markers placed from the record, picked and dragged with the
// mouse, the values reported through the signals, and the picture the frame renders.

#include "CCurveWidget.h"
#include "EqGrid.h"
#include "EqTables.h"
#include "FormEqDraw.h"
#include "OrvantaResources.h"
#include "PeqFixture.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Marker indices 0 to 8 are the nine PEQ bands; 9 is the "L" low-pass marker and 10 the "H"
// high-pass marker, as the construction test's labels show.
constexpr int lowPassMarker = 9;
constexpr int highPassMarker = 10;

// A marker's position in curve widget coordinates, the ones the mouse helpers send.
QPoint at(const CHoverPoint *marker)
{
    return QPoint(marker->x, marker->y);
}

}  // namespace

class TestCurveWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void construction();
    void placesMarkersFromTheRecord();
    void markerRows_data();
    void markerRows();
    void hoverTexts();
    void updateAllPointsHidesTextsKeepsOrder();
    void dragBand_data();
    void dragBand();
    void unknownTypeDoesNotMove();
    void dragCrossover_data();
    void dragCrossover();
    void pickingOrderAndSelection();
    void hiddenCrossoverMarkersCannotBePicked();
    void outOfRangeRecordValues();
    void renderedPicture();
    void bypassDisplay();

private:
    // Mouse events go to the curve widget, so positions are in its coordinates, not the frame's.
    void press(const QPoint &pos) { QTest::mousePress(curve, Qt::LeftButton, Qt::NoModifier, pos); }
    void moveTo(const QPoint &pos) { QTest::mouseMove(curve, pos); }
    void release(const QPoint &pos) { QTest::mouseRelease(curve, Qt::LeftButton, Qt::NoModifier, pos); }
    QImage rendered();

    PeqFixture *fx = nullptr;
    FormEqDraw *frame = nullptr;
    CCurveWidget *curve = nullptr;
};

void TestCurveWidget::init()
{
    // PeqFixture points the global appState at its own state, with flat bands and channel 0.
    fx = new PeqFixture(0);
    frame = new FormEqDraw;
    curve = frame->curveWidget();
    // Shown and exposed so that mouse events and rendering act on a real window.
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame));
}

void TestCurveWidget::cleanup()
{
    // The frame goes first, while appState still points at the fixture's state; the fixture's
    // destructor then clears appState.
    delete frame;
    delete fx;
}

QImage TestCurveWidget::rendered()
{
    // Renders onto white, so pixel checks read frame coordinates: curve row y is frame row 13 + y
    // and curve column x is frame column 30 + x.
    QImage image(frame->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    frame->render(&image);
    return image;
}

void TestCurveWidget::construction()
{
    QCOMPARE(frame->objectName(), QStringLiteral("FormEqDraw"));
    QCOMPARE(frame->size(), QSize(860, 260));
    QCOMPARE(curve->objectName(), QStringLiteral("widgetshow"));
    // This rectangle is where the offsets 30 and 13 used in the pixel checks come from.
    QCOMPARE(curve->geometry(), QRect(30, 13, 810, 225));
    QCOMPARE(frame->findChildren<QLabel *>(QRegularExpression(QStringLiteral("^label_"))).size(), 20);
    auto *bypassed = curve->findChild<QLabel *>(QStringLiteral("labelbypass"));
    QVERIFY(bypassed);
    QCOMPARE(bypassed->text(), QStringLiteral("Bypassed"));
    QVERIFY(bypassed->isHidden());

    // Before any update the band markers sit at preset spots, 90 columns apart from column 50 on
    // row 100, so marker 8 is at column 770.
    for (int k = 0; k < 9; ++k) {
        const CHoverPoint *m = curve->marker(k);
        QCOMPARE(at(m), QPoint(50 + 90 * k, 100));
        QCOMPARE(m->label, QString::number(k + 1));
        QCOMPARE(m->labelColor, QColor(Qt::white));
        QVERIFY(m->visible && !m->hovered);
        QVERIFY(m->activeImage && m->normalImage);
    }
    QCOMPARE(at(curve->marker(highPassMarker)), QPoint(700, 100));
    QCOMPARE(curve->marker(highPassMarker)->label, QStringLiteral("H"));
    QVERIFY(!curve->marker(highPassMarker)->visible);
    QCOMPARE(at(curve->marker(lowPassMarker)), QPoint(200, 100));
    QCOMPARE(curve->marker(lowPassMarker)->label, QStringLiteral("L"));
    QVERIFY(!curve->marker(lowPassMarker)->visible);
    // With no marker brought forward, marker 0 (label "1") is in front.
    QCOMPARE(curve->frontMarker(), curve->marker(0));
}

void TestCurveWidget::placesMarkersFromTheRecord()
{
    // Gain step 300 is 0 dB at row 75, and each 0.1 dB moves half a row, truncated: step 361 is
    // +6.1 dB, 75 - 30.5 = 44.5, so row 44. Frequency index 238 lands on column 478.
    fx->band(2) = PeqBand{PeqBell, 238, 361, 14};
    curve->updateAllPoints();
    QCOMPARE(at(curve->marker(2)), QPoint(478, 44));
    QVERIFY(!curve->marker(highPassMarker)->visible);

    // Channel 6 is an output, so highPass and lowPass index output 6 - 4 = 2, and both crossover
    // markers show on row 75.
    fx->state.peqChannel = 6;
    fx->highPass() = CrossoverFilter{3, 202};  // 500 Hz
    fx->lowPass() = CrossoverFilter{3, 274};   // 2 kHz
    curve->updateAllPoints();
    QCOMPARE(at(curve->marker(highPassMarker)), QPoint(406, 75));
    QCOMPARE(at(curve->marker(lowPassMarker)), QPoint(551, 75));
    QVERIFY(curve->marker(highPassMarker)->visible && curve->marker(lowPassMarker)->visible);

    // Channel 3 is an input, and both crossover markers are hidden again.
    fx->state.peqChannel = 3;
    curve->updateAllPoints();
    QVERIFY(!curve->marker(highPassMarker)->visible && !curve->marker(lowPassMarker)->visible);
}

void TestCurveWidget::markerRows_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("row");
    // Step 450 is +15 dB at the top row and step 0 is -30 dB at row 225: five rows per dB.
    QTest::newRow("0 dB") << 300 << 75;
    QTest::newRow("+15 dB") << 450 << 0;
    QTest::newRow("-30 dB") << 0 << 225;
    QTest::newRow("+6.1 dB") << 361 << 44;
    // In single precision 5 * 0.2 is exactly 1: the marker sits one row up, not two.
    QTest::newRow("+0.2 dB") << 302 << 74;
    // -0.1 dB is 75.5 rows, truncated to row 75.
    QTest::newRow("-0.1 dB") << 299 << 75;
}

void TestCurveWidget::markerRows()
{
    QFETCH(int, step);
    QFETCH(int, row);
    // Only band 5's gain changes; updatePoint repositions that one marker.
    fx->band(5).gain = step;
    curve->updatePoint(5);
    QCOMPARE(curve->marker(5)->y, row);
}

void TestCurveWidget::hoverTexts()
{
    // Channel 8 is output 4, so lowPass below sets that output's filter.
    fx->state.peqChannel = 8;
    fx->band(0) = PeqBand{PeqBell, 238, 361, 14};
    fx->band(1) = PeqBand{LowShelf12, 118, 401, 14};
    fx->band(2) = PeqBand{PhaseShifter, 202, 300, 14};
    // With the bypass bit on the type, the band still gets a shelf's hover text: step 250 shows
    // -5.0 dB.
    fx->band(3) = PeqBand{quint8(HighShelf6 | peqBypassBit), 308, 250, 14};
    fx->record.phaseShift[8][2] = 77;
    fx->lowPass() = CrossoverFilter{6, 382};

    // Bells show frequency, gain and width; shelves leave the third line empty; the phase shifter
    // shows its phaseShift value; a crossover marker shows only its frequency.
    const QList<QPair<int, QString>> expected = {
        {0, QStringLiteral("Freq:1000.0Hz\nGain:6.1dB\nWidth:0.500")},
        {1, QStringLiteral("Freq:99.0Hz\nGain:10.1dB\n")},
        {2, QStringLiteral("Freq:500.0Hz\nPhase: 77")},
        {3, QStringLiteral("Freq:3850.0Hz\nGain:-5.0dB\n")},
        {lowPassMarker, QStringLiteral("Freq:16000.0Hz\n")},
    };
    // Each updatePoint sets the marker's text, hovers it and brings it to the front.
    for (const auto &[which, text] : expected) {
        curve->updatePoint(which);
        const CHoverPoint *m = curve->marker(which);
        QCOMPARE(m->hoverText, text);
        QVERIFY(m->hovered);
        QCOMPARE(curve->frontMarker(), m);
    }
    // Only the front marker stays hovered.
    for (int k = 0; k < 4; ++k)
        QVERIFY(!curve->marker(k)->hovered);
}

void TestCurveWidget::updateAllPointsHidesTextsKeepsOrder()
{
    // Two updates leave marker 7 in front; updateAllPoints keeps that front marker but clears
    // every band's text and hover.
    curve->updatePoint(4);
    curve->updatePoint(7);
    QCOMPARE(curve->frontMarker(), curve->marker(7));
    curve->updateAllPoints();
    QCOMPARE(curve->frontMarker(), curve->marker(7));
    for (int k = 0; k < 9; ++k)
        QVERIFY(curve->marker(k)->hoverText.isEmpty() && !curve->marker(k)->hovered);
}

void TestCurveWidget::dragBand_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("markerX");
    QTest::addColumn<bool>("free");  // followed the pointer rather than stopping at a limit

    // Each row gives what btnschangevalue should report (band, frequency index, row) and where the
    // marker ends. Bells stay between index 35 at column 70 and index 398 at column 800, and gain
    // rows are clamped to 0..225.
    QTest::newRow("bell, free") << int(PeqBell) << QPoint(300, 40) << pixelToFreqIndex(300) << 40 << 300 << true;
    // The pointer on column 478 maps to index 239, one above the 238 that places a marker on that
    // column.
    QTest::newRow("bell, on the 1 kHz column") << int(PeqBell) << QPoint(478, 75) << 239 << 75 << 478 << true;
    QTest::newRow("bell, left limit") << int(PeqBell) << QPoint(70, 50) << 35 << 50 << 70 << false;
    QTest::newRow("bell, far left") << int(PeqBell) << QPoint(-20, 50) << 35 << 50 << 70 << false;
    QTest::newRow("bell, right limit") << int(PeqBell) << QPoint(800, 100) << 398 << 100 << 800 << false;
    QTest::newRow("bell, above the top") << int(PeqBell) << QPoint(300, -30) << pixelToFreqIndex(300) << 0 << 300 << true;
    QTest::newRow("bell, below the bottom") << int(PeqBell) << QPoint(300, 400) << pixelToFreqIndex(300) << 225 << 300 << true;
    // Low shelves stop at index 274, 2 kHz on column 551; high shelves start at index 308, column
    // 619.
    QTest::newRow("low shelf, past 2 kHz") << int(LowShelf6) << QPoint(600, 100) << 274 << 100 << 551 << false;
    QTest::newRow("low shelf 12, at 2 kHz") << int(LowShelf12) << QPoint(551, 10) << 274 << 10 << 551 << false;
    QTest::newRow("high shelf, below 3.85 kHz") << int(HighShelf6) << QPoint(500, 10) << 308 << 10 << 619 << false;
    QTest::newRow("high shelf 12, free") << int(HighShelf12) << QPoint(700, 200) << pixelToFreqIndex(700) << 200 << 700 << true;
    // A phase shifter has no gain, so its row stays 75, and its index runs from 65 at column 130
    // to 382 at column 767.
    QTest::newRow("phase shifter, free") << int(PhaseShifter) << QPoint(400, 20) << pixelToFreqIndex(400) << 75 << 400 << true;
    QTest::newRow("phase shifter, left") << int(PhaseShifter) << QPoint(100, 200) << 65 << 75 << 130 << false;
    QTest::newRow("phase shifter, right") << int(PhaseShifter) << QPoint(790, 0) << 382 << 75 << 767 << false;
}

void TestCurveWidget::dragBand()
{
    QFETCH(int, type);
    QFETCH(QPoint, pointer);
    QFETCH(int, index);
    QFETCH(int, row);
    QFETCH(int, markerX);
    QFETCH(bool, free);

    // High shelves start at index 340, inside their range; the other types start at 238, column
    // 478.
    fx->band(2) = PeqBand{quint8(type), type == HighShelf6 || type == HighShelf12 ? 340 : 238, 300, 14};
    curve->updateAllPoints();
    // The spies sit on the frame, whose signals carry what the curve reports when a marker is
    // picked and dragged.
    QSignalSpy values(frame, &FormEqDraw::btnschangevalue);
    QSignalSpy picked(frame, &FormEqDraw::btnschanged);
    QSignalSpy moved(curve, &CCurveWidget::hoverMoved);

    press(at(curve->marker(2)));
    QCOMPARE(picked.size(), 1);
    QCOMPARE(picked.at(0).at(0).toInt(), 2);
    QCOMPARE(curve->frontMarker(), curve->marker(2));

    moveTo(pointer);
    QCOMPARE(values.size(), 1);
    QCOMPARE(values.at(0), QVariantList({2, index, row}));
    QCOMPARE(at(curve->marker(2)), QPoint(markerX, row));
    // hoverMoved comes only when the marker followed the pointer; a stop at a limit sends the
    // value without it.
    QCOMPARE(moved.size(), free ? 1 : 0);

    release(pointer);
    // After the release, further moves send no values.
    moveTo(QPoint(100, 100));
    QCOMPARE(values.size(), 1);  // no drag after the release
}

void TestCurveWidget::unknownTypeDoesNotMove()
{
    // Type 9 is not a known band type. The press still picks the marker and the move sends
    // hoverMoved, but no value goes out and the marker stays at (478, 75).
    fx->band(2) = PeqBand{9, 238, 300, 14};
    curve->updateAllPoints();
    QSignalSpy values(curve, &CCurveWidget::btnschangevalue);
    QSignalSpy moved(curve, &CCurveWidget::hoverMoved);
    press(QPoint(478, 75));
    moveTo(QPoint(300, 30));
    QCOMPARE(values.size(), 0);
    QCOMPARE(moved.size(), 1);
    QCOMPARE(at(curve->marker(2)), QPoint(478, 75));
}

void TestCurveWidget::dragCrossover_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("markerX");

    // Side is 1 for H and 0 for L. H stops at index 35, column 70, on the left, yet passes column
    // 800 on the right, where 805 gives index 399. L stops at index 398 on the right, while column
    // 0 gives index 1 and -5 gives index 0.
    QTest::newRow("H free") << highPassMarker << QPoint(300, 10) << 1 << pixelToFreqIndex(300) << 300;
    QTest::newRow("H at the left limit") << highPassMarker << QPoint(70, 10) << 1 << 35 << 70;
    QTest::newRow("H far left") << highPassMarker << QPoint(20, 10) << 1 << 35 << 70;
    QTest::newRow("H past the right end") << highPassMarker << QPoint(805, 10) << 1 << 399 << 805;
    QTest::newRow("L free") << lowPassMarker << QPoint(600, 200) << 0 << pixelToFreqIndex(600) << 600;
    QTest::newRow("L at the right limit") << lowPassMarker << QPoint(800, 200) << 0 << 398 << 800;
    QTest::newRow("L far right") << lowPassMarker << QPoint(820, 200) << 0 << 398 << 800;
    QTest::newRow("L at column 0") << lowPassMarker << QPoint(0, 200) << 0 << 1 << 0;
    QTest::newRow("L left of the plot") << lowPassMarker << QPoint(-5, 200) << 0 << 0 << -5;
}

void TestCurveWidget::dragCrossover()
{
    QFETCH(int, which);
    QFETCH(QPoint, pointer);
    QFETCH(int, side);
    QFETCH(int, index);
    QFETCH(int, markerX);

    // Channel 5 is output 1, so its crossovers are set through highPass and lowPass.
    fx->state.peqChannel = 5;
    // Away from the band markers, which sit on row 75 too.
    fx->highPass() = CrossoverFilter{3, 140};  // 152 Hz
    fx->lowPass() = CrossoverFilter{3, 312};   // 4.16 kHz
    curve->updateAllPoints();
    QSignalSpy cut(frame, &FormEqDraw::btnscutchangevalue);
    QSignalSpy picked(frame, &FormEqDraw::btnschanged);

    press(at(curve->marker(which)));
    QCOMPARE(curve->frontMarker(), curve->marker(which));
    // Picking a crossover marker sends no btnschanged; its drag reports through
    // btnscutchangevalue.
    QCOMPARE(picked.size(), 0);
    QCOMPARE(curve->marker(which)->hoverText, QStringLiteral("Freq:%1Hz\n").arg(freqText(which == highPassMarker ? 140 : 312)));

    moveTo(pointer);
    QCOMPARE(cut.size(), 1);
    QCOMPARE(cut.at(0), QVariantList({side, index}));
    QCOMPARE(at(curve->marker(which)), QPoint(markerX, 75));
}

void TestCurveWidget::pickingOrderAndSelection()
{
    // Channel 4 is output 0. Bands 0 and 4 both sit at (478, 75), and the high-pass at index 100
    // makes the H marker visible elsewhere.
    fx->state.peqChannel = 4;
    fx->band(0) = PeqBand{PeqBell, 238, 300, 14};
    fx->band(4) = PeqBand{PeqBell, 238, 300, 14};
    fx->highPass() = CrossoverFilter{1, 100};
    curve->updateAllPoints();
    QSignalSpy picked(curve, &CCurveWidget::btnschanged);

    // Overlapping markers: the one in front is picked.
    press(QPoint(478, 75));
    release(QPoint(478, 75));
    QCOMPARE(picked.size(), 1);
    // Marker 0 is in front, as after construction, so band 0 is picked.
    QCOMPARE(picked.last().at(0).toInt(), 0);

    // Picking it again reports nothing; picking "H" in between changes nothing.
    press(QPoint(478, 75));
    release(QPoint(478, 75));
    press(at(curve->marker(highPassMarker)));
    release(at(curve->marker(highPassMarker)));
    QCOMPARE(curve->frontMarker(), curve->marker(highPassMarker));
    // updatePoint(0) brings band 0 back in front; because band 0 was the last band picked, picking
    // it again sends nothing.
    curve->updatePoint(0);
    press(QPoint(478, 75));
    release(QPoint(478, 75));
    QCOMPARE(picked.size(), 1);

    // Brought to front, the other one is picked.
    curve->updatePoint(4);
    press(QPoint(478, 75));
    release(QPoint(478, 75));
    QCOMPARE(picked.size(), 2);
    QCOMPARE(picked.last().at(0).toInt(), 4);

    // A press on empty space leaves the hovered marker and its text.
    const QString text = curve->marker(4)->hoverText;
    // The press at (478, 200) hits no marker.
    press(QPoint(478, 200));
    QCOMPARE(curve->frontMarker(), curve->marker(4));
    QVERIFY(curve->marker(4)->hovered);
    QCOMPARE(curve->marker(4)->hoverText, text);
    // The hit box is 20 x 20 around the point: x - 10 .. x + 9.
    press(QPoint(478 + 9, 75 - 10));
    QCOMPARE(curve->frontMarker(), curve->marker(4));
    // Column 478 + 10 lies outside the box, so no pick is reported.
    press(QPoint(478 + 10, 75));
    QCOMPARE(picked.size(), 2);
}

void TestCurveWidget::hiddenCrossoverMarkersCannotBePicked()
{
    // Channel 2 is an input, whose crossover markers stay hidden.
    fx->state.peqChannel = 2;
    curve->updateAllPoints();
    QSignalSpy activated(curve, &CCurveWidget::hoverActived);
    QSignalSpy cut(curve, &CCurveWidget::btnscutchangevalue);
    press(at(curve->marker(highPassMarker)));
    moveTo(QPoint(300, 75));
    press(at(curve->marker(lowPassMarker)));
    moveTo(QPoint(300, 75));
    // The presses activated neither hidden marker, and the moves sent no crossover value.
    QCOMPARE(activated.size(), 0);
    QCOMPARE(cut.size(), 0);
    // Inputs have no crossover filters: asking for their markers does nothing.
    curve->updatePoint(highPassMarker);
    curve->updatePoint(lowPassMarker);
    curve->hoverPointActived(const_cast<CHoverPoint *>(curve->marker(highPassMarker)));
    QVERIFY(!curve->marker(highPassMarker)->visible);
    // Marker 0 is still in front, as after construction.
    QCOMPARE(curve->frontMarker(), curve->marker(0));
}

void TestCurveWidget::outOfRangeRecordValues()
{
    // Values a device or a file may hold outside their ranges, and a stray channel number.
    fx->state.peqChannel = 99;
    // The expectations below come from channel 11 and output 7, the data the widget reads while
    // the channel is 99.
    PeqBand *bands = fx->record.peqBands[11];
    bands[0] = PeqBand{PeqBell, 9999, 9999, 255};
    bands[1] = PeqBand{PeqBell, -7, -300, 41};
    bands[2] = PeqBand{PhaseShifter, 200, 300, 0};
    bands[3] = PeqBand{0xFF, 100000, 451, 200};
    fx->record.phaseShift[11][2] = 5000;
    fx->record.highPass[7] = CrossoverFilter{200, -50};
    fx->record.lowPass[7] = CrossoverFilter{12, 4000};
    fx->record.bypassFlags[11] = 0xFE;

    curve->updateAllPoints();
    for (int which = 0; which <= highPassMarker; ++which)
        curve->updatePoint(which);
    // The render result is not checked; drawing with these values only has to complete.
    rendered();

    // Frequency and gain are clamped to the plot: 9999 for both gives column 800 and row 0, and -7
    // and -300 give column 0 and row 225. The text shows 15.0 dB, the step 450 limit.
    QCOMPARE(at(curve->marker(0)), QPoint(800, 0));
    QCOMPARE(at(curve->marker(1)), QPoint(0, 225));
    QCOMPARE(curve->marker(0)->hoverText, QStringLiteral("Freq:21900.0Hz\nGain:15.0dB\nWidth:4.750"));
    QCOMPARE(curve->marker(2)->hoverText, QStringLiteral("Freq:481.0Hz\nPhase: 178"));
    // The high-pass index -50 is held at column 70 and the low-pass 4000 at column 800, and the
    // high-pass marker shows for output 7.
    QCOMPARE(at(curve->marker(highPassMarker)), QPoint(70, 75));
    QCOMPARE(at(curve->marker(lowPassMarker)), QPoint(800, 75));
    QVERIFY(curve->marker(highPassMarker)->visible);
}

void TestCurveWidget::renderedPicture()
{
    const QImage image = rendered();
    // isRed finds the curve line; isFill finds the dark red area under it.
    const auto isRed = [&](int x, int y) {
        const QRgb p = image.pixel(x, y);
        return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
    };
    const auto isFill = [&](int x, int y) {
        const QRgb p = image.pixel(x, y);
        return qRed(p) > 60 && qRed(p) < 130 && qGreen(p) < 40;
    };
    // The flat response: the red line on curve row 75, frame row 88, from column 30 to 830.
    for (int x : {31, 200, 430, 650, 829})
        QVERIFY2(isRed(x, 88), qPrintable(QString::number(x)));
    // Filled below it, not above it.
    QVERIFY(isFill(430, 200));
    // Above the line the pixel is neither fill nor line.
    QVERIFY(!isFill(430, 50) && !isRed(430, 50));
    // The frame: black box, major grid colour on the border.
    QCOMPARE(image.pixel(12, 7), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(849, 254), qRgb(0, 0, 0));
    QVERIFY(image.pixel(850, 255) != qRgb(0, 0, 0));
    // Column 840 is the curve's right edge, 30 + 810.
    QCOMPARE(QColor(image.pixel(840, 20)), majorGridColor());
}

void TestCurveWidget::bypassDisplay()
{
    auto *label = curve->findChild<QLabel *>(QStringLiteral("labelbypass"));
    // The caption lies over the 1 kHz row checked below; the application's sheet makes it light grey.
    curve->setStyleSheet(OrvantaResources::styleSheet());
    // Band 0 at gain step 450, +15 dB, would lift the curve at column 478 if it were applied.
    fx->band(0) = PeqBand{PeqBell, 238, 450, 14};

    // A bypassed input: a flat line, the caption, no fill.
    fx->record.bypassFlags[0] = 0x01;
    QImage image = rendered();
    QVERIFY(label->isVisibleTo(curve));
    // Red 0 at (430, 200) means nothing is filled below the line.
    QCOMPARE(qRed(image.pixel(430, 200)), 0);
    // The line stays on frame row 88 at column 478 despite band 0's +15 dB.
    QVERIFY(qRed(image.pixel(30 + 478, 88)) > 200);

    // A bypassed output: flat bands, crossovers kept, filled.
    fx->state.peqChannel = 4;
    // Output 0 with 0x11: its bands are left flat, while its high-pass at index 238 with type 12
    // still shapes the curve.
    fx->record.bypassFlags[4] = 0x11;
    fx->record.peqBands[4][0] = PeqBand{PeqBell, 238, 450, 14};
    fx->highPass() = CrossoverFilter{12, 238};
    image = rendered();
    QVERIFY(label->isVisibleTo(curve));
    // Fill shows below the line at column 730.
    QVERIFY(qRed(image.pixel(30 + 700, 200)) > 60);
    QVERIFY(qRed(image.pixel(30 + 790, 88)) > 200);  // the band is left out
    // The Linkwitz-Riley 48 slope pulls 1 kHz down by trunc(14 * 6.99) rows, to frame row 185.
    QVERIFY(qRed(image.pixel(30 + 478, 13 + 172)) > 200);
    QCOMPARE(QColor(image.pixel(30 + 478, 13 + 140)), majorGridColor());  // no fill above it

    // Not bypassed: the caption goes.
    fx->record.bypassFlags[4] = 0x10;
    rendered();
    QVERIFY(!label->isVisibleTo(curve));
}

QTEST_MAIN(TestCurveWidget)
#include "tst_curvewidget.moc"
