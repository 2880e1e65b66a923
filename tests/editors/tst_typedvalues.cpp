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
#include "forsettcpip.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

// Every box a number is typed into takes any number while it is typed. The editors' boxes clamp it
// to their range when editing finishes: "15" in the gain box (-40..+12 dB) goes out as +12 dB, not
// as the "1" typed before the keystroke that left the range. Text that is not a number is refused
// and the value stays. Once the user has left a box it shows the value the processor holds: the
// gain spin boxes take what was typed however editing ends, the other boxes only on Return and
// show the held value again when left any other way. The dialogs refuse a number out of range or
// not a whole number with a box of their own.

namespace {

int word(const QByteArray &payload, int at)
{
    return quint8(payload.at(at)) | quint8(payload.at(at + 1)) << 8;
}

int delayPosition(const QByteArray &payload)
{
    return quint8(payload.at(1)) | quint8(payload.at(2)) << 8 | (quint8(payload.at(3)) & 0x01) << 16;
}

// Types text key by key, as the user does; a character with no key of its own (a digit of
// another script) comes as the text of a key press.
void typeKeys(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// How a typing ends: Return, Tab, or a click on a widget of the window that changes nothing.
enum class Finish { Return, Tab, Click };

const char *finishName(Finish finish)
{
    switch (finish) {
    case Finish::Return: return "Return";
    case Finish::Tab: return "Tab";
    case Finish::Click: return "click";
    }
    return "";
}

// A value column's "no frame went out".
constexpr int nothing = -1;

} // namespace

Q_DECLARE_METATYPE(Finish)

class TestTypedValues : public QObject
{
    Q_OBJECT

private:
    // The box under test and what went out: the value the last frame carried, or `nothing`. A
    // dialog's number goes out with the button that uses it, which `sent` clicks.
    struct TypedBox
    {
        QWidget *edit = nullptr;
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
        gain->updategainview(0);
        return {child(gain, "lineEdit_5"), lastSent(gain, CMD_GAIN, [](const QByteArray &p) { return word(p, 2); })};
    }

    // The page hands its gain and delay to the gain and delay editors, which send them.
    TypedBox peqPage(const QString &editName)
    {
        auto *gain = makeView<FormGain>();
        auto *delay = makeView<FormDelay>();
        auto *page = makeView<FormEq>();
        connect(page, &FormEq::sendtogainview, gain, &FormGain::messgeformpeq);
        connect(page, &FormEq::sendtodelayview, delay, &FormDelay::messgeformpeq);
        gain->updategainview(0);
        delay->updatedelayview(0);
        EditorTest::channelButton(page, 5)->click();
        TypedBox box{child(page, editName), {}};
        if (editName == QLatin1String("lineEdit"))
            box.sent = lastSent(gain, CMD_GAIN, [](const QByteArray &p) { return word(p, 2); });
        else if (editName.startsWith(QLatin1String("Editdelay")))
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
        return {child(panel, editName), lastSent(panel, CMD_PEQ_BAND, decode)};
    }

    TypedBox delayView(const QString &editName)
    {
        auto *delay = makeView<FormDelay>();
        delay->updatedelayview(0);
        return {child(delay, editName), lastSent(delay, CMD_DELAY, delayPosition)};
    }

