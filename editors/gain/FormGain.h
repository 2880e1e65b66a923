#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <memory>

class ChannelEdits;
class QTimer;

namespace Ui {
class FormGain;
}

// Gain and mute of all twelve channels with level meters. Slider moves go to the processor through
// the send throttle, mute clicks at once. The meters are polled every 100 ms while they are in use:
// the view visible, the gain view the one asked for, the current device connected, and the link
// not probing its ports. A meter shows only a live level of the processor chosen: it falls to its
// floor when the polling stops, when another processor is chosen, and when the processor has not
// answered for a second while the polling goes on.
class FormGain : public QWidget
{
    Q_OBJECT

public:
    explicit FormGain(QWidget *parent = nullptr);
    ~FormGain() override;

    // Redraws the twelve mute buttons from the current record.
    void updateMuteButtons();
    // The picture of a mute button, also on the other views that show a channel's mute.
    static QString muteStyle(bool muted);
    // Starts or stops the level requests after the gain view flag, the current device's connection
    // or the link's probing changed (the view's own showing and hiding it notices itself).
    void updateMeterTimer();

signals:
    void upmetubtns();
    void updategainvalues(int ch);

public slots:
    void updategainview(int model);
    void updategainlock();
    void updategain();
    void readlight(const QString &text);
    void messgeformpeq(int ch, int value);
    // A mute the PEQ page stored: sent at once, or after a reload that holds the gain frames.
    void mutefrompeq(int ch);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private slots:
    void timetosendlight();

private:
    void updatenewdata();
    void storeGain(int ch, int position);
    void applyTypedGain(int ch);
    void toggleMute(int ch);
    void sendGainFrame(int ch);
    void setMeterLevel(int c, int level);
    bool metersInUse() const;
    // The levels shown are no longer live: unanswered for a second, or another processor's.
    bool levelsStale() const;
    // Stops the level requests and drops every meter to its floor.
    void stopMeters();
    // Drops every meter to its floor until the next level reply.
    void dropMeters();

    std::unique_ptr<Ui::FormGain> ui;
    QTimer *meterTimer = nullptr;
    // Since the levels shown arrived, and whose they are; invalid while the meters are at their floor.
    QElapsedTimer levelsAge;
    quint8 levelsModel = 0;
    quint8 levelsId = 0;
    ChannelEdits *edits = nullptr;
};
