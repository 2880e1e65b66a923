#pragma once

#include "MainWindow.h"
#include "MessageBoxRecorder.h"
#include "SerialPortNames.h"

#include <QSettings>
#include <QString>
#include <QWidget>

// One whole application as main() builds it: AppState, the main window with its seven views,
// and the dialogs. Message boxes are recorded instead of shown, and every question is answered yes.
class AppFixture : public MessageBoxRecorder
{
public:
    // lastLink: the "TCPFLAG" the start-up reopen finds; an empty string removes it.
    explicit AppFixture(const QString &lastLink = QStringLiteral("none"));
    ~AppFixture();
    AppFixture(const AppFixture &) = delete;
    AppFixture &operator=(const AppFixture &) = delete;

    MainWindow *window() const { return m_window; }

    template<typename T>
    T *find(const QString &name) const
    {
        return m_window->findChild<T *>(name);
    }

    // The application's settings, as the start-up and the link dialogs read and write them.
    static QSettings settings();
    // The TCP address and port the TCP settings dialog and the start-up reopen go to.
    static void storeTcpAddress(const QString &address, quint16 port);

    // The serial ports the application sees; none unless a test names some.
    FixedSerialPortNames &portNames() { return m_portNames; }

private:
    FixedSerialPortNames m_portNames;
    MainWindow *m_window = nullptr;
};
