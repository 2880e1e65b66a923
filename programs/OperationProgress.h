#pragma once

#include "BusyCursor.h"

#include <QString>

#include <initializer_list>
#include <optional>

class QProgressDialog;

// One operation's use of the settings view's progress dialog, with the busy cursor where the
// operation shows it. finish() (or leaving the scope) sets the final value, which hides the
// dialog, and restores the cursor, so a result box never appears under either.
class OperationProgress
{
public:
    enum Cursor { NormalCursor, ShowBusyCursor };

    OperationProgress(QProgressDialog &dialog, const QString &title, const QString &label, int value,
                      Cursor cursor);
    ~OperationProgress();
    OperationProgress(const OperationProgress &) = delete;
    OperationProgress &operator=(const OperationProgress &) = delete;

    void setValue(int value);
    void finish();

    // Pauses that keep events flowing, each followed by a value (none where value is -1), so the
    // dialog moves on while the processor settles.
    struct Step
    {
        unsigned waitMs;
        int value;
    };
    void pace(std::initializer_list<Step> steps);

    static constexpr int done = 100;

private:
    QProgressDialog &m_dialog;
    std::optional<BusyCursor> m_cursor;
    bool m_finished = false;
};

// The set-up the view gives its dialog once: modal, no cancel button, a title bar without
// system buttons, hidden until an operation starts.
void prepareProgressDialog(QProgressDialog &dialog);
