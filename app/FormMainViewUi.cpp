/*
 * Builds the overview form by hand: twelve channel strips, inputs first and then outputs, each
 * named from a table and placed from a layout moved down one pitch per row. Output strips also get
 * four routing buttons, a routing letters label, a phase label and a checkable phase button, kept
 * in outputs by output index. The line painter and then the lock overlay go on top last. setupUi
 * fills the strips and outputs arrays that FormMainView reads, so it must run before they are
 * used.
 */
#include "FormMainViewUi.h"

#include "EditorChannels.h"
#include "FormDrawLines.h"
#include "LockOverlay.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The object names of one strip's widgets, one field per widget pointer of ChannelStrip; setupUi
// reads entry ch for channel ch.
struct StripNames
{
    const char *strip;
    const char *name;
    const char *mute;
    const char *gain;
    const char *gainValue;
    const char *delay;
    const char *delayValue;
    const char *geq;
    const char *geqBypass;
    const char *peq;
    const char *peqBypass;
    const char *limit;
    const char *limitValue;
};

// The names grew with the form rather than by a rule, so they are listed as they are.
constexpr StripNames stripNames[Ui::FormMainView::channelCount] = {
    {"widgetintone", "label", "btninmute1", "btningain1", "label_gaina", "btnindelay1", "label_delay1",
     "btngeq", "geqbypass", "btneq1", "peqbypass", "btninlimit", "label_limit"},
    {"widgetintone_2", "label_9", "btninmute1_3", "btningain1_3", "label_gainb", "btnindelay1_3", "label_delay2",
     "btngeq_2", "geqbypass_2", "btneq1_3", "peqbypass_2", "btninlimit_2", "label_limit1"},
    {"widgetintone_3", "label_13", "btninmute1_4", "btningain1_4", "label_gainc", "btnindelay1_4", "label_delay3",
     "btngeq_3", "geqbypass_3", "btneq1_4", "peqbypass_3", "btninlimit_3", "label_limit2"},
    {"widgetintone_4", "label_17", "btninmute1_5", "btningain1_5", "label_gaind", "btnindelay1_5", "label_delay4",
     "btngeq_4", "geqbypass_4", "btneq1_5", "peqbypass_4", "btninlimit_4", "label_limit3"},
    {"widgetout", "label_21", "btnoutmute", "btnoutgain2", "label_gainout1", "btnoutdelay", "label_delay5",
     "btngeq_5", "geqbypass_5", "btnouteq", "peqbypass_5", "btnoutlimit", "label_limit4"},
    {"widgetout_2", "label_27", "btnoutmute_2", "btnoutgain2_2", "label_gainout2", "btnoutdelay_2", "label_delay6",
     "btngeq_6", "geqbypass_6", "btnouteq_2", "peqbypass_7", "btnoutlimit_2", "label_limit5"},
    {"widgetout_3", "label_33", "btnoutmute_3", "btnoutgain2_3", "label_gainout3", "btnoutdelay_3", "label_delay7",
     "btngeq_7", "geqbypass_7", "btnouteq_3", "peqbypass_8", "btnoutlimit_3", "label_limit6"},
    {"widgetout_4", "label_39", "btnoutmute_4", "btnoutgain2_4", "label_gainout4", "btnoutdelay_4", "label_delay8",
     "btngeq_8", "geqbypass_8", "btnouteq_4", "peqbypass_9", "btnoutlimit_4", "label_limit7"},
    {"widgetout_5", "label_45", "btnoutmute_5", "btnoutgain2_5", "label_gainout5", "btnoutdelay_5", "label_delay9",
     "btngeq_9", "geqbypass_9", "btnouteq_5", "peqbypass_10", "btnoutlimit_5", "label_limit8"},
    {"widgetout_6", "label_51", "btnoutmute_6", "btnoutgain2_6", "label_gainout6", "btnoutdelay_6", "label_delay10",
     "btngeq_10", "geqbypass_10", "btnouteq_6", "peqbypass_11", "btnoutlimit_6", "label_limit9"},
    {"widgetout_7", "label_57", "btnoutmute_7", "btnoutgain2_7", "label_gainout7", "btnoutdelay_7", "label_delay11",
     "btngeq_11", "geqbypass_11", "btnouteq_7", "peqbypass_12", "btnoutlimit_7", "label_limit10"},
    {"widgetout_8", "label_63", "btnoutmute_8", "btnoutgain2_8", "label_gainout8", "btnoutdelay_8", "label_delay12",
     "btngeq_12", "geqbypass_12", "btnouteq_8", "peqbypass_13", "btnoutlimit_8", "label_limit11"},
};

