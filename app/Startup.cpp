#include "Startup.h"

#include "OrvantaResources.h"
#include "forsettcpip.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// The TCP dialog carries the TCP link, so it is there from the start; the About box and the serial
// settings dialog are built the first time they are asked for.
void createDialogs(QWidget *window)
{
    tcpDialog = new forsettcpip(window);
}

void centreOnDesktop(QWidget *window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect desktop = screen->virtualGeometry();
    window->move(desktop.x() + (desktop.width() - window->width()) / 2,
                 desktop.y() + (desktop.height() - window->height()) / 2);
}

void applyStyleSheet(QWidget *window)
{
    const QString styleSheet = OrvantaResources::windowStyleSheet();
    if (!styleSheet.isEmpty())
        window->setStyleSheet(styleSheet);
}

} // namespace

void finishStartUp(QWidget *window)
{
    createDialogs(window);
    centreOnDesktop(window);
    // Last, so the dialogs are built unstyled and everything is styled once. Only the window's part
    // of the sheet: the window takes the whole sheet when it builds the views, and each view is
    // styled when it is first shown.
    applyStyleSheet(window);
}
