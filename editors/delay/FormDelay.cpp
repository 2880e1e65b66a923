#include "FormDelay.h"

FormDelay::FormDelay(QWidget *parent)
    : QWidget(parent)
{
}

void FormDelay::updatedelayview(int)
{
}

void FormDelay::updatedelaylock()
{
}

void FormDelay::updatedelay()
{
}

void FormDelay::messgeformpeq(int, int)
{
}
