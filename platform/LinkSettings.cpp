/*
 * Each accessor reads or writes one key of a QSettings INI file directly, and nothing is cached in
 * this class. Values reach the disk when sync() is called or QSettings flushes on its own.
 */
#include "LinkSettings.h"

namespace {
const QString lastLinkKey = QStringLiteral("TCPSETTING/TCPFLAG");
const QString addressKey = QStringLiteral("TCPSETTING/IP");
const QString portKey = QStringLiteral("TCPSETTING/PORT");
} // namespace

// The organisation and application names choose the file's folder and name under the user scope.
LinkSettings::LinkSettings()
    : m_settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Belmora"), QStringLiteral("Orvanta"))
{
}

bool LinkSettings::hasLastLink() const { return m_settings.contains(lastLinkKey); }
QString LinkSettings::lastLink() const { return m_settings.value(lastLinkKey).toString(); }
void LinkSettings::setLastLink(const QString &flag) { m_settings.setValue(lastLinkKey, flag); }

bool LinkSettings::hasAddress() const { return m_settings.contains(addressKey); }
QString LinkSettings::address() const { return m_settings.value(addressKey).toString(); }
void LinkSettings::setAddress(const QString &address) { m_settings.setValue(addressKey, address); }

bool LinkSettings::hasPort() const { return m_settings.contains(portKey); }
// A missing or non-numeric value reads as 0.
int LinkSettings::port() const { return m_settings.value(portKey).toInt(); }
void LinkSettings::setPort(int port) { m_settings.setValue(portKey, port); }

void LinkSettings::storeDefaults(const QString &address, int port)
{
    // Each default is checked separately, so a stored address with no port gets only the default
    // port.
    if (!hasAddress())
        setAddress(address);
    if (!hasPort())
        setPort(port);
}
