#include "FormGeq.h"

FormGeq::FormGeq(QWidget *parent)
    : QWidget(parent)
{
}

void FormGeq::updategeqview(int)
{
}

void FormGeq::updategeqlock()
{
}

void FormGeq::updategeq()
{
}
