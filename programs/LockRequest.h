#pragma once

#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

// The eight password bytes of a lock request as 16 lower-case hex digits: the typed text without
// surrounding blanks, padded with blanks to eight characters, in Latin-1 ("?" for any other
// character). Empty when nothing but blanks was typed.
QString lockPasswordHex(const QString &typed);

// One lock or unlock request of the device or project lock. The processor keeps the password and
// judges it; the application holds none: the typed text is cleared once it has been sent.
struct LockRequest
{
    enum class Cursor { None, BeforeSending, AfterSending };

    QString confirmTitle; // empty: no confirmation asked
    QString confirmText;
    Cursor cursor;
    int waits; // polls of 100 ms for the reply
    QString acceptedTitle;
    QString acceptedText;
    QString refusedTitle;

    // Reads the password from `passwordEdit`, asks for confirmation, sends with `send` and waits for
    // the answer to `request`, then shows it. A connect follows an accepted request, and one whose
    // answer never came, so the record learns the processor's real lock state. True when the
    // processor accepted.
    bool run(QWidget *parent, QLineEdit *passwordEdit, quint8 request,
             const std::function<void(const QString &passwordHex)> &send) const;
};
