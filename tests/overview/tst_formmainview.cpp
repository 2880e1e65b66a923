/*
 * Tests the FormMainView overview form: its built widget tree, the mute, routing and phase
 * buttons, the lock overlay, the value and bypass labels, the editor buttons and the painted route
 * lines. Each test gets a new OverviewFixture, a connected processor whose request frames are
 * recorded, together with a new FormMainView, and cleanup deletes both. Clicks go to widgets found
 * by object name. The checks then read the fixture's DeviceRecord and app state, the frames
 * recorded for each command, and the widgets' style sheets and states. Route lines are checked by
 * rendering the drawing widget onto a transparent image and looking for pixels close to each
 * input's colour.
 */
#include "OverviewFixture.h"

#include "Commands.h"
#include "ConnectedRecord.h"
#include "FormDrawLines.h"
#include "FormMainView.h"
#include "LockOverlay.h"
#include "OrvantaResources.h"
#include "RouteLines.h"

#include <QCloseEvent>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// These are the exact style sheet strings expected on muted and unmuted mute buttons, unrouted
// route buttons, and lit or dark bypass labels.
const QString mutedStyle = QStringLiteral("background-image:url(:/buttons/skin/inmuteon.png);");
const QString unmutedStyle = QStringLiteral("background-image:url(:/buttons/skin/inmenudef.png);");
const QString notRoutedStyle = QStringLiteral("background-image:none;color: rgb(255, 255, 255);");
const QString lit = QStringLiteral("color: rgb(152,176, 255);");
const QString dark = QStringLiteral("color: rgb(84,84, 84);");

// Mute button names in channel order, four inputs and then eight outputs, so channel 4 is OUT1 and
// channel 11 is OUT8.
const char *const muteNames[12] = {"btninmute1", "btninmute1_3", "btninmute1_4", "btninmute1_5",
                                   "btnoutmute", "btnoutmute_2", "btnoutmute_3", "btnoutmute_4",
                                   "btnoutmute_5", "btnoutmute_6", "btnoutmute_7", "btnoutmute_8"};
// Phase buttons, one for each output, with OUT1 first. Only outputs carry a phase key.
const char *const phaseNames[8] = {"btnlimitinon", "btnlimitinon_2", "btnlimitinon_3", "btnlimitinon_4",
                                   "btnlimiton_5", "btnlimiton_6", "btnlimiton_7", "btnlimiton_8"};

// Output 0 takes the bare name and the others add a suffix of output + 1, so routeName(2, 3) gives
// btnoutC_4 and routeName(0, 0) gives btnoutA.
QString routeName(int input, int output)
{
    const QString base = QStringLiteral("btnout") + QLatin1Char(char('A' + input));
    return output == 0 ? base : QStringLiteral("%1_%2").arg(base).arg(output + 1);
}

// Expected frames are written as hex text and turned into raw bytes for comparison.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// The route lines as painted on a transparent picture.
QImage renderLines(QWidget *lines)
{
    QImage image(lines->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // With no render flags, only what the widget paints itself is drawn, not its window
    // background. Pixels that no line touches stay fully transparent.
    lines->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// True when some pixel of the area carries the colour at a visible strength.
bool paintedWith(const QImage &image, const QRect &area, const QColor &colour, int minAlpha)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Each colour channel may differ by up to 12, so antialiased pixels still match.
            // minAlpha sets how solid a pixel must be to count.
            if (pixel.alpha() >= minAlpha && qAbs(pixel.red() - colour.red()) <= 12
                && qAbs(pixel.green() - colour.green()) <= 12 && qAbs(pixel.blue() - colour.blue()) <= 12)
                return true;
        }
    }
    return false;
}

bool blank(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() != 0)
                return false;
    return true;
}

} // namespace

class TestFormMainView : public QObject
{
    Q_OBJECT

private:
    OverviewFixture *fx = nullptr;
    FormMainView *view = nullptr;

    // Looks a widget up by object name, and qFatal aborts the whole run when it is missing, so a
    // renamed widget fails at once instead of crashing later on a null pointer.
    template<typename T = QPushButton>
    T *find(const QString &name) const
    {
        T *widget = view->findChild<T *>(name);
        if (!widget)
            qFatal("no widget %s", qPrintable(name));
        return widget;
    }
    QPushButton *mute(int ch) const { return find(QString::fromLatin1(muteNames[ch])); }
    QPushButton *phase(int o) const { return find(QString::fromLatin1(phaseNames[o])); }
    QPushButton *routeButton(int input, int o) const { return find(routeName(input, o)); }
    QLabel *routeLabel(int o) const { return find<QLabel>(QStringLiteral("labelout%1").arg(o + 1)); }
    LockOverlay *overlay() const { return find<LockOverlay>(QStringLiteral("widgetlockback")); }
    QList<QByteArray> muteFrames() const { return fx->frames(CMD_GAIN); }
    // Returns the mute flags of all 12 channels, in the record's channel order.
    QList<quint8> mutes() const
    {
        QList<quint8> list;
        for (const ChannelLevel &level : fx->record->levels)
            list << level.mute;
        return list;
    }
    QList<quint8> phases() const
    {
        return QList<quint8>(std::begin(fx->record->phaseInvert), std::end(fx->record->phaseInvert));
    }

private slots:
    void init()
    {
        // A fresh fixture and view for each test keep any state from carrying over. cleanup
        // deletes the view before the fixture it reads from.
        fx = new OverviewFixture;
        view = new FormMainView;
    }
    void cleanup()
    {
        delete view;
        view = nullptr;
        delete fx;
        fx = nullptr;
    }

    // ---- form ----

