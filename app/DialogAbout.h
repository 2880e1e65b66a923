#pragma once

#include <QDialog>

namespace Ui {
class DialogAbout;
}

// The About box: product name, maker, logo, version and build.
class DialogAbout : public QDialog
{
    Q_OBJECT

public:
    explicit DialogAbout(QWidget *parent = nullptr);
    ~DialogAbout() override;

private:
    Ui::DialogAbout *ui;
};
