#include "Views.h"

#include "AppState.h"
#include "DeviceRecord.h"
#include "FormGain.h"

#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

FormMainView *formMainView = nullptr;
FormGain *formGain = nullptr;
FormDelay *formDelay = nullptr;
FormEq *formEq = nullptr;
FormGeq *formGeq = nullptr;
FormLimit *formLimit = nullptr;
FormSetView *formSetView = nullptr;
DialogAbout *dialogAbout = nullptr;

namespace {

QHash<QMdiSubWindow *, QPointer<QWidget>> &waitingViews()
{
    static QHash<QMdiSubWindow *, QPointer<QWidget>> views;
    return views;
}

std::function<void()> &viewBuilder()
{
    static std::function<void()> build;
    return build;
}

std::function<void()> &viewRequestListener()
{
    static std::function<void()> listener;
    return listener;
}

void tellViewRequested()
{
    if (viewRequestListener())
        viewRequestListener()();
}

void moveViewIn(QMdiSubWindow *window)
{
    const QPointer<QWidget> view = waitingViews().take(window);
    if (!view)
        return;
    window->setWidget(view);
    // A widget moved into a parent that is already on screen stays hidden until told otherwise.
    view->show();
}

// Takes the sub-window's slot, not its value: building the views makes their sub-windows.
void present(QMdiSubWindow *const &slot)
{
    if (viewBuilder())
        viewBuilder()();
    QMdiSubWindow *window = slot;
    if (!window)
        return;
    moveViewIn(window);
    if (appState->maximizeViews)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    window->show();
    // Activating through the area as well as by focus: focus alone does not reach a sub-window
    // while the top-level window is inactive.
    if (QMdiArea *area = window->mdiArea())
        area->setActiveSubWindow(window);
    window->setFocus(Qt::OtherFocusReason);
    tellViewRequested();
}

// The level meters poll only while the gain view is the one asked for.
void setGainViewActive(bool active)
{
    appState->gainViewActive = active ? 1 : 0;
    if (formGain)
        formGain->updateMeterTimer();
}

bool editorsLocked()
{
    const DeviceRecord *record = appState->curDevice;
    return record && record->editorsLocked();
}

bool isEditorWindow(const QMdiSubWindow *window)
{
    return window && (window == appState->gainSubWindow || window == appState->delaySubWindow
                      || window == appState->geqSubWindow || window == appState->peqSubWindow
                      || window == appState->limitSubWindow);
}

void showEditor(QMdiSubWindow *const &slot, bool gainView)
{
    if (editorsLocked()) {
        // The editor may not open: the overview comes to the front instead, so no editor of the
        // locked processor is left in front from before.
        showMainView();
        return;
    }
    setGainViewActive(gainView);
    present(slot);
}

} // namespace

void hostOnFirstShow(QMdiSubWindow *window, QWidget *view)
{
    waitingViews().insert(window, view);
    QObject::connect(window, &QObject::destroyed, [window] { waitingViews().remove(window); });
}

void hostNow(QMdiSubWindow *window)
{
    moveViewIn(window);
}

void setViewBuilder(std::function<void()> build)
{
    viewBuilder() = std::move(build);
}

void setViewRequestListener(std::function<void()> listener)
{
    viewRequestListener() = std::move(listener);
}

QMdiSubWindow *frontView()
{
    QMdiArea *area = appState->mainSubWindow ? appState->mainSubWindow->mdiArea() : nullptr;
    if (!area)
        return nullptr;
    const QList<QMdiSubWindow *> stack = area->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stack.crbegin(); it != stack.crend(); ++it)
        if (!(*it)->isHidden())
            return *it;
    return nullptr;
}

void applyLockToFrontView()
{
    if (editorsLocked() && isEditorWindow(frontView()))
        showMainView();
}

void showMainView()
{
    setGainViewActive(false);
    present(appState->mainSubWindow);
}

void showGainView() { showEditor(appState->gainSubWindow, true); }
void showDelayView() { showEditor(appState->delaySubWindow, false); }
void showGeqView() { showEditor(appState->geqSubWindow, false); }
void showPeqView() { showEditor(appState->peqSubWindow, false); }
void showLimitView() { showEditor(appState->limitSubWindow, false); }

void showSetView()
{
    setGainViewActive(false);
    present(appState->setSubWindow);
}