    void buildsEveryNamedWidget()
    {
        // Sizes and geometries are compared exactly, so any change to the form's layout shows up
        // here.
        QCOMPARE(view->objectName(), QStringLiteral("FormMainView"));
        QCOMPARE(view->size(), QSize(950, 575));
        QCOMPARE(view->minimumSize(), QSize(919, 575));
        QCOMPARE(find<QWidget>("formmaindlg")->geometry(), QRect(0, 0, 1014, 700));
        QCOMPARE(find<FormDrawLines>("widgetdrawlines")->geometry(), QRect(344, 30, 140, 521));

        const QStringList inputStrips{"widgetintone", "widgetintone_2", "widgetintone_3", "widgetintone_4"};
        // Input strips stack 65 px apart starting at y 115, so IN-D sits at y 310. Output strips
        // start at y 30, so OUT8 sits at y 485.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(find<QWidget>(inputStrips[i])->geometry(), QRect(0, 115 + 65 * i, 370, 60));
        for (int o = 0; o < 8; ++o) {
            const QString strip = o == 0 ? QStringLiteral("widgetout") : QStringLiteral("widgetout_%1").arg(o + 1);
            QCOMPARE(find<QWidget>(strip)->geometry(), QRect(451, 30 + 65 * o, 467, 60));
            for (int input = 0; input < 4; ++input) {
                // Each output strip owns four route buttons lettered A to D, one for each input.
                QCOMPARE(routeButton(input, o)->text(), QString(QLatin1Char(char('A' + input))));
                QCOMPARE(routeButton(input, o)->parentWidget()->objectName(), strip);
            }
            QCOMPARE(routeLabel(o)->text(), QStringLiteral("Off"));
            QCOMPARE(find<QLabel>(QStringLiteral("label_limit4_%1").arg(o + 2))->text(), QStringLiteral("180°"));
            QVERIFY(phase(o)->isCheckable() && !phase(o)->isChecked());
            QCOMPARE(phase(o)->geometry(), QRect(362, 30, 21, 22));
        }

        // The names of a strip's items, one row per channel, in the order of the channels.
        const QStringList rows[] = {
            {"label", "btningain1", "label_gaina", "btnindelay1", "label_delay1", "btngeq", "geqbypass", "btneq1", "peqbypass", "btninlimit", "label_limit"},
            {"label_9", "btningain1_3", "label_gainb", "btnindelay1_3", "label_delay2", "btngeq_2", "geqbypass_2", "btneq1_3", "peqbypass_2", "btninlimit_2", "label_limit1"},
            {"label_13", "btningain1_4", "label_gainc", "btnindelay1_4", "label_delay3", "btngeq_3", "geqbypass_3", "btneq1_4", "peqbypass_3", "btninlimit_3", "label_limit2"},
            {"label_17", "btningain1_5", "label_gaind", "btnindelay1_5", "label_delay4", "btngeq_4", "geqbypass_4", "btneq1_5", "peqbypass_4", "btninlimit_4", "label_limit3"},
            {"label_21", "btnoutgain2", "label_gainout1", "btnoutdelay", "label_delay5", "btngeq_5", "geqbypass_5", "btnouteq", "peqbypass_5", "btnoutlimit", "label_limit4"},
            {"label_27", "btnoutgain2_2", "label_gainout2", "btnoutdelay_2", "label_delay6", "btngeq_6", "geqbypass_6", "btnouteq_2", "peqbypass_7", "btnoutlimit_2", "label_limit5"},
            {"label_33", "btnoutgain2_3", "label_gainout3", "btnoutdelay_3", "label_delay7", "btngeq_7", "geqbypass_7", "btnouteq_3", "peqbypass_8", "btnoutlimit_3", "label_limit6"},
            {"label_39", "btnoutgain2_4", "label_gainout4", "btnoutdelay_4", "label_delay8", "btngeq_8", "geqbypass_8", "btnouteq_4", "peqbypass_9", "btnoutlimit_4", "label_limit7"},
            {"label_45", "btnoutgain2_5", "label_gainout5", "btnoutdelay_5", "label_delay9", "btngeq_9", "geqbypass_9", "btnouteq_5", "peqbypass_10", "btnoutlimit_5", "label_limit8"},
            {"label_51", "btnoutgain2_6", "label_gainout6", "btnoutdelay_6", "label_delay10", "btngeq_10", "geqbypass_10", "btnouteq_6", "peqbypass_11", "btnoutlimit_6", "label_limit9"},
            {"label_57", "btnoutgain2_7", "label_gainout7", "btnoutdelay_7", "label_delay11", "btngeq_11", "geqbypass_11", "btnouteq_7", "peqbypass_12", "btnoutlimit_7", "label_limit10"},
            {"label_63", "btnoutgain2_8", "label_gainout8", "btnoutdelay_8", "label_delay12", "btngeq_12", "geqbypass_12", "btnouteq_8", "peqbypass_13", "btnoutlimit_8", "label_limit11"},
        };
        const QStringList channelNames{"IN-A", "IN-B", "IN-C", "IN-D", "OUT1", "OUT2", "OUT3", "OUT4", "OUT5", "OUT6", "OUT7", "OUT8"};
        // Each channel row is checked in full: its name, the Gain and Delay keys with their zero
        // readings, both EQ keys and their bypass labels, and the Compress key with its 0.0dB
        // threshold.
        for (int ch = 0; ch < 12; ++ch) {
            const QStringList &row = rows[ch];
            QCOMPARE(find<QLabel>(row[0])->text(), channelNames[ch]);
            QCOMPARE(find(row[1])->text(), QStringLiteral("Gain"));
            QCOMPARE(find<QLabel>(row[2])->text(), QStringLiteral("0.0dB"));
            QCOMPARE(find(row[3])->text(), QStringLiteral("Delay"));
            QCOMPARE(find<QLabel>(row[4])->text(), QStringLiteral("0.00ms"));
            // find aborts when a widget is missing, so a bare call is enough to check that it
            // exists.
            find(row[5]);
            QCOMPARE(find<QLabel>(row[6])->text(), QStringLiteral("bypass"));
            find(row[7]);
            QCOMPARE(find<QLabel>(row[8])->text(), QStringLiteral("bypass"));
            QCOMPARE(find(row[9])->text(), QStringLiteral("Compress"));
            QCOMPARE(find<QLabel>(row[10])->text(), QStringLiteral("0.0dB"));
            QVERIFY(mute(ch)->isFlat() && mute(ch)->isEnabled());
        }
        // The first input's mute button is 2 px wider than the others, and OUT1's sits at its own
        // place in its strip.
        QCOMPARE(mute(0)->size(), QSize(22, 48));
        QCOMPARE(mute(1)->size(), QSize(20, 48));
        QCOMPARE(mute(4)->geometry(), QRect(436, 6, 20, 47));
        // The lock overlay starts hidden.
        QVERIFY(overlay()->isHidden());
    }

