// The arithmetic under the link, copy and lock dialogs: link rows and masks, the copy destination
// rule within the model's channels, and the password bytes of a lock request.

#include "ChannelGroups.h"
#include "LockRequest.h"

#include <QtTest>

using Masks = QVector<quint8>;
using Rows = QVector<int>;

// Table-driven checks of the pure helpers behind the link, copy and lock dialogs: each data slot
// fills rows of inputs and expected results, and its paired slot fetches one row and compares a
// single helper call against it.
class TestChannelGroups : public QObject
{
    Q_OBJECT

private slots:
    void rowsFromMasks_data();
    void rowsFromMasks();
    void masksFromRows_data();
    void masksFromRows();
    void masksRoundTrip();
    void masksHex();
    void copyDestination_data();
    void copyDestination();
    void modelChannels_data();
    void modelChannels();
    void passwordBytes_data();
    void passwordBytes();
};

void TestChannelGroups::rowsFromMasks_data()
{
    QTest::addColumn<Masks>("masks");
    QTest::addColumn<Rows>("rows");
    // Each mask holds only its own channel's bit, so channel n lands on row n.
    QTest::newRow("all alone") << Masks{1, 2, 4, 8} << Rows{0, 1, 2, 3};
    // Channels 1 and 2 both hold mask 6, which is bits 1 and 2, so both take row 1, the row of the
    // lower channel.
    QTest::newRow("IN-B with IN-C") << Masks{1, 6, 6, 8} << Rows{0, 1, 1, 3};
    QTest::newRow("all four") << Masks{15, 15, 15, 15} << Rows{0, 0, 0, 0};
    // A channel that no mask names keeps its own row rather than falling to row 0.
    QTest::newRow("no masks: own rows") << Masks{0, 0, 0, 0} << Rows{0, 1, 2, 3};
    // Inconsistent masks: the lowest-numbered channel naming a channel decides its row.
    QTest::newRow("lowest wins") << Masks{5, 6, 4, 8} << Rows{0, 1, 0, 3};
    // The same rule applies to eight channels: 0x12 sets bits 1 and 4, so channels 1 and 4 share
    // row 1.
    QTest::newRow("outputs 2 and 5") << Masks{1, 0x12, 4, 8, 0x12, 32, 64, 128} << Rows{0, 1, 2, 3, 1, 5, 6, 7};
    // With four masks only the low four bits count, so 0xF1 leaves bit 0 and channel 0 stays
    // alone.
    QTest::newRow("bits beyond the side ignored") << Masks{0xF1, 2, 4, 8} << Rows{0, 1, 2, 3};
}

void TestChannelGroups::rowsFromMasks()
{
    QFETCH(Masks, masks);
    QFETCH(Rows, rows);
    QCOMPARE(linkRowsFromMasks(masks.constData(), int(masks.size())), rows);
}

void TestChannelGroups::masksFromRows_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<Masks>("masks");
    QTest::newRow("diagonal inputs") << Rows{0, 1, 2, 3} << Masks{1, 2, 4, 8};
    QTest::newRow("diagonal outputs") << Rows{0, 1, 2, 3, 4, 5, 6, 7} << Masks{1, 2, 4, 8, 16, 32, 64, 128};
    // Rows give, for each channel, the group it is checked in; channels 0 and 1 in group 0 each
    // get bits 0 and 1, which is mask 3.
    QTest::newRow("IN-A and IN-B in Link1") << Rows{0, 0, 2, 3} << Masks{3, 3, 4, 8};
    QTest::newRow("OUT5 beside OUT2") << Rows{0, 1, 2, 3, 1, 5, 6, 7} << Masks{1, 0x12, 4, 8, 0x12, 32, 64, 128};
    // A mask is the set of channels that share a row, not the row's number: channels 0 and 3 in
    // row 3 both get 1 | 8 = 9.
    QTest::newRow("group away from its members' rows") << Rows{3, 1, 2, 3} << Masks{9, 2, 4, 9};
    // Eight channels that all sit in row 7 each get every bit, 0xFF.
    QTest::newRow("all outputs in Link8") << Rows(8, 7) << Masks(8, 0xFF);
    // A column with nothing checked counts as row 0 but still holds its own bit.
    QTest::newRow("unchecked column") << Rows{-1, 0, 2, 3} << Masks{3, 2, 4, 8};
}

void TestChannelGroups::masksFromRows()
{
    QFETCH(Rows, rows);
    QFETCH(Masks, masks);
    QCOMPARE(linkMasksFromRows(rows), masks);
}

