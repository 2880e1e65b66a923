/*
 * Builds the graphic EQ graph frame: scale labels around the plot, a curve widget placed on the
 * plot rectangle, and a paint handler that draws the grid frame beneath it. Band markers pass
 * straight through to the curve widget.
 */
#include "FormGeqDraw.h"

#include "CurveGeometry.h"
#include "EqGrid.h"
#include "FormShowDraw.h"
#include "GridScaleLabels.h"

#include <QPainter>

void Ui::FormGeqDraw::setupUi(QWidget *form)
{
    // A name the caller already gave the widget is kept; only an unnamed form gets the default.
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("FormGeqDraw"));
    form->resize(860, 260);
    form->setWindowTitle(QStringLiteral("Form"));
    scaleLabels = addGridScaleLabels(form);
    widgetgeqshow = new ::FormShowDraw(form);
    widgetgeqshow->setObjectName(QStringLiteral("widgetgeqshow"));
    widgetgeqshow->setGeometry(CurveGeometry::plotLeft, CurveGeometry::plotTop,
                               CurveGeometry::plotWidth, CurveGeometry::plotHeight);
    QMetaObject::connectSlotsByName(form);
}

FormGeqDraw::FormGeqDraw(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::FormGeqDraw)
{
    ui->setupUi(this);
}

FormGeqDraw::~FormGeqDraw()
{
    delete ui;
}

FormShowDraw *FormGeqDraw::curveWidget() const
{
    return ui->widgetgeqshow;
}

void FormGeqDraw::showBandMarker(int band, const QString &text)
{
    ui->widgetgeqshow->showBandMarker(band, text);
}

void FormGeqDraw::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawGraphFrame(painter);
}
