/*
 * Exercises the link command layer with the controller talking to a RecordingSender instead of a
 * real link. Builders are called as free functions and their frames are read back from the sender.
 * Replies are built with reply() and pushed through comCtrl->dataReceived, then checked through
 * the controller's signals. init runs before each test function and builds a fresh AppState and
 * CComCtrl in the globals appState and comCtrl, adds device 0x48 id 1, connects it and selects it;
 * cleanup tears them down again. The tests that feed replies declare the answers they wait for
 * with a ReplyWindow and count them with answersDuring.
 */
#include "AppState.h"
#include "CComCtrl.h"
#include "Commands.h"
#include "ConnectedRecord.h"
#include "DeviceList.h"
#include "DeviceRecord.h"
#include "Frame.h"
#include "LinkLog.h"
#include "RecordingSender.h"
#include "ReplyWindow.h"

#include <QMutex>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>

// Builders and dispatch against a recording link, with device 0x48 id 1 selected and connected.
class TestCommands : public QObject
{
    Q_OBJECT

private:
    // Created in init and deleted in cleanup. The global appState points at the same object while
    // a test runs.
    AppState *state = nullptr;
    // Obtained from addDeviceRecord in init and stored in deviceList, which cleanup clears, so the
    // pointer only holds within one test function.
    DeviceRecord *record = nullptr;
    // A single sender serves every test function; init clears what it recorded and puts the link
    // back up.
    RecordingSender sender;

    // Builds a frame as the processor would answer, with the payload length in one byte ahead of
    // the payload. For example, the payload 00 01 goes into Frame::encode as 02 00 01. The length
    // therefore has to fit in one byte.
    QByteArray reply(quint8 model, quint8 id, quint8 command, const QByteArray &payload) const
    {
        QByteArray lenAndPayload(1, char(payload.size()));
        lenAndPayload += payload;
        return Frame::encode(Frame::replySync, model, id, command, lenAndPayload, Frame::replyTrailer);
    }
    // The payload of the last frame handed to the sender; the payloads test compares it byte for
    // byte.
    QByteArray sentPayload() const { return Frame::payload(sender.lastFrame()); }

    // The builders that send the record's values or act on them, with the command each sends.
    struct Builder
    {
        // Passed to QVERIFY2 as the failure message, so a failing row names the builder.
        const char *name;
        // Compared with the live-settings change under test, because that builder's own retries
        // must still go out.
        quint8 command;
        // Calls the builder with fixed arguments that the shown tests accept, for example routing
        // output 1 and crossover side 0 of channel 4.
        std::function<void()> build;
    };
    // Twelve builders that read the record. The list includes channel copy and link masks, which
    // also replace the live settings, so valuesReplacedOnTheProcessorAreNotSent expects exactly
    // one frame from the entry whose command matches the change.
    static QList<Builder> valueBuilders()
    {
        return {
            {"gain", CMD_GAIN, [] { sendGain(0); }},
            {"delay", CMD_DELAY, [] { sendDelay(0); }},
            {"limiter", CMD_LIMITER, [] { sendLimiter(0); }},
            {"peq band", CMD_PEQ_BAND, [] { sendPeqBand(0, 0); }},
            {"geq band", CMD_GEQ_BAND, [] { sendGeqBand(0, 0); }},
            {"bypass", CMD_BYPASS, [] { sendBypass(0); }},
            {"crossover", CMD_CROSSOVER, [] { sendCrossover(4, 0); }},
            {"phase", CMD_PHASE, [] { sendPhase(0); }},
            {"routing", CMD_ROUTING, [] { sendRouting(1); }},
            {"channel copy", CMD_COPY_CHANNEL, [] { sendCopyChannel(0x00, 0x01); }},
            {"link masks", CMD_LINK, [] { sendLinkMasks(QStringLiteral("010204080102040810204080")); }},
            {"program save", CMD_SAVE_PROGRAM, [] { sendSaveProgram(1, QString(40, QLatin1Char('2'))); }},
        };
    }
    // Sends one of the commands that replace the processor's live settings as a whole.
    static void sendLiveSettingsChange(int command)
    {
        // Recall and Reset are reached only from here, because neither reads the record and so
        // neither is in valueBuilders.
        switch (command) {
        case CMD_RECALL_PROGRAM: sendRecallProgram(31); break;
        case CMD_RESET_PROGRAMS: sendResetPrograms(); break;
        case CMD_COPY_CHANNEL: sendCopyChannel(0x00, 0x01); break;
        case CMD_LINK: sendLinkMasks(QStringLiteral("030304080102040810204080")); break;
        // QFAIL returns from this helper only. The calling test records the failure, and its next
        // check still runs.
        default: QFAIL("not a change of the live settings");
        }
    }

