/*
 * Builds one whole application for a test and takes it down again. The constructor first writes
 * the last link into the user-scope INI settings, then installs the fixed port list. Only after
 * that does it create the global CComCtrl, then AppState, then the main window, and it ends by
 * running the start-up on that window. The destructor deletes the window and comCtrl, empties
 * deviceList and uninstalls the port list.
 */
#include "AppFixture.h"

#include "AppState.h"
#include "CComCtrl.h"
#include "DeviceList.h"
#include "SerialPortNames.h"
#include "SerialPortSettings.h"
#include "Startup.h"

AppFixture::AppFixture(const QString &lastLink)
    : MessageBoxRecorder(true)
{
    {
        // The inner scope ends this QSettings object, which writes its change before the start-up
        // below reads the settings.
        QSettings ini = settings();
        if (lastLink.isEmpty())
            ini.remove(QStringLiteral("TCPSETTING/TCPFLAG"));
        else
            ini.setValue(QStringLiteral("TCPSETTING/TCPFLAG"), lastLink);
    }
    // No test opens a port of the machine: only the ports a test installs exist.
    SerialPortNames::install(&m_portNames);
    setPortList({});
    setCurrentPort({});
    comCtrl = new CComCtrl;
    appState = new AppState;
    m_window = new MainWindow;
    finishStartUp(m_window);
}

AppFixture::~AppFixture()
{
    delete m_window; // deletes AppState
    delete comCtrl;
    comCtrl = nullptr;
    deviceList.clear();
    SerialPortNames::install(nullptr);
}

// Each caller gets its own QSettings object on the same INI file, so values written through one
// object are seen by the next.
QSettings AppFixture::settings()
{
    return {QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Belmora"), QStringLiteral("Orvanta")};
}

void AppFixture::storeTcpAddress(const QString &address, quint16 port)
{
    QSettings ini = settings();
    ini.setValue(QStringLiteral("TCPSETTING/IP"), address);
    ini.setValue(QStringLiteral("TCPSETTING/PORT"), port);
}
