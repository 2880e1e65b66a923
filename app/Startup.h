#pragma once

class QWidget;

// The steps of start-up that follow the main window's construction, shared by the entry point and
// everything that starts the application whole (tests, tools): the TCP settings dialog as a child
// of the window (nothing the window builds may use it), the window in the middle of the whole
// desktop without a change of size, then the window's part of the compiled-in style sheet on the
// window (without it the program runs unstyled).
void finishStartUp(QWidget *window);
