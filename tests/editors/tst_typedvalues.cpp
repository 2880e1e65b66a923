#include "PeqPageFixture.h"

#include "Commands.h"
#include "DialogProjectLock.h"
#include "FormDelay.h"
#include "FormEq.h"
#include "FormGain.h"
#include "FormLimit.h"
#include "Formeqbtns.h"
#include "MessageBoxRecorder.h"
#include "TypedRange.h"
#include "LinkSettings.h"
#include "LinkTestSupport.h"
#include "forsettcpip.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

// Every box a number is typed into takes any number while it is typed. The editors' boxes clamp it
// to their range when editing finishes: "15" in the gain box (-40..+12 dB) goes out as +12 dB, not
// as the "1" typed before the keystroke that left the range. Text that is not a number is refused
// and the value stays. The dialogs refuse a number out of range with a box of their own.

namespace {

int word(const QByteArray &payload, int at)
{
    return quint8(payload.at(at)) | quint8(payload.at(at + 1)) << 8;
}

int delayPosition(const QByteArray &payload)
{
    return quint8(payload.at(1)) | quint8(payload.at(2)) << 8 | (quint8(payload.at(3)) & 0x01) << 16;
}

// How a typing ends: Return, or a click on another widget of the window.
enum class Finish { Return, Click };

// A value column's "no frame went out".
constexpr int nothing = -1;

} // namespace

Q_DECLARE_METATYPE(Finish)

class TestTypedValues : public QObject
{
    Q_OBJECT

private:
    // The box under test, the widget a click moves the focus to, and what went out: the value
    // the last frame carried, or `nothing`.
    struct TypedBox
    {
        QWidget *edit = nullptr;
        QWidget *elsewhere = nullptr;
        std::function<int()> sent;
    };

    std::unique_ptr<PeqPageFixture> fx;
    std::vector<std::unique_ptr<QWidget>> views;

    template <typename View>
    View *makeView()
    {
        views.push_back(std::make_unique<View>());
        return static_cast<View *>(views.back().get());
    }

    template <typename T = QWidget>
    static T *child(const QWidget *view, const QString &name)
    {
        T *found = view->findChild<T *>(name);
        if (!found)
            qFatal("no widget %s", qPrintable(name));
        return found;
    }

    // The value `decode` reads from the last frame with `command` the throttle of `editor` sends.
    std::function<int()> lastSent(QObject *editor, quint8 command, std::function<int(const QByteArray &)> decode)
    {
        return [this, editor, command, decode] {
            drainThrottle(editor, *fx, command);
            const QList<QByteArray> sent = fx->payloads(command);
            return sent.isEmpty() ? nothing : decode(sent.last());
        };
    }

    TypedBox gainView()
    {
        auto *gain = makeView<FormGain>();
        return {child(gain, "lineEdit_5"), child(gain, "lineEdit_6"),
                lastSent(gain, CMD_GAIN, [](const QByteArray &p) { return word(p, 2); })};
    }

    // The page hands its gain and delay to the gain and delay editors, which send them.
    TypedBox peqPage(const QString &editName)
    {
        auto *gain = makeView<FormGain>();
        auto *delay = makeView<FormDelay>();
        auto *page = makeView<FormEq>();
        connect(page, &FormEq::sendtogainview, gain, &FormGain::messgeformpeq);
        connect(page, &FormEq::sendtodelayview, delay, &FormDelay::messgeformpeq);
        EditorTest::channelButton(page, 5)->click();
        TypedBox box{child(page, editName), child(page, "vlSliderGain"), {}};
        if (editName == QLatin1String("lineEdit"))
            box.sent = lastSent(gain, CMD_GAIN, [](const QByteArray &p) { return word(p, 2); });
        else if (editName == QLatin1String("Editdelaymi"))
            box.sent = lastSent(delay, CMD_DELAY, delayPosition);
        else
            box.sent = [this, page] {
                SendThrottle *throttle = page->crossoverThrottle();
                for (int i = 0; i < 40 && throttle->hasPending(); ++i)
                    throttle->tick();
                const QList<QByteArray> sent = fx->payloads(CMD_CROSSOVER);
                return sent.isEmpty() ? nothing : word(sent.last(), 3);
            };
        return box;
    }

