#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

// A page's backdrop: its picture painted at the top-left corner, as a style sheet's
// background-image would paint it. These are the largest pictures of the views, a few megabytes
// each once decoded, and most of the time their page is not the one on screen. So the picture is
// decoded when the backdrop is painted, only the part the widget can show is kept, and unless that
// part is a small one, it is let go as soon as the widget is hidden.
class Backdrop : public QWidget
{
    Q_OBJECT

public:
    Backdrop(const QString &picturePath, QWidget *parent = nullptr);

    QString picturePath() const { return m_picturePath; }
    bool holdsPicture() const { return !m_picture.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    const QString m_picturePath;
    QPixmap m_picture;
    bool m_keptWhileHidden = false;
};
