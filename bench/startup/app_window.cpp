#include "FirstPaint.h"

#include "AppState.h"
#include "CComCtrl.h"
#include "MainWindow.h"
#include "Startup.h"

#include <QApplication>

// The application's start-up as main() runs it: every view, the dialogs and the style sheet.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    CComCtrl controller;
    comCtrl = &controller;
    appState = new AppState;
    MainWindow window;
    finishStartUp(&window);
    FirstPaint firstPaint;
    window.installEventFilter(&firstPaint);
    window.show();
    return app.exec();
}
