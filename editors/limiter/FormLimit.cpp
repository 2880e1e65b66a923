#include "FormLimit.h"

FormLimit::FormLimit(QWidget *parent)
    : QWidget(parent)
{
}

void FormLimit::updatelimitview(int)
{
}

void FormLimit::updatelimitlock()
{
}

void FormLimit::updatelimit()
{
}