// Where the items of a strip lie inside it; the input and output strips order them differently.
struct StripLayout
{
    // The strip's own rectangle in the form for its first row, moved down one pitch per later row;
    // every other rectangle is relative to the strip.
    QRect strip;
    QRect name;
    QRect mute;
    QRect gain;
    QRect gainValue;
    QRect delay;
    QRect delayValue;
    QRect geq;
    QRect geqBypass;
    QRect peq;
    QRect peqBypass;
    QRect limit;
    QRect limitValue;
};

// Input strips start at y 115, so input row 2 lands at y 115 + 2 × 65 = 245.
const StripLayout inputLayout = {
    QRect(0, 115, 370, 60),   QRect(310, 19, 51, 21), QRect(8, 6, 22, 48),    QRect(34, 9, 48, 23),
    QRect(33, 40, 54, 12),    QRect(90, 8, 57, 26),   QRect(95, 39, 55, 12),  QRect(159, 4, 34, 34),
    QRect(156, 38, 41, 16),   QRect(206, 4, 34, 34),  QRect(203, 38, 41, 16), QRect(248, 8, 48, 26),
    QRect(250, 40, 45, 12),
};
constexpr int inputPitch = 65;
// Only IN-B's mute button, channel 1, is narrowed to this width.
constexpr int inBMuteWidth = 20;

// Output strips start at x 451, y 30, so OUT3, row 2, lands at y 30 + 2 × 65 = 160.
const StripLayout outputLayout = {
    QRect(451, 30, 467, 60),  QRect(21, 19, 51, 21),  QRect(436, 6, 20, 47),  QRect(157, 9, 48, 23),
    QRect(156, 39, 54, 12),   QRect(300, 8, 57, 26),  QRect(305, 38, 55, 12), QRect(213, 4, 34, 34),
    QRect(211, 37, 41, 16),   QRect(259, 4, 34, 34),  QRect(256, 37, 41, 16), QRect(386, 8, 48, 26),
    QRect(390, 40, 45, 12),
};
constexpr int outputPitch = 65;

// Routing buttons A to D sit side by side at these x positions, each 15 by 25 at y 5 in the strip.
constexpr int routeButtonX[Ui::FormMainView::inputCount] = {83, 100, 117, 135};
const QSize routeButtonSize(15, 25);
const QRect routeLabelRect(95, 40, 45, 12);
const QRect phaseLabelRect(358, 10, 31, 16);
const QRect phaseButtonRect(362, 30, 21, 22);

// A size of 0 or less keeps the default point size, so valueFont differs from the default only by
// family and bold.
QFont arial(int pointSize, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    if (pointSize > 0)
        font.setPointSize(pointSize);
    font.setBold(bold);
    return font;
}

// Keeps the default family and sets only the size; it serves the routing and phase keys.
QFont pointSize(int size)
{
    QFont font;
    font.setPointSize(size);
    return font;
}

// Every button is flat; a font is set only when one is passed.
QPushButton *button(QWidget *parent, const QString &name, const QRect &geometry, const QString &text = QString(),
                    const QFont *font = nullptr)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(geometry);
    b->setFlat(true);
    if (font)
        b->setFont(*font);
    return b;
}

// Every label centres its text.
QLabel *label(QWidget *parent, const QString &name, const QRect &geometry, const QString &text, const QFont &font)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    l->setFont(font);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// For input 1 and output 3, widgetName gets the prefix "btnoutB" and output index 3.
QString routeButtonName(int input, int output)
{
    return EditorChannels::widgetName(QStringLiteral("btnout") + QLatin1Char(char('A' + input)), output);
}

// OUT1 to OUT4 carry "in" in the name, the others not.
QString phaseButtonName(int output)
{
    return EditorChannels::widgetName(output < 4 ? QStringLiteral("btnlimitinon") : QStringLiteral("btnlimiton"), output);
}

} // namespace

