#pragma once

#include <QObject>
#include <QtGlobal>

class QAction;
class QLabel;
class QMenu;
class QWidget;

// The link as the main window drives it: the "Remote" menu (serial port, TCP, none), the last
// link remembered in the settings and reopened at start, the status texts, and the search for
// processors over the open link. GUI thread only.
class LinkControl : public QObject
{
    Q_OBJECT

public:
    // Message boxes are parented to window; status texts go to status.
    LinkControl(QWidget *window, QLabel *status, QObject *parent = nullptr);

    QMenu *menu() const { return m_menu; }
    QAction *rs232Action() const { return m_rs232; }
    QAction *tcpAction() const { return m_tcp; }
    QAction *noConnectionAction() const { return m_none; }

    // Searches the open link for processors; each answer reaches the controller's findok().
    void finddevice();

signals:
    // The device list's found marks changed: redraw it.
    void slotsChanged();
    // The link went down by itself and every device on it is marked not connected: show them so.
    void devicesDropped();
    void pushButton_ok();

public slots:
    void set232();
    void settcpip();
    void cutconnect();
    // Reopens the link used last; runs once, shortly after start.
    void readTCPsetting();
    void writeRegd(const QString &flag);
    // The link in use went down by itself (TCP connection closed or failed, serial port gone).
    void linkLost();

private:
    void setLinkType(quint8 type);
    bool tcpSocketConnected() const;
    void dropTcp();
    void closeSerial();
    // Closes whichever link is open; every device is then shown as not connected. Every way a link
    // ends (a menu choice, the link going down, a serial search that found nothing, a TCP choice
    // that did not connect) comes through here, so none can leave a device shown online that
    // nothing reaches any more.
    void closeLink();
    // Every record not connected and no slot online, the views told; the link itself is left as
    // it is.
    void dropDevices();
    void tryOpenSerial(const QString &failText);
    bool showTcpipDialog();
    void findOverTcp();
    void findOverSerial();
    void clearFoundMarks();

    QWidget *m_window;
    QLabel *m_status;
    QMenu *m_menu;
    QAction *m_rs232;
    QAction *m_tcp;
    QAction *m_none;
};
