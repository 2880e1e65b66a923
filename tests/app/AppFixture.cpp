#include "AppFixture.h"

#include "AppState.h"
#include "CComCtrl.h"
#include "DeviceList.h"
#include "SerialPortNames.h"
#include "SerialPortSettings.h"
#include "Startup.h"

#include <QSettings>

AppFixture::AppFixture(const QString &lastLink)
    : MessageBoxRecorder(true)
{
    {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Belmora"),
                           QStringLiteral("Orvanta"));
        settings.beginGroup(QStringLiteral("TCPSETTING"));
        if (lastLink.isEmpty())
            settings.remove(QStringLiteral("TCPFLAG"));
        else
            settings.setValue(QStringLiteral("TCPFLAG"), lastLink);
    }
    // No test opens a port of the machine: only the ports a test installs exist.
    SerialPortNames::install(&m_portNames);
    setPortList({});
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
