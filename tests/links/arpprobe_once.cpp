// Runs one ARP exchange and prints what it found, so a test can run it with fewer rights.
#include "CAdapterProbe.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    CAdapterProbe probe;
    if (!probe.waitForFinished(CAdapterProbe::timeBoundMs + 1000))
        return 2;
    const CAdapterProbe::Findings found = probe.findings();
    std::printf("ip=%s mac=%s\n", qPrintable(found.ipText), found.mac.toHex().constData());
    return 0;
}
