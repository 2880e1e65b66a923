#pragma once

#include "LinkSettings.h"

#include <QDialog>

#include <atomic>

class net_if;
namespace Ui { class forsettcpip; }

// The TCP settings dialog. Besides the address and port form it owns the TCP link that carries all
// TCP traffic and holds the link mode byte the link threads follow. The dialog is made at start
// for its link; its form is built the first time it is shown or its OK is used, as building and
// styling the form took a quarter of the time to the window's first paint.
class forsettcpip : public QDialog
{
    Q_OBJECT

public:
    enum LinkMode : quint8 { NoLink = 0, SerialLink = 1, TcpLink = 2 };

    static constexpr int connectTries = 3;
    static constexpr int connectWaitMs = 1000;
    static const QString defaultAddress;
    static constexpr int defaultPort = 5000;

    explicit forsettcpip(QWidget *parent = nullptr);
    ~forsettcpip() override;

    // The link mode of tcpDialog and its TCP link, for the link threads; none without a dialog.
    static quint8 currentLinkMode();
    static net_if *currentTcpLink();

    net_if *tcpLink;
    // 1 after an OK that connected; Cancel sets it from the socket's live state.
    quint8 tcpConnected = 0;
    // Written on the GUI thread only; the link reads it at every hand-over and arrival.
    std::atomic<quint8> linkMode{NoLink};

    // True while OK tries to connect; OK, Cancel and Escape are refused meanwhile.
    bool isConnecting() const { return m_connecting; }
    // The address and port the last OK tried and the system's reason it did not connect; empty
    // after an OK that connected and while nothing was tried since the dialog was shown.
    QString lastFailure() const { return m_lastFailure; }

    // Builds the form now, its fields showing the address and port confirmed last.
    void ensureForm();
    void setVisible(bool visible) override;

public slots:
    void on_pushButton_ok_clicked();
    void on_pushButton_cancel_clicked();
    void reject() override;

private:
    void setConnecting(bool connecting);

    bool m_connecting = false;
    QString m_lastFailure;
    LinkSettings m_settings;
    Ui::forsettcpip *ui = nullptr;
};

extern forsettcpip *tcpDialog;
