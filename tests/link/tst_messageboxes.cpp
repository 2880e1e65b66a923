#include "MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

// The notice: a box that tells the user something without stopping the program.
class TestMessageBoxes : public QObject
{
    Q_OBJECT

private slots:
    void boxShowsItsDetailsUnderTheText()
    {
        QString shownText;
        QString shownDetails;
        QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
        QTimer::singleShot(0, [&] {
            QMessageBox *box = nullptr;
            for (QWidget *widget : QApplication::topLevelWidgets())
                box = box ? box : qobject_cast<QMessageBox *>(widget);
            QVERIFY(box);
            shownText = box->text();
            shownDetails = box->informativeText();
            shownIcon = box->icon();
            box->accept();
        });
        MessageBoxes::critical(nullptr, QStringLiteral("TCP/IP"), QStringLiteral("TCP/IP DisConnect!"),
                               QStringLiteral("Tried 127.0.0.1:5000: Connection refused"));
        QCOMPARE(shownText, QStringLiteral("TCP/IP DisConnect!"));
        QCOMPARE(shownDetails, QStringLiteral("Tried 127.0.0.1:5000: Connection refused"));
        QCOMPARE(shownIcon, QMessageBox::Critical);
    }

    void noticeDoesNotWaitAndShowsOnce()
    {
        QWidget window;
        // The offscreen platform cannot bring a window to the front; a desktop can.
        QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
        QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
        MessageBoxes::notice(&window, QStringLiteral("First"), QStringLiteral("one"));
        // Returning here at all shows it does not wait for an answer.
        MessageBoxes::notice(&window, QStringLiteral("Second"), QStringLiteral("two"));

        const QList<QMessageBox *> boxes = window.findChildren<QMessageBox *>();
        QCOMPARE(boxes.size(), 1);
        QMessageBox *box = boxes.first();
        QVERIFY(box->isVisible());
        QCOMPARE(box->windowModality(), Qt::NonModal);
        QCOMPARE(box->windowTitle(), QStringLiteral("Second"));
        QCOMPARE(box->text(), QStringLiteral("two"));
        QVERIFY(!QApplication::activeModalWidget());

        // Closed, it is gone; the next notice makes a new one.
        box->close();
        QTRY_VERIFY(window.findChildren<QMessageBox *>().isEmpty());
        QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
        MessageBoxes::notice(&window, QStringLiteral("Third"), QStringLiteral("three"));
        QCOMPARE(window.findChildren<QMessageBox *>().size(), 1);
    }
};

QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
