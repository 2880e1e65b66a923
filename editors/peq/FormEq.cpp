#include "FormEq.h"

FormEq::FormEq(QWidget *parent)
    : QWidget(parent)
{
}

void FormEq::updatepeqview(int)
{
}

void FormEq::updatepeqlock()
{
}

void FormEq::updateeq()
{
}

void FormEq::updateGainControls()
{
}

void FormEq::setDelayPosition(int)
{
}
