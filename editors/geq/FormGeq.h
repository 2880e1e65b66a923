#pragma once

#include <QList>
#include <QWidget>

class QTimer;
class SendThrottle;
struct DeviceRecord;
namespace Ui {
class FormGeq;
}

// 31-band graphic EQ editor. It shows one channel at a time (IN-A .. OUT8), edits that channel's
// band gains and bypasses and its graphic EQ bypass, and draws the summed response of the bands.
// Every edit is written at once into the current device record; slider edits reach the processor
// through the send throttle, one band frame a tick, bypass clicks at once.
//
// A user's band or bypass change on a linked channel is written into the same band (or bypass)
// of every channel in its link group, in the record only: the processor keeps linked channels in
// step by itself, so only the shown channel is sent. A reload from the record only shows what
// the record holds: it writes, spreads and sends nothing.
class FormGeq : public QWidget
{
    Q_OBJECT

public:
    explicit FormGeq(QWidget *parent = nullptr);
    ~FormGeq() override;

    // Index 0..11 of the channel shown.
    int shownChannel() const { return channel; }
    bool isSettingAll() const;

signals:
    // The shown channel's graphic EQ bypass (and its link group's) changed in the record.
    void geqbypassalltomain();

public slots:
    // Shows the channel the overview asks for in AppState::geqEditChannel (1..12).
    void updategeq();
    // Reloads every control from the current record.
    void updatenewdata();
    // Shows the asked-for channel, refreshes the lock overlay and lays out the channel buttons
    // of model index 0, 1 or 2.
    void updategeqview(int model);
    void updategeqlock();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showChannel(int ch);
    void reload();

    void bandChanged(int band, int step);
    void showBandValue(int band);
    void bandBypassClicked(int band);
    void channelBypassClicked();
    void setLinkedBands(int band, int step, bool bypassed);
    void countChange(int ch, int band);
    void repaintGraph();

    void startSetAll();
    void setAllStep();
    void stopSetAll();

    Ui::FormGeq *ui;
    SendThrottle *throttle;
    QTimer *setAllTimer;
    int channel = 0;          // the channel shown, index 0..11
    int lastBand = 0;         // the band changed last, 0..30
    bool loading = false;     // a reload is setting the controls

    // Set all works through the bands one at a time, giving the throttle time to send each one,
    // on the record and channel shown when it was clicked.
    struct SetAllRun
    {
        const DeviceRecord *record = nullptr;
        int channel = -1;
        int nextBand = 0;
    } setAll;
};
