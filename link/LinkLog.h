#pragma once

#include <QLoggingCategory>

// Diagnostics of the device link ("send data", "receive data", dropped replies).
// Enable with QT_LOGGING_RULES="orvanta.link.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcLink)
