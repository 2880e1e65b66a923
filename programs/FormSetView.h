#pragma once

#include <QWidget>

// Device settings view: connect info, programs, files, copy, link, locks and boot logo.
class FormSetView : public QWidget
{
    Q_OBJECT

public:
    explicit FormSetView(QWidget *parent = nullptr);

signals:
    void updataallviews();

public slots:
    void refreshdata();
    void refreshprogram();
    void refreshsaveedprogram(int program);
    void on_btn_ref1_clicked();
};
