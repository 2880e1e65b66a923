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

// The sub-window the window's own routes put in front last.
QPointer<QMdiSubWindow> &routedFront()
{
    static QPointer<QMdiSubWindow> window;
    return window;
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

void present(QMdiSubWindow *window)
{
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
}

// The level meters poll only while the gain view is the one asked for.
void setGainViewActive(bool active)
{
    appState->gainViewActive = active ? 1 : 0;
    if (formGain)
        formGain->updateMeterTimer();
}

bool isEditor(View view)
{
    return view != View::Main && view != View::Set;
}

// The view in front from now on, kept there when the area raises another by itself.
void takeFront(View view, QMdiSubWindow *window)
{
    setGainViewActive(view == View::Gain);
    routedFront() = window;
}

// The device lock's one rule for the view in front: in lock states 2 and 4 no editor of the
// current processor may be there, and the overview stands in for it.
View allowedView(View wanted)
{
    const DeviceRecord *record = appState->curDevice;
    return isEditor(wanted) && record && record->editorsLocked() ? View::Main : wanted;
}

// The main window keeps the area hidden while no processor is shown; what opened in it then would
// be found in front, over the next processor chosen.
bool areaClosed(const QMdiSubWindow *window)
{
    const QMdiArea *area = window ? window->mdiArea() : nullptr;
    return area && !area->isWindow() && area->isHidden();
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

QMdiSubWindow *&viewWindow(View view)
{
    // The one table of which sub-window hosts which view, in the order of View.
    static QMdiSubWindow *AppState::*const windows[viewCount] = {
        &AppState::mainSubWindow, &AppState::gainSubWindow, &AppState::delaySubWindow, &AppState::geqSubWindow,
        &AppState::limitSubWindow, &AppState::peqSubWindow, &AppState::setSubWindow,
    };
    return appState->*windows[int(view)];
}

int viewIndexOf(const QMdiSubWindow *window)
{
    for (int i = 0; window && i < viewCount; ++i)
        if (viewWindow(View(i)) == window)
            return i;
    return -1;
}

QMdiSubWindow *frontView()
{
    const QMdiArea *area = appState->mainSubWindow ? appState->mainSubWindow->mdiArea() : nullptr;
    if (!area)
        return nullptr;
    const QList<QMdiSubWindow *> stack = area->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stack.crbegin(); it != stack.crend(); ++it)
        if (!(*it)->isHidden())
            return *it;
    return nullptr;
}

void showView(View wanted)
{
    if (viewBuilder())
        viewBuilder()();
    const View view = allowedView(wanted);
    QMdiSubWindow *window = viewWindow(view);
    if (!areaClosed(window)) {
        takeFront(view, window);
        present(window);
    }
    tellViewRequested();
}

void applyLockToFrontView()
{
    const int front = viewIndexOf(frontView());
    if (front >= 0 && allowedView(View(front)) != View(front))
        showView(View(front));
}

void keepRoutedViewInFront()
{
    const QMdiSubWindow *routed = routedFront();
    QMdiSubWindow *front = frontView();
    // A view that closed itself has left the front to the one beneath.
    if (!routed || routed->isHidden() || routed == front) {
        applyLockToFrontView();
        return;
    }
    // The overview and the settings view may come forward this way: the settings view's list read
    // gives it the focus before it is shown.
    const int raised = viewIndexOf(front);
    if (raised >= 0 && !isEditor(View(raised)))
        takeFront(View(raised), front);
    else
        showView(View(viewIndexOf(routed)));
}

void showMainView() { showView(View::Main); }
void showGainView() { showView(View::Gain); }
void showDelayView() { showView(View::Delay); }
void showGeqView() { showView(View::Geq); }
void showPeqView() { showView(View::Peq); }
void showLimitView() { showView(View::Limit); }
void showSetView() { showView(View::Set); }