    TypedBox bandPanel(const QString &editName)
    {
        auto *panel = makeView<Formeqbtns>();
        panel->loadChannel(4);
        const int at = editName == QLatin1String("Editeqfreq_2") ? 3 : 5;
        std::function<int(const QByteArray &)> decode = [at](const QByteArray &p) { return word(p, at); };
        if (editName == QLatin1String("Editeqq_2"))
            decode = [](const QByteArray &p) { return 40 - quint8(p.at(7)); };
        return {child(panel, editName), child(panel, "sldreqq_2"), lastSent(panel, CMD_PEQ_BAND, decode)};
    }

    TypedBox delayView(const QString &editName)
    {
        auto *delay = makeView<FormDelay>();
        return {child(delay, editName), child(delay, "sldrdelaymi_7"), lastSent(delay, CMD_DELAY, delayPosition)};
    }

    // Limiter payload: channel code, knee, threshold, ratio, attack, release.
    TypedBox limiter(const QString &editName, int at)
    {
        for (int ch = 0; ch < DeviceRecord::channelCount; ++ch)
            fx->record->limiters[ch] = {0, 80, 2, 10, 1};
        auto *limit = makeView<FormLimit>();
        return {child(limit, editName), child(limit, "sldrlimita"),
                lastSent(limit, CMD_LIMITER, [at](const QByteArray &p) { return quint8(p.at(at)); })};
    }

    // The count goes out with an unlock: payload mode, eight password bytes, the count. A refusal
    // is answered at once, so the dialog does not wait out its poll.
    TypedBox restartCount()
    {
        fx->record->projectLocked = 1;
        fx->record->restartCount = 77;
        auto *dialog = makeView<DialogProjectLock>();
        dialog->showLockState();
        child<QLineEdit>(dialog, "Editname")->setText(QStringLiteral("secret"));
        QWidget *unlock = child(dialog, "pushButton");
        return {child(dialog, "Editsetid"), unlock, [this, unlock] {
                    QTimer::singleShot(0, [this] { fx->record->readyAck = 1; });
                    QTest::mouseClick(unlock, Qt::LeftButton);
                    const QList<QByteArray> sent = fx->payloads(CMD_PROJECT_LOCK);
                    return sent.isEmpty() ? nothing : word(sent.last(), 9);
                }};
    }

    // The port goes out as the one OK saves and connects to (127.0.0.1, where nothing listens).
    TypedBox tcpPort()
    {
        LinkSettings().setPort(1); // no port a row saves
        auto *dialog = makeView<forsettcpip>();
        dialog->show();
        child<QLineEdit>(dialog, "lineEdit")->setText(QStringLiteral("127.0.0.1"));
        child<QLineEdit>(dialog, "lineEdit_2")->setText(QStringLiteral("5000"));
        QWidget *ok = child(dialog, "pushButton_ok");
        return {child(dialog, "lineEdit_2"), ok, [ok] {
                    QTest::mouseClick(ok, Qt::LeftButton);
                    const int saved = LinkSettings().port();
                    return saved == 1 ? nothing : saved;
                }};
    }

