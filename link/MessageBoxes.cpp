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

bool show(const Box &box, QWidget *parent)
{
    if (handler())
        return handler()(box);

    switch (box.kind) {
    case Kind::Critical:
    case Kind::Warning:
    case Kind::Information: {
        const QMessageBox::Icon icon = box.kind == Kind::Critical ? QMessageBox::Critical
                                     : box.kind == Kind::Warning  ? QMessageBox::Warning
                                                                  : QMessageBox::Information;
        QMessageBox shown(icon, box.title, box.text, QMessageBox::Ok, parent);
        shown.setInformativeText(box.informativeText);
        shown.exec();
        return false;
    }
    case Kind::Notice: {
        static QPointer<QMessageBox> showing;
        if (!showing) {
            showing = new QMessageBox(QMessageBox::Warning, box.title, box.text, QMessageBox::Ok, parent);
            showing->setAttribute(Qt::WA_DeleteOnClose);
            showing->setWindowModality(Qt::NonModal);
        } else {
            showing->setWindowTitle(box.title);
            showing->setText(box.text);
        }
        showing->show();
        showing->raise();
        return false;
    }
    case Kind::Question: {
        QMessageBox question(QMessageBox::Warning, box.title, box.text, QMessageBox::NoButton, parent);
        QPushButton *yes = question.addButton(QStringLiteral("Yes"), QMessageBox::YesRole);
        question.addButton(QStringLiteral("No"), QMessageBox::NoRole);
        question.exec();
        return question.clickedButton() == yes;
    }
    }
    return false;
}

} // namespace

void critical(QWidget *parent, const QString &title, const QString &text, const QString &informativeText)
{
    show({Kind::Critical, title, text, informativeText}, parent);
}
void warning(QWidget *parent, const QString &title, const QString &text, const QString &informativeText)
{
    show({Kind::Warning, title, text, informativeText}, parent);
}
void information(QWidget *parent, const QString &title, const QString &text) { show({Kind::Information, title, text, {}}, parent); }
void notice(QWidget *parent, const QString &title, const QString &text) { show({Kind::Notice, title, text, {}}, parent); }
bool confirm(QWidget *parent, const QString &title, const QString &text) { return show({Kind::Question, title, text, {}}, parent); }

QString attemptDetails(const QString &tried, const QString &reason)
{
    return QStringLiteral("Tried %1: %2").arg(tried, reason);
}

void setHandler(Handler h)
{
    handler() = std::move(h);
}

} // namespace MessageBoxes
