#pragma once

#include <QWidget>

// Draws every route of the current device between the overview's input and output columns,
// one colour per input. It holds nothing: each paint reads the current record's routing.
class FormDrawLines : public QWidget
{
    Q_OBJECT

public:
    explicit FormDrawLines(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
