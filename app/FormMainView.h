#pragma once

#include <QWidget>

// Overview of every channel: levels, delays, thresholds, mutes, routing and phase.
class FormMainView : public QWidget
{
    Q_OBJECT

public:
    explicit FormMainView(QWidget *parent = nullptr);

signals:
    void updategaindlg();
    void updatedelaydlg();
    void updategeqdlg();
    void updateeqdlg();
    void updatelimitdlg();
    void sChangeButtonview(int index);

public slots:
    void updatemainview(int model);
    void updategeqbypass();
    void updatepeqbypass();
    void updateabcdbtn();
    void updatephasebtns();
    void updatemetubtn();
    void updategainvalues(int ch);
    void updatedelayvalues(int ch);
    void updatelimitvalues(int ch);
    void updatemainlock();
};
