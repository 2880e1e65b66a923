// One full repaint of the PEQ graph: frame, grid, labels, the summed response of nine active
// bands and both crossover filters of an output, and the eleven markers, rendered offscreen.
// Then a drag of a band marker across the whole PEQ page, shown offscreen: the paintings of the
// curve per mouse move (the goal is one) and the time from a move to its painting done.
//
//   <build>/bench/peq/peq_graph_bench [iterations [picture.png]]

#include "AppState.h"
#include "CCurveWidget.h"
#include "DeviceRecord.h"
#include "EqTables.h"
#include "FilterResponse.h"
#include "FormEq.h"
#include "FormEqDraw.h"
#include "PaintCounter.h"
#include "PeqResponse.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QTextStream>

#include <algorithm>
#include <ctime>
#include <vector>

namespace {

struct Summary
{
    double median, p10, p90;
    double cpuMedian;  // CPU time of the whole process, painting helper threads included
};

double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double quantile(std::vector<double> &values, double q)
{
    std::sort(values.begin(), values.end());
    return values[size_t(q * double(values.size() - 1))];
}

// Wall time is what a user waits, but on a loaded machine it also counts time the process was
// not running; the process CPU time shows the work itself.
template <typename Fn>
Summary timeMs(int iterations, Fn step)
{
    for (int i = 0; i < 20; ++i)  // warm caches, fonts and glyphs
        step();
    std::vector<double> wall, cpu;
    wall.reserve(size_t(iterations));
    cpu.reserve(size_t(iterations));
    QElapsedTimer timer;
    for (int i = 0; i < iterations; ++i) {
        const double cpuStart = processCpuMs();
        timer.start();
        step();
        wall.push_back(timer.nsecsElapsed() / 1e6);
        cpu.push_back(processCpuMs() - cpuStart);
    }
    return {quantile(wall, 0.5), quantile(wall, 0.1), quantile(wall, 0.9), quantile(cpu, 0.5)};
}

void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

struct DragFigures
{
    std::vector<double> paintsPerMove;
    std::vector<double> moveToPaintedMs;
};

// Drags band marker `band` to and fro across the plot, one move per step, letting each move's
// painting happen before the next move as a user's pointer would.
DragFigures dragAcrossPage(CCurveWidget *curve, int band, int moves)
{
    const CHoverPoint *marker = curve->marker(band);
    const QPoint start(marker->x, marker->y);
    sendMouse(curve, QEvent::MouseButtonPress, start);
    QCoreApplication::processEvents();
    PaintCounter paints(curve);
    DragFigures figures;
    QElapsedTimer timer;
    for (int i = 0; i < moves; ++i) {
        const int offset = (i % 40 < 20 ? i % 20 : 20 - i % 20) * 8;
        const int before = paints.count;
        timer.start();
        sendMouse(curve, QEvent::MouseMove, start + QPoint(offset, offset / 4));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        figures.moveToPaintedMs.push_back(timer.nsecsElapsed() / 1e6);
        figures.paintsPerMove.push_back(paints.count - before);
    }
    sendMouse(curve, QEvent::MouseButtonRelease, start);
    return figures;
}

void fillChannel(DeviceRecord &record, int channel)
{
    const PeqBand bands[DeviceRecord::peqBandCount] = {
        {LowShelf12, 60, 360, 14},  {PeqBell, 100, 250, 17},  {PeqBell, 150, 330, 20},
        {PeqBell, 190, 270, 12},    {PeqBell, 238, 361, 14},  {PeqBell, 270, 240, 24},
        {PeqBell, 300, 345, 9},     {PeqBell, 340, 280, 30},  {HighShelf6, 350, 390, 14},
    };
    for (int b = 0; b < DeviceRecord::peqBandCount; ++b)
        record.peqBands[channel][b] = bands[b];
    record.bypassFlags[channel] = 0;
    record.highPass[channel - 4] = CrossoverFilter{11, 100};  // Butterworth 48, four stages
    record.lowPass[channel - 4] = CrossoverFilter{12, 360};   // Linkwitz-Riley 48
}

}  // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int iterations = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;

    AppState state;
    DeviceRecord record;
    appState = &state;
    state.curDevice = &record;
    state.peqChannel = 6;
    fillChannel(record, 6);

    FormEqDraw frame;
    frame.curveWidget()->updateAllPoints();
    frame.curveWidget()->updatePoint(4);
    QImage image(frame.size(), QImage::Format_ARGB32_Premultiplied);

    const Summary repaint = timeMs(iterations, [&] { frame.render(&image); });
    QImage curveImage(frame.curveWidget()->size(), QImage::Format_ARGB32_Premultiplied);
    const Summary curveOnly = timeMs(iterations, [&] { frame.curveWidget()->render(&curveImage); });
    BiquadSection coeffs;
    PeqCurveRows rows;
    const Summary maths = timeMs(iterations, [&] { computePeqCurve(record, 6, false, coeffs, rows); });

    if (argc > 2)
        image.save(QString::fromLocal8Bit(argv[2]));

    FormEq page;
    state.peqEditChannel = 7;  // channel 6, an output with both crossover filters
    page.updatepeqview(0);
    page.show();
    QCoreApplication::processEvents();
    DragFigures drag = dragAcrossPage(page.findChild<FormEqDraw *>()->curveWidget(), 4, std::min(iterations, 400));

    QTextStream out(stdout);
    out << "PEQ graph repaint (" << iterations << " runs): median " << repaint.median
        << " ms, p10 " << repaint.p10 << " ms, p90 " << repaint.p90 << " ms; CPU median "
        << repaint.cpuMedian << " ms\n";
    out << "  the curve widget alone: median " << curveOnly.median << " ms; CPU median "
        << curveOnly.cpuMedian << " ms\n";
    out << "  of which the response maths: median " << maths.median << " ms; CPU median "
        << maths.cpuMedian << " ms\n";
    const size_t moves = drag.paintsPerMove.size();
    out << "Drag on the PEQ page (" << moves << " moves): curve paintings per move min "
        << quantile(drag.paintsPerMove, 0.0) << ", median " << quantile(drag.paintsPerMove, 0.5) << ", max "
        << quantile(drag.paintsPerMove, 1.0) << "; move to painted: median "
        << quantile(drag.moveToPaintedMs, 0.5) << " ms, p90 " << quantile(drag.moveToPaintedMs, 0.9)
        << " ms, max " << quantile(drag.moveToPaintedMs, 1.0) << " ms\n";
    appState = nullptr;
    return 0;
}
