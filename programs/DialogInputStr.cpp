/*
 * Fills the ID list with userPrograms entries. The typed name and chosen index are recorded only
 * when OK is pressed. Cancel leaves them as they were and clears the accepted flag.
 */
#include "DialogInputStr.h"

#include "ui_DialogInputStr.h"

#include "ProgramNumbers.h"

DialogInputStr::DialogInputStr(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DialogInputStr)
{
    ui->setupUi(this);
    for (int id = 1; id <= userPrograms; ++id)
        ui->cbxnewid->addItem(QStringLiteral("ID: %1").arg(id, 2, 10, QLatin1Char('0')));
    ui->cbxnewid->setCurrentIndex(0);
    ui->EditNewName->clear();
}

DialogInputStr::~DialogInputStr()
{
    delete ui;
}

void DialogInputStr::setName(const QString &name)
{
    ui->EditNewName->setText(name.trimmed());
}

void DialogInputStr::setIdIndex(int index)
{
    ui->cbxnewid->setCurrentIndex(index);
}

void DialogInputStr::on_pushButton_clicked()
{
    m_newName = ui->EditNewName->text();
    m_newIdIndex = ui->cbxnewid->currentIndex();
    m_accepted = true;
    close();
}

void DialogInputStr::on_pushButton_2_clicked()
{
    m_accepted = false;
    close();
}