    // The application's sheet colours the strips' text: light grey values, white names and
    // keys, black on the gain, delay and compressor keys; a bypass mark is dark until lit.
    void stripTextTakesTheSheetsColours()
    {
        // The colours come from the applied style sheet. Showing the view has it polished, so the
        // palette holds them.
        view->setStyleSheet(OrvantaResources::styleSheet());
        view->show();
        const auto textColour = [this](const char *name) {
            auto *widget = find<QWidget>(name);
            return widget->palette().color(widget->foregroundRole());
        };
        const QColor white(255, 255, 255);
        const QColor value(200, 200, 200);
        const QColor black(0, 0, 0);
        QCOMPARE(textColour("label"), white);
        QCOMPARE(textColour("label_63"), white);
        QCOMPARE(textColour("label_gainb"), value);
        QCOMPARE(textColour("label_delay12"), value);
        QCOMPARE(textColour("labelout3"), value);
        QCOMPARE(textColour("label_limit4_5"), value);
        QCOMPARE(textColour("btningain1"), black);
        QCOMPARE(textColour("btnoutdelay_8"), black);
        QCOMPARE(textColour("btnoutlimit_3"), black);
        QCOMPARE(textColour("btngeq_7"), white);
        QCOMPARE(textColour("btnoutA_2"), white);
        // A bypass label starts in the same grey as the dark style, 84 on each channel.
        QCOMPARE(textColour("geqbypass_5"), QColor(84, 84, 84));
    }

    void closeRequestIsRefused()
    {
        // The view ignores a close request and leaves the event not accepted.
        QCloseEvent event;
        QCoreApplication::sendEvent(view, &event);
        QVERIFY(!event.isAccepted());
    }

    // ---- mute ----

    void muteClickSendsTheChannelAtOnce_data()
    {
        QTest::addColumn<int>("ch");
        QTest::addColumn<QByteArray>("frame");
        // sync, model, id, CMD_GAIN, LEN, channel code, mute, gain word 400, checksum, trailer
        QTest::newRow("IN-B") << 1 << hex("b1b2b3480150040101900168a4a5a6");
        QTest::newRow("OUT8") << 11 << hex("b1b2b348015004170190017ea4a5a6");
    }
    void muteClickSendsTheChannelAtOnce()
    {
        QFETCH(int, ch);
        QFETCH(QByteArray, frame);
        // One click mutes channel ch in the record, swaps the button to the muted style, and sends
        // exactly one frame at once, which is compared whole.
        mute(ch)->click();
        QCOMPARE(fx->record->levels[ch].mute, quint8(1));
        QCOMPARE(mute(ch)->styleSheet(), mutedStyle);
        QCOMPARE(muteFrames(), QList<QByteArray>{frame});

        // The second click unmutes the channel and adds a second frame, whose payload carries 0 in
        // its second byte.
        mute(ch)->click();
        QCOMPARE(fx->record->levels[ch].mute, quint8(0));
        QCOMPARE(mute(ch)->styleSheet(), unmutedStyle);
        QCOMPARE(muteFrames().size(), 2);
        QCOMPARE(Frame::payload(muteFrames().last()).at(1), char(0));
    }

    void linkedMuteChangesTheGroupAndSendsOneFrame_data()
    {
        QTest::addColumn<QList<int>>("group");
        QTest::addColumn<bool>("sideLinked");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<QList<int>>("muted");
        QTest::newRow("IN-B linked with IN-A") << QList<int>{0, 1} << true << 1 << QList<int>{0, 1};
        QTest::newRow("own mask only") << QList<int>{1} << true << 1 << QList<int>{1};
        QTest::newRow("side not linked") << QList<int>{0, 1} << false << 1 << QList<int>{1};
        QTest::newRow("outputs 1, 2 and 5") << QList<int>{4, 5, 8} << true << 4 << QList<int>{4, 5, 8};
        QTest::newRow("OUT8 with OUT7") << QList<int>{10, 11} << true << 11 << QList<int>{10, 11};
    }
    void linkedMuteChangesTheGroupAndSendsOneFrame()
    {
        QFETCH(QList<int>, group);
        QFETCH(bool, sideLinked);
        QFETCH(int, clicked);
        QFETCH(QList<int>, muted);
        fx->link(group);
        // With both side flags cleared, the link mask is ignored and only the clicked channel
        // changes.
        if (!sideLinked) {
            fx->state.inputsLinked = 0;
            fx->state.outputsLinked = 0;
        }

        // However many channels change, only one frame goes out, and it is addressed by the
        // clicked channel's code.
        mute(clicked)->click();
        for (int ch = 0; ch < 12; ++ch) {
            QCOMPARE(fx->record->levels[ch].mute, quint8(muted.contains(ch)));
            QCOMPARE(mute(ch)->styleSheet() == mutedStyle, muted.contains(ch));
        }
        QCOMPARE(muteFrames().size(), 1);
        QCOMPARE(quint8(Frame::payload(muteFrames().first()).at(0)), channelCode(clicked));
    }

