#pragma once

#include <QString>

// The local network interface the kernel routes a given IPv4 destination through. A UDP socket is
// connected to the destination and asked for its local address (nothing is sent); the interface
// holding that address is the answer. Empty, with a reason in *error, when there is no route or no
// interface holds the address.
QString routeInterfaceFor(const QString &destination, QString *error = nullptr);
