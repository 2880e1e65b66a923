#pragma once

class QWidget;

// Cuts every typed-value edit under view (line edits and spin boxes) off from view's handlers.
// An editor calls it first thing in its destructor: the edit holding the focus finishes its
// editing as the window goes away, and its handler would read parts of the editor already gone.
void disconnectTypedEdits(QWidget *view);

// Whether an edit's editing, just finished, ended by Return or Enter: only then does the edit still
// hold the focus; leaving it by Tab or a click moves the focus away first. The edits that apply
// their text on Return only drop it otherwise.
bool finishedByReturn(const QWidget *edit);
