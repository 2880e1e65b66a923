// Runs the ARP exchanges of as many link objects as its argument says (one by default), side by
// side as the application's run, and prints what each found, so a test can run them with fewer rights.
#include "CAdapterProbe.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 1;
    std::vector<std::unique_ptr<CAdapterProbe>> probes;
    for (int i = 0; i < count; ++i)
        probes.push_back(std::make_unique<CAdapterProbe>());
    for (const auto &probe : probes) {
        if (!probe->waitForFinished(CAdapterProbe::timeBoundMs + 1000))
            return 2;
        const CAdapterProbe::Findings found = probe->findings();
        std::printf("ip=%s mac=%s\n", qPrintable(found.ipText), found.mac.toHex().constData());
    }
    return 0;
}