    void inputMaskBitsNeverReachTheOutputs()
    {
        // IN-A and IN-B linked (0x03); the same bits on the output side are OUT1 and OUT2.
        fx->link({0, 1});
        fx->state.outputsLinked = 1;
        mute(0)->click();
        // Only IN-A and IN-B become muted. OUT1 and OUT2 keep 0 even though the output side is
        // linked.
        QCOMPARE(mutes(), (QList<quint8>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    }

    void muteWithoutConnectionChangesOnlyTheRecordAndScreen()
    {
        // Without a connection, the mute still spreads over the linked pair and shows on screen,
        // but no frame is recorded.
        fx->record->connected = 0;
        fx->link({0, 1});
        mute(1)->click();
        QCOMPARE(mutes().mid(0, 2), (QList<quint8>{1, 1}));
        QCOMPARE(mute(0)->styleSheet(), mutedStyle);
        QVERIFY(fx->sender.frames.isEmpty());
    }

    void muteMadeBeforeADeviceChangeIsNotSentToTheOtherDevice()
    {
        DeviceRecord *other = addDeviceRecord(0x48, 2);
        connectAsRead(other);
        other->levels[4].mute = 0;
        // The switch lands during the short wait before the frame goes out.
        QTimer::singleShot(0, [this, other] {
            fx->state.curDevice = other;
            fx->state.deviceId = 2;
        });
        // The click still mutes the record it started on. Finding a different current device after
        // its wait, it sends nothing and leaves the other record's mute at 0.
        mute(4)->click();
        QCOMPARE(fx->record->levels[4].mute, quint8(1));
        QCOMPARE(other->levels[4].mute, quint8(0));
        QVERIFY(muteFrames().isEmpty());
    }

    void muteButtonsFollowTheRecord()
    {
        fx->record->levels[2].mute = 1;
        // Any nonzero mute value counts as muted, here 5.
        fx->record->levels[9].mute = 5;
        // A refresh from the record sends no frames.
        view->updatemetubtn();
        for (int ch = 0; ch < 12; ++ch)
            QCOMPARE(mute(ch)->styleSheet(), ch == 2 || ch == 9 ? mutedStyle : unmutedStyle);
        QVERIFY(fx->sender.frames.isEmpty());
    }

    // ---- routing ----

    void routingClicksSendTheMaskAndSpellTheLabel()
    {
        // OUT3: IN-B on, IN-C on, IN-B off, IN-C off, then IN-C on again.
        const int o = 2;
        routeButton(1, o)->click();
        // The label spells four places, A to D, with a space for each input that is not routed.
        // IN-B alone reads " B  ".
        QCOMPARE(routeLabel(o)->text(), QStringLiteral(" B  "));
        QCOMPARE(routeButton(1, o)->styleSheet(), QStringLiteral("background-image:url(:/buttons/skin/outb.png);"));
        routeButton(2, o)->click();
        QCOMPARE(routeLabel(o)->text(), QStringLiteral(" BC "));
        // Route masks use 8 >> input, so IN-B gives 0x04 and IN-C gives 0x02, together 0x06.
        QCOMPARE(fx->record->routeMask[o], quint8(0x06));
        routeButton(1, o)->click();
        QCOMPARE(routeLabel(o)->text(), QStringLiteral("  C "));
        QCOMPARE(routeButton(1, o)->styleSheet(), notRoutedStyle);
        routeButton(2, o)->click();
        QCOMPARE(routeLabel(o)->text(), QStringLiteral("Off"));
        QCOMPARE(fx->record->routeMask[o], quint8(0));
        routeButton(2, o)->click();
        QCOMPARE(routeLabel(o)->text(), QStringLiteral("  C "));
        // The matrix follows the mask, and IN-C to OUT3 is set again after the last click. Each of
        // the five clicks sent OUT3's whole mask.
        QCOMPARE(fx->record->routeMatrix[2][o], quint8(1));

        // sync, model, id, CMD_ROUTING, LEN, output code 0x12, mask, checksum, trailer
        QCOMPARE(fx->frames(CMD_ROUTING), (QList<QByteArray>{
            hex("b1b2b34801530212046ca4a5a6"), hex("b1b2b34801530212066ea4a5a6"),
            hex("b1b2b34801530212026aa4a5a6"), hex("b1b2b348015302120068a4a5a6"),
            hex("b1b2b34801530212026aa4a5a6")}));
    }

    void routingAAndDReadsAWithBlanksAndD()
    {
        routeButton(0, 7)->click();
        routeButton(3, 7)->click();
        // With A and D routed, the middle two places are blank.
        QCOMPARE(routeLabel(7)->text(), QStringLiteral("A  D"));
        // A gives 0x08 and D gives 0x01, which makes 0x09.
        QCOMPARE(fx->record->routeMask[7], quint8(0x09));
        QCOMPARE(routeButton(3, 7)->styleSheet(), QStringLiteral("background-image:url(:/buttons/skin/outd.png);"));
    }

    void routingClickChangesOnlyThatOutputEvenWhenLinked()
    {
        // Routing ignores links. With OUT1 to OUT3 linked, only OUT1's mask changes and a single
        // frame goes out.
        fx->link({4, 5, 6});
        routeButton(0, 0)->click();
        QCOMPARE(fx->record->routeMask[0], quint8(0x08));
        QCOMPARE(fx->record->routeMask[1], quint8(0));
        QCOMPARE(fx->record->routeMask[2], quint8(0));
        QCOMPARE(routeLabel(1)->text(), QStringLiteral("Off"));
        QCOMPARE(fx->frames(CMD_ROUTING).size(), 1);
    }

    void routingWithoutConnectionChangesEverythingButSendsNothing()
    {
        fx->record->connected = 0;
        routeButton(0, 0)->click();
        QCOMPARE(fx->record->routeMask[0], quint8(0x08));
        QCOMPARE(routeLabel(0)->text(), QStringLiteral("A   "));
        // Even with no connection, the lines are repainted from the record, and IN-A's start dot
        // for OUT1 shows its colour.
        QVERIFY(paintedWith(renderLines(find<QWidget>("widgetdrawlines")), RouteLines::route(0, 0).startDot,
                            RouteLines::inputColour(0), 200));
        QVERIFY(fx->sender.frames.isEmpty());
    }

    void refreshShowsExactlyTheRoutesOfTheRecord()
    {
        // Letters left from an earlier device must go.
        routeButton(0, 1)->click();
        routeButton(1, 1)->click();
        fx->record->routeMask[1] = 0x02;
        fx->record->routeMask[4] = 0x09;
        // The matrix is rebuilt from the masks set by hand, so the two agree before the refresh.
        fx->record->rebuildRouteMatrix();
        // Frames from the clicks above are cleared, so the check can show that the refresh sends
        // none.
        fx->sender.frames.clear();

        view->updateabcdbtn();
        // OUT2's mask 0x02 reads as C alone, and OUT5's mask 0x09 reads as A and D. OUT1 loses the
        // letters its clicks left.
        const QStringList texts{"Off", "  C ", "Off", "Off", "A  D", "Off", "Off", "Off"};
        for (int o = 0; o < 8; ++o) {
            QCOMPARE(routeLabel(o)->text(), texts[o]);
            for (int input = 0; input < 4; ++input) {
                const bool routed = fx->record->routeMatrix[input][o];
                QCOMPARE(routeButton(input, o)->styleSheet(),
                         routed ? QStringLiteral("background-image:url(:/buttons/skin/out%1.png);").arg(QChar('a' + input))
                                : notRoutedStyle);
            }
        }
        QVERIFY(fx->sender.frames.isEmpty());
    }

    // ---- phase ----

    void phaseClickSendsThatOutput()
    {
        phase(0)->click();
        QCOMPARE(fx->record->phaseInvert[0], quint8(1));
        phase(0)->click();
        QCOMPARE(fx->record->phaseInvert[0], quint8(0));
        // sync, model, id, CMD_PHASE, LEN, output code, on, checksum, trailer
        QCOMPARE(fx->frames(CMD_PHASE),
                 (QList<QByteArray>{hex("b1b2b348015202100166a4a5a6"), hex("b1b2b348015202100065a4a5a6")}));
    }

    void linkedPhase_data()
    {
        QTest::addColumn<QList<int>>("group");
        QTest::addColumn<bool>("outputsLinked");
        QTest::addColumn<QList<quint8>>("inverted");
        QTest::newRow("OUT1, OUT2, OUT5 linked") << QList<int>{4, 5, 8} << true << QList<quint8>{1, 1, 0, 0, 1, 0, 0, 0};
        QTest::newRow("own mask") << QList<int>{4} << true << QList<quint8>{1, 0, 0, 0, 0, 0, 0, 0};
        QTest::newRow("link flag clear") << QList<int>{4, 5, 8} << false << QList<quint8>{1, 0, 0, 0, 0, 0, 0, 0};
    }
    void linkedPhase()
    {
        QFETCH(QList<int>, group);
        QFETCH(bool, outputsLinked);
        QFETCH(QList<quint8>, inverted);
        fx->link(group);
        fx->state.outputsLinked = outputsLinked;
        // The fixture's link gives OUT1 the mask 0x13, bits 0, 1 and 4, meaning OUT1, OUT2 and
        // OUT5, or 0x01 when it stands alone.
        QCOMPARE(fx->record->linkMask[4], quint8(group.size() == 3 ? 0x13 : 0x01));

        // Clicking OUT1 inverts each output in its mask only while outputsLinked is set. One frame
        // goes out either way, with the same payload.
        phase(0)->click();
        QCOMPARE(phases(), inverted);
        for (int o = 0; o < 8; ++o)
            QCOMPARE(phase(o)->isChecked(), inverted[o] == 1);
        QCOMPARE(fx->frames(CMD_PHASE).size(), 1);
        QCOMPARE(Frame::payload(fx->frames(CMD_PHASE).first()), hex("1001"));
    }

    void phaseRefreshTreatsOnlyOneAsInverted()
    {
        // Only 1 counts as inverted, so 2 and 0xFF show unchecked. The refresh also clears the
        // check set by hand on OUT2.
        const quint8 stored[8] = {1, 0, 2, 1, 0xFF, 0, 0, 1};
        std::copy(std::begin(stored), std::end(stored), fx->record->phaseInvert);
        phase(1)->setChecked(true);
        view->updatephasebtns();
        const QList<bool> expected{true, false, false, true, false, false, false, true};
        for (int o = 0; o < 8; ++o)
            QCOMPARE(phase(o)->isChecked(), expected[o]);
        QVERIFY(fx->sender.frames.isEmpty());
    }

    // ---- refresh, model, lock ----

    void modelShowsItsStripsAndRoutingButtons_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QList<int>>("hiddenStrips");
        QTest::addColumn<bool>("routesCAndDShown");
        QTest::newRow("4IN8OUT") << 0 << QList<int>{} << true;
        QTest::newRow("2IN6OUT") << 1 << QList<int>{2, 3, 10, 11} << false;
        QTest::newRow("2IN4OUT") << 2 << QList<int>{2, 3, 8, 9, 10, 11} << false;
    }
    void modelShowsItsStripsAndRoutingButtons()
    {
        QFETCH(int, model);
        QFETCH(QList<int>, hiddenStrips);
        QFETCH(bool, routesCAndDShown);
        const QStringList strips{"widgetintone", "widgetintone_2", "widgetintone_3", "widgetintone_4",
                                 "widgetout", "widgetout_2", "widgetout_3", "widgetout_4",
                                 "widgetout_5", "widgetout_6", "widgetout_7", "widgetout_8"};
        // From a model that hides the most, so every change shows.
        view->updatemainview(model == 0 ? 2 : 0);
        view->updatemainview(model);
        for (int ch = 0; ch < 12; ++ch)
            QCOMPARE(find<QWidget>(strips[ch])->isHidden(), hiddenStrips.contains(ch));
        // Only the first six outputs' C and D buttons follow the model.
        for (int o = 0; o < 6; ++o) {
            QCOMPARE(routeButton(2, o)->isHidden(), !routesCAndDShown);
            QCOMPARE(routeButton(3, o)->isHidden(), !routesCAndDShown);
            QVERIFY(!routeButton(0, o)->isHidden() && !routeButton(1, o)->isHidden());
        }
        // OUT7 and OUT8 keep theirs: they go with their strips.
        QVERIFY(!routeButton(2, 6)->isHidden() && !routeButton(3, 7)->isHidden());
    }

    void unknownModelRefreshesButKeepsTheVisibility()
    {
        view->updatemainview(1);
        fx->record->bypassFlags[0] = 0x11;
        fx->record->phaseInvert[3] = 1;
        fx->route(0, 2);
        fx->record->lockState = 3;
        // Model 3 matches none of the layouts. The view still refreshes bypass, phase, routing and
        // lock, but keeps the strips as model 1 left them.
        view->updatemainview(3);
        QVERIFY(find<QWidget>("widgetintone_3")->isHidden());
        QVERIFY(!find<QWidget>("widgetout_5")->isHidden());
        QCOMPARE(find<QLabel>("geqbypass")->styleSheet(), lit);
        QVERIFY(phase(3)->isChecked());
        QCOMPARE(routeLabel(2)->text(), QStringLiteral("A   "));
        QVERIFY(overlay()->isVisibleTo(view));
    }

    void routeLabelsShowCAndDOfATwoInputDeviceWhileTheLinesDoNot()
    {
        // A record on a two-input model code that still routes C and D. The labels spell those
        // letters, while the hidden buttons and the lines do not show them.
        fx->state.modelCode = 0x26;
        fx->route(2, 0);
        fx->route(3, 1);
        view->updatemainview(1);
        QCOMPARE(routeLabel(0)->text(), QStringLiteral("  C "));
        QCOMPARE(routeLabel(1)->text(), QStringLiteral("   D"));
        QVERIFY(routeButton(2, 0)->isHidden());
        QVERIFY(blank(renderLines(find<QWidget>("widgetdrawlines"))));
    }

    void lockOverlayFollowsTheLockState_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<int>("lockState");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<bool>("mutesUsable");
        // Each lock state picks its overlay picture and area, and states 3 and 4 also disable the
        // mutes. State 7 and a disconnected device leave everything uncovered and usable.
        QTest::newRow("unlocked") << true << 0 << QString() << QRect() << true;
        QTest::newRow("change only") << true << 1 << "amainlock01" << QRect(30, 0, 855, 610) << true;
        QTest::newRow("change and view") << true << 2 << "amainlock02" << QRect(30, -2, 855, 610) << true;
        QTest::newRow("change and mute") << true << 3 << "alockchange" << QRect(0, 0, 1014, 700) << false;
        QTest::newRow("everything") << true << 4 << "blacklock" << QRect(0, 0, 1014, 700) << false;
        QTest::newRow("unknown state") << true << 7 << QString() << QRect() << true;
        QTest::newRow("not connected") << false << 4 << QString() << QRect() << true;
    }
    void lockOverlayFollowsTheLockState()
    {
        QFETCH(bool, connected);
        QFETCH(int, lockState);
        QFETCH(QString, picture);
        QFETCH(QRect, area);
        QFETCH(bool, mutesUsable);
        fx->record->connected = connected;
        fx->record->lockState = quint8(lockState);
        view->updatemainlock();

        // A row with no picture expects no overlay and every control usable.
        const bool covered = !picture.isEmpty();
        QCOMPARE(overlay()->isVisibleTo(view), covered);
        if (covered) {
            QCOMPARE(overlay()->styleSheet(), QStringLiteral("background-image:url(:/back/skin/%1.png);").arg(picture));
            QCOMPARE(overlay()->geometry(), area);
        }
        for (int ch = 0; ch < 12; ++ch)
            QCOMPARE(mute(ch)->isEnabled(), mutesUsable);
        const QStringList others{"btningain1", "btnoutlimit_8", "btngeq_12", "btnouteq_3", "btnoutdelay_5"};
        for (const QString &name : others)
            QCOMPARE(find(name)->isEnabled(), !covered);
        QCOMPARE(routeButton(3, 7)->isEnabled(), !covered);
        QCOMPARE(phase(4)->isEnabled(), !covered);

        // Unlocking gives every control back.
        fx->record->lockState = 0;
        view->updatemainlock();
        QVERIFY(overlay()->isHidden());
        QVERIFY(mute(0)->isEnabled() && find("btningain1")->isEnabled() && phase(4)->isEnabled());
    }

