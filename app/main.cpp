#include "AppState.h"
#include "CComCtrl.h"
#include "MainWindow.h"
#include "Startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The one communication controller; it outlives the window, which still sends through it
    // while it closes.
    CComCtrl controller;
    comCtrl = &controller;
    appState = new AppState; // the main window deletes it
    MainWindow window;
    finishStartUp(&window);
    window.show();
    return app.exec();
}
