#pragma once

#include <QString>

// Resource paths of the compiled-in collection that code loads by name.
namespace OrvantaResources {

// The application style sheet, set on the main window at start-up.
inline const QString styleSheetPath = QStringLiteral(":/style/style.txt");

// The style sheet's text, read as Latin-1; empty when the resource cannot be opened.
QString styleSheet();
// Its part for the window and the dialogs, without the views' rules: what a start needs.
QString windowStyleSheet();
// The line that opens the views' rules.
inline const QString viewsMarker = QStringLiteral("/* ==== The views' rules");

} // namespace OrvantaResources
