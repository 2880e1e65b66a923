/*
 * Holds the EQ curve widget on a painted grid frame. setupUi adds the scale labels and places the
 * curve at the plot rectangle from CurveGeometry. The constructor forwards the curve's three
 * signals as the form's own, and paintEvent draws only the frame behind the children.
 */
#include "FormEqDraw.h"

#include "CCurveWidget.h"
#include "CurveGeometry.h"
#include "EqGrid.h"
#include "GridScaleLabels.h"

#include <QPainter>

void Ui::FormEqDraw::setupUi(QWidget *form)
{
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("FormEqDraw"));
    form->resize(860, 260);
    form->setWindowTitle(QStringLiteral("Form"));
    scaleLabels = addGridScaleLabels(form);
    widgetshow = new ::CCurveWidget(form);
    widgetshow->setObjectName(QStringLiteral("widgetshow"));
    widgetshow->setGeometry(CurveGeometry::plotLeft, CurveGeometry::plotTop,
                            CurveGeometry::plotWidth, CurveGeometry::plotHeight);
    QMetaObject::connectSlotsByName(form);
}

FormEqDraw::FormEqDraw(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::FormEqDraw)
{
    ui->setupUi(this);
    connect(ui->widgetshow, &CCurveWidget::btnschangevalue, this, &FormEqDraw::btnschangevalue);
    connect(ui->widgetshow, &CCurveWidget::btnschanged, this, &FormEqDraw::btnschanged);
    connect(ui->widgetshow, &CCurveWidget::btnscutchangevalue, this, &FormEqDraw::btnscutchangevalue);
}

FormEqDraw::~FormEqDraw()
{
    // The form owns ui through a plain pointer; the curve and the labels are children of the form.
    delete ui;
}

CCurveWidget *FormEqDraw::curveWidget() const
{
    return ui->widgetshow;
}

void FormEqDraw::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawGraphFrame(painter);
}
