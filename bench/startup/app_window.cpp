#include "FirstPaint.h"

#include "AppState.h"
#include "CComCtrl.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "Startup.h"

#include <QApplication>
#include <QPushButton>

namespace {

// A 4IN8OUT added by hand, then every view opened by its button, each painted before the next.
void openEveryView(MainWindow &window)
{
    MessageBoxes::setHandler([](const MessageBoxes::Box &) { return true; });
    window.addnewbtns();
    QCoreApplication::processEvents();
    for (const char *name : {"pushButton_2", "pushButton_3", "pushButton_4", "pushButton_5", "pushButton_6",
                             "pushButton_7", "pushButton"}) {
        window.findChild<QPushButton *>(QLatin1String(name))->click();
        QCoreApplication::processEvents();
    }
}

} // namespace

// The application's start-up as main() runs it: the window, the dialogs and the style sheet.
// With --rss: then every view opened, and the memory reported.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    CComCtrl controller;
    comCtrl = &controller;
    appState = new AppState;
    MainWindow window;
    finishStartUp(&window);
    FirstPaint firstPaint([&window] { openEveryView(window); });
    window.installEventFilter(&firstPaint);
    window.show();
    return app.exec();
}
