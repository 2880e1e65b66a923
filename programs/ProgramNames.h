#pragma once

#include <QString>

// The 20-character name field a program is saved under, as the hex text the save request carries:
// the name padded with blanks (and cut) to 20 characters, in Latin-1 ("?" for anything else).
QString programNameField(const QString &name);
