#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QString>
#include <QTimer>

#include <functional>

// Drives Qt's own file dialog that `action` opens (never a native one, which a test cannot reach):
// notes the folder the dialog opened in, then types `path` into it and accepts, as a person would,
// or cancels when `path` is empty. Gives that folder; an empty string when no file dialog opened.
inline QString folderOfRealDialog(const std::function<void()> &action, const QString &path = QString())
{
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QString folder;
    QTimer answer; // goes with this call, so it cannot fire later when the action opened nothing
    answer.setSingleShot(true);
    QObject::connect(&answer, &QTimer::timeout, [&folder, &path] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        folder = dialog->directory().absolutePath();
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(path);
        static_cast<QDialog *>(dialog)->accept(); // the Open or Save button
    });
    answer.start(0);
    action();
    return folder;
}
