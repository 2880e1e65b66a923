#pragma once

#include "ProgramImage.h"
#include "ProgramNumbers.h"

#include <QByteArray>
#include <QString>

// Program files on the PC hold the processor's images byte for byte, with no header: one program
// in a program file, user programs 1 to 30 in order in a collection file. Only the extension
// tells the model.
namespace ProgramFiles {

constexpr qint64 programFileSize = ProgramImage::size;
constexpr qint64 collectionFileSize = userPrograms * programFileSize;

// The extensions ("P48", "L48": the letter, then the model code in hex) and the file dialog
// filters for the model code; empty for a model the application does not know.
QString programExtension(quint8 modelCode);
QString collectionExtension(quint8 modelCode);
QString programFilter(quint8 modelCode);
QString collectionFilter(quint8 modelCode);

// A program name turned into a name the save dialog can propose: blanks trimmed, no path
// separators, control characters or leading dots, "program" when nothing is left.
QString plainFileName(const QString &programName);

// An image as files hold it.
QByteArray imageBytes(const ProgramImage &image);
// The image at `index` in a file's bytes, counting from 0: 0 in a program file, n - 1 for program
// n of a collection. The bytes must reach to that image's end.
ProgramImage imageFromBytes(const QByteArray &bytes, int index = 0);

enum class ReadResult { Ok, CannotOpen, NotIntact };

// Reads a whole file that must be a regular file of exactly `size` bytes. A file of another
// kind or length is not opened further (a pipe or device would never end). On CannotOpen,
// `error` holds the system's reason.
ReadResult readExactFile(const QString &path, qint64 size, QByteArray *bytes, QString *error);

} // namespace ProgramFiles
