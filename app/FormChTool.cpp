#include "FormChTool.h"

FormChTool::FormChTool(QWidget *parent)
    : QWidget(parent)
{
}

void FormChTool::refreshguibtns(int)
{
}

void FormChTool::setbuttonEn(int)
{
}
