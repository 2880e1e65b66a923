#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <future>

// The main window's body: its picture, tiled as a style sheet background would be. The picture is
// decoded on a thread of its own from the moment the body is built, while the rest of the window
// is built and styled: it is the largest picture a start needs, and decoding it took as long as
// building everything else the first paint shows.
class WindowBody : public QWidget
{
    Q_OBJECT

public:
    explicit WindowBody(QWidget *parent = nullptr);

    static const QString picturePath;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // From std::async: a body gone before its first paint still waits for the thread here.
    std::future<QImage> m_decoding;
    QPixmap m_picture;
};
