#include "Backdrop.h"

#include <QImageReader>
#include <QPainter>

Backdrop::Backdrop(const QString &picturePath, QWidget *parent)
    : QWidget(parent)
    , m_picturePath(picturePath)
{
    // The page's rule still paints what the picture leaves uncovered, as on a plain widget.
    setAttribute(Qt::WA_StyledBackground);
}

void Backdrop::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull()) {
        QImageReader reader(m_picturePath);
        const QRect whole(QPoint(0, 0), reader.size());
        const QRect shown = whole.intersected(rect());
        if (shown != whole)
            reader.setClipRect(shown);
        m_picture = QPixmap::fromImage(reader.read());
        // Decoding costs the whole picture, keeping it only the part shown: a small part is
        // cheaper to keep while hidden than the whole is to decode again on every return.
        m_keptWhileHidden = 4 * qint64(shown.width()) * shown.height() <= qint64(whole.width()) * whole.height();
    }
    QPainter(this).drawPixmap(0, 0, m_picture);
}

void Backdrop::hideEvent(QHideEvent *event)
{
    if (!m_keptWhileHidden)
        m_picture = QPixmap();
    QWidget::hideEvent(event);
}

void Backdrop::resizeEvent(QResizeEvent *event)
{
    // What is kept was cut to the old size: a larger widget must show more of the picture.
    m_picture = QPixmap();
    QWidget::resizeEvent(event);
}
