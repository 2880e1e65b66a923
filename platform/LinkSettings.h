#pragma once

#include <QSettings>
#include <QString>

// The values the application keeps between runs about its link: the link used last ("TCPFLAG",
// "TCP" or "COM") and the TCP address ("IP") and port ("PORT"). They live in the user's
// configuration folder, in one INI file.
class LinkSettings
{
public:
    LinkSettings();

    bool hasLastLink() const;
    QString lastLink() const;
    void setLastLink(const QString &flag);

    bool hasAddress() const;
    QString address() const;
    void setAddress(const QString &address);

    bool hasPort() const;
    int port() const;
    void setPort(int port);

    // Writes the defaults only where nothing is stored, so a value the user confirmed is kept.
    void storeDefaults(const QString &address, int port);

    void sync() { m_settings.sync(); }
    QString fileName() const { return m_settings.fileName(); }

private:
    QSettings m_settings;
};
