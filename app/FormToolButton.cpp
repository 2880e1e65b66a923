#include "FormToolButton.h"

FormToolButton::FormToolButton(QWidget *parent)
    : QWidget(parent)
{
}


void FormToolButton::updateConnectButton()
{
}
