#pragma once

#include <QWidget>

// Limiter and compressor editor.
class FormLimit : public QWidget
{
    Q_OBJECT

public:
    explicit FormLimit(QWidget *parent = nullptr);

signals:
    void updatelimitvalues(int ch);

public slots:
    void updatelimitview(int model);
    void updatelimitlock();
    void updatelimit();
};
