/*
 * Defines the global state pointer; destroying the state deletes each view subwindow it holds.
 */
#include "AppState.h"

#include <QMdiSubWindow>

AppState *appState = nullptr;

AppState::~AppState()
{
    for (QMdiSubWindow *window : {mainSubWindow, gainSubWindow, delaySubWindow, peqSubWindow,
                                  geqSubWindow, limitSubWindow, setSubWindow})
        delete window;
}
