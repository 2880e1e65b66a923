#pragma once

#include <QString>
#include <functional>

class QWidget;

// Every message box of the application goes through here, so tests can answer them instead of
// a person (a modal box would block a headless run).
namespace MessageBoxes {

enum class Kind { Critical, Warning, Information, Question, Notice };

struct Box
{
    Kind kind;
    QString title;
    QString text;
    // The details under the text, e.g. what was tried and the system's reason it failed; may be empty.
    QString informativeText;
};

void critical(QWidget *parent, const QString &title, const QString &text, const QString &informativeText = {});
void warning(QWidget *parent, const QString &title, const QString &text, const QString &informativeText = {});
void information(QWidget *parent, const QString &title, const QString &text);
// A warning that does not wait for the user: the program goes on while it shows. There is one at a
// time; a second notice replaces the text of the one still showing.
void notice(QWidget *parent, const QString &title, const QString &text);
// A warning-icon confirmation with the buttons "Yes" and "No"; true only for "Yes".
bool confirm(QWidget *parent, const QString &title, const QString &text);

// The informative text of a box about a link that did not open: what was tried and the system's reason.
QString attemptDetails(const QString &tried, const QString &reason);

// Replaces the real boxes: the handler sees each box and returns the answer to a confirmation.
using Handler = std::function<bool(const Box &box)>;
void setHandler(Handler handler);

} // namespace MessageBoxes
