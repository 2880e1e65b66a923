#pragma once

#include <QString>

#include <functional>

class QWidget;

// The file dialogs of the settings view go through here, so tests can choose the file instead of
// a person. An empty answer means the user cancelled.
namespace FileDialogs {

QString openFileName(QWidget *parent, const QString &caption, const QString &filter);
// A chosen name without an extension gets `extension` (no dot; none when empty), whether a person
// or a test chose it.
QString saveFileName(QWidget *parent, const QString &caption, const QString &startName, const QString &filter,
                     const QString &extension);

enum class Kind { Open, Save };
// Replaces the real dialogs: the handler sees the dialog's kind, caption, start name and filter
// and returns the chosen path.
using Handler = std::function<QString(Kind, const QString &caption, const QString &startName,
                                      const QString &filter)>;
void setHandler(Handler handler);

} // namespace FileDialogs
