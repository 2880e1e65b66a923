#pragma once

#include "AppFixture.h"
#include "SimHost.h"

#include <QElapsedTimer>
#include <QStringList>
#include <memory>

class LinkControl;
class QPushButton;
struct DeviceRecord;

// The whole application and a simulated 4IN8OUT:01 it reaches through the "Remote" menu, over TCP
// to 127.0.0.1 or over a pseudo-terminal, as a user links them.
class SimSession
{
public:
    enum Link { Tcp, Serial };
    // How the link closes.
    enum Close {
        TcpUnchecked,
        SerialChosenOverTcp,
        SerialUnchecked,
        NoConnection,
        LinkLost,
        TcpChosenOverSerialFails,
        TcpChosenOverSerialConnects,
        SearchFindsNothing,
        SearchOpensNoPort,
    };

    // The commands that replace the processor's live settings as a whole.
    enum Road { Recall, Reset, ChannelCopy, LinkMasks };

    static constexpr quint8 model = 0x48;
    static constexpr quint8 id = 1;

    // The simulator, its processor holding distinctive live settings; no application yet.
    void startSim();
    // The application goes first, then the simulator.
    void endSession();

    // The application started, its link opened over TCP or the serial port, and slot 0 added
    // for the processor and selected.
    void startWith(Link link);
    // "RS232" chosen for a new pseudo-terminal of the simulator.
    void openSerial();
    // The tool bar's connect key for the selected processor: connect and load.
    void connectAndLoad();
    // Chooses TCP/IP and answers its dialog with this port on 127.0.0.1; notes whether the serial
    // link had already ended when the dialog was shown.
    void chooseTcp(quint16 port);
    // Closes the link as the user or the link itself would; TCP/IP chosen over the serial link
    // connects to tcpPort, the simulator's own when 0.
    void closeLink(Close how, quint16 tcpPort = 0);
    // After a link closed, TCP/IP chosen anew for this port on 127.0.0.1.
    void reopenTcp(quint16 port);
    // The settings view shown by its button, which reads the program list where it is not read.
    void showSettingsView();
    // The program list's "have" column, one entry for each user program.
    QStringList programsPresent() const;
    // The settings view's Editdata field: what it calls the settings shown.
    QString dataShown() const;
    QPushButton *settingsViewKey(const char *name) const;
    // The settings view's Connect, pressed for a record that holds the processor's settings: it
    // only connects, and reads neither the settings nor the list.
    void settingsViewConnectOnlyConnects();

    // Runs the road as a user would, until it is over: a recall of PRESET 01 and Reset from the
    // settings view, the copy dialog's Input Copy of IN-A onto IN-B from the tool bar, IN-B linked
    // to IN-A from the settings view. The copy and link dialogs are left by EXIT.
    void runRoad(Road road);
    // PRESET 01 mutes every channel, as the default program does.
    void storeMutedPreset();
    // The look of the gain view's mute key of the channel.
    QString gainViewMute(int channel) const;

    QString status() const;
    LinkControl *link() const;
    DeviceRecord *record() const;

    // A box other than a question, with the window as it stood when the box came.
    struct BoxSeen
    {
        QString title;
        bool slotDrawnOnline; // slot 0 of the device list
        QString status;
    };
    // From now on, until the session ends, each box is noted in boxesSeen instead of app->boxes;
    // a question is answered yes.
    void noteTheWindowAtEachBox();
    QList<BoxSeen> boxesSeen;

    std::unique_ptr<SimHost> sim;
    std::unique_ptr<AppFixture> app;
    QElapsedTimer clock;
    qint64 simOffset = 0; // the test's clock minus the simulator's
    // When the views were last told that the devices were dropped, on the test's clock; -1: never.
    qint64 droppedAt = -1;
    bool serialEndedBeforeTheDialog = false;
};

// A second simulated 4IN8OUT:01, on TCP: its live settings differ from the first one's in every
// field, and it holds programs 1 to 3.
struct OtherPeer
{
    OtherPeer();
    // Its program list's "have" column.
    static QStringList programsPresent();

    SimHost host;
    quint16 port = 0;
};

Q_DECLARE_METATYPE(SimSession::Road)
Q_DECLARE_METATYPE(SimSession::Link)
Q_DECLARE_METATYPE(SimSession::Close)