    TypedBox box(const QString &name)
    {
        const QMap<QString, std::function<TypedBox()>> boxes = {
            {"gain view", [this] { return gainView(); }},
            {"PEQ gain", [this] { return peqPage(QStringLiteral("lineEdit")); }},
            {"PEQ delay ms", [this] { return peqPage(QStringLiteral("Editdelaymi")); }},
            {"PEQ high-pass Hz", [this] { return peqPage(QStringLiteral("Editeqfreqhigh")); }},
            {"band Hz", [this] { return bandPanel(QStringLiteral("Editeqfreq_2")); }},
            {"band gain", [this] { return bandPanel(QStringLiteral("Editeqgain_2")); }},
            {"band width", [this] { return bandPanel(QStringLiteral("Editeqq_2")); }},
            {"delay ms", [this] { return delayView(QStringLiteral("Editdelaymi_7")); }},
            {"delay m", [this] { return delayView(QStringLiteral("Editdelayme_7")); }},
            {"delay ft", [this] { return delayView(QStringLiteral("Editdelayfe_7")); }},
            {"limiter attack", [this] { return limiter(QStringLiteral("Editdelaymi_5"), 4); }},
            {"limiter release", [this] { return limiter(QStringLiteral("Editdelayme_5"), 5); }},
            {"limiter threshold", [this] { return limiter(QStringLiteral("Editlimithold"), 2); }},
            {"restart count", [this] { return restartCount(); }},
            {"TCP port", [this] { return tcpPort(); }},
        };
        if (!boxes.contains(name))
            qFatal("no box %s", qPrintable(name));
        return boxes.value(name)();
    }

private slots:
    void init()
    {
        fx = std::make_unique<PeqPageFixture>();
    }
    void cleanup()
    {
        views.clear();
        fx.reset();
    }

