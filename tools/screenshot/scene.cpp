#include "AppState.h"
#include "CComCtrl.h"
#include "DeviceRecord.h"
#include "DialogAbout.h"
#include "MainWindow.h"
#include "Startup.h"

#include <QApplication>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

// Starts the application as main() does and sets one scene up for a screenshot:
//   main      the window as it starts
//   about     the About box over it
//   overview, gain, delay, geq, compress, peq, setting
//             a 4IN8OUT added by hand and that view in front
//   peq-locked
//             the same with the PEQ view in front, the device taken as connected and locked, so
//             both lock pictures lie over the page
//   overview-sim
//             the overview of a 4IN8OUT connected and loaded from orvanta-sim on 127.0.0.1 (the
//             start-up reconnect opens the TCP link to it; screenshot.sh starts the simulator)
// The main window is application-modal itself: only a message box over it is closed.
void closeMessageBox()
{
    if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
        box->close();
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString scene = app.arguments().value(1, QStringLiteral("main"));
    const QMap<QString, QString> viewButtons = {
        {"overview", "pushButton"}, {"gain", "pushButton_2"},     {"delay", "pushButton_3"}, {"geq", "pushButton_4"},
        {"compress", "pushButton_5"}, {"peq", "pushButton_6"}, {"setting", "pushButton_7"},
    };

    CComCtrl controller;
    comCtrl = &controller;
    appState = new AppState;
    MainWindow window;
    finishStartUp(&window);
    window.show();

    const bool fromSimulator = scene == QLatin1String("overview-sim");
    // After the start-up reconnect (2.5 s) when the processor is to be reached.
    QTimer::singleShot(fromSimulator ? 3500 : 300, &window, [&window, scene, viewButtons, fromSimulator] {
        if (fromSimulator) {
            // The reconnect's report box is not part of the scene.
            closeMessageBox();
            window.addnewbtns();
            // Connect and load, then route, unmute and invert a few channels on the overview.
            for (const char *name : {"btnExcel", "pushButton", "btnoutA", "btnoutB_2", "btnoutA_3", "btnoutC_3",
                                     "btnoutD_4", "btnoutB_6", "btnoutA_8", "btnoutD_8", "btninmute1",
                                     "btnoutmute", "btnoutmute_3", "btnlimitinon_2"}) {
                if (auto *button = window.findChild<QPushButton *>(QString::fromLatin1(name)))
                    button->click();
            }
        } else if (scene == QLatin1String("about")) {
            window.aboutDialog()->show();
        } else if (scene == QLatin1String("peq-locked")) {
            window.addnewbtns();
            // Nothing is connected: the record only says so, and the link sends nowhere.
            appState->curDevice->connected = 1;
            appState->curDevice->lockState = 1;
            if (auto *button = window.findChild<QPushButton *>(viewButtons.value(QStringLiteral("peq"))))
                button->click();
        } else if (viewButtons.contains(scene)) {
            window.addnewbtns();
            // The settings view reports that the device is not connected; the scene is the view.
            QTimer::singleShot(800, closeMessageBox);
            if (auto *button = window.findChild<QPushButton *>(viewButtons.value(scene)))
                button->click();
        }
    });
    return app.exec();
}
