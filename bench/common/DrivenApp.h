#pragma once

#include "CComCtrl.h"

#include <QtGlobal>
#include <memory>

class MainWindow;

// The application as main() builds it, for a benchmark that drives it as a user would: the last
// link it finds stored is the TCP link to 127.0.0.1:port, which it reopens at start, and its
// message boxes are printed to standard error instead of being shown. Build it after the
// QApplication, in a network namespace of its own.
class DrivenApp
{
public:
    explicit DrivenApp(quint16 port);
    ~DrivenApp();
    DrivenApp(const DrivenApp &) = delete;
    DrivenApp &operator=(const DrivenApp &) = delete;

    MainWindow &window() const { return *m_window; }

    // Waits, while events are processed, until the start-up has reopened the TCP link, then adds
    // the processor 0x48:1 by hand, which selects it. False when the link did not come up.
    bool addProcessorOnceLinked();
    // Connects the selected processor and loads its live settings. False when the load failed.
    bool connectAndLoad();
    // Disconnects it and waits until it is. False when it stayed connected.
    bool disconnect();

private:
    CComCtrl m_controller;
    std::unique_ptr<MainWindow> m_window;
};
