#pragma once

#include "MessageBoxes.h"

#include <QList>
#include <QString>

// While it lives, every message box is answered with `answer` instead of being shown, and what
// it would have shown is kept in `boxes`.
class MessageBoxRecorder
{
public:
    using Box = MessageBoxes::Box;

    explicit MessageBoxRecorder(bool answer = false)
        : answer(answer)
    {
        MessageBoxes::setHandler([this](const Box &box) {
            boxes.append(box);
            return this->answer;
        });
    }
    ~MessageBoxRecorder() { MessageBoxes::setHandler({}); }
    MessageBoxRecorder(const MessageBoxRecorder &) = delete;
    MessageBoxRecorder &operator=(const MessageBoxRecorder &) = delete;

    bool answer;
    QList<Box> boxes;
};
