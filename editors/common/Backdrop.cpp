#include "Backdrop.h"

#include <QImageReader>
#include <QPainter>

Backdrop::Backdrop(const QString &picturePath, QWidget *parent)
    : QWidget(parent)
    , m_picturePath(picturePath)
{
}

void Backdrop::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull()) {
        QImageReader reader(m_picturePath);
        reader.setClipRect(QRect(QPoint(0, 0), reader.size()).intersected(rect()));
        m_picture = QPixmap::fromImage(reader.read());
    }
    QPainter(this).drawPixmap(0, 0, m_picture);
}

void Backdrop::hideEvent(QHideEvent *event)
{
    m_picture = QPixmap();
    QWidget::hideEvent(event);
}

void Backdrop::resizeEvent(QResizeEvent *event)
{
    // What is kept was cut to the old size: a larger widget must show more of the picture.
    m_picture = QPixmap();
    QWidget::resizeEvent(event);
}
