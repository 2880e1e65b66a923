#pragma once

#include "DelayUnits.h"

#include <QDialog>
#include <memory>

class ChannelEdits;

namespace Ui {
class FormDelay;
}

// Delay of all twelve channels in milliseconds, metres and feet, with the delay switches. The three
// sliders of a channel form a ring and always hold the same position; position changes go to the
// processor through the send throttle, switch clicks at once.
class FormDelay : public QDialog
{
    Q_OBJECT

public:
    explicit FormDelay(QWidget *parent = nullptr);
    ~FormDelay() override;

signals:
    void updatedelayvalues(int ch);

public slots:
    void updatedelayview(int model);
    void updatedelaylock();
    void updatedelay();
    void messgeformpeq(int ch, int value);

protected:
    // Up and Down in a value edit step its channel; no key reaches the dialog's own handling,
    // so Escape does not close the view.
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void updatenewdata();
    void storeDelay(int ch, int position);
    void showTexts(int ch, int position);
    void applyTyped(int ch, DelayUnits::Unit unit);
    void switchClicked(int ch);

    std::unique_ptr<Ui::FormDelay> ui;
    ChannelEdits *edits = nullptr;
};
