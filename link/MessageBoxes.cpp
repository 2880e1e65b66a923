#include "MessageBoxes.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace MessageBoxes {

namespace {

Handler &handler()
{
    static Handler instance;
    return instance;
}

bool show(Kind kind, QWidget *parent, const QString &title, const QString &text)
{
    if (handler())
        return handler()(kind, title, text);

    switch (kind) {
    case Kind::Critical:
        QMessageBox::critical(parent, title, text, QMessageBox::Ok);
        return false;
    case Kind::Warning:
        QMessageBox::warning(parent, title, text);
        return false;
    case Kind::Information:
        QMessageBox::information(parent, title, text);
        return false;
    case Kind::Notice: {
        static QPointer<QMessageBox> showing;
        if (!showing) {
            showing = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
            showing->setAttribute(Qt::WA_DeleteOnClose);
            showing->setWindowModality(Qt::NonModal);
        } else {
            showing->setWindowTitle(title);
            showing->setText(text);
        }
        showing->show();
        showing->raise();
        return false;
    }
    case Kind::Question: {
        QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton, parent);
        QPushButton *yes = box.addButton(QStringLiteral("Yes"), QMessageBox::YesRole);
        box.addButton(QStringLiteral("No"), QMessageBox::NoRole);
        box.exec();
        return box.clickedButton() == yes;
    }
    }
    return false;
}

} // namespace

void critical(QWidget *parent, const QString &title, const QString &text) { show(Kind::Critical, parent, title, text); }
void warning(QWidget *parent, const QString &title, const QString &text) { show(Kind::Warning, parent, title, text); }
void information(QWidget *parent, const QString &title, const QString &text) { show(Kind::Information, parent, title, text); }
void notice(QWidget *parent, const QString &title, const QString &text) { show(Kind::Notice, parent, title, text); }
bool confirm(QWidget *parent, const QString &title, const QString &text) { return show(Kind::Question, parent, title, text); }

void setHandler(Handler h)
{
    handler() = std::move(h);
}

} // namespace MessageBoxes