    void lockedControlsIgnoreTheKeyboardToo()
    {
        view->show();
        view->activateWindow();
        // Keyboard focus needs an active window, so the test waits for it.
        QVERIFY(QTest::qWaitForWindowActive(view));
        phase(0)->setFocus();
        QVERIFY(phase(0)->hasFocus());

        fx->record->lockState = 1;
        view->updatemainlock();
        // The space key on a locked phase button changes nothing, and the lock has taken its focus
        // away.
        QTest::keyClick(phase(0), Qt::Key_Space);
        QCOMPARE(fx->record->phaseInvert[0], quint8(0));
        QVERIFY(!phase(0)->hasFocus());

        // The mute column stays usable from the keyboard in this state.
        mute(0)->setFocus();
        QVERIFY(mute(0)->hasFocus());
        QTest::keyClick(mute(0), Qt::Key_Space);
        QCOMPARE(fx->record->levels[0].mute, quint8(1));

        // State 3 disables the mutes as well, so the second key press sends nothing. That leaves
        // one mute frame in all and no phase frame.
        fx->record->lockState = 3;
        view->updatemainlock();
        QTest::keyClick(mute(0), Qt::Key_Space);
        QCOMPARE(fx->record->levels[0].mute, quint8(1));
        QCOMPARE(muteFrames().size(), 1);
        QVERIFY(fx->frames(CMD_PHASE).isEmpty());
    }

