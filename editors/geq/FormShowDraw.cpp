/*
 * Sets up the curve widget's "Bypassed" caption and paints the graphic EQ response. The
 * constructor zeroes the shared display gains and parks the marker at its home point;
 * showBandMarker moves it onto a band. Each paintEvent reads the channel and record from appState
 * again, draws either a flat line or the summed curve with its fill, and finishes with the marker.
 */
#include "FormShowDraw.h"

#include "AppState.h"
#include "CurveGeometry.h"
#include "DeviceRecord.h"
#include "GeqCurve.h"
#include "VectorState.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

using namespace CurveGeometry;

namespace {

constexpr int lineLeft = 2;
// Where the marker stands before any band is shown.
const QPoint markerHome(300, 75);

} // namespace

void Ui::FormShowDraw::setupUi(QWidget *form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("FormShowDraw"));
    form->resize(plotWidth, plotHeight);
    labelbypass = new QLabel(form);
    labelbypass->setObjectName(QStringLiteral("labelbypass"));
    labelbypass->setGeometry(220, 30, 331, 80);
    QFont font(QStringLiteral("Arial"), 50);
    font.setBold(true);
    labelbypass->setFont(font);
    retranslateUi(form);
    QMetaObject::connectSlotsByName(form);
}

void Ui::FormShowDraw::retranslateUi(QWidget *form)
{
    form->setWindowTitle(QCoreApplication::translate("FormShowDraw", "Form"));
    labelbypass->setText(QCoreApplication::translate("FormShowDraw", "Bypassed"));
}

FormShowDraw::FormShowDraw(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::FormShowDraw)
{
    ui->setupUi(this);
    // The curve starts flat: building the graph clears the display copy it draws.
    if (appState)
        std::fill(std::begin(appState->geqGainDb), std::end(appState->geqGainDb), 0.0);
    ui->labelbypass->hide();
    marker.hovered = false;
    marker.setActiveImage(QStringLiteral(":/graph/skin/GEQpoint.png"));
    marker.setNormalImage(QStringLiteral(":/graph/skin/GEQpoint.png"));
    marker.label.clear();
    marker.labelColor = Qt::white;
    marker.x = markerHome.x();
    marker.y = markerHome.y();
}

FormShowDraw::~FormShowDraw()
{
    delete ui;
}

void FormShowDraw::showBandMarker(int band, const QString &text)
{
    // An out-of-range band leaves the marker as it was and schedules no repaint.
    if (band < 0 || band >= GeqBands::bandCount)
        return;
    // Without appState the marker sits at the 0 dB height.
    const QPoint point = GeqCurve::markerPoint(band, appState ? appState->geqGainDb[band] : 0.0);
    marker.x = point.x();
    marker.y = point.y();
    marker.hoverText = text;
    marker.hovered = true;
    update();
}

void FormShowDraw::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QBrush(QColor(255, 0, 0)), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));

    const int ch = appState ? appState->geqChannel : -1;
    const DeviceRecord *record = appState ? appState->curDevice : nullptr;
    // Without a record or with the channel out of range, the channel counts as active and every
    // band as 0 dB, giving a flat curve.
    const bool known = record && ch >= 0 && ch < DeviceRecord::channelCount;
    const bool bypassed = known && GeqBands::isGeqBypassed(record->bypassFlags[ch]);
    ui->labelbypass->setVisible(bypassed);

    if (bypassed) {
        painter.drawLine(lineLeft, zeroDbRow, plotWidth - 1, zeroDbRow);
    } else {
        // Kept in bandGain so paintedGains reports exactly what this painting drew.
        for (int band = 0; band < GeqBands::bandCount; ++band)
            bandGain[band] = known && !GeqBands::isBypassed(record->geqBands[ch][band])
                                 ? appState->geqGainDb[band]
                                 : 0.0;
        clearUpperVectorState();
        const QList<QPoint> points = GeqCurve::responsePoints(bandGain);
        QPainterPath path(points.first());
        for (const QPoint &point : points)
            path.lineTo(point);
        painter.strokePath(path, painter.pen());

        // The stroke is already drawn; these segments close the path down to the bottom and back
        // to the left edge only for the fill.
        path.lineTo(points.last().x(), plotHeight);
        path.lineTo(lineLeft, plotHeight);
        path.lineTo(lineLeft, points.first().y());
        QLinearGradient fill(0, 0, plotWidth, plotHeight);
        fill.setColorAt(0, QColor::fromRgbF(1.0, 100 / 255.0, 0.0, 0.35));
        painter.fillPath(path, fill);
    }
    marker.draw(painter);
}
