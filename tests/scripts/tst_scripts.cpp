#include "LinkSettings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <unistd.h>

// The start scripts a new user runs first: their arguments, the display check, and the settings
// the simulated run gives the application; and the virtual X server the window-system tests run
// on, which must end with them. Installing, building, the X server and the programs they start
// are stand-ins that note their calls, so no case builds anything or opens a window.
class ScriptsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void refusedBeforeInstallingOrBuilding_data();
    void refusedBeforeInstallingOrBuilding();
    void simulatedRunHasSettingsOfItsOwn();
    void simulatorGoneBeforeTheWindowIsNoNews();
    void virtualServerEndsWithItsCommand_data();
    void virtualServerEndsWithItsCommand();

private:
    struct Run
    {
        int exitCode = -1;
        QString out;
        QString err;
    };
    // The stand-ins first on the PATH, and a display: "x11", "wayland" or "".
    QProcessEnvironment environment(const QString &display) const;
    // Runs tools/<script> in that environment.
    Run run(const QString &script, const QStringList &arguments, const QString &display);
    QString calls() const;
    QStringList linesOf(const QString &name) const;
    void writeExecutable(const QString &path, const QByteArray &body);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void ScriptsTest::writeExecutable(const QString &path, const QByteArray &body)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + body);
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

void ScriptsTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    const QByteArray noteCall = "echo \"$(basename \"$0\") $*\" >>\"" + m_dir->filePath("calls").toLocal8Bit() + "\"\n";
    // Every package reads as installed, so the set-up asks for nothing.
    writeExecutable(m_dir->filePath("bin/dpkg-query"),
                    noteCall + "for p; do case $p in -*) ;; *) echo \"$p installed\" ;; esac; done\n");
    writeExecutable(m_dir->filePath("bin/cmake"), noteCall);
    // The application notes where its settings are. Only the simulated run gets this far: the
    // application waits (10 s at most) until the simulator has noted its start, as the simulator
    // goes when the application ends.
    const QByteArray callsFile = m_dir->filePath("calls").toLocal8Bit();
    writeExecutable(m_dir->filePath("build/app/orvanta"),
                    noteCall + "echo \"config $XDG_CONFIG_HOME\" >>\"" + callsFile + "\"\n"
                        + "for i in $(seq 100); do grep -q '^orvanta-sim' \""
                        + callsFile + "\" && break; sleep 0.1; done\n");
    writeExecutable(m_dir->filePath("build/tools/sim/orvanta-sim"), noteCall + "exec sleep 60\n");
}

QProcessEnvironment ScriptsTest::environment(const QString &display) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), m_dir->filePath("bin") + QLatin1Char(':') + environment.value("PATH"));
    environment.insert(QStringLiteral("ORVANTA_BUILD_DIR"), m_dir->filePath("build"));
    environment.insert(QStringLiteral("HOME"), m_dir->filePath("home"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir->filePath("home/.config"));
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(name));
    if (display == QLatin1String("x11"))
        environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":99"));
    else if (display == QLatin1String("wayland"))
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-99"));
    return environment;
}