    // ---- value and bypass labels ----

    void valueLabelsShowTheEditorsCopies()
    {
        // The labels read the editor values held in the app state, not the record.
        fx->state.gainDb[1] = -12.5f;
        fx->state.delayMs[11] = 0.0f;
        fx->state.delayMs[3] = 3.25f;
        fx->state.limitThreshold[4] = 0;
        fx->state.limitThreshold[5] = 80;
        view->updategainvalues(1);
        view->updatedelayvalues(11);
        view->updatedelayvalues(3);
        view->updatelimitvalues(4);
        view->updatelimitvalues(5);
        QCOMPARE(find<QLabel>("label_gainb")->text(), QStringLiteral("-12.5dB"));
        QCOMPARE(find<QLabel>("label_delay12")->text(), QStringLiteral("0.00ms"));
        QCOMPARE(find<QLabel>("label_delay4")->text(), QStringLiteral("3.25ms"));
        // Thresholds 0 and 80 show as -20.0 and 20.0 dB, which is 40 dB over 80 steps, or 0.5 dB
        // per step from -20.
        QCOMPARE(find<QLabel>("label_limit4")->text(), QStringLiteral("-20.0dB"));
        QCOMPARE(find<QLabel>("label_limit5")->text(), QStringLiteral("20.0dB"));
    }

