#pragma once

class QWidget;

// Steps of start-up shared by the entry point and the tests that start the application whole.

// The About box and the serial and TCP settings dialogs, children of the main window. They come
// after the window: nothing the window builds may use them.
void createDialogs(QWidget *window);
// Places the window in the middle of the whole desktop, without changing its size.
void centreOnDesktop(QWidget *window);
// Sets the compiled-in style sheet on the window; without it the program runs unstyled. The main
// window does this itself, before it builds the views.
void applyStyleSheet(QWidget *window);
