#pragma once

#include <QString>

#include <functional>

class QWidget;

// The file dialogs of the settings view go through here, so tests can choose the file instead of
// a person. An empty answer means the user cancelled.
namespace FileDialogs {

// Where the next dialog opens: the user's home folder, then the folder of the file last chosen in
// this run, to read or to write (a Load starts where a Save just wrote). Never the working folder,
// which for a program started from a checkout or a launcher is no place for the user's files.
QString startFolder();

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
