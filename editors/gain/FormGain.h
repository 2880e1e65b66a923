#pragma once

#include <QWidget>

// Gain and mute editor with level meters.
class FormGain : public QWidget
{
    Q_OBJECT

public:
    explicit FormGain(QWidget *parent = nullptr);

    // Redraws the twelve mute buttons from the current record.
    void updateMuteButtons();

signals:
    void upmetubtns();
    void updategainvalues(int ch);

public slots:
    void updategainview(int model);
    void updategainlock();
    void updategain();
    void readlight(const QString &text);
    void messgeformpeq(int ch, int value);
};
