#include "FormGain.h"

FormGain::FormGain(QWidget *parent)
    : QWidget(parent)
{
}

void FormGain::updategainview(int)
{
}

void FormGain::updategainlock()
{
}

void FormGain::updategain()
{
}

void FormGain::readlight(const QString &)
{
}

void FormGain::messgeformpeq(int, int)
{
}

void FormGain::updateMuteButtons()
{
}
