#include "MessageBoxes.h"

#include <QLabel>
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

// Qt wraps the details to about the width of the text above them, which for a short text such as
// "TCP/IP DisConnect!" leaves a column of a word or two a line. An address with its reason reads on
// one line; only details wider than a box should grow are wrapped, at that width.
void keepDetailsOnOneLine(QMessageBox &box)
{
    constexpr int widestDetailsPx = 560;
    auto *details = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
    if (!details)
        return;
    details->ensurePolished(); // measured in the font it is shown in
    if (details->fontMetrics().horizontalAdvance(details->text()) <= widestDetailsPx)
        details->setWordWrap(false);
    else
        details->setMinimumWidth(widestDetailsPx);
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
        keepDetailsOnOneLine(shown);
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
