#pragma once

#include <functional>

class FormMainView;
class FormGain;
class FormDelay;
class FormEq;
class FormGeq;
class FormLimit;
class FormSetView;
class DialogAbout;

// The seven views and the About box, built once by the main window when first needed. Views
// never call each other through these: they are for the main window and the show functions.
extern FormMainView *formMainView;
extern FormGain *formGain;
extern FormDelay *formDelay;
extern FormEq *formEq;
extern FormGeq *formGeq;
extern FormLimit *formLimit;
extern FormSetView *formSetView;
extern DialogAbout *dialogAbout;

class QMdiSubWindow;
class QWidget;

// The seven views, in the order of the view buttons.
enum class View { Main, Gain, Delay, Geq, Limit, Peq, Set };
constexpr int viewCount = 7;

// The sub-window that hosts the view (its AppState slot, null before the views exist).
QMdiSubWindow *&viewWindow(View view);
// The view a sub-window hosts; -1 for none.
int viewIndexOf(const QMdiSubWindow *window);

// A view is built and wired at start but stays outside the window until its sub-window is first
// shown: Qt styles every descendant of a window when the window is shown, hidden or not, and the
// seven skinned views would otherwise double the time to the first paint.
void hostOnFirstShow(QMdiSubWindow *window, QWidget *view);
// Moves the view waiting for this sub-window in now, without bringing it to the front.
void hostNow(QMdiSubWindow *window);

// What builds the views the first time one is shown before they exist; empty to forget it.
void setViewBuilder(std::function<void()> build);

// What is told after every request to show a view, whether the view came to the front or a lock
// kept it hidden; empty to forget it. The main window checks the view button of frontView() then.
void setViewRequestListener(std::function<void()> listener);

// The view's sub-window in front of the document area (the top one not hidden); null before the
// views exist.
QMdiSubWindow *frontView();

// Brings a view to the front of the document area: the one way every route (view buttons,
// overview keys, tool bar, connect, delete) brings one there. The editors may not be opened while
// the current device's lock state is 2 or 4: asking for one then brings the overview to the front.
// While no processor is shown (the area closed, at start or after a Delete) no view opens. Only
// the gain view sets AppState::gainViewActive, so the level meters run only there.
void showView(View view);
// The overview comes to the front if an editor is there that the current device's lock does not
// allow, as after another device was chosen or its lock changed.
void applyLockToFrontView();
// The area brought a sub-window forward by itself, as it does for one whose widget is given the
// focus by code (the Tab key never leaves the view in front). An editor goes back behind: the view
// the routes put in front comes back, the lock applied. The overview or the settings view stays in
// front, as if a route had put it there. A view that closed itself leaves the one beneath in front.
void keepRoutedViewInFront();
void showMainView();
void showGainView();
void showDelayView();
void showGeqView();
void showPeqView();
void showLimitView();
void showSetView();
