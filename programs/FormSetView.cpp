#include "FormSetView.h"

FormSetView::FormSetView(QWidget *parent)
    : QWidget(parent)
{
}

void FormSetView::refreshdata()
{
}

void FormSetView::refreshprogram()
{
}

void FormSetView::refreshsaveedprogram(int)
{
}

void FormSetView::on_btn_ref1_clicked()
{
}
