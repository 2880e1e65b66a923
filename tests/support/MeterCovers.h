#pragma once

#include "EditorChannels.h"

#include <QWidget>

// What a gain view's level meters show, read from the covers that hide the unlit part of each
// meter: a cover hides its whole meter at the floor and none of it at full scale.
namespace MeterCovers {

constexpr int floorHeight = 135;

inline int coverHeight(const QWidget *gainView, int channel)
{
    return gainView->findChild<QWidget *>(EditorChannels::widgetName(QStringLiteral("widgetlights"), channel))
        ->height();
}

// The first channel whose cover is not `height` high; -1 when every cover is.
inline int firstOtherThan(const QWidget *gainView, int height)
{
    for (int channel = 0; channel < EditorChannels::count; ++channel)
        if (coverHeight(gainView, channel) != height)
            return channel;
    return -1;
}

inline bool allAt(const QWidget *gainView, int height) { return firstOtherThan(gainView, height) < 0; }

} // namespace MeterCovers
