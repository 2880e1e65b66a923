#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <memory>

class QPainter;

// A point marker on an EQ curve: a 20 x 20 image centred on the point with a short label on
// it and, while hovered, a second image and a box of value text beside it.
//
// A plain value holder: the owning curve positions it, sets its texts and flags directly and
// asks it to paint; the marker knows nothing of the data behind it.
class CHoverPoint
{
public:
    CHoverPoint() = default;
    CHoverPoint(const CHoverPoint &) = delete;
    CHoverPoint &operator=(const CHoverPoint &) = delete;

    // Loads an image from a resource path, replacing the previous one. A path that does not
    // load leaves an empty image, which draws nothing. Markers showing the same picture share
    // one decoded copy.
    void setActiveImage(const QString &path);
    void setNormalImage(const QString &path);

    // Paints in the owner's coordinates; changes only the painter's pen.
    void draw(QPainter &painter) const;

    // The box the hover text is centred in: beside the point, moved above it near the bottom
    // of the plot and to its left in the right half, so the text stays inside the plot.
    QRect hoverTextBox() const;
    // The box the label is centred in.
    QRect labelBox() const;

    int x = 0;
    int y = 0;
    int width = 20;   // hit box, used by the owner's hit test
    int height = 20;
    bool visible = true;
    bool hovered = false;
    std::shared_ptr<const QImage> activeImage;
    std::shared_ptr<const QImage> normalImage;
    QString label;
    QString hoverText;
    QColor labelColor = Qt::black;
};
