#pragma once

#include <QList>
#include <QWidget>
#include <memory>
#include <optional>

class QTimer;
class SendThrottle;

namespace Ui {
class FormGain;
}

// Gain and mute of all twelve channels with level meters. Slider moves go to the processor through
// the send throttle, mute clicks at once; while the view is in use the meters are polled every 100 ms.
class FormGain : public QWidget
{
    Q_OBJECT

public:
    explicit FormGain(QWidget *parent = nullptr);
    ~FormGain() override;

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

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void timetosendlight();

private:
    void updatenewdata();
    void showModelChannels(int model);
    void runDeferred();
    void selectChannel(int c);
    void markChannel(int ch);

    void gainChanged(int ch, int position);
    void storeGain(int ch, int position);
    bool isUserChange(int ch) const;
    QList<int> linkMembers(int ch) const;
    void countChange(int ch);
    void setGainFor(int ch, int position);
    void stepGain(int ch, int step);
    void applyTypedGain(int ch);
    void toggleMute(int ch);

    void sendThrottled(int ch);
    void setMeterLevel(int c, int level);

    std::unique_ptr<Ui::FormGain> ui;
    QTimer *meterTimer = nullptr;
    SendThrottle *sendThrottle = nullptr;
    int lastChannel = 0;
    // Editor channel number (1..12) whose slider the editor's own code is setting for the user
    // (step buttons, typed values, the PEQ page); 0 otherwise.
    int internalChange = 0;

    bool loading = false;           // a reload is setting the controls from the record
    bool propagating = false;       // a user change is moving the other sliders of its link group
    bool markingUserChange = false; // a user change is being marked past a reload's hold
    bool reloading = false;         // inside a reload, its wait included
    std::optional<int> deferredModel;
    bool deferredSelection = false;
};
