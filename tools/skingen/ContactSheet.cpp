/*
 * Renders a list of pictures onto one grid image. Each cell holds a checkered backdrop, the
 * picture centred on it, and a two-line caption underneath. The row count comes from the item
 * count, and every cell reserves 28 extra rows for its caption. Each picture is enlarged by zoom
 * unless that would overflow its area, in which case it is fitted to the area keeping its aspect
 * ratio.
 */
#include "ContactSheet.h"

#include <QPainter>

QImage ContactSheet::render(const QList<Item> &items, int columns, const QSize &cell, int zoom)
{
    const int labelHeight = 28;
    // Ceiling division, so a partly filled last row still gets space: 7 items in 3 columns give (7
    // + 2) / 3 = 3 rows. An empty list gives 0 rows and an image of zero height.
    const int rows = (items.size() + columns - 1) / columns;
    QImage sheet(columns * cell.width(), rows * (cell.height() + labelHeight), QImage::Format_RGB32);
    sheet.fill(QColor(88, 92, 98));
    QPainter p(&sheet);
    QFont font("Arial");
    font.setPixelSize(11);
    p.setFont(font);
    for (int i = 0; i < items.size(); ++i) {
        const QRect slot((i % columns) * cell.width(), (i / columns) * (cell.height() + labelHeight), cell.width(),
                         cell.height() + labelHeight);
        // Insets 6 pixels on the left, top and right, and takes the caption band off the bottom: a
        // 100 x 80 cell gives a 108-row slot and an 88 x 74 area.
        const QRect area = slot.adjusted(6, 6, -6, -labelHeight);
        // A two-tone checker shows the transparent parts of a picture.
        for (int y = area.top(); y < area.bottom(); y += 8)
            for (int x = area.left(); x < area.right(); x += 8)
                p.fillRect(QRect(x, y, 8, 8).intersected(area), ((x + y) / 8) % 2 ? QColor(64, 68, 73) : QColor(110, 114, 120));
        QImage image = items[i].image;
        QSize shown = image.size() * zoom;
        if (shown.width() > area.width() || shown.height() > area.height())
            shown = image.size().scaled(area.size(), Qt::KeepAspectRatio);
        // Nearest-pixel scaling when enlarging keeps pixel edges crisp; smooth scaling is used
        // only when shrinking or keeping the size.
        const bool enlarged = shown.width() > image.width();
        image = image.scaled(shown, Qt::IgnoreAspectRatio, enlarged ? Qt::FastTransformation : Qt::SmoothTransformation);
        p.drawImage(area.left() + (area.width() - shown.width()) / 2, area.top() + (area.height() - shown.height()) / 2, image);
        p.setPen(QColor(240, 240, 240));
        const SkinEntry &e = items[i].entry;
        // The caption starts 2 rows below the picture area and shows the entry's recorded size,
        // not the size of the rendered image.
        p.drawText(QRect(slot.left(), area.bottom() + 2, slot.width(), labelHeight - 2), Qt::AlignHCenter | Qt::AlignTop,
                   QStringLiteral("%1/%2\n%3 x %4").arg(e.group(), e.fileName()).arg(e.size.width()).arg(e.size.height()));
    }
    return sheet;
}
