#include "AppFixture.h"

#include "AppState.h"
#include "CComCtrl.h"
#include "DeviceList.h"
#include "SerialPortNames.h"
#include "SerialPortSettings.h"
#include "Startup.h"

#include <QSettings>

AppFixture::AppFixture(const QString &lastLink)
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
    MessageBoxes::setHandler([this](MessageBoxes::Kind kind, const QString &title, const QString &text) {
        boxes.append({kind, title, text});
        return true;
    });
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
    MessageBoxes::setHandler(nullptr);
    SerialPortNames::install(nullptr);
}
