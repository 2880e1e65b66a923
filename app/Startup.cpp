#include "Startup.h"

#include "DialogAbout.h"
#include "DialogCom.h"
#include "OrvantaResources.h"
#include "Views.h"
#include "forsettcpip.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

void createDialogs(QWidget *window)
{
    dialogAbout = new DialogAbout(window);
    dialogCom = new DialogCom(window);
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
    const QString styleSheet = OrvantaResources::styleSheet();
    if (!styleSheet.isEmpty())
        window->setStyleSheet(styleSheet);
}

} // namespace

void finishStartUp(QWidget *window)
{
    createDialogs(window);
    centreOnDesktop(window);
    // Last, so the dialogs are built unstyled and everything is styled once. The views are not
    // styled here: each one is when it is first shown.
    applyStyleSheet(window);
}
