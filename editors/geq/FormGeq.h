#pragma once

#include <QWidget>

// 31-band graphic EQ editor.
class FormGeq : public QWidget
{
    Q_OBJECT

public:
    explicit FormGeq(QWidget *parent = nullptr);

signals:
    void geqbypassalltomain();

public slots:
    void updategeqview(int model);
    void updategeqlock();
    void updategeq();
};
