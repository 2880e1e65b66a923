/*
 * Reads the compiled-in style sheet as Latin-1 text and can cut it where the views' rules begin.
 */
#include "OrvantaResources.h"

#include <QFile>

namespace OrvantaResources {

QString styleSheet()
{
    QFile file(styleSheetPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll());
}

QString windowStyleSheet()
{
    const QString whole = styleSheet();
    // With no marker, indexOf gives -1 and left(-1) keeps the whole text.
    return whole.left(whole.indexOf(viewsMarker));
}

} // namespace OrvantaResources