namespace Ui {

void FormMainView::setupUi(QWidget *form)
{
    // A name the caller has already set is kept.
    if (form->objectName().isEmpty())
        form->setObjectName(QStringLiteral("FormMainView"));
    form->resize(950, 575);
    form->setMinimumSize(919, 575);
    form->setWindowTitle(QStringLiteral("Form"));

    // The inner widget is fixed at 1014 by 700, larger than the form, and holds every strip, the
    // line painter and the overlay.
    formmaindlg = new QWidget(form);
    formmaindlg->setObjectName(QStringLiteral("formmaindlg"));
    formmaindlg->setGeometry(0, 0, 1014, 700);
    formmaindlg->setFixedSize(1014, 700);

    const QFont buttonFont = arial(11);
    const QFont valueFont = arial(0, true);
    const QFont smallFont = arial(8);
    const QFont limitFont = arial(7);
    const QFont nameFont = arial(14);
    const QFont phaseLabelFont = arial(9, true);
    const QFont keyFont = pointSize(10);

    for (int ch = 0; ch < channelCount; ++ch) {
        const bool input = ch < inputCount;
        const StripLayout &at = input ? inputLayout : outputLayout;
        const StripNames &names = stripNames[ch];
        ChannelStrip &s = strips[size_t(ch)];
        // Outputs restart at row 0, so channel 4 is output row 0, placed at the output layout's
        // first position.
        const int row = input ? ch : ch - inputCount;

        s.strip = new QWidget(formmaindlg);
        s.strip->setObjectName(QString::fromLatin1(names.strip));
        // Input and output strips use their own pitch, both 65 here.
        s.strip->setGeometry(at.strip.translated(0, row * (input ? inputPitch : outputPitch)));
        // Lets the style sheet paint the strip picture on a plain widget.
        s.strip->setAttribute(Qt::WA_StyledBackground);

        QRect muteRect = at.mute;
        if (ch == 1)
            muteRect.setWidth(inBMuteWidth);
        s.mute = button(s.strip, QString::fromLatin1(names.mute), muteRect);
        s.name = label(s.strip, QString::fromLatin1(names.name), at.name, EditorChannels::buttonText(ch),
                       nameFont);
        s.gain = button(s.strip, QString::fromLatin1(names.gain), at.gain, QStringLiteral("Gain"), &buttonFont);
        s.gainValue = label(s.strip, QString::fromLatin1(names.gainValue), at.gainValue, QStringLiteral("0.0dB"),
                            valueFont);
        s.delay = button(s.strip, QString::fromLatin1(names.delay), at.delay, QStringLiteral("Delay"),
                         &buttonFont);
        s.delayValue = label(s.strip, QString::fromLatin1(names.delayValue), at.delayValue, QStringLiteral("0.00ms"),
                             smallFont);
        s.geq = button(s.strip, QString::fromLatin1(names.geq), at.geq);
        s.geqBypass = label(s.strip, QString::fromLatin1(names.geqBypass), at.geqBypass, QStringLiteral("bypass"),
                            smallFont);
        s.peq = button(s.strip, QString::fromLatin1(names.peq), at.peq);
        s.peqBypass = label(s.strip, QString::fromLatin1(names.peqBypass), at.peqBypass, QStringLiteral("bypass"),
                            smallFont);
        s.limit = button(s.strip, QString::fromLatin1(names.limit), at.limit, QStringLiteral("Compress"),
                         &limitFont);
        s.limitValue = label(s.strip, QString::fromLatin1(names.limitValue), at.limitValue, QStringLiteral("0.0dB"),
                             valueFont);
        // Input strips end here; the rest of the loop builds output-only widgets.
        if (input)
            continue;

        OutputRouting &o = outputs[size_t(row)];
        for (int in = 0; in < inputCount; ++in) {
            // Input 0 gives "A", and input 3 gives "D".
            const QString letter(QLatin1Char(char('A' + in)));
            o.route[size_t(in)] = button(s.strip, routeButtonName(in, row),
                                         QRect(QPoint(routeButtonX[in], 5), routeButtonSize), letter, &keyFont);
        }
        // Routing labels are numbered from 1 and phase labels from 2: row 0 gives "labelout1" and
        // "label_limit4_2".
        o.routeLabel = label(s.strip, QStringLiteral("labelout%1").arg(row + 1), routeLabelRect, QStringLiteral("ABCD"),
                             valueFont);
        o.phaseLabel = label(s.strip, QStringLiteral("label_limit4_%1").arg(row + 2), phaseLabelRect,
                             QStringLiteral("180°"), phaseLabelFont);
        o.phase = button(s.strip, phaseButtonName(row), phaseButtonRect, QString(), &keyFont);
        // Checkable, so togglePhase can read the new state from isChecked.
        o.phase->setCheckable(true);
    }

    widgetdrawlines = new FormDrawLines(formmaindlg);
    widgetdrawlines->setObjectName(QStringLiteral("widgetdrawlines"));
    // The painter spans from x 344 to 484 and y 30 to 551, the space between the input and output
    // columns.
    widgetdrawlines->setGeometry(344, 30, 140, 521);

    // Created last so it lies above every other child.
    widgetlockback = new LockOverlay(formmaindlg);
    widgetlockback->setObjectName(QStringLiteral("widgetlockback"));
    // Spans from x 253 to the inner widget's right edge at 1014, over its full 700 height.
    widgetlockback->setGeometry(253, 0, 761, 700);
}

} // namespace Ui
