#include "DrivenApp.h"
#include "MainWindow.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

// The application reopening a TCP link to 127.0.0.1:PORT at start, then adding the processor
// 0x48:1, connecting and loading it and opening one view, as a user would. Prints "ready" once
// the device is loaded and the view is open, then runs until killed, so a script can measure what
// the application does while nobody touches it.
//   idle_app PORT [overview|gain]
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: idle_app PORT [overview|gain]\n");
        return 2;
    }
    // Pressed as the user would: the view buttons of the main window by their object names.
    const char *viewButton = args.value(2) == QLatin1String("gain") ? "pushButton_2" : "pushButton";

    DrivenApp driven(quint16(args.at(1).toInt()));
    QTimer::singleShot(0, &driven.window(), [&] {
        if (!driven.addProcessorOnceLinked() || !driven.connectAndLoad()) {
            std::fprintf(stderr, "the device did not load\n");
            QCoreApplication::exit(1);
            return;
        }
        driven.window().findChild<QPushButton *>(QLatin1String(viewButton))->click();
        std::printf("ready\n");
        std::fflush(stdout);
    });
    return app.exec();
}