    // How many of the signals a request's reply raises were emitted while `deliver` ran.
    int answersDuring(const std::function<void()> &deliver)
    {
        // A signal counts once per emission, not once per reply, so a single reply can add more
        // than one. readlight, findok and muterevok are left out.
        int answers = 0;
        // The connections use counter as their context object. They are dropped when counter is
        // destroyed on return, so nothing counted here carries over into a later call.
        QObject counter;
        auto count = [&answers] { ++answers; };
        connect(comCtrl, &CComCtrl::connectok, &counter, count);
        connect(comCtrl, &CComCtrl::readprogramname, &counter, count);
        connect(comCtrl, &CComCtrl::loadcurprogramdata, &counter, count);
        connect(comCtrl, &CComCtrl::writeok, &counter, count);
        connect(comCtrl, &CComCtrl::loadcurprogramisready, &counter, count);
        connect(comCtrl, &CComCtrl::loadcopy, &counter, count);
        connect(comCtrl, &CComCtrl::lockreturn, &counter, count);
        connect(comCtrl, &CComCtrl::logreturn, &counter, count);
        // Runs synchronously, so every emission it causes through the direct connections is
        // counted before answers is returned.
        deliver();
        return answers;
    }

private slots:
    // The order matters: appState has to exist before CComCtrl is built, and the sender has to be
    // attached before any builder runs.
    void init()
    {
        state = new AppState;
        appState = state;
        comCtrl = new CComCtrl;
        comCtrl->setFrameSender(&sender);
        sender.frames.clear();
        sender.linkUp = true;
        // The device that reply() frames for 0x48 id 1 address; the dispatch tests accept only
        // replies from this selected device.
        record = addDeviceRecord(0x48, 1);
        // Marks the record connected with its values read; the value builders send nothing from a
        // record in any other state.
        connectAsRead(record);
        state->curDevice = record;
        state->modelCode = 0x48;
        state->deviceId = 1;
    }
    // comCtrl is deleted before the state it reads, and deviceList is emptied so the next init
    // starts with only the records it adds itself.
    void cleanup()
    {
        delete comCtrl;
        comCtrl = nullptr;
        delete state;
        appState = nullptr;
        deviceList.clear();
    }

    // A default AppState addresses model 0x48 with id 0 and has every send-suppression counter at
    // zero.
    void freshStateAddressesNoDevice()
    {
        AppState fresh;
        QCOMPARE(int(fresh.modelCode), 0x48);
        QCOMPARE(int(fresh.deviceId), 0);
        QCOMPARE(fresh.suppressGainSend + fresh.suppressDelaySend + fresh.suppressGeqSend
                     + fresh.suppressPeqSend + fresh.suppressLimitSend, 0);
    }

    // 400 is 0x0190 and goes out low byte first as 90 01. It follows the length byte 04, and the
    // payload is four bytes: 00 00 90 01. The model 48, id 01 and command 50 sit between the three
    // start bytes and the length.
    void gainFrame()
    {
        record->levels[0] = {0, 400};
        sendGain(0);
        QCOMPARE(sender.lastFrame(), QByteArray::fromHex("b1b2b3480150" "0400009001" "66" "a4a5a6"));
    }

    // Values not read over the open link are the record's defaults or may be another processor's:
    // no builder sends a byte taken from them, the link dialog's masks included.
    void valuesNotReadOverTheOpenLinkAreNotSent_data()
    {
        // The settingsLink rows are compared with state->linkNumber, which the test sets to 1: 1
        // means read over the open link, noLink means never read, and 0 means read over another
        // link.
        QTest::addColumn<int>("settingsLink");
        // The number of frames each builder must send for that row: one when the values came over
        // the open link, none otherwise.
        QTest::addColumn<int>("framesEach");
        QTest::newRow("read over the open link") << 1 << 1;
        QTest::newRow("never read") << int(DeviceRecord::noLink) << 0;
        QTest::newRow("read over a closed link") << 0 << 0;
    }
    void valuesNotReadOverTheOpenLinkAreNotSent()
    {
        QFETCH(int, settingsLink);
        QFETCH(int, framesEach);
        // Puts the open link at 1 so that the first row's settingsLink matches it.
        state->linkNumber = 1;
        for (const Builder &builder : valueBuilders()) {
            // Each from values unchanged on the processor since the read: a copy or link masks
            // sent just before would have replaced them.
            record->liveSettingsLink = settingsLink;
            // Reset before each builder because the channel copy and link-mask entries are
            // themselves changes, and one of them would otherwise stop every builder after it.
            record->changeNotReadBack = 0;
            sender.frames.clear();
            builder.build();
            QVERIFY2(sender.frames.size() == framesEach, builder.name);
        }
    }

