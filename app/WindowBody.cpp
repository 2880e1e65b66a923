/*
 * Decoding starts on another thread at construction; the first paint waits for it, and later
 * paints reuse the pixmap.
 */
#include "WindowBody.h"

#include <QPainter>

const QString WindowBody::picturePath = QStringLiteral(":/back/skin/background1.png");

WindowBody::WindowBody(QWidget *parent)
    : QWidget(parent)
    , m_decoding(std::async(std::launch::async, [] { return QImage(picturePath); }))
{
}

void WindowBody::paintEvent(QPaintEvent *)
{
    // get() leaves the future invalid, so the conversion happens only once.
    if (m_decoding.valid())
        m_picture = QPixmap::fromImage(m_decoding.get());
    QPainter painter(this);
    painter.drawTiledPixmap(rect(), m_picture);
}