    // Limiter payload: channel code, knee, threshold, ratio, attack, release.
    TypedBox limiter(const QString &editName, int at)
    {
        for (int ch = 0; ch < DeviceRecord::channelCount; ++ch)
            fx->record->limiters[ch] = {0, 80, 2, 10, 1};
        auto *limit = makeView<FormLimit>();
        limit->updatelimitview(0);
        return {child(limit, editName), lastSent(limit, CMD_LIMITER, [at](const QByteArray &p) { return quint8(p.at(at)); })};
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
        return {child(dialog, "Editsetid"), [this, unlock] {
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
        return {child(dialog, "lineEdit_2"), [ok] {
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
            {"PEQ delay m", [this] { return peqPage(QStringLiteral("Editdelayme")); }},
            {"PEQ delay ft", [this] { return peqPage(QStringLiteral("Editdelayfe")); }},
            {"PEQ high-pass Hz", [this] { return peqPage(QStringLiteral("Editeqfreqhigh")); }},
            {"PEQ low-pass Hz", [this] { return peqPage(QStringLiteral("Editeqfreqlow")); }},
            {"band Hz", [this] { return bandPanel(QStringLiteral("Editeqfreq_2")); }},
            {"band gain", [this] { return bandPanel(QStringLiteral("Editeqgain_2")); }},
            {"band width", [this] { return bandPanel(QStringLiteral("Editeqq_2")); }},
            {"delay ms", [this] { return delayView(QStringLiteral("Editdelaymi_7")); }},
            {"delay m", [this] { return delayView(QStringLiteral("Editdelayme_7")); }},
            {"delay ft", [this] { return delayView(QStringLiteral("Editdelayfe_7")); }},
            {"limiter attack", [this] { return limiter(QStringLiteral("Editdelaymi_5"), 4); }},
            {"limiter release", [this] { return limiter(QStringLiteral("Editdelayme_5"), 5); }},
            {"limiter threshold", [this] { return limiter(QStringLiteral("Editlimithold"), 2); }},
            {"limiter input threshold", [this] { return limiter(QStringLiteral("Editlimitinhold"), 2); }},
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

    // Typed key by key into each box, then finished as the user does. Afterwards the processor
    // holds the value the last frame carried (or, with no frame, the one it held before) and the
    // box shows that value: gain and delay go out as positions, the band and crossover frequency as
    // table indices, limiter values as steps.
    void typedBoxShowsHeldValue_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Finish>("finish");
        QTest::addColumn<int>("sent");
        QTest::addColumn<QString>("shown");
        struct Outcome
        {
            int sent;
            const char *shown;
        };
        auto row = [](const char *box, const char *typed, Finish finish, Outcome outcome) {
            QTest::addRow("%s: %s, %s", box, typed, finishName(finish))
                << QString::fromLatin1(box) << QString::fromUtf8(typed) << finish << outcome.sent
                << QString::fromUtf8(outcome.shown);
        };
        // Finished every way: Return gives `onReturn`, Tab and a click `onLeaving`.
        auto everyWay = [row](const char *box, const char *typed, Outcome onReturn, Outcome onLeaving) {
            row(box, typed, Finish::Return, onReturn);
            row(box, typed, Finish::Tab, onLeaving);
            row(box, typed, Finish::Click, onLeaving);
        };

        // The gain boxes are spin boxes that take the typed number however editing ends: their
        // step is 0.1 dB, position 400 is 0 dB.
        everyWay("gain view", "15", {520, "12.0"}, {520, "12.0"});
        everyWay("PEQ gain", "15", {520, "12.0"}, {520, "12.0"});
        row("gain view", "5.5", Finish::Return, {455, "5.5"});
        row("gain view", "99", Finish::Return, {520, "12.0"});
        row("gain view", "-50", Finish::Return, {0, "-40.0"});
        row("gain view", "2.25", Finish::Return, {423, "2.3"});
        row("gain view", "abc", Finish::Return, {nothing, "0.0"});
        row("PEQ gain", "-3.2", Finish::Return, {368, "-3.2"});
        row("PEQ gain", "-50", Finish::Return, {0, "-40.0"});
        row("PEQ gain", "3.25", Finish::Return, {433, "3.3"});
        row("PEQ gain", "abc", Finish::Return, {nothing, "0.0"});

        // The line edits beside a slider apply on Return only; left otherwise they show the value
        // held before again.
        everyWay("PEQ delay ms", "5000", {95239, "2000.02"}, {nothing, "0.00"});
        everyWay("PEQ delay m", "700", {95239, "688.86"}, {nothing, "0.00"});
        everyWay("PEQ delay ft", "99999", {95239, "2260.04"}, {nothing, "0.00"});
        everyWay("PEQ high-pass Hz", "99999", {397, "21400.0"}, {nothing, "19.7"});
        everyWay("PEQ low-pass Hz", "1000", {238, "1000.0"}, {nothing, "21900.0"});
        everyWay("band Hz", "30000", {398, "21900.0"}, {nothing, "1000.0"});
        everyWay("band gain", "20", {450, "15.0"}, {nothing, "0.0"});
        everyWay("band width", "9", {40, "4.750"}, {nothing, "0.500"});
        row("band gain", "-40", Finish::Return, {0, "-30.0"});
        everyWay("delay ms", "3000", {95239, "2000.02"}, {nothing, "0.00"});
        everyWay("delay m", "700", {95239, "688.86"}, {nothing, "0.00"});
        everyWay("delay ft", "99999", {95239, "2260.04"}, {nothing, "0.00"});
        row("delay ft", "abc", Finish::Return, {nothing, "0.00"});
        everyWay("limiter release", "5000", {20, "1000ms"}, {nothing, "50ms"});
        everyWay("limiter input threshold", "-30", {0, "-20.0dBu"}, {nothing, "20.0dBu"});
        // The attack and the outputs' threshold take the typed value also when left.
        everyWay("limiter attack", "150", {100, "100ms"}, {100, "100ms"});
        everyWay("limiter threshold", "-30", {0, "-20.0dBu"}, {0, "-20.0dBu"});
    }
    void typedBoxShowsHeldValue()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(Finish, finish);
        QFETCH(int, sent);
        QFETCH(QString, shown);
        MessageBoxRecorder boxes;
        const TypedBox typedBox = this->box(box);
        QWidget *window = typedBox.edit->window();
        // Takes the focus when clicked and does nothing else; the window owns it.
        auto *neutral = new QPushButton(window);
        neutral->setGeometry(0, 0, 8, 8);
        QVERIFY(EditorTest::activate(window));
        typedBox.edit->setFocus();
        QTRY_VERIFY(typedBox.edit->hasFocus());
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(typedBox.edit))
            spin->selectAll();
        else
            static_cast<QLineEdit *>(typedBox.edit)->selectAll();
        typeKeys(typedBox.edit, typed);
        switch (finish) {
        case Finish::Return: QTest::keyClick(typedBox.edit, Qt::Key_Return); break;
        case Finish::Tab: QTest::keyClick(typedBox.edit, Qt::Key_Tab); break;
        case Finish::Click: QTest::mouseClick(neutral, Qt::LeftButton); break;
        }
        if (finish != Finish::Return)
            QTRY_VERIFY(!typedBox.edit->hasFocus());
        QCOMPARE(typedBox.sent(), sent);
        QCOMPARE(typedBox.edit->property("text").toString(), shown);
    }

    // The dialogs check their numbers themselves and refuse one out of range, or text that is not a
    // whole number, with a box: what they check is the number typed, never the digits left when a
    // keystroke was refused ("-80" giving port 80) or the length was cut ("100000" giving 10000).
    // The field is finished by the click that uses it.
    void dialogNumberIsCheckedAsTyped_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("sent");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("restart count in range") << "restart count" << "1234" << 1234 << "";
        QTest::newRow("restart count above") << "restart count" << "40000" << nothing << "Restart Times Error";
        QTest::newRow("restart count below") << "restart count" << "-5" << nothing << "Restart Times Error";
        QTest::newRow("restart count, leading zeros") << "restart count" << "000000001234" << 1234 << "";
        QTest::newRow("restart count, letters") << "restart count" << "abc" << 77 << "";
        QTest::newRow("restart count, a lone minus") << "restart count" << "-" << nothing << "Restart Times Error";
        QTest::newRow("restart count, a lone plus") << "restart count" << "+" << nothing << "Restart Times Error";
        QTest::newRow("restart count, Arabic-Indic digits")
            << "restart count" << QStringLiteral("\u0661\u0662") << nothing << "Restart Times Error";
        QTest::newRow("TCP port in range") << "TCP port" << "8080" << 8080 << "";
        QTest::newRow("TCP port above") << "TCP port" << "70000" << nothing << "Invalid Port";
        QTest::newRow("TCP port above, six digits") << "TCP port" << "100000" << nothing << "Invalid Port";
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
        typeKeys(edit, typed);
        QCOMPARE(typedBox.sent(), sent);
        // Nothing listens on 127.0.0.1: a port the dialog took leaves a failed attempt behind.
        if (auto *tcp = qobject_cast<forsettcpip *>(edit->window()))
            QCOMPARE(tcp->lastFailure().isEmpty(), sent == nothing);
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

QTEST_MAIN(TestTypedValues)
#include "tst_typedvalues.moc"
