#pragma once

#include <QString>
#include <QtGlobal>

class QMdiSubWindow;
struct DeviceRecord;

// The one application-wide state object: the meeting point of the views. GUI thread only.
struct AppState
{
    static constexpr int slotCount = 13;
    static constexpr int logoBytes = 528;

    AppState() = default;
    AppState(const AppState &) = delete;
    AppState &operator=(const AppState &) = delete;
    ~AppState();

    quint8 inputsLinked = 0;
    quint8 outputsLinked = 0;
    quint8 gainViewActive = 0;
    quint8 suppressGainSend = 0;
    quint8 suppressDelaySend = 0;
    quint8 suppressGeqSend = 0;
    quint8 suppressPeqSend = 0;
    quint8 suppressLimitSend = 0;
    int logoAckCount = 0;
    quint8 linkType = 0; // 0 none, 1 serial, 2 TCP
    // Goes up each time the records are dropped from the link (a link closed or lost, or a serial
    // search that ends on another port), so what was read over one link is told from what the
    // next one reaches: another processor may answer at the same address there. A serial search
    // that closes and reopens the same port keeps it, with its records still connected.
    int linkNumber = 0;
    quint8 logoBitmap[1000] = {};
    quint8 logoSendBuffer[logoBytes] = {};
    QString payloadText;
    DeviceRecord *curDevice = nullptr;

    QMdiSubWindow *mainSubWindow = nullptr;
    QMdiSubWindow *gainSubWindow = nullptr;
    QMdiSubWindow *delaySubWindow = nullptr;
    QMdiSubWindow *peqSubWindow = nullptr;
    QMdiSubWindow *geqSubWindow = nullptr;
    QMdiSubWindow *limitSubWindow = nullptr;
    QMdiSubWindow *setSubWindow = nullptr;

    quint8 slotUsed[slotCount] = {};
    QString slotLabel[slotCount];
    quint8 slotFound[slotCount] = {};
    quint8 slotOnline[slotCount] = {};
    quint8 selectedSlot = 0;
    quint8 modelCode = 0x48;
    quint8 deviceId = 0;

    float gainDb[12] = {};
    int peqChannel = 0;
    int geqChannel = 0;
    int gainEditChannel = 0;
    int delayEditChannel = 0;
    int geqEditChannel = 0;
    int peqEditChannel = 0;
    int limitEditChannel = 0;
    quint8 maximizeViews = 0;
    float delayMs[12] = {};
    int limitRatio[12] = {};
    int limitThreshold[12] = {};
    double geqGainDb[31] = {};
};

extern AppState *appState;

// Holds a suppress-send flag at 1 for a scope and restores it, so a reload can never leave the
// flag stuck whatever path leaves the scope.
class SuppressSend
{
public:
    explicit SuppressSend(quint8 &flag) : m_flag(flag), m_saved(flag) { m_flag = 1; }
    ~SuppressSend() { m_flag = m_saved; }
    SuppressSend(const SuppressSend &) = delete;
    SuppressSend &operator=(const SuppressSend &) = delete;

private:
    quint8 &m_flag;
    quint8 m_saved;
};
