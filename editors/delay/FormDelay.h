#pragma once

#include "DelayUnits.h"

#include <QDialog>
#include <QList>
#include <memory>
#include <optional>

class QSlider;
class SendThrottle;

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
    void showModelChannels(int model);
    void runDeferred();
    void markChannel(int ch);

    void delayChanged(int ch, int position);
    void storeDelay(int ch, int position);
    void showTexts(int ch, int position);
    bool isUserChange(int ch) const;
    QList<int> linkMembers(int ch) const;
    void countChange(int ch);
    void setPositionFor(int ch, QSlider *slider, int position);
    void stepDelay(int ch, int step);
    void applyTyped(int ch, DelayUnits::Unit unit);
    void switchClicked(int ch);

    std::unique_ptr<Ui::FormDelay> ui;
    SendThrottle *sendThrottle = nullptr;
    int lastChannel = 0;
    // Editor channel number (1..12) whose sliders the editor's own code is setting for the user
    // (fine steps, typed values, arrow keys, the PEQ page); 0 otherwise.
    int internalChange = 0;

    bool loading = false;           // a reload is setting the controls from the record
    bool propagating = false;       // a user change is moving the other sliders of its link group
    bool markingUserChange = false; // a user change is being marked past a reload's hold
    bool reloading = false;         // inside a reload, its wait included
    std::optional<int> deferredModel;
    bool deferredSelection = false;
};
