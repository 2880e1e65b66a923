#include "AppState.h"
#include "CComCtrl.h"
#include "DeviceRecord.h"
#include "LinkSettings.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "Startup.h"
#include "forsettcpip.h"
#include "net_if.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int pollMs = 100;
constexpr int giveUpMs = 30000;

// Pressed like the user would: the view buttons of the main window by their object names.
const char *viewButton(const QString &view)
{
    return view == QLatin1String("gain") ? "pushButton_2" : "pushButton";
}

} // namespace

// The application as main() builds it, reopening a TCP link to 127.0.0.1:PORT at start, then
// adding the processor 0x48:1, connecting and loading it and opening one view, as a user would.
// Prints "ready" once the device is loaded and the view is open, then runs until killed, so a
// script can measure what the application does while nobody touches it.
//   idle_app PORT [overview|gain]
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: idle_app PORT [overview|gain]\n");
        return 2;
    }
    const QString view = args.value(2, QStringLiteral("overview"));
    {
        LinkSettings settings;
        settings.setAddress(QStringLiteral("127.0.0.1"));
        settings.setPort(args.at(1).toInt());
        settings.setLastLink(QStringLiteral("TCP"));
    }
    MessageBoxes::setHandler([](MessageBoxes::Kind, const QString &title, const QString &text) {
        std::fprintf(stderr, "box: %s: %s\n", qPrintable(title), qPrintable(text));
        return true;
    });

    CComCtrl controller;
    comCtrl = &controller;
    appState = new AppState;
    MainWindow window;
    finishStartUp(&window);
    window.show();

    QTimer step;
    int waitedMs = 0;
    QObject::connect(&step, &QTimer::timeout, &window, [&] {
        waitedMs += pollMs;
        if (waitedMs > giveUpMs) {
            std::fprintf(stderr, "the link to the simulator did not come up\n");
            QCoreApplication::exit(1);
            return;
        }
        if (appState->linkType != 2 || !tcpDialog->tcpLink->isConnected())
            return;
        step.stop();
        window.addnewbtns();
        window.connectdevice();
        if (!appState->curDevice->connected || appState->curDevice->dataSource != QLatin1String("Online Data")) {
            std::fprintf(stderr, "the device did not load\n");
            QCoreApplication::exit(1);
            return;
        }
        window.findChild<QPushButton *>(QLatin1String(viewButton(view)))->click();
        std::printf("ready\n");
        std::fflush(stdout);
    });
    step.start(pollMs);
    return app.exec();
}
