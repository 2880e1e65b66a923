#pragma once

#include "MessageBoxes.h"

#include <QList>
#include <QString>

// While it lives, every message box is answered with `answer` instead of being shown, and what
// it would have shown is kept in `boxes`.
class MessageBoxRecorder
{
public:
    struct Box
    {
        MessageBoxes::Kind kind;
        QString title;
        QString text;
    };

    explicit MessageBoxRecorder(bool answer = false)
        : answer(answer)
    {
        MessageBoxes::setHandler([this](MessageBoxes::Kind kind, const QString &title, const QString &text) {
            boxes.append({kind, title, text});
            return this->answer;
        });
    }
    ~MessageBoxRecorder() { MessageBoxes::setHandler({}); }
    MessageBoxRecorder(const MessageBoxRecorder &) = delete;
    MessageBoxRecorder &operator=(const MessageBoxRecorder &) = delete;

    bool answer;
    QList<Box> boxes;
};
