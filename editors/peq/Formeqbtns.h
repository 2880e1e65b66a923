#pragma once

#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class SendThrottle;
namespace Ui {
struct Formeqbtns;
}

// The nine band strips of the channel the PEQ page shows: type, frequency, gain, width (or phase
// step), bypass and set-0 of each band. Every user change is written into the current record,
// copied to the channel's link group and sent as that band's CMD_PEQ_BAND through a 30 ms throttle
// that remembers every changed band of every channel. A reload from the record sends and copies
// nothing.
class Formeqbtns : public QWidget
{
    Q_OBJECT

public:
    explicit Formeqbtns(QWidget *parent = nullptr);
    ~Formeqbtns() override;

    // Shows the bands of channel 0..11 as the record holds them (values clamped to the ranges of
    // each band's type); nothing is stored, copied or counted.
    void loadChannel(int channel);
    int shownChannel() const { return channel; }

    SendThrottle *throttle() const { return sendThrottle; }

signals:
    void peqredraw(int band);
    void peqredrawallbtns();
    void peqredrawbypass();

public slots:
    // A band point dragged on the curve: band 0..8, frequency index, pointer row (gain step 450 - 2y).
    void btnschangegainvalue(int band, int freqIndex, int y);
    // A band point picked on the curve.
    void btnschanged(int band);
    // Checks band 0..8's number button alone; other values do nothing.
    void updateeqbtns(int band);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class Value { Freq, Gain, Width };

    void onTypeChosen(int band, int type);
    void onSliderChanged(int band, Value which, int v);
    void onTyped(int band, Value which);
    void onBypassClicked(int band);
    void applyTypeRanges(int band, int type);
    // Whether the band's type uses the value (a shelf has no width, a phase shifter no gain).
    bool typeAllows(int band, Value which) const;
    // The slider value typed text asks for; nothing for text that is not a number.
    std::optional<int> typedSliderValue(int band, Value which, const QString &text) const;
    void showValueText(int band, Value which, int v);
    int storedValue(int channel, int band, Value which) const;
    void storeValue(int channel, int band, Value which, int v);
    void bandChanged(int band);
    // The band's column of the value (edit, step buttons, slider); defined where the Ui is known.
    const auto &group(int band, Value which) const;

    std::unique_ptr<Ui::Formeqbtns> ui;
    SendThrottle *sendThrottle = nullptr;
    int channel = 0;
    bool loading = false;  // the controls are being set from the record
};
