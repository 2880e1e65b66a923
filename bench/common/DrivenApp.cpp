/*
 * Builds the application as main() does, with a stored TCP link and printed message boxes, then
 * drives it through the main window's own slots while events run.
 */
#include "DrivenApp.h"

#include "AppState.h"
#include "DeviceRecord.h"
#include "LinkSettings.h"
#include "MainWindow.h"
#include "MessageBoxes.h"
#include "Startup.h"
#include "WaitMs.h"
#include "forsettcpip.h"
#include "net_if.h"

#include <cstdio>
#include <functional>

namespace {

constexpr unsigned stepMs = 100;
constexpr int giveUpSteps = 300;

bool waitUntil(const std::function<bool()> &done)
{
    // Up to 300 steps of 100 ms, about 30 s; done() is asked once more so a late success still
    // counts.
    for (int step = 0; step < giveUpSteps && !done(); ++step)
        waitMs(stepMs);
    return done();
}

} // namespace

DrivenApp::DrivenApp(quint16 port)
{
    {
        // The scope ends the settings object before the window that reads them is built.
        LinkSettings settings;
        settings.setAddress(QStringLiteral("127.0.0.1"));
        settings.setPort(port);
        settings.setLastLink(QStringLiteral("TCP"));
    }
    MessageBoxes::setHandler([](const MessageBoxes::Box &box) {
        std::fprintf(stderr, "box: %s: %s\n", qPrintable(box.title), qPrintable(box.text));
        return true;
    });
    comCtrl = &m_controller;
    appState = new AppState; // the main window deletes it
    m_window = std::make_unique<MainWindow>();
    finishStartUp(m_window.get());
    m_window->show();
}

DrivenApp::~DrivenApp()
{
    // The window goes while comCtrl still points at the controller, which it sends through as it
    // closes.
    m_window.reset();
    comCtrl = nullptr;
    MessageBoxes::setHandler({});
}

bool DrivenApp::addProcessorOnceLinked()
{
    if (!waitUntil([] { return appState->linkType == 2 && tcpDialog->tcpLink->isConnected(); }))
        return false;
    m_window->addnewbtns();
    return true;
}

bool DrivenApp::connectAndLoad()
{
    // The same call disconnects in disconnect(); here the load is over when it returns.
    m_window->connectdevice();
    return appState->curDevice->connected && appState->curDevice->dataSource == QLatin1String("Online Data");
}

bool DrivenApp::disconnect()
{
    m_window->connectdevice();
    return waitUntil([] { return !appState->curDevice->connected; });
}
