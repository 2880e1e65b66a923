#pragma once

#include <QString>

#include <functional>

class QWidget;
struct DeviceRecord;

// The failure box of an operation on the processor's live settings: a load, a recall, Reset, a
// channel copy or link, and the reads that follow them. A connection does not outlive a failure
// that leaves the record without the processor's values (a command replaced them on the processor
// and they were not read back, or they were never read over the open link): it ends first, with
// one disconnect and the record offline, and `connectionEnded` lets the window show so before the
// box comes. Nothing then passes the old values for the processor's, and the next connect reads
// them. `record` may be null (no longer current): then only the box is shown.
void reportOperationFailure(QWidget *parent, DeviceRecord *record, const QString &title, const QString &text,
                            const std::function<void()> &connectionEnded);
