#pragma once

#include "SkinTable.h"

#include <QImage>
#include <QList>

// Lays the rendered pictures out on a grid with their names, for judging the skin by eye.
class ContactSheet
{
public:
    struct Item {
        SkinEntry entry;
        QImage image;
    };

    // Each picture is shown zoom times enlarged, or scaled down to its cell when that is too large.
    static QImage render(const QList<Item> &items, int columns, const QSize &cell, int zoom);
};
