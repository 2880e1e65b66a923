#include "MessageBoxes.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

// The notice: a box that tells the user something without stopping the program.
class TestMessageBoxes : public QObject
{
    Q_OBJECT

private slots:
    // The details (what was tried and why it failed) read on one line under a short text, not in
    // a column as narrow as the text.
    void boxShowsItsDetailsUnderTheText_data()
    {
        QTest::addColumn<QString>("details");
        QTest::newRow("refused") << QStringLiteral("Tried 127.0.0.1:5001: Connection refused");
        QTest::newRow("serial") << QStringLiteral("Tried ttyUSB0: Permission denied");
        QTest::newRow("timed out") << QStringLiteral("Tried 192.168.100.200:65535: Socket operation timed out");
    }
    void boxShowsItsDetailsUnderTheText()
    {
        QFETCH(QString, details);
        QString shownText;
        QString shownDetails;
        QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
        int detailLines = 0;
        QTimer::singleShot(0, [&] {
            QMessageBox *box = nullptr;
            for (QWidget *widget : QApplication::topLevelWidgets())
                box = box ? box : qobject_cast<QMessageBox *>(widget);
            QVERIFY(box);
            shownText = box->text();
            shownDetails = box->informativeText();
            shownIcon = box->icon();
            const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
            QVERIFY(label);
            // Lines the text takes at the width the box gives it.
            const QRect text = label->fontMetrics().boundingRect(
                QRect(0, 0, label->contentsRect().width(), 10000),
                Qt::AlignLeft | (label->wordWrap() ? Qt::TextWordWrap : 0), label->text());
            detailLines = text.height() / label->fontMetrics().lineSpacing();
            box->accept();
        });
        MessageBoxes::critical(nullptr, QStringLiteral("TCP/IP"), QStringLiteral("TCP/IP DisConnect!"), details);
        QCOMPARE(shownText, QStringLiteral("TCP/IP DisConnect!"));
        QCOMPARE(shownDetails, details);
        QCOMPARE(shownIcon, QMessageBox::Critical);
        QCOMPARE(detailLines, 1);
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
