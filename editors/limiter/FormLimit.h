#pragma once

#include "LimiterScale.h"

#include <QWidget>
#include <functional>

class CompressorCur;
class QAbstractSlider;
class SendThrottle;
namespace Ui {
class FormLimit;
}

// Limiter and compressor editor: knee, threshold, ratio, attack and release of all twelve
// channels in strips, and the transfer curve of the selected channel, whose handles set its
// threshold and ratio. Every edit is written at once into the current device record; the send
// throttle then takes each changed channel to the processor as one limiter frame.
//
// A user change on a linked channel is copied to the other channels of its link group and sent
// once, for the highest-numbered channel of the group, which becomes the selected channel.
class FormLimit : public QWidget
{
    Q_OBJECT

public:
    explicit FormLimit(QWidget *parent = nullptr);
    ~FormLimit() override;

    // Index 0..11 of the selected channel: the one the curve shows.
    int selectedChannel() const { return channel; }

signals:
    // The threshold of channel ch (0..11) changed; AppState::limitThreshold[ch] holds it.
    void updatelimitvalues(int ch);

public slots:
    // Lock overlay, reload from the record, layout for model index 0, 1 or 2.
    void updatelimitview(int model);
    void updatelimitlock();
    // Reloads every control from the current record; nothing a reload changes is sent.
    void updatenewdata();
    // Selects the channel the overview asks for in AppState::limitEditChannel (1..12).
    void updatelimit();
    // Takes a handle drag on the curve into the selected channel's slider.
    void updateholdvalues();

protected:
    void closeEvent(QCloseEvent *event) override;
    // Up and Down in a threshold, attack or release edit step its slider.
    void keyPressEvent(QKeyEvent *event) override;

private:
    using Param = LimiterScale::Param;

    void reload();
    // A view or reload request that arrives while a reload waits runs once it is over (the
    // latest only), so reloads never nest and the last layout asked for is the one shown.
    bool deferWhileReloading(std::function<void()> request);
    void runDeferred();

    void showChannel(int ch);
    void selectChannel(int ch);
    // Page 0 shows OUT1..OUT4, page 1 OUT5..OUT8.
    static int pageOf(int ch);
    void showOutputPage(int page);
    void applyModelLayout(int newModel);
    // Shows the listed outputs on the given rows, in order, and hides the others.
    void placeOutputs(const QList<int> &shown, const int *stripRows, const int *buttonRows);

    void sliderChanged(int ch, Param param, int value);
    void showValue(int ch, Param param);
    void stepSlider(int ch, Param param, int delta);
    void editFinished(int ch, Param param);
    void kneeChanged(int ch, int index);
    void kneeActivated(int ch);
    template <typename Change>
    void asUserChange(int ch, Change change);
    bool isUserChange(int ch, const QWidget *control) const;

    void spreadToGroup(int ch, const QList<int> &others, const std::function<void(int)> &set);
    void countChange(int ch);
    QAbstractSlider *slider(int ch, Param param) const;

    Ui::FormLimit *ui;
    CompressorCur *curve;
    SendThrottle *throttle;
    int channel = 0;       // the selected channel, index 0..11
    int changeOrigin = 0;  // number 1..12 of a channel a button, edit, key or curve is setting
    int model = 0;
    bool pagedOutputs = true;      // eight outputs, shown four at a time
    bool reloadRunning = false;    // a reload is setting controls or waiting
    bool loadingControls = false;  // controls are being set from the record
    bool spreading = false;        // linked controls are being set from a user change
    int kneeChangedChannel = -1;
    std::function<void()> deferred;
};
