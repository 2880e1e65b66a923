#pragma once

class QWidget;

// Cuts every typed-value edit under view (line edits and spin boxes) off from view's handlers.
// An editor calls it first thing in its destructor: the edit holding the focus finishes its
// editing as the window goes away, and its handler would read parts of the editor already gone.
void disconnectTypedEdits(QWidget *view);