    // The shared rule every box applies, without a widget.
    void rangeReadsTypedText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("fixed");
        const int acceptable = QValidator::Acceptable, intermediate = QValidator::Intermediate,
                  invalid = QValidator::Invalid;
        QTest::newRow("in range as shown") << "C" << "2.5" << acceptable << "2.5";
        QTest::newRow("in range, other form") << "C" << "+2.50" << intermediate << "2.5";
        QTest::newRow("above") << "C" << "15" << intermediate << "12.0";
        QTest::newRow("below") << "C" << "-50" << intermediate << "-40.0";
        QTest::newRow("huge") << "C" << "99999999999999999999999" << intermediate << "12.0";
        QTest::newRow("half step rounds away from zero") << "C" << "-2.25" << intermediate << "-2.3";
        QTest::newRow("no negative zero") << "C" << "-0.01" << intermediate << "0.0";
        QTest::newRow("a sign to go on from") << "C" << "-" << intermediate << "-";
        QTest::newRow("a point to go on from") << "C" << "3." << intermediate << "3.0";
        QTest::newRow("empty") << "C" << "" << intermediate << "";
        QTest::newRow("letters") << "C" << "abc" << invalid << "abc";
        QTest::newRow("infinity") << "C" << "inf" << invalid << "inf";
        QTest::newRow("overflow") << "C" << "1e999" << invalid << "1e999";
        QTest::newRow("decimal comma") << "de_DE" << "2,5" << acceptable << "2,5";
        QTest::newRow("decimal comma, plain point") << "de_DE" << "15.5" << intermediate << "12,0";
    }
    void rangeReadsTypedText()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(int, state);
        QFETCH(QString, fixed);
        const TypedRange gain{-40.0, 12.0, 1};
        const QLocale l(locale);
        QCOMPARE(int(gain.stateOf(typed, l)), state);
        QString text = typed;
        gain.fixup(text, l);
        QCOMPARE(text, fixed);
    }

    // Typed key by key into each box, then finished as the user does; the value is the one its
    // frame carries (gain and delay as positions, the band and crossover frequency as table
    // indices, limiter values as steps).
    void typedNumberGoesOutClamped_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Finish>("finish");
        QTest::addColumn<int>("sent");
        auto row = [](const char *box, const char *typed, Finish finish, int sent) {
            const char *how = finish == Finish::Return ? "Return" : "click";
            QTest::addRow("%s: %s, %s", box, typed, how) << QString::fromLatin1(box) << QString::fromLatin1(typed)
                                                        << finish << sent;
        };
        // The gain boxes are spin boxes: their step is 0.1 dB, position 400 is 0 dB.
        row("gain view", "5.5", Finish::Return, 455);
        row("gain view", "15", Finish::Return, 520);
        row("gain view", "99", Finish::Return, 520);
        row("gain view", "-50", Finish::Return, 0);
        row("gain view", "2.25", Finish::Return, 423);
        row("gain view", "15", Finish::Click, 520);
        row("gain view", "abc", Finish::Return, nothing);
        row("PEQ gain", "-3.2", Finish::Return, 368);
        row("PEQ gain", "15", Finish::Return, 520);
        row("PEQ gain", "-50", Finish::Return, 0);
        row("PEQ gain", "3.25", Finish::Return, 433);
        row("PEQ gain", "abc", Finish::Return, nothing);
        // The line edits beside a slider apply on Return only.
        row("PEQ delay ms", "5000", Finish::Return, 95239);
        row("PEQ high-pass Hz", "99999", Finish::Return, 397);
        row("band Hz", "30000", Finish::Return, 398);
        row("band gain", "20", Finish::Return, 450);
        row("band gain", "-40", Finish::Return, 0);
        row("band width", "9", Finish::Return, 40);
        row("delay ms", "3000", Finish::Return, 95239);
        row("delay m", "700", Finish::Return, 95239);
        row("delay ft", "99999", Finish::Return, 95239);
        row("limiter attack", "150", Finish::Return, 100);
        row("limiter release", "5000", Finish::Return, 20);
        row("limiter threshold", "-30", Finish::Return, 0);
    }
    void typedNumberGoesOutClamped()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(Finish, finish);
        QFETCH(int, sent);
        MessageBoxRecorder boxes;
        const TypedBox typedBox = this->box(box);
        QWidget *window = typedBox.edit->window();
        QVERIFY(EditorTest::activate(window));
        typedBox.edit->setFocus();
        QTRY_VERIFY(typedBox.edit->hasFocus());
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(typedBox.edit))
            spin->selectAll();
        else
            static_cast<QLineEdit *>(typedBox.edit)->selectAll();
        QTest::keyClicks(typedBox.edit, typed);
        if (finish == Finish::Return)
            QTest::keyClick(typedBox.edit, Qt::Key_Return);
        else
            QTest::mouseClick(typedBox.elsewhere, Qt::LeftButton);
        QCOMPARE(typedBox.sent(), sent);
    }

    // The dialogs check their numbers themselves and refuse one out of range with a box: what
    // they check is the number typed, never the digits left when a keystroke was refused ("-80"
    // giving port 80). The field is finished by the click that uses it.
    void dialogNumberIsCheckedAsTyped_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("sent");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("restart count in range") << "restart count" << "1234" << 1234 << "";
        QTest::newRow("restart count above") << "restart count" << "40000" << nothing << "Restart Times Error";
        QTest::newRow("restart count below") << "restart count" << "-5" << nothing << "Restart Times Error";
        QTest::newRow("restart count, letters") << "restart count" << "abc" << 77 << "";
        QTest::newRow("TCP port in range") << "TCP port" << "8080" << 8080 << "";
        QTest::newRow("TCP port above") << "TCP port" << "70000" << nothing << "Invalid Port";
        QTest::newRow("TCP port below") << "TCP port" << "-80" << nothing << "Invalid Port";
        QTest::newRow("TCP port, letters") << "TCP port" << "http" << 5000 << "";
    }
    void dialogNumberIsCheckedAsTyped()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(int, sent);
        QFETCH(QString, refusal);
        MessageBoxRecorder boxes;
        const TypedBox typedBox = this->box(box);
        QVERIFY(EditorTest::activate(typedBox.edit->window()));
        auto *edit = static_cast<QLineEdit *>(typedBox.edit);
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QCOMPARE(typedBox.sent(), sent);
        QStringList titles;
        for (const MessageBoxes::Box &shown : boxes.boxes)
            titles << shown.title;
        if (refusal.isEmpty())
            QVERIFY2(!titles.contains(QStringLiteral("Restart Times Error")) && !titles.contains(QStringLiteral("Invalid Port")),
                     qPrintable(titles.join(QLatin1String(", "))));
        else
            QCOMPARE(titles.value(0), refusal);
    }
};

LINK_TEST_MAIN(TestTypedValues)
#include "tst_typedvalues.moc"
