#pragma once

#include <QString>

#include <functional>

class QWidget;

// The file dialogs of the settings view go through here, so tests can choose the file instead of
// a person. An empty answer means the user cancelled.
namespace FileDialogs {

// Each kind of file has a folder of its own: choosing a logo picture does not move where the
// program files are loaded and saved.
enum class Folder { ProgramFiles, Pictures };

// A dialog opens in the user's home folder, then in the folder of the file of its kind last chosen
// in this run, to read or to write (a Load starts where a Save just wrote). Never the working
// folder, which for a program started from a checkout or a launcher is no place for the user's files.
QString openFileName(QWidget *parent, const QString &caption, const QString &filter, Folder folder);
// Save dialogs are for program files. A chosen name that does not end with `extension` (no dot;
// any case) gets it, whether a person or a test chose it; none is added when it is empty. A person
// is asked before an existing file, the one with the extension, is replaced.
QString saveFileName(QWidget *parent, const QString &caption, const QString &startName, const QString &filter,
                     const QString &extension);

// Every dialog opens in the home folder again, as at the start of a run.
void forgetFolders();

enum class Kind { Open, Save };
// Replaces the real dialogs: the handler sees the dialog's kind, caption, start name and filter
// and returns the chosen path.
using Handler = std::function<QString(Kind, const QString &caption, const QString &startName,
                                      const QString &filter)>;
void setHandler(Handler handler);

} // namespace FileDialogs
