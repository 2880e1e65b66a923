/*
 * Puts the graph's twenty scale labels on a frame from one fixed table. Ten dB marks, from +15
 * down to -30 in 5 dB steps, run 25 pixels apart down the left edge, and ten frequency marks run
 * along y 240. The labels come back in table order, dB marks first, for the caller to keep.
 */
#include "GridScaleLabels.h"

#include <QFont>
#include <QLabel>

namespace {

// One table entry: the object name, the text and the label's box in frame pixels.
struct ScaleLabel
{
    const char *objectName;
    const char *text;
    int x, y, width, height;
};

// Each dB label sits 8 pixels above its grid row; each frequency label under its column.
constexpr ScaleLabel scaleLabels[] = {
    {"label_8", "+15", 10, 5, 21, 16},
    {"label_9", "+10", 10, 30, 21, 16},
    {"label_12", "+5", 10, 55, 16, 16},
    {"label_10", "0dB", 10, 80, 21, 16},
    {"label_13", "-5", 10, 105, 16, 16},
    {"label_14", "-10", 10, 130, 21, 16},
    {"label_15", "-15", 10, 155, 21, 16},
    {"label_22", "-20", 10, 180, 21, 16},
    {"label_23", "-25", 10, 205, 21, 16},
    {"label_24", "-30", 10, 230, 21, 16},
    {"label_16", "20HZ", 90, 240, 31, 16},
    {"label_20", "50HZ", 190, 240, 41, 16},
    {"label_17", "100HZ", 260, 240, 41, 16},
    {"label_19", "200HZ", 330, 240, 41, 16},
    {"label_25", "500HZ", 425, 240, 41, 16},
    {"label_21", "1kHZ", 503, 240, 31, 16},
    {"label_18", "2kHZ", 570, 240, 31, 16},
    {"label_26", "5kHZ", 670, 240, 31, 16},
    {"label_27", "10kHZ", 740, 240, 31, 16},
    {"label_28", "20kHZ", 810, 240, 31, 16},
};

}  // namespace

QList<QLabel *> addGridScaleLabels(QWidget *frame)
{
    QList<QLabel *> labels;
    for (const ScaleLabel &entry : scaleLabels) {
        auto *label = new QLabel(frame);
        label->setObjectName(QLatin1String(entry.objectName));
        label->setGeometry(entry.x, entry.y, entry.width, entry.height);
        label->setText(QLatin1String(entry.text));
        // Small enough that "+15" and "10kHZ" fit their boxes.
        label->setFont(QFont(QStringLiteral("Arial"), 8));
        // The frame owns each label as its parent, and the list only holds pointers.
        labels.append(label);
    }
    return labels;
}
