#pragma once

#include <QString>
#include <functional>

class QWidget;

// Every message box of the application goes through here, so tests can answer them instead of
// a person (a modal box would block a headless run).
namespace MessageBoxes {

enum class Kind { Critical, Warning, Information, Question, Notice };

void critical(QWidget *parent, const QString &title, const QString &text);
void warning(QWidget *parent, const QString &title, const QString &text);
void information(QWidget *parent, const QString &title, const QString &text);
// A warning that does not wait for the user: the program goes on while it shows. There is one at a
// time; a second notice replaces the text of the one still showing.
void notice(QWidget *parent, const QString &title, const QString &text);
// A warning-icon confirmation with the buttons "Yes" and "No"; true only for "Yes".
bool confirm(QWidget *parent, const QString &title, const QString &text);

// Replaces the real boxes: the handler sees each box and returns the answer to a confirmation.
using Handler = std::function<bool(Kind, const QString &title, const QString &text)>;
void setHandler(Handler handler);

} // namespace MessageBoxes