void TestChannelGroups::masksRoundTrip()
{
    // Consistent masks come back unchanged through the grid.
    const Masks masks{0x05, 0x22, 0x05, 0x08, 0x10, 0x22, 0xC0, 0xC0};
    // Masks to rows and back gives the same masks only because each group's masks agree, such as
    // 0x05 on channels 0 and 2 and 0xC0 on channels 6 and 7.
    QCOMPARE(linkMasksFromRows(linkRowsFromMasks(masks.constData(), 8)), masks);
}

void TestChannelGroups::masksHex()
{
    // Each mask becomes two lower-case hex digits, the four input masks first and then the eight
    // output masks, 24 digits in all.
    QCOMPARE(linkMasksHex({1, 2, 4, 8}, {1, 2, 4, 8, 16, 32, 64, 128}), QStringLiteral("010204080102040810204080"));
    QCOMPARE(linkMasksHex({3, 3, 4, 8}, {0xFF, 0xFF, 4, 8, 16, 32, 64, 128}), QStringLiteral("03030408ffff040810204080"));
}

void TestChannelGroups::copyDestination_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("visible");
    QTest::addColumn<int>("destination");
    // Channels are numbered from 1, and the channel after the source is offered, so source 1 of 4
    // gives 2.
    QTest::newRow("IN-A of four") << 1 << 4 << 2;
    // The last visible channel wraps to 1 instead of passing the visible count.
    QTest::newRow("IN-D wraps") << 4 << 4 << 1;
    QTest::newRow("IN-B of two wraps to IN-A") << 2 << 2 << 1;
    QTest::newRow("OUT8 wraps") << 8 << 8 << 1;
    QTest::newRow("OUT6 of six wraps") << 6 << 6 << 1;
    QTest::newRow("OUT4 of four wraps") << 4 << 4 << 1;
    QTest::newRow("OUT3 of four") << 3 << 4 << 4;
}

void TestChannelGroups::copyDestination()
{
    QFETCH(int, source);
    QFETCH(int, visible);
    QFETCH(int, destination);
    QCOMPARE(nextCopyDestination(source, visible), destination);
}

void TestChannelGroups::modelChannels_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("inputs");
    QTest::addColumn<int>("outputs");
    QTest::newRow("4IN8OUT") << 0x48 << 4 << 8;
    QTest::newRow("2IN6OUT") << 0x26 << 2 << 6;
    QTest::newRow("2IN4OUT") << 0x24 << 2 << 4;
    // A model byte the helper does not know gives the full four inputs and eight outputs.
    QTest::newRow("unknown shows all") << 0x11 << 4 << 8;
}

void TestChannelGroups::modelChannels()
{
    QFETCH(int, model);
    QFETCH(int, inputs);
    QFETCH(int, outputs);
    // The global-scope qualifier reaches the free helper, because inside the class the slot of the
    // same name hides it.
    const ModelChannels channels = ::modelChannels(quint8(model));
    QCOMPARE(channels.inputs, inputs);
    QCOMPARE(channels.outputs, outputs);
}

void TestChannelGroups::passwordBytes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("hex");
    // Empty text gives an empty result, and so does text made only of blanks.
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("only blanks") << QStringLiteral("   \t ") << QString();
    // Text shorter than eight characters becomes one byte per character, padded out to eight
    // bytes.
    QTest::newRow("three characters padded") << QStringLiteral("abc") << QStringLiteral("6162632020202020");
    QTest::newRow("eight unpadded") << QStringLiteral("Ab3$Zz9!") << QStringLiteral("416233245a7a3921");
    // Blanks are trimmed from both ends before padding, but a blank between letters is kept.
    QTest::newRow("surrounding blanks dropped, inner kept") << QStringLiteral("  a b  ") << QStringLiteral("6120622020202020");
    QTest::newRow("Latin-1") << QStringLiteral("\u00e9t\u00e9") << QStringLiteral("e974e92020202020");
    // A character outside Latin-1 becomes a question mark and still takes one byte.
    QTest::newRow("outside Latin-1 is ?") << QStringLiteral("\u20ac1") << QStringLiteral("3f31202020202020");
    // Text longer than eight characters is cut after the eighth.
    QTest::newRow("longer text cut to eight") << QStringLiteral("123456789") << QStringLiteral("3132333435363738");
}

void TestChannelGroups::passwordBytes()
{
    QFETCH(QString, typed);
    QFETCH(QString, hex);
    QCOMPARE(lockPasswordHex(typed), hex);
}

QTEST_GUILESS_MAIN(TestChannelGroups)
#include "tst_channelgroups.moc"
