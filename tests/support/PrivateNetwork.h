#pragma once

#include <string>

// Moves the calling process into a network namespace of its own, where only the loopback
// interface exists (brought up here), so nothing the process or its children do, the
// application's ARP exchange included, can reach a real network. Where the user may not make a
// network namespace, it is made inside a user namespace of the process's own, which needs a
// process with a single thread. Returns false, with the reason in `why`, when it cannot.
//
// Every test executable calls it before main() (PrivateNetwork.cpp) and does not run without it.
bool enterPrivateNetwork(std::string *why);
