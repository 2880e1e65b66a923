#pragma once

#include <QByteArray>
#include <QString>

// A pseudo-terminal whose slave side the link opens as its serial port; the test reads and writes
// the master side.
class PtyPair
{
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair &) = delete;
    PtyPair &operator=(const PtyPair &) = delete;

    bool isValid() const { return m_master >= 0; }
    QString slavePath() const { return m_slavePath; }

    void write(const QByteArray &bytes);
    // Closes the master side, as an adapter that is unplugged: the slave side sees a hang-up.
    void hangUp();
    // Reads until `count` bytes arrived or the time is up; returns what arrived.
    QByteArray read(int count, int timeoutMs);

private:
    int m_master = -1;
    int m_keepOpen = -1; // a slave descriptor of our own, so the master never sees a hang-up
    QString m_slavePath;
};