    // A recall, Reset, a channel copy or link masks replace the processor's live settings: from
    // the moment one is sent, what the record holds is not the processor's. No builder sends a
    // byte taken from it, whether or not the command is acknowledged, until the read-back; the
    // command's own retries still go out.
    void valuesReplacedOnTheProcessorAreNotSent_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("recall") << int(CMD_RECALL_PROGRAM);
        QTest::newRow("reset") << int(CMD_RESET_PROGRAMS);
        QTest::newRow("channel copy") << int(CMD_COPY_CHANNEL);
        QTest::newRow("link masks") << int(CMD_LINK);
    }
    void valuesReplacedOnTheProcessorAreNotSent()
    {
        // Sends the change once; the following check confirms that the change itself went out.
        QFETCH(int, change);
        sendLiveSettingsChange(change);
        QCOMPARE(sender.frames.size(), 1);

        for (const Builder &builder : valueBuilders()) {
            sender.frames.clear();
            builder.build();
            // Only the builder whose command is the change itself still sends, since its frame is
            // a retry of that change.
            QVERIFY2(sender.frames.size() == (builder.command == change ? 1 : 0), builder.name);
        }
        // The record counts as stale even though no reply was delivered, which covers the
        // unacknowledged case.
        QVERIFY(!record->holdsProcessorValues());
        sender.frames.clear();
        // The same change sent again still goes out while the record is stale.
        sendLiveSettingsChange(change); // a retry
        QCOMPARE(sender.frames.size(), 1);

        // The read-back over the open link makes them the processor's again.
        record->takeLiveImage(state->linkNumber);
        QVERIFY(record->holdsProcessorValues());
        sender.frames.clear();
        sendGain(0);
        QCOMPARE(sender.frames.size(), 1);
    }

    // Covers each drop path in turn: a raised gain suppression counter, then a record that is not
    // connected. After that, with the record connected again, every call passes an argument its
    // builder refuses. Routing 0 is refused because routing numbers outputs from 1, and geq band
    // 31 lies one past the band 30 that the payloads test sends.
    void guardsDropSilently()
    {
        state->suppressGainSend = 1;
        sendGain(0);
        state->suppressGainSend = 0;
        record->connected = 0;
        sendGain(0);
        sendSaveProgram(1, QString(40, QLatin1Char('2')));
        sendCopyChannel(0, 1);
        connectAsRead(record);
        sendGain(12);
        sendPeqBand(0, 9);
        sendGeqBand(0, 31);
        sendCrossover(3, 0);
        sendPhase(8);
        sendRouting(0);
        sendBypass(2);
        QVERIFY(sender.frames.isEmpty());
    }

    // Text and number arguments that do not fit their fields send nothing.
    void argumentChecks()
    {
        // 00 is far shorter than the 40 hex digits, or 20 text bytes, that a program name takes.
        sendSaveProgram(1, QStringLiteral("00"));
        // Program 31 is refused for a save, although sendLiveSettingsChange recalls program 31.
        sendSaveProgram(31, QString(40, QLatin1Char('2')));
        // The password has to be 16 hex digits; zz is not hex.
        sendDeviceLock(0x81, QStringLiteral("zz") + QString(14, QLatin1Char('0')));
        sendDeviceLock(0x85, QString(16, QLatin1Char('2')));
        // A count of 32768 is refused, while the payloads test sends 300.
        sendProjectLock(1, QString(16, QLatin1Char('2')), 32768);
        // Link masks take 24 hex digits, one per mask byte for 12 bytes; 22 digits are refused.
        sendLinkMasks(QString(22, QLatin1Char('0')));
        sendReadProgramName(41);
        sendReadLiveBlock(26);
        sendLogoLine(11);
        sendCopyChannel(0x04, 0x10);
        QVERIFY(sender.frames.isEmpty());
    }

    // Each row pairs a command and its expected payload with a lambda that sets record fields and
    // then calls the builder.
    void payloads_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<std::function<void(DeviceRecord *)>>("build");
        using Build = std::function<void(DeviceRecord *)>;
        // 95239 is 0x17407: it goes out as 07 74, then as 0x01 with the 0x80 switch flag ORed in,
        // giving 81.
        QTest::newRow("delay max with switch") << int(CMD_DELAY) << QByteArray::fromHex("12077481")
            << Build([](DeviceRecord *r) { r->delays[6].setPosition(95239); r->delays[6].flags = 0x80; sendDelay(6); });
        QTest::newRow("peq phase shifter sends its value") << int(CMD_PEQ_BAND) << QByteArray::fromHex("10020564008200 1a")
            << Build([](DeviceRecord *r) { r->peqBands[4][2] = {0x05, 100, 300, 14}; r->phaseShift[4][2] = 130; sendPeqBand(4, 2); });
        // Both 59 and 300 go out as two bytes, low byte first: 3b 00 and 2c 01.
        QTest::newRow("peq bypassed band") << int(CMD_PEQ_BAND) << QByteArray::fromHex("000081 3b00 2c01 28")
            << Build([](DeviceRecord *r) { r->peqBands[0][0] = {0x81, 59, 300, 0}; sendPeqBand(0, 0); });
        QTest::newRow("geq bypassed band") << int(CMD_GEQ_BAND) << QByteArray::fromHex("01 1e 2c81")
            << Build([](DeviceRecord *r) { r->setGeqBand(1, 30, 300, true); sendGeqBand(1, 30); });
        // Side 1 reads lowPass and side 2 reads highPass. 263 is 0x0107, sent as 07 01 after the
        // slope byte 03.
        QTest::newRow("crossover low-pass") << int(CMD_CROSSOVER) << QByteArray::fromHex("11 01 03 0701")
            << Build([](DeviceRecord *r) { r->lowPass[1] = {3, 263}; sendCrossover(5, 1); });
        QTest::newRow("crossover side 2 is high-pass") << int(CMD_CROSSOVER) << QByteArray::fromHex("17 00 06 4800")
            << Build([](DeviceRecord *r) { r->highPass[7] = {6, 72}; sendCrossover(11, 2); });
        // The five limiter fields appear in order as 02 50 02 0a 01, since 80 is 0x50 and 10 is
        // 0x0a.
        QTest::newRow("limiter") << int(CMD_LIMITER) << QByteArray::fromHex("13 02 50 02 0a 01")
            << Build([](DeviceRecord *r) { r->limiters[7] = {2, 80, 2, 10, 1}; sendLimiter(7); });
        // The payload starts with appState->geqChannel, 3, and not with the argument passed to
        // sendBypass, which is 1.
        QTest::newRow("bypass of the geq channel") << int(CMD_BYPASS) << QByteArray::fromHex("03 10")
            << Build([](DeviceRecord *r) { appState->geqChannel = 3; r->bypassFlags[3] = 0x10; sendBypass(1); });
        QTest::newRow("routing numbers outputs from 1") << int(CMD_ROUTING) << QByteArray::fromHex("10 0a")
            << Build([](DeviceRecord *r) { r->routeMask[0] = 0x0a; sendRouting(1); });
        QTest::newRow("phase numbers outputs from 0") << int(CMD_PHASE) << QByteArray::fromHex("10 01")
            << Build([](DeviceRecord *r) { r->phaseInvert[0] = 1; sendPhase(0); });
        // The 16 hex digits go out as the 8 bytes they spell, followed by the count 300 as 2c 01.
        QTest::newRow("project lock count") << int(CMD_PROJECT_LOCK) << QByteArray::fromHex("01 3132333435363738 2c01")
            << Build([](DeviceRecord *) { sendProjectLock(1, QStringLiteral("3132333435363738"), 300); });
        QTest::newRow("read live block 25") << int(CMD_READ_BLOCK) << QByteArray::fromHex("0019")
            << Build([](DeviceRecord *) { sendReadLiveBlock(25); });
        // The name is passed as the hex of its 20 text bytes and arrives as those bytes after the
        // program number 05.
        QTest::newRow("save program") << int(CMD_SAVE_PROGRAM) << (QByteArray::fromHex("05") + QByteArray("MEMORY              "))
            << Build([](DeviceRecord *) { sendSaveProgram(5, QString::fromLatin1(QByteArray("MEMORY              ").toHex())); });
        QTest::newRow("link masks") << int(CMD_LINK) << QByteArray::fromHex("030308080303040810204080")
            << Build([](DeviceRecord *) { sendLinkMasks(QStringLiteral("030308080303040810204080")); });
        QTest::newRow("copy channel") << int(CMD_COPY_CHANNEL) << QByteArray::fromHex("0012")
            << Build([](DeviceRecord *) { sendCopyChannel(0x00, 0x12); });
    }
    // Besides the payload, checks that exactly one frame went out with the row's command byte and
    // that its checksum matches.
    void payloads()
    {
        QFETCH(int, command);
        QFETCH(QByteArray, payload);
        QFETCH(std::function<void(DeviceRecord *)>, build);
        build(record);
        QCOMPARE(sender.frames.size(), 1);
        QCOMPARE(int(Frame::command(sender.lastFrame())), command);
        QCOMPARE(sentPayload(), payload);
        QVERIFY(Frame::checksumMatches(sender.lastFrame()));
    }

    void longFramesGoWhole()
    {
        // Fills the logo buffer with i; quint8 wraps at 256, so byte 480 holds 0xe0.
        for (int i = 0; i < AppState::logoBytes; ++i)
            state->logoSendBuffer[i] = quint8(i);
        sendLogoLine(10);
        QByteArray line(1, '\x0a');
        for (int i = 480; i < 528; ++i)
            line += char(quint8(i));
        QCOMPARE(sender.frames.size(), 1);
        QCOMPARE(sender.lastFrame(), Frame::encode(Frame::requestSync, 0x48, 1, CMD_LOGO_LINE, char(49) + line,
                                                   Frame::requestTrailer));

        // Marks the block so that the compared 64 bytes are shown to come from block 25 of the
        // transfer image.
        record->transferImage.block(25)[0] = 0x77;
        // The payload is program 03, block 0x19, which is 25, and the 64 block bytes, giving the
        // length 66.
        const QByteArray block = QByteArray::fromHex("0319") + QByteArray(reinterpret_cast<const char *>(
                                                                           record->transferImage.block(25)), 64);
        sendWriteProgramBlock(3, 25);
        QCOMPARE(sender.frames.size(), 2);
        QCOMPARE(sender.lastFrame(), Frame::encode(Frame::requestSync, 0x48, 1, CMD_WRITE_BLOCK, char(66) + block,
                                                   Frame::requestTrailer));
    }

    void nothingLeavesWithoutALink()
    {
        // canSend reports false, so neither the connect nor the logo line is handed over.
        sender.linkUp = false;
        sendConnect();
        sendLogoLine(0);
        QVERIFY(sender.frames.isEmpty());
    }

    void lockPasswordsNeverReachTheLog()
    {
        // Any thread may log while the handler is installed, so the list is only touched under a lock.
        QStringList lines;
        // qInstallMessageHandler takes a plain function pointer, so the lambda cannot capture. It
        // reaches the list and the mutex through statics instead.
        static QStringList *capture = nullptr;
        static QMutex captureLock;
        capture = &lines;
        // Turns on the debug category so the lock builders produce log lines that the test can
        // search.
        QLoggingCategory::setFilterRules(QStringLiteral("orvanta.link.debug=true"));
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &msg) {
            const QMutexLocker locker(&captureLock);
            capture->append(msg);
        });
        // The builders take the password as hex, so the test searches the log for both the hex and
        // the text forms.
        const QString secret = QString::fromLatin1(QByteArray("s3cr3tPw").toHex());
        sendDeviceLock(0x81, secret);
        sendProjectLock(1, secret, 5);
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QStringLiteral("orvanta.link.debug=false"));

        QCOMPARE(sender.frames.size(), 2);
        QVERIFY(sender.frames[0].contains("s3cr3tPw")); // on the wire as the processor needs
        QVERIFY(!lines.isEmpty());
        for (const QString &line : lines) {
            QVERIFY2(!line.contains(secret, Qt::CaseInsensitive), qPrintable(line));
            QVERIFY(!line.contains(QLatin1String("s3cr3tPw")));
        }
        // The shown payload text stays empty after both lock commands.
        QVERIFY(state->payloadText.isEmpty());
    }

    void searchSendsEveryAddressInOrder()
    {
        QSignalSpy found(comCtrl, &CComCtrl::findok);
        // Set to 1 beforehand so the check below shows that the search clears it.
        comCtrl->deviceFound = 1;
        sendFindDevices();
        // 96 frames cover three models with 32 ids each, model by model. Frame 40, for example,
        // goes to models[1], 0x26, with id 40 % 32 + 1 = 9.
        QCOMPARE(sender.frames.size(), 96);
        QCOMPARE(comCtrl->deviceFound, quint8(0));
        const quint8 models[3] = {0x48, 0x26, 0x24};
        for (int i = 0; i < 96; ++i) {
            const QByteArray &frame = sender.frames[i];
            QCOMPARE(Frame::model(frame), models[i / 32]);
            QCOMPARE(int(Frame::id(frame)), i % 32 + 1);
            QCOMPARE(Frame::command(frame), quint8(CMD_FIND));
        }
    }

    void blockReplyEmitsInOrder()
    {
        QStringList order;
        connect(comCtrl, &CComCtrl::loadcurprogramisready, this, [&] { order << "ready"; });
        connect(comCtrl, &CComCtrl::loadcurprogramdata, this, [&](const QString &) { order << "data"; });
        connect(comCtrl, &CComCtrl::loadcurprogram1to25isokflag, this, [&] { order << "flag"; });
        // Both block replies arrive in a single read, so the controller has to cut them apart.
        const QByteArray block0 = reply(0x48, 1, CMD_READ_BLOCK, QByteArray::fromHex("0000") + QByteArray(64, 'x'));
        const QByteArray block1 = reply(0x48, 1, CMD_READ_BLOCK, QByteArray::fromHex("0001") + QByteArray(64, 'y'));
        ReplyWindow awaited;
        awaited.expect({CMD_READ_BLOCK, 0});
        awaited.expect({CMD_READ_BLOCK, 1});
        comCtrl->dataReceived(block0 + block1);
        // ready is emitted once before the first block's data; after that, each block emits data
        // followed by flag.
        QCOMPARE(order, (QStringList{"ready", "data", "flag", "data", "flag"}));
    }

    void dispatchTable()
    {
        QSignalSpy connectOk(comCtrl, &CComCtrl::connectok);
        QSignalSpy lock(comCtrl, &CComCtrl::lockreturn);
        QSignalSpy copy(comCtrl, &CComCtrl::loadcopy);
        QSignalSpy logo(comCtrl, &CComCtrl::logreturn);
        QSignalSpy light(comCtrl, &CComCtrl::readlight);
        QSignalSpy names(comCtrl, &CComCtrl::readprogramname);
        QSignalSpy written(comCtrl, &CComCtrl::writeok);
        ReplyWindow awaited;
        // Three device-lock waits, one for each of the three lock replies below.
        for (quint8 request : {CMD_CONNECT, CMD_DEVICE_LOCK, CMD_DEVICE_LOCK, CMD_DEVICE_LOCK, CMD_SAVE_PROGRAM,
                               CMD_COPY_CHANNEL, CMD_LINK, CMD_LOGO_LINE})
            awaited.expect(request);
        awaited.expect({CMD_READ_PROGRAM_NAME, 0x1f});
        awaited.expect({CMD_WRITE_BLOCK, 0x19});

        comCtrl->dataReceived(reply(0x48, 1, CMD_CONNECT, QByteArray::fromHex("00010102010400")));
        // The emitted text is 48 01 02 07 followed by the reply payload in hex.
        QCOMPARE(connectOk.takeFirst().at(0).toString(), QStringLiteral("48010207" "00010102010400"));
        comCtrl->dataReceived(reply(0x48, 1, CMD_DISCONNECT, {}));
        // For the disconnect reply the text is 48 01 03 00 with no payload.
        QCOMPARE(connectOk.takeFirst().at(0).toString(), QStringLiteral("48010300"));
        for (const char *payload : {"01", "00", "11"})
            comCtrl->dataReceived(reply(0x48, 1, CMD_DEVICE_LOCK, QByteArray::fromHex(payload)));
        QCOMPARE(lock.size(), 3);
        // Only the payload 01 reports true; 00 and 11 both report false.
        QCOMPARE(lock[0].at(0).toBool(), true);
        QCOMPARE(lock[1].at(0).toBool(), false);
        QCOMPARE(lock[2].at(0).toBool(), false);
        for (quint8 command : {CMD_SAVE_PROGRAM, CMD_COPY_CHANNEL, CMD_LINK, CMD_CROSSOVER, CMD_ROUTING, CMD_GAIN})
            comCtrl->dataReceived(reply(0x48, 1, command, {}));
        // The save, copy and link acknowledgements raise loadcopy; the crossover, routing and gain
        // replies, which nothing awaits, add nothing.
        QCOMPARE(copy.size(), 3);
        comCtrl->dataReceived(reply(0x48, 1, CMD_LOGO_LINE, {}));
        QCOMPARE(logo.size(), 1);
        comCtrl->dataReceived(reply(0x48, 1, CMD_READ_LEVELS, QByteArray::fromHex("3c000102030405060708090a")));
        QCOMPARE(light.takeFirst().at(0).toString(), QStringLiteral("3c000102030405060708090a"));
        // Program 0x1f with 20 name bytes matches the awaited key 0x1f.
        comCtrl->dataReceived(reply(0x48, 1, CMD_READ_PROGRAM_NAME, QByteArray::fromHex("1f01") + QByteArray(20, 'A')));
        QCOMPARE(names.size(), 1);
        comCtrl->dataReceived(reply(0x48, 1, CMD_WRITE_BLOCK, QByteArray::fromHex("0319")));
        // The written-block text is the reply payload, program 03 and block 0x19.
        QCOMPARE(written.takeFirst().at(0).toString(), QStringLiteral("0319"));
    }

    void searchReplySetsFlagWithoutReceivers()
    {
        // Cleared first, so the check below shows the reply set it.
        comCtrl->deviceFound = 0;
        // A search reply from 0x26 id 7, not the selected device, still sets the flag with no slot
        // connected to findok.
        comCtrl->dataReceived(reply(0x26, 7, CMD_FIND, {}));
        QCOMPARE(comCtrl->deviceFound, quint8(1));
    }

    // Replies are applied only when they come from the device the requests went to.
    void repliesFromAnotherDeviceAreDropped()
    {
        QSignalSpy data(comCtrl, &CComCtrl::loadcurprogramdata);
        QSignalSpy connectOk(comCtrl, &CComCtrl::connectok);
        // The block comes from another model and the connect from another id; neither reaches a
        // signal.
        comCtrl->dataReceived(reply(0x26, 3, CMD_READ_BLOCK, QByteArray::fromHex("0000") + QByteArray(64, 'x')));
        comCtrl->dataReceived(reply(0x48, 2, CMD_CONNECT, QByteArray(7, '\0')));
        QCOMPARE(data.size(), 0);
        QCOMPARE(connectOk.size(), 0);
    }

    void muteReportGoesToItsOwnRecord()
    {
        QSignalSpy mute(comCtrl, &CComCtrl::muterevok);
        DeviceRecord *other = addDeviceRecord(0x26, 3);
        const QByteArray allMuted(12, '\x01');
        // Because a record for 0x26 id 3 exists, the report is applied to that record only and
        // raises no signal. The selected record's mute is left at 1.
        comCtrl->dataReceived(reply(0x26, 3, CMD_MUTE_REPORT, QByteArray(12, '\0')));
        QCOMPARE(mute.size(), 0);
        QCOMPARE(other->levels[0].mute, quint8(0));
        QCOMPARE(record->levels[0].mute, quint8(1));
        // Only a report from the selected device emits muterevok.
        comCtrl->dataReceived(reply(0x48, 1, CMD_MUTE_REPORT, allMuted));
        QCOMPARE(mute.size(), 1);
        comCtrl->dataReceived(reply(0x24, 9, CMD_MUTE_REPORT, allMuted)); // unknown device: nothing
        QCOMPARE(mute.size(), 1);
    }

    void shortRepliesAreNotParsed()
    {
        QSignalSpy data(comCtrl, &CComCtrl::loadcurprogramdata);
        QSignalSpy connectOk(comCtrl, &CComCtrl::connectok);
        // A block reply with 10 bytes instead of 64, and a connect reply with 2 bytes instead of
        // 7, are both dropped.
        comCtrl->dataReceived(reply(0x48, 1, CMD_READ_BLOCK, QByteArray::fromHex("0003") + QByteArray(10, 'x')));
        comCtrl->dataReceived(reply(0x48, 1, CMD_CONNECT, QByteArray::fromHex("0001")));
        QCOMPARE(data.size(), 0);
        QCOMPARE(connectOk.size(), 0);
    }

    // A frame start left waiting when the line falls silent is given up, so it cannot take the
    // bytes of the next reply; the timer runs only while such a start is held.
    void aFrameStartLeftWaitingIsGivenUp()
    {
        QSignalSpy mute(comCtrl, &CComCtrl::muterevok);
        auto *startAge = comCtrl->findChild<QTimer *>(QStringLiteral("frameStartAgeTimer"));
        QVERIFY(startAge);
        // The timer is idle while no frame start is held.
        QVERIFY(!startAge->isActive());
        // Claims 26 bytes: its trailer would fall on payload bytes 9..11 of the report below.
        comCtrl->dataReceived(QByteArray::fromHex("4455664801020f"));
        QVERIFY(startAge->isActive());
        // QTRY_VERIFY polls until the start is given up and the timer stops.
        QTRY_VERIFY(!startAge->isActive());
        const QByteArray report = reply(0x48, 1, CMD_MUTE_REPORT, QByteArray::fromHex("000000000000000000112233"));
        // The first 20 bytes of a report are held as a new start, which starts the timer again.
        comCtrl->dataReceived(report.left(20));
        QVERIFY(startAge->isActive());
        comCtrl->dataReceived(report.mid(20));
        // The completed report is emitted once with its own payload, unmixed with the abandoned
        // start.
        QCOMPARE(mute.size(), 1);
        QCOMPARE(mute.at(0).at(0).toString(), QStringLiteral("000000000000000000112233"));
        QVERIFY(!startAge->isActive());
    }

    // Reads arriving behind a frame start do not push its deadline back: the timer stays aimed
    // at startWaitMs after the start's own first byte, and a reply whose checksum does not match
    // comes out when the start is given up.
    void readsDoNotPostponeGivingUpAFrameStart()
    {
        QSignalSpy mute(comCtrl, &CComCtrl::muterevok);
        auto *timer = comCtrl->findChild<QTimer *>(QStringLiteral("frameStartAgeTimer"));
        QVERIFY(timer);
        QByteArray report = reply(0x48, 1, CMD_MUTE_REPORT, QByteArray::fromHex("000000000000000000000001"));
        // The third byte from the end of the frame is flipped, so the checksum no longer matches.
        report[report.size() - 4] = char(report.at(report.size() - 4) ^ 0x01); // checksum not matching
        // The claimed length is longer than the report that follows, so the report is held inside
        // the start until the start is given up.
        comCtrl->dataReceived(QByteArray::fromHex("44556648016aff")); // claims 266 bytes
        QTest::qWait(100); // the report arrives at least this much after the start
        comCtrl->dataReceived(report);
        // Inactive only if a very busy machine let the start's time run out before the report.
        QVERIFY(!timer->isActive() || timer->remainingTime() < FrameCutter::startWaitMs - 50);
        // The held report is dispatched after the start is dropped, even though its checksum does
        // not match.
        QTRY_COMPARE(mute.size(), 1);
        QCOMPARE(mute.at(0).at(0).toString(), QStringLiteral("000000000000000000000001"));
        QVERIFY(!timer->isActive());
    }

    void badChecksumIsStillDispatched()
    {
        QSignalSpy copy(comCtrl, &CComCtrl::loadcopy);
        ReplyWindow awaited;
        awaited.expect(CMD_SAVE_PROGRAM);
        QByteArray frame = reply(0x48, 1, CMD_SAVE_PROGRAM, {});
        // With an empty payload, byte 7 comes after the three start bytes, model, id, command and
        // length, and the flip changes it.
        frame[7] = char(frame[7] ^ 0x11);
        comCtrl->dataReceived(frame);
        QCOMPARE(copy.size(), 1);
    }

    // A reply that answers a request is taken only while an operation waits for exactly it.
    void repliesAreTakenOnlyWhileAwaited_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("payload");
        // -1 means no ReplyWindow entry is opened for the row.
        QTest::addColumn<int>("awaitedRequest"); // -1: nothing awaited
        // AwaitedReply::anyKey matches any key. The other rows give the key carried in the
        // payload: block 0003 is 3, write 0519 is 25 and name 0701 is 7.
        QTest::addColumn<int>("awaitedKey");
        // Sets record->connected before delivery; the connect and disconnect rows depend on it.
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("taken");

        const QByteArray connectState = QByteArray::fromHex("00010102010400");
        const QByteArray block3 = QByteArray::fromHex("0003") + QByteArray(64, 'b');
        const QByteArray name7 = QByteArray::fromHex("0701") + QByteArray(20, 'n');
        const int any = AwaitedReply::anyKey;
        const int none = -1;
        QTest::newRow("connect awaited") << int(CMD_CONNECT) << connectState << int(CMD_CONNECT) << any << false << true;
        QTest::newRow("connect after the wait") << int(CMD_CONNECT) << connectState << none << any << false << false;
        QTest::newRow("connect while connected") << int(CMD_CONNECT) << connectState << none << any << true << false;
        // A disconnect reply answers a connect that is still awaited, and is also taken unasked
        // from a device that is connected.
        QTest::newRow("refusal of an awaited connect") << int(CMD_DISCONNECT) << QByteArray() << int(CMD_CONNECT) << any << false << true;
        QTest::newRow("refusal after the wait") << int(CMD_DISCONNECT) << QByteArray() << none << any << false << false;
        QTest::newRow("disconnect of a connected device") << int(CMD_DISCONNECT) << QByteArray() << none << any << true << true;
        QTest::newRow("block awaited") << int(CMD_READ_BLOCK) << block3 << int(CMD_READ_BLOCK) << 3 << true << true;
        QTest::newRow("another block") << int(CMD_READ_BLOCK) << block3 << int(CMD_READ_BLOCK) << 4 << true << false;
        QTest::newRow("block unasked") << int(CMD_READ_BLOCK) << block3 << none << any << true << false;
        QTest::newRow("block written awaited") << int(CMD_WRITE_BLOCK) << QByteArray::fromHex("0519") << int(CMD_WRITE_BLOCK) << 25
                                     << true << true;
        // 0518 names block 24, which is not the awaited 25.
        QTest::newRow("another block written") << int(CMD_WRITE_BLOCK) << QByteArray::fromHex("0518") << int(CMD_WRITE_BLOCK) << 25
                                     << true << false;
        QTest::newRow("name awaited") << int(CMD_READ_PROGRAM_NAME) << name7 << int(CMD_READ_PROGRAM_NAME) << 7 << true << true;
        QTest::newRow("another program's name") << int(CMD_READ_PROGRAM_NAME) << name7 << int(CMD_READ_PROGRAM_NAME) << 8 << true
                                      << false;
        QTest::newRow("recall awaited") << int(CMD_RECALL_PROGRAM) << QByteArray() << int(CMD_RECALL_PROGRAM) << any << true << true;
        QTest::newRow("recall unasked") << int(CMD_RECALL_PROGRAM) << QByteArray() << none << any << true << false;
        QTest::newRow("reset awaited") << int(CMD_RESET_PROGRAMS) << QByteArray() << int(CMD_RESET_PROGRAMS) << any << true << true;
        // A reply for a different command from the one awaited is not taken.
        QTest::newRow("delete while a recall waits") << int(CMD_DELETE_PROGRAM) << QByteArray() << int(CMD_RECALL_PROGRAM) << any
                                           << true << false;
        QTest::newRow("save awaited") << int(CMD_SAVE_PROGRAM) << QByteArray() << int(CMD_SAVE_PROGRAM) << any << true << true;
        QTest::newRow("save while a copy waits") << int(CMD_SAVE_PROGRAM) << QByteArray() << int(CMD_COPY_CHANNEL) << any << true
                                       << false;
        QTest::newRow("copy awaited") << int(CMD_COPY_CHANNEL) << QByteArray() << int(CMD_COPY_CHANNEL) << any << true << true;
        QTest::newRow("link awaited") << int(CMD_LINK) << QByteArray() << int(CMD_LINK) << any << true << true;
        QTest::newRow("link unasked") << int(CMD_LINK) << QByteArray() << none << any << true << false;
        QTest::newRow("device lock awaited") << int(CMD_DEVICE_LOCK) << QByteArray::fromHex("01") << int(CMD_DEVICE_LOCK) << any
                                   << true << true;
        QTest::newRow("project lock while a device lock waits") << int(CMD_PROJECT_LOCK) << QByteArray::fromHex("01")
                                                      << int(CMD_DEVICE_LOCK) << any << true << false;
        QTest::newRow("project lock unasked") << int(CMD_PROJECT_LOCK) << QByteArray::fromHex("01") << none << any << true << false;
        QTest::newRow("logo line awaited") << int(CMD_LOGO_LINE) << QByteArray() << int(CMD_LOGO_LINE) << any << true << true;
        QTest::newRow("logo line unasked") << int(CMD_LOGO_LINE) << QByteArray() << none << any << true << false;
    }

    void repliesAreTakenOnlyWhileAwaited()
    {
        QFETCH(int, command);
        QFETCH(QByteArray, payload);
        QFETCH(int, awaitedRequest);
        QFETCH(int, awaitedKey);
        QFETCH(bool, connected);
        QFETCH(bool, taken);
        record->connected = connected ? 1 : 0;
        ReplyWindow awaited;
        if (awaitedRequest >= 0)
            awaited.expect({quint8(awaitedRequest), awaitedKey});
        // QTest::ignoreMessage fails the test if the message never appears, so every dropped reply
        // has to log this line.
        if (!taken)
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("reply nobody waits for dropped")));
        // The drop message is a debug line and is printed only while this category is on.
        QLoggingCategory::setFilterRules(QStringLiteral("orvanta.link.debug=true"));
        const int answers = answersDuring([&] { comCtrl->dataReceived(reply(0x48, 1, quint8(command), payload)); });
        QLoggingCategory::setFilterRules(QStringLiteral("orvanta.link.debug=false"));
        // A taken reply is one that raised at least one of the counted signals.
        QCOMPARE(answers > 0, taken);
    }

    // Each awaited reply is taken once: a second answer to a repeated request changes nothing, and
    // nothing is taken once the waiting operation has stopped waiting.
    void eachAwaitedReplyIsTakenOnce()
    {
        const QByteArray block3 = reply(0x48, 1, CMD_READ_BLOCK, QByteArray::fromHex("0003") + QByteArray(64, 'b'));
        const QByteArray logoLine = reply(0x48, 1, CMD_LOGO_LINE, {});
        {
            ReplyWindow awaited;
            awaited.expect({CMD_READ_BLOCK, 3});
            awaited.expect(CMD_LOGO_LINE);
            awaited.expect(CMD_LOGO_LINE);
            // Two copies of block 3 against one wait: only the first is taken.
            QCOMPARE(answersDuring([&] { comCtrl->dataReceived(block3 + block3); }), 1);
            // Three logo-line replies against two waits: two are taken.
            QCOMPARE(answersDuring([&] { comCtrl->dataReceived(logoLine + logoLine + logoLine); }), 2);
            // "Not connected" can be a late answer to an earlier disconnect: the connect waits on.
            record->connected = 0;
            awaited.expect(CMD_CONNECT);
            const QByteArray refused = reply(0x48, 1, CMD_DISCONNECT, {});
            const QByteArray accepted = reply(0x48, 1, CMD_CONNECT, QByteArray::fromHex("00010102010400"));
            // The refusal emits but leaves the connect waiting. The first acceptance then closes
            // that wait, and the second acceptance is dropped.
            QCOMPARE(answersDuring([&] { comCtrl->dataReceived(refused + accepted + accepted); }), 2);
            // This wait ends when awaited goes out of scope at the closing brace.
            awaited.expect(CMD_SAVE_PROGRAM);
        }
        // With no window left, the save reply raises nothing.
        QCOMPARE(answersDuring([&] { comCtrl->dataReceived(reply(0x48, 1, CMD_SAVE_PROGRAM, {})); }), 0);
    }

    // A connect nobody waits for takes its answer while it may still come, and only then.
    void unwaitedConnectTakesOneTimelyAnswer()
    {
        const QByteArray accepted = reply(0x48, 1, CMD_CONNECT, QByteArray::fromHex("00010102010400"));
        // Opens a wait for a connect without a ReplyWindow. The first acceptance is taken and the
        // second is not.
        sendConnectUnwaited();
        QCOMPARE(Frame::command(sender.lastFrame()), quint8(CMD_CONNECT));
        QCOMPARE(answersDuring([&] { comCtrl->dataReceived(accepted + accepted); }), 1);

        // An entry past its deadline takes nothing; one still open takes its answer.
        AwaitedReplies replies;
        // A 20 ms deadline has passed after the 40 ms wait, so take finds no open entry.
        replies.open(CMD_CONNECT, QDeadlineTimer(20));
        QTest::qWait(40);
        QVERIFY(!replies.take(accepted));
        // With a 60 s deadline still open, the same reply is taken.
        replies.open(CMD_CONNECT, QDeadlineTimer(60000));
        QVERIFY(replies.take(accepted));
    }
};

// QTEST_MAIN supplies main for this test class. The moc include is needed because the Q_OBJECT
// class is defined in this .cpp.
QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
