#pragma once

#include <QString>

#include <functional>

class QWidget;

// The file dialogs of the settings view go through here, so tests can choose the file instead of
// a person. An empty answer means the user cancelled.
namespace FileDialogs {

QString openFileName(QWidget *parent, const QString &caption, const QString &filter);
// A chosen name that does not end with `extension` (no dot; any case) gets it, whether a person or
// a test chose it; none is added when it is empty. A person is asked before an existing file, the
// one with the extension, is replaced.
QString saveFileName(QWidget *parent, const QString &caption, const QString &startName, const QString &filter,
                     const QString &extension);

enum class Kind { Open, Save };
// Replaces the real dialogs: the handler sees the dialog's kind, caption, start name and filter
// and returns the chosen path.
using Handler = std::function<QString(Kind, const QString &caption, const QString &startName,
                                      const QString &filter)>;
void setHandler(Handler handler);

} // namespace FileDialogs