ScriptsTest::Run ScriptsTest::run(const QString &script, const QStringList &arguments, const QString &display)
{
    QProcess process;
    process.setProcessEnvironment(environment(display));
    process.start(QStringLiteral(ORVANTA_SOURCE_DIR "/tools/") + script, arguments);
    Run result;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

QString ScriptsTest::calls() const
{
    QFile file(m_dir->filePath("calls"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}

QStringList ScriptsTest::linesOf(const QString &name) const
{
    QFile file(m_dir->filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void ScriptsTest::refusedBeforeInstallingOrBuilding_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("display");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("onStdout"); // the text expected, else on stderr
    QTest::addColumn<QString>("text");

    const QString appUsage = QStringLiteral("usage: tools/run-app.sh [--sim | --help]");
    const QString testsUsage = QStringLiteral("usage: tools/run-tests.sh [--sanitize | --help]");
    const QString noDisplay = QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set");
    QTest::newRow("app --help") << "run-app.sh" << QStringList{"--help"} << "" << 0 << true << appUsage;
    QTest::newRow("app, unknown argument") << "run-app.sh" << QStringList{"--bogus"} << "x11" << 2 << false << appUsage;
    QTest::newRow("app --sim, more after it")
        << "run-app.sh" << QStringList{"--sim", "--tcp"} << "wayland" << 2 << false << appUsage;
    QTest::newRow("app, no display") << "run-app.sh" << QStringList{} << "" << 1 << false << noDisplay;
    QTest::newRow("app --sim, no display") << "run-app.sh" << QStringList{"--sim"} << "" << 1 << false << noDisplay;
    QTest::newRow("app --sim, X server without a socket file")
        << "run-app.sh" << QStringList{"--sim"} << "x11" << 1 << false
        << QStringLiteral("has no socket file /tmp/.X11-unix/X99");
    QTest::newRow("tests --help") << "run-tests.sh" << QStringList{"--help"} << "" << 0 << true << testsUsage;
    QTest::newRow("tests, unknown argument") << "run-tests.sh" << QStringList{"--bogus"} << "" << 2 << false << testsUsage;
    QTest::newRow("tests --sanitize, more after it")
        << "run-tests.sh" << QStringList{"--sanitize", "--bogus"} << "" << 2 << false << testsUsage;
}

void ScriptsTest::refusedBeforeInstallingOrBuilding()
{
    QFETCH(QString, script);
    QFETCH(QStringList, arguments);
    QFETCH(QString, display);
    QFETCH(int, exitCode);
    QFETCH(bool, onStdout);
    QFETCH(QString, text);

    const Run result = run(script, arguments, display);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2((onStdout ? result.out : result.err).contains(text), qPrintable(result.out + result.err));
    if (onStdout)
        QCOMPARE(result.err, QString());
    QCOMPARE(calls(), QString());
}

void ScriptsTest::simulatedRunHasSettingsOfItsOwn()
{
    // The user's own settings, from an earlier session with a processor on the LAN, and what an
    // earlier simulated run left behind.
    const QString userIni = m_dir->filePath("home/.config/Belmora/Orvanta.ini");
    const QByteArray userSettings = "[TCPSETTING]\nTCPFLAG=COM\nIP=192.168.2.3\nPORT=5000\n";
    QDir().mkpath(QFileInfo(userIni).path());
    {
        QFile file(userIni);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(userSettings);
    }
    const QString simConfig = m_dir->filePath("build/sim-config");
    QDir().mkpath(simConfig + QStringLiteral("/Belmora"));
    {
        QFile file(simConfig + QStringLiteral("/Belmora/Orvanta.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[TCPSETTING]\nTCPFLAG=COM\nIP=10.0.0.9\nPORT=4000\n");
    }

    const Run result = run(QStringLiteral("run-app.sh"), {QStringLiteral("--sim")}, QStringLiteral("wayland"));
    QCOMPARE(result.exitCode, 0);
    const QString noted = calls();
    QVERIFY2(noted.contains(QStringLiteral("orvanta-sim --tcp 5000 ")), qPrintable(noted));
    QVERIFY2(noted.contains(QStringLiteral("config ") + simConfig + QLatin1Char('\n')), qPrintable(noted));

    // The application reads them as the start-up does: TCP to the simulator.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, simConfig);
    const LinkSettings settings;
    QCOMPARE(settings.lastLink(), QStringLiteral("TCP"));
    QCOMPARE(settings.address(), QStringLiteral("127.0.0.1"));
    QCOMPARE(settings.port(), 5000);

    QFile user(userIni);
    QVERIFY(user.open(QIODevice::ReadOnly));
    QCOMPARE(user.readAll(), userSettings);
    QCOMPARE(QDir(QFileInfo(userIni).path()).entryList(QDir::Files), QStringList{"Orvanta.ini"});
}

// Ctrl-C reaches the simulator too, so it may have ended before the window closes: ending it
// then says nothing to the user.
void ScriptsTest::simulatorGoneBeforeTheWindowIsNoNews()
{
    writeExecutable(m_dir->filePath("build/tools/sim/orvanta-sim"),
                    "echo \"$(basename \"$0\") $*\" >>\"" + m_dir->filePath("calls").toLocal8Bit() + "\"\n");
    const Run result = run(QStringLiteral("run-app.sh"), {QStringLiteral("--sim")}, QStringLiteral("wayland"));
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(calls().contains(QStringLiteral("orvanta-sim --tcp 5000 ")), qPrintable(calls()));
    QVERIFY2(!result.err.contains(QStringLiteral("kill")), qPrintable(result.err));
}

void ScriptsTest::virtualServerEndsWithItsCommand_data()
{
    QTest::addColumn<int>("signal"); // sent to the script alone once both run; 0: none
    QTest::addColumn<int>("secondSignal"); // sent while the script waits for the command to end
    QTest::addColumn<bool>("inputClosed"); // the script started with its standard input closed
    QTest::addColumn<int>("exitCode");
    QTest::newRow("command ends by itself") << 0 << 0 << false << 3;
    QTest::newRow("command ends by itself, input closed") << 0 << 0 << true << 3;
    QTest::newRow("script terminated") << SIGTERM << 0 << false << 128 + SIGTERM;
    QTest::newRow("script interrupted") << SIGINT << 0 << false << 128 + SIGINT;
    QTest::newRow("script hung up") << SIGHUP << 0 << false << 128 + SIGHUP;
    QTest::newRow("script terminated, then interrupted while the command ends")
        << SIGTERM << SIGINT << false << 128 + SIGTERM;
    QTest::newRow("script hung up, then terminated while the command ends")
        << SIGHUP << SIGTERM << false << 128 + SIGHUP;
}

// However the script ends, neither the X server nor the command it started is left running, so a
// test run that is stopped leaves no server behind. The command reads the script's input, or has
// none when the script has none.
void ScriptsTest::virtualServerEndsWithItsCommand()
{
    QFETCH(int, signal);
    QFETCH(int, secondSignal);
    QFETCH(bool, inputClosed);
    QFETCH(int, exitCode);
    // Each notes its process number; the server reports display 99 as Xvfb -displayfd does. The
    // command notes whether it has an input, and with "slow" takes a second to end when
    // terminated, noting that it is ending.
    const QByteArray pids = m_dir->filePath("pids").toLocal8Bit();
    const QByteArray ending = m_dir->filePath("ending").toLocal8Bit();
    writeExecutable(m_dir->filePath("bin/Xvfb"), "echo $$ >>\"" + pids + "\"\necho 99 >&3\nexec sleep 60\n");
    writeExecutable(m_dir->filePath("bin/x-client"),
                    "if true 2>/dev/null 4<&0; then input=open; else input=closed; fi\n"
                    "echo \"$$ $DISPLAY $QT_QPA_PLATFORM $input\" >>\"" + pids + "\"\n"
                    "[ \"$1\" = stay ] && exec sleep 60\n"
                    "if [ \"$1\" = slow ]; then\n"
                    "    trap 'echo $$ >>\"" + ending + "\"; kill $!; sleep 1; exit 0' TERM\n"
                    "    sleep 60 & wait\n"
                    "fi\n"
                    "exit \"$1\"\n");

    QProcess script;
    script.setProcessEnvironment(environment(QString()));
    // With the signals' default actions, as started from a terminal, whatever the test runner ignores.
    script.setChildProcessModifier([inputClosed] {
        for (int each : {SIGHUP, SIGINT, SIGTERM})
            std::signal(each, SIG_DFL);
        if (inputClosed)
            ::close(STDIN_FILENO);
    });
    const QString mode = secondSignal ? QStringLiteral("slow") : signal ? QStringLiteral("stay") : QString::number(exitCode);
    script.start(QStringLiteral(ORVANTA_SOURCE_DIR "/tools/with-xvfb.sh"), {QStringLiteral("x-client"), mode});
    QVERIFY(script.waitForStarted());
    if (signal) {
        QTRY_COMPARE_WITH_TIMEOUT(linesOf(QStringLiteral("pids")).size(), 2, 30000);
        QCOMPARE(::kill(pid_t(script.processId()), signal), 0);
    }
    if (secondSignal) {
        QTRY_COMPARE_WITH_TIMEOUT(linesOf(QStringLiteral("ending")).size(), 1, 30000);
        QCOMPARE(::kill(pid_t(script.processId()), secondSignal), 0);
    }
    QVERIFY(script.waitForFinished(30000));
    QCOMPARE(script.exitStatus(), QProcess::NormalExit);
    QCOMPARE(script.exitCode(), exitCode);

    const QStringList noted = linesOf(QStringLiteral("pids"));
    QCOMPARE(noted.size(), 2);
    const QString input = inputClosed ? QStringLiteral("closed") : QStringLiteral("open");
    QVERIFY2(noted[1].endsWith(QStringLiteral(" :99 xcb ") + input), qPrintable(noted[1]));
    for (const QString &line : noted) {
        const pid_t pid = pid_t(line.section(QLatin1Char(' '), 0, 0).toInt());
        QVERIFY2(::kill(pid, 0) != 0 && errno == ESRCH, qPrintable(line + QStringLiteral(": still there")));
    }
}

QTEST_GUILESS_MAIN(ScriptsTest)
#include "tst_scripts.moc"
