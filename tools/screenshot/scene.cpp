#include "AppState.h"
#include "CComCtrl.h"
#include "DeviceRecord.h"
#include "DialogAbout.h"
#include "DialogCopy.h"
#include "DialogDeviceLock.h"
#include "DialogInputStr.h"
#include "DialogLink.h"
#include "FileDialogs.h"
#include "MainWindow.h"
#include "Startup.h"

#include <QApplication>
#include <QComboBox>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

// Starts the application as main() does and sets one scene up for a screenshot:
//   main      the window as it starts
//   about     the About box over it
//   overview, gain, delay, geq, compress, peq, setting
//             a 4IN8OUT added by hand and that view in front; with "-2in6out" after the view's
//             name (compress-2in6out), a 2IN6OUT instead
//   peq-locked
//             the same with the PEQ view in front, the device taken as connected and locked, so
//             both lock pictures lie over the page
//   overview-sim
//             the overview of a 4IN8OUT connected and loaded from orvanta-sim on 127.0.0.1 (the
//             start-up reconnect opens the TCP link to it; screenshot.sh starts the simulator)
//   peq-list, knee-list
//             the PEQ view with band 2's filter type list opened, the compress view with IN-A's
//             knee list opened
//   slots     the device list with a slot in each state, two of each: two 4IN8OUT added by hand
//             (the second one chosen), two 2IN6OUT found by a search and two 2IN4OUT online
//   name-dialog, copy-dialog, link-dialog, lock-dialog
//             that dialog over the overview
//   save-dialog
//             the dialog that saves a program to a file, as Save To PC opens it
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
    const QString smallModelSuffix = QStringLiteral("-2in6out");
    const bool smallModel = scene.endsWith(smallModelSuffix);
    const QString view = smallModel ? scene.chopped(smallModelSuffix.size()) : scene;
    const QMap<QString, QString> viewButtons = {
        {"overview", "pushButton"}, {"gain", "pushButton_2"},     {"delay", "pushButton_3"}, {"geq", "pushButton_4"},
        {"compress", "pushButton_5"}, {"peq", "pushButton_6"}, {"setting", "pushButton_7"},
    };
    // The view and the combo box whose list is opened there.
    const QMap<QString, QPair<QString, QString>> openedLists = {
        {"peq-list", {"pushButton_6", "cbxHPFSlope_2"}},
        {"knee-list", {"pushButton_5", "comboxlimit"}},
    };
    const QMap<QString, std::function<QDialog *(QWidget *)>> dialogs = {
        {"name-dialog", [](QWidget *parent) { return new DialogInputStr(parent); }},
        {"copy-dialog", [](QWidget *parent) { return new DialogCopy(parent); }},
        {"link-dialog", [](QWidget *parent) { return new DialogLink(parent); }},
        {"lock-dialog", [](QWidget *parent) { return new DialogDeviceLock(parent); }},
    };

    CComCtrl controller;
    comCtrl = &controller;
    appState = new AppState;
    MainWindow window;
    finishStartUp(&window);
    window.show();

    const bool fromSimulator = scene == QLatin1String("overview-sim");
    // After the start-up reconnect (2.5 s) when the processor is to be reached.
    QTimer::singleShot(fromSimulator ? 3500 : 300, &window, [&, scene, fromSimulator] {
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
        } else if (openedLists.contains(scene)) {
            window.addnewbtns();
            const QString view = openedLists.value(scene).first;
            const QString box = openedLists.value(scene).second;
            if (auto *button = window.findChild<QPushButton *>(view))
                button->click();
            // Opened once the view has been drawn, as a user would.
            QTimer::singleShot(500, &window, [&window, box] {
                if (auto *list = window.findChild<QComboBox *>(box))
                    list->showPopup();
            });
        } else if (scene == QLatin1String("slots")) {
            window.addnewbtns();
            window.addnewbtns();
            for (quint8 id : {3, 4})
                window.findcomok(0x26, id);
            for (quint8 id : {5, 6})
                window.findcomok(0x24, id);
            // Nothing is connected: the slots only say so.
            appState->slotOnline[4] = 1;
            appState->slotOnline[5] = 1;
            window.updateguibtns(34);
        } else if (scene == QLatin1String("save-dialog")) {
            window.addnewbtns();
            FileDialogs::saveFileName(&window, QStringLiteral("Save Program Collection File"),
                                      QStringLiteral("My Show"), QStringLiteral("Program File (*.P48)"),
                                      QStringLiteral("P48"));
        } else if (dialogs.contains(scene)) {
            window.addnewbtns();
            dialogs.value(scene)(&window)->show();
        } else if (viewButtons.contains(view)) {
            if (smallModel)
                window.addnewbtnskr6();
            else
                window.addnewbtns();
            // The settings view reports that the device is not connected; the scene is the view.
            QTimer::singleShot(800, closeMessageBox);
            if (auto *button = window.findChild<QPushButton *>(viewButtons.value(view)))
                button->click();
        }
    });
    return app.exec();
}
