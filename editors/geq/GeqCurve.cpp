#include "GeqCurve.h"

#include "CurveGeometry.h"
#include "EqTables.h"
#include "FilterResponse.h"

using namespace CurveGeometry;

namespace GeqCurve {

namespace {

constexpr int markerZeroRow = 80;
constexpr int markerColumnOffset = 3;

} // namespace

int bandColumn(int band)
{
    return freqToPixel(geqfreqtable[band]);
}

QList<QPoint> responsePoints(const double (&gainDb)[GeqBands::bandCount])
{
    int rowOffset[peqFreqCount] = {};
    BiquadSection section;
    // Band by band, so the section is designed once per band rather than once per point.
    for (int band = 0; band < GeqBands::bandCount; ++band) {
        if (gainDb[band] == 0.0)
            continue; // a band at 0 dB is flat: every share would be 0
        for (int d = 0; d < peqFreqCount; ++d) {
            const double db = section.peakResponse96k(float(geqfreqtable[band]), float(gainDb[band]),
                                                      float(bandQ), float(peqfreqtable[d]));
            rowOffset[d] += int(pixelsPerDb * db);
        }
    }
    QList<QPoint> points;
    points.reserve(peqFreqCount);
    for (int d = 0; d < peqFreqCount; ++d)
        points.append(QPoint(freqToPixel(peqfreqtable[d]), zeroDbRow - rowOffset[d]));
    return points;
}

QPoint markerPoint(int band, double gainDb)
{
    return QPoint(bandColumn(band) + markerColumnOffset,
                  markerZeroRow - int(gainDb * 10 * 0.5));
}

} // namespace GeqCurve
