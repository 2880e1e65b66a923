#include "FirstPaint.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

// The yardstick: the smallest Qt Widgets window of the same size. With --rss it reports its
// memory after the first paint.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setFixedSize(1014, 708);
    window.setCentralWidget(new QLabel(QStringLiteral("Orvanta")));
    FirstPaint firstPaint;
    window.installEventFilter(&firstPaint);
    window.show();
    return app.exec();
}
