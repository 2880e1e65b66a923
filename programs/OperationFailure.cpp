/*
 * Before the error box, a connection whose record lacks the processor's values is disconnected,
 * dropped and reported through connectionEnded.
 */
#include "OperationFailure.h"

#include "Commands.h"
#include "DeviceRecord.h"
#include "MessageBoxes.h"

void reportOperationFailure(QWidget *parent, DeviceRecord *record, const QString &title, const QString &text,
                            const std::function<void()> &connectionEnded)
{
    if (record && record->connected && !record->holdsProcessorValues()) {
        sendDisconnect();
        record->dropConnection();
        connectionEnded();
    }
    MessageBoxes::critical(parent, title, text);
}
