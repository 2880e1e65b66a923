#include "CHoverPoint.h"

#include <QHash>
#include <QPainter>

namespace {

constexpr int imageOffset = 10;        // the 20 x 20 image is centred on the point
constexpr int boxBelowPoint = 5;
constexpr int boxSize = 80;
constexpr int boxAboveFromRow = 112;   // from here on the box would leave the plot's bottom
constexpr int boxAboveShift = 120;
constexpr int boxLeftFromColumn = 400; // from here on the box would leave the plot's right
constexpr int boxLeftShift = 150;

}  // namespace

namespace {

// Kept in the format the raster painter blends directly, so a paint does not convert it. Each
// picture is decoded once, the first time a marker shows it.
std::shared_ptr<const QImage> loadImage(const QString &path)
{
    static QHash<QString, std::shared_ptr<const QImage>> decoded;
    std::shared_ptr<const QImage> &image = decoded[path];
    if (!image) {
        auto fresh = std::make_shared<QImage>(path);
        if (!fresh->isNull())
            fresh->convertTo(QImage::Format_ARGB32_Premultiplied);
        image = std::move(fresh);
    }
    return image;
}

}  // namespace

void CHoverPoint::setActiveImage(const QString &path)
{
    activeImage = loadImage(path);
}

void CHoverPoint::setNormalImage(const QString &path)
{
    normalImage = loadImage(path);
}

QRect CHoverPoint::hoverTextBox() const
{
    QRect box(x, y + boxBelowPoint, boxSize, boxSize);
    if (y >= boxAboveFromRow)
        box.setTop(y - boxAboveShift);
    if (x >= boxLeftFromColumn)
        box.setLeft(x - boxLeftShift);
    return box;
}

QRect CHoverPoint::labelBox() const
{
    return QRect(x - 8, y - 8, 20, 20);
}

void CHoverPoint::draw(QPainter &painter) const
{
    if (!visible)
        return;
    const QPoint imageCorner(x - imageOffset, y - imageOffset);
    if (hovered) {
        if (activeImage) {
            painter.drawImage(imageCorner, *activeImage);
            painter.setPen(QColor(Qt::green));
            painter.drawText(hoverTextBox(), Qt::AlignCenter, hoverText);
        }
    } else if (normalImage) {
        painter.drawImage(imageCorner, *normalImage);
    }
    painter.setPen(labelColor);
    painter.drawText(labelBox(), Qt::AlignCenter, label);
}
