/*
 * Drives the view's shared progress dialog for one operation. The constructor titles it and sets
 * its start value. setValue and pace then move it until finish sets done once and drops the busy
 * cursor. Values that arrive after finish are ignored.
 */
#include "OperationProgress.h"

#include "WaitMs.h"

#include <QProgressDialog>

OperationProgress::OperationProgress(QProgressDialog &dialog, const QString &title, const QString &label,
                                     int value, Cursor cursor)
    : m_dialog(dialog)
{
    m_dialog.setWindowTitle(title);
    m_dialog.setLabelText(label);
    // This replaces the flags prepareProgressDialog gave the dialog.
    m_dialog.setWindowFlags(Qt::ToolTip);
    m_dialog.setValue(value);
    if (cursor == ShowBusyCursor)
        m_cursor.emplace();
}

OperationProgress::~OperationProgress()
{
    finish();
}

void OperationProgress::setValue(int value)
{
    // Once finished, the dialog stays at its final value even if a later pace step still arrives.
    if (!m_finished)
        m_dialog.setValue(value);
}

void OperationProgress::pace(std::initializer_list<Step> steps)
{
    for (const Step &step : steps) {
        waitMs(step.waitMs);
        if (step.value >= 0)
            setValue(step.value);
    }
}

void OperationProgress::finish()
{
    // The destructor calls finish again, so the guard makes an explicit finish followed by scope
    // exit set done only once.
    if (m_finished)
        return;
    m_finished = true;
    m_dialog.setValue(done);
    m_cursor.reset();
}

void prepareProgressDialog(QProgressDialog &dialog)
{
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setCancelButton(nullptr);
    dialog.setModal(true);
    dialog.setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog.setValue(OperationProgress::done);
}
