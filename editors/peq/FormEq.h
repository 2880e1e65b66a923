#pragma once

#include <QWidget>

#include <memory>

class SendThrottle;
namespace Ui {
struct FormEq;
}

// The parametric EQ page of one channel at a time: the response graph, the nine-band panel, the
// crossover filters of an output, and the channel's gain, mute, delay and PEQ bypass-all.
// Gain and delay changes go to the gain and delay editors, which store and send them; a mute is
// stored here and sent by the gain editor; bypass-all is stored and sent here at once, the
// crossover filters through a 30 ms throttle.
class FormEq : public QWidget
{
    Q_OBJECT

public:
    explicit FormEq(QWidget *parent = nullptr);
    ~FormEq() override;

    // Sets the page's gain slider, mute picture and delay control from the current record,
    // sending nothing.
    void updateLevelControls();

    SendThrottle *crossoverThrottle() const { return sendThrottle; }

signals:
    void sendtogainview(int ch, int value);
    void sendtodelayview(int ch, int value);
    // The page stored a new mute for channel ch: the gain editor sends it.
    void sendmutetogainview(int ch);
    void peqbypassalltomain();

public slots:
    void updatepeqview(int model);
    void updatepeqlock();
    void updateeq();
    // Draws the shown channel's mute key from the current record, sending nothing and moving no
    // other control: a mute the processor reports must not snap a gain or delay the user holds.
    void updateMuteButton();

    // Reloads every control of the shown channel from the current record.
    void updatenewdata();
    // A crossover corner dragged on the curve: side 0 low-pass, 1 high-pass.
    void btnscutchangevalue(int side, int freqIndex);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // A wheel turn over the band panel that no control there took scrolls the panel.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void selectChannel(int ch);
    void updateGainControls();
    void setDelayPosition(int position);
    void onGainSlider(int step);
    void onGainTyped();
    void onDelaySlider(int position);
    void onDelayTyped(int unit);
    void toggleMute();
    void toggleBypassAll();
    void showPanelRow(int row);
    void scrollToBand(int band);

    void loadCrossover();
    void onCrossoverFreq(int side, int index);
    void onCrossoverSlope(int side, int slope);
    void onCrossoverTyped(int side);

    std::unique_ptr<Ui::FormEq> ui;
    SendThrottle *sendThrottle = nullptr;
    int channel = 0;
    bool internalChange = false;  // the page is setting its controls from the record
};