    void outOfRangeChannelsChangeNoLabel()
    {
        QList<QLabel *> labels = view->findChildren<QLabel *>();
        QStringList before;
        for (QLabel *label : labels)
            before << label->text();
        // Channels outside 0 to 11, including ones far outside, change no label text.
        for (int ch : {-1, 12, 1000, -1000}) {
            view->updategainvalues(ch);
            view->updatedelayvalues(ch);
            view->updatelimitvalues(ch);
        }
        QStringList after;
        for (QLabel *label : labels)
            after << label->text();
        QCOMPARE(after, before);
    }

    void bypassLabelsLightForTheirBits_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("geqLit");
        QTest::addColumn<bool>("peqLit");
        // Bit 0x10 lights the graphic EQ label and bit 0x01 lights the parametric one. The other
        // bits, 0xEE, light neither.
        QTest::newRow("both") << 0x11 << true << true;
        QTest::newRow("graphic EQ") << 0x10 << true << false;
        QTest::newRow("parametric EQ") << 0x01 << false << true;
        QTest::newRow("other bits") << 0xEE << false << false;
        QTest::newRow("none") << 0x00 << false << false;
    }
    void bypassLabelsLightForTheirBits()
    {
        QFETCH(int, flags);
        QFETCH(bool, geqLit);
        QFETCH(bool, peqLit);
        fx->record->bypassFlags[6] = quint8(flags);
        view->updategeqbypass();
        view->updatepeqbypass();
        QCOMPARE(find<QLabel>("geqbypass_7")->styleSheet(), geqLit ? lit : dark);
        QCOMPARE(find<QLabel>("peqbypass_8")->styleSheet(), peqLit ? lit : dark);
        // The neighbouring channels stay dark, so only channel 6's labels react to its flags.
        QCOMPARE(find<QLabel>("geqbypass_6")->styleSheet(), dark);
        QCOMPARE(find<QLabel>("peqbypass_7")->styleSheet(), dark);
        QCOMPARE(find<QLabel>("geqbypass_7")->text(), QStringLiteral("bypass"));
    }

    // ---- editor buttons ----

    void editorButtonsTellTheEditorItsChannel_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("viewIndex");
        // Channels here count from 1, so OUT8 is 12. View indexes 1 to 5 name the editor families
        // in the order gain, delay, GEQ, limiter and PEQ.
        QTest::newRow("gain IN-A") << "btningain1" << 1 << 1;
        QTest::newRow("gain OUT8") << "btnoutgain2_8" << 12 << 1;
        QTest::newRow("delay IN-B") << "btnindelay1_3" << 2 << 2;
        QTest::newRow("delay OUT1") << "btnoutdelay" << 5 << 2;
        QTest::newRow("GEQ IN-D") << "btngeq_4" << 4 << 3;
        QTest::newRow("GEQ OUT1") << "btngeq_5" << 5 << 3;
        QTest::newRow("limiter IN-C") << "btninlimit_3" << 3 << 4;
        QTest::newRow("limiter OUT6") << "btnoutlimit_6" << 10 << 4;
        QTest::newRow("PEQ IN-B") << "btneq1_3" << 2 << 5;
        QTest::newRow("PEQ OUT3") << "btnouteq_3" << 7 << 5;
    }
    void editorButtonsTellTheEditorItsChannel()
    {
        QFETCH(QString, button);
        QFETCH(int, channel);
        QFETCH(int, viewIndex);
        // Each case runs twice, once unlocked and once under lock state 4.
        for (int lockState : {0, 4}) {
            fx->record->lockState = quint8(lockState);
            QMdiArea area;
            QMdiSubWindow *windows[5];
            int *const fields[5] = {&fx->state.gainEditChannel, &fx->state.delayEditChannel,
                                    &fx->state.geqEditChannel, &fx->state.limitEditChannel, &fx->state.peqEditChannel};
            // Each editor family gets a hidden subwindow in an MDI area, so it can be checked
            // whether the click shows it.
            for (QMdiSubWindow *&window : windows) {
                window = area.addSubWindow(new QWidget);
                window->hide();
            }
            fx->state.gainSubWindow = windows[0];
            fx->state.delaySubWindow = windows[1];
            fx->state.geqSubWindow = windows[2];
            fx->state.limitSubWindow = windows[3];
            fx->state.peqSubWindow = windows[4];
            for (int *field : fields)
                *field = 0;

            const char *signalNames[5] = {SIGNAL(updategaindlg()), SIGNAL(updatedelaydlg()), SIGNAL(updategeqdlg()),
                                          SIGNAL(updatelimitdlg()), SIGNAL(updateeqdlg())};
            QList<QSignalSpy *> spies;
            for (const char *signal : signalNames)
                spies << new QSignalSpy(view, signal);
            QSignalSpy viewButton(view, &FormMainView::sChangeButtonview);

            // A click sets only its family's channel, emits only that family's update signal,
            // emits the view index once, and shows only that editor, and only when unlocked.
            find(button)->click();
            const int family = viewIndex - 1;
            for (int f = 0; f < 5; ++f) {
                QCOMPARE(*fields[f], f == family ? channel : 0);
                QCOMPARE(spies[f]->count(), f == family ? 1 : 0);
                // A lock of state 4 keeps every editor hidden.
                QCOMPARE(windows[f]->isVisibleTo(&area), f == family && lockState == 0);
            }
            QCOMPARE(viewButton.count(), 1);
            QCOMPARE(viewButton.first().first().toInt(), viewIndex);
            qDeleteAll(spies);
            // A locked gain editor is not asked for: the overview comes to the front instead.
            QCOMPARE(fx->state.gainViewActive, quint8(family == 0 && lockState == 0));
        }
        // The subwindows die with the area at the end of each round, so the app state's pointers
        // to them are cleared before the test ends.
        fx->state.gainSubWindow = fx->state.delaySubWindow = fx->state.geqSubWindow = nullptr;
        fx->state.limitSubWindow = fx->state.peqSubWindow = nullptr;
    }

    // ---- route lines ----

    void routeLinesArePaintedInTheInputsColours()
    {
        auto *lines = find<QWidget>("widgetdrawlines");
        // Nothing is routed at first, so the drawing is empty.
        QVERIFY(blank(renderLines(lines)));

        const QList<QPair<int, int>> routes{{0, 0}, {1, 2}, {2, 4}, {3, 7}, {0, 7}};
        for (const auto &r : routes)
            fx->route(r.first, r.second);
        const QImage image = renderLines(lines);
        for (int input = 0; input < 4; ++input) {
            const QColor colour = RouteLines::inputColour(input);
            for (int o = 0; o < 8; ++o) {
                const RouteLines::Route route = RouteLines::route(input, o);
                // These are single-pixel areas at the dot centres, checked at a near-full alpha of
                // 230.
                const QRect startCore(route.startDot.center(), QSize(1, 1));
                const QRect endCore(route.endDot.center(), QSize(1, 1));
                if (!routes.contains({input, o}))
                    continue;
                QVERIFY2(paintedWith(image, startCore, colour, 230), qPrintable(QStringLiteral("start %1 %2").arg(input).arg(o)));
                QVERIFY2(paintedWith(image, endCore, colour, 230), qPrintable(QStringLiteral("end %1 %2").arg(input).arg(o)));
                // Each line, halfway along, on one of the two pixel rows or columns it straddles.
                for (const QLine &line : route.lines) {
                    const QPoint middle = (line.p1() + line.p2()) / 2;
                    QVERIFY(paintedWith(image, QRect(middle - QPoint(1, 1), QSize(2, 2)), colour, 100));
                }
            }
        }
        // Nothing where no route runs: IN-C to OUT1's bend column is free of colour.
        const RouteLines::Route unrouted = RouteLines::route(2, 0);
        // A 2 px strip around IN-C's unrouted bend column, y 60 to 79, must hold no trace of
        // IN-C's colour at any alpha.
        QVERIFY(!paintedWith(image, QRect(unrouted.lines[1].p1().x() - 1, 60, 2, 20), RouteLines::inputColour(2), 1));
        QCOMPARE(image.pixelColor(130, 260).alpha(), 0);
    }

    void routingClickRepaintsTheLinesAtOnce()
    {
        auto *lines = find<QWidget>("widgetdrawlines");
        const RouteLines::Route route = RouteLines::route(1, 5);
        routeButton(1, 5)->click();
        // One click paints the route's end dot, and a second click clears the drawing entirely.
        QVERIFY(paintedWith(renderLines(lines), QRect(route.endDot.center(), QSize(1, 1)), RouteLines::inputColour(1), 230));
        routeButton(1, 5)->click();
        QVERIFY(blank(renderLines(lines)));
    }
};

QTEST_MAIN(TestFormMainView)
#include "tst_formmainview.moc"
