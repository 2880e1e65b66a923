// The copy and link dialogs as the application's sheet draws them: every radio's label and every
// column heading keeps clear of what follows it, and the chosen radio stands apart from the rest.

#include "ContrastRatio.h"
#include "DialogCopy.h"
#include "DialogLink.h"
#include "OrvantaResources.h"

#include <QLabel>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QtTest>

#include <algorithm>

namespace {

// Room wanted between the last letter of a label and the next thing in its row.
constexpr int clearance = 5;

QStyleOptionButton radioOption(const QRadioButton *radio)
{
    QStyleOptionButton option;
    option.initFrom(radio);
    option.text = radio->text();
    return option;
}

// The radio's ring, in its parent's coordinates.
QRect ringOf(const QRadioButton *radio)
{
    const QStyleOptionButton option = radioOption(radio);
    return radio->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, radio).translated(radio->pos());
}

// Where the letters of the radio's label end, in its parent's coordinates.
int labelEnd(const QRadioButton *radio)
{
    const QStyleOptionButton option = radioOption(radio);
    const QRect contents = radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
    return radio->x() + contents.left() + radio->fontMetrics().horizontalAdvance(radio->text());
}

// Where the label's letters lie, in its parent's coordinates.
QRect lettersOf(const QLabel *label)
{
    return label->style()
        ->itemTextRect(label->fontMetrics(), label->contentsRect(), int(label->alignment()), true, label->text())
        .translated(label->pos());
}

// The mean colour of the radio's ring as drawn.
QColor ringColour(QRadioButton *radio)
{
    const QImage shot = radio->grab().toImage();
    const QRect ring = ringOf(radio).translated(-radio->pos());
    double red = 0, green = 0, blue = 0;
    for (int y = ring.top(); y <= ring.bottom(); ++y)
        for (int x = ring.left(); x <= ring.right(); ++x) {
            const QColor pixel = shot.pixelColor(x, y);
            red += pixel.redF();
            green += pixel.greenF();
            blue += pixel.blueF();
        }
    const double count = double(ring.width()) * ring.height();
    return QColor::fromRgbF(float(red / count), float(green / count), float(blue / count));
}

} // namespace

class TestDialogLook : public QObject
{
    Q_OBJECT

private slots:
    void copyLabelsKeepClearOfTheNextRadio_data();
    void copyLabelsKeepClearOfTheNextRadio();
    void linkHeadingsStandOverTheirColumns_data();
    void linkHeadingsStandOverTheirColumns();
    void chosenRadioStandsApart_data();
    void chosenRadioStandsApart();
};

void TestDialogLook::copyLabelsKeepClearOfTheNextRadio_data()
{
    QTest::addColumn<QString>("row");
    for (const char *row : {"widget_4", "widget_5", "widget", "widget_2"})
        QTest::newRow(row) << QString::fromLatin1(row);
}

void TestDialogLook::copyLabelsKeepClearOfTheNextRadio()
{
    QFETCH(QString, row);
    DialogCopy dialog;
    dialog.setStyleSheet(OrvantaResources::styleSheet());
    dialog.ensurePolished();
    QList<QRadioButton *> radios = dialog.findChild<QWidget *>(row)->findChildren<QRadioButton *>();
    QVERIFY(radios.size() >= 4);
    // A row of four (the outputs have two such rows), left to right.
    std::sort(radios.begin(), radios.end(), [](const QRadioButton *a, const QRadioButton *b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    for (int i = 0; i < radios.size(); ++i) {
        const QRadioButton *radio = radios[i];
        radio->ensurePolished();
        QVERIFY2(labelEnd(radio) <= radio->geometry().right() + 1, qPrintable(radio->objectName() + " cuts its label"));
        const bool nextInRow = i + 1 < radios.size() && radios[i + 1]->y() == radio->y();
        if (nextInRow)
            QVERIFY2(labelEnd(radio) + clearance <= ringOf(radios[i + 1]).left(),
                     qPrintable(QStringLiteral("%1 runs into %2").arg(radio->objectName(), radios[i + 1]->objectName())));
    }
}

void TestDialogLook::linkHeadingsStandOverTheirColumns_data()
{
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<QStringList>("columns");
    const auto names = [](const char *prefix, int first, int last) {
        QStringList list;
        for (int n = first; n <= last; ++n)
            list << QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(n);
        return list;
    };
    QTest::newRow("inputs") << names("label_", 22, 25) << names("widget_", 6, 9);
    QTest::newRow("outputs") << names("label_", 30, 37) << names("widget_", 10, 17);
}

// Each heading is centred over its column's rings and ends well before the next one starts.
void TestDialogLook::linkHeadingsStandOverTheirColumns()
{
    QFETCH(QStringList, headings);
    QFETCH(QStringList, columns);
    DialogLink dialog;
    dialog.setStyleSheet(OrvantaResources::styleSheet());
    dialog.ensurePolished();
    QRect previous;
    for (int k = 0; k < headings.size(); ++k) {
        const QLabel *heading = dialog.findChild<QLabel *>(headings[k]);
        const QWidget *column = dialog.findChild<QWidget *>(columns[k]);
        QVERIFY(heading && column);
        QCOMPARE(heading->parentWidget(), column->parentWidget());
        const QRadioButton *top = column->findChildren<QRadioButton *>().constFirst();
        top->ensurePolished();
        const QRect letters = lettersOf(heading);
        const int ringCentre = column->x() + ringOf(top).center().x();
        QVERIFY2(qAbs(letters.center().x() - ringCentre) <= 2,
                 qPrintable(QStringLiteral("%1 stands at %2, its column at %3").arg(heading->text()).arg(letters.center().x()).arg(ringCentre)));
        if (k > 0)
            QVERIFY2(previous.right() + clearance < letters.left(), qPrintable(heading->text() + " runs into the heading before it"));
        previous = letters;
    }
}

void TestDialogLook::chosenRadioStandsApart_data()
{
    QTest::addColumn<bool>("copy");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("other");
    QTest::newRow("copy") << true << "rbcopya" << "rbcopyb";
    QTest::newRow("link") << false << "rblinka1" << "rblinkb1";
}

// The chosen ring is the bright one, at a contrast asked of any control's state.
void TestDialogLook::chosenRadioStandsApart()
{
    QFETCH(bool, copy);
    QFETCH(QString, chosen);
    QFETCH(QString, other);
    std::unique_ptr<QDialog> dialog(copy ? static_cast<QDialog *>(new DialogCopy) : new DialogLink);
    dialog->setStyleSheet(OrvantaResources::styleSheet());
    dialog->ensurePolished();
    auto *chosenRadio = dialog->findChild<QRadioButton *>(chosen);
    auto *otherRadio = dialog->findChild<QRadioButton *>(other);
    QVERIFY(chosenRadio->isChecked() && !otherRadio->isChecked());
    const QColor lit = ringColour(chosenRadio);
    const QColor dark = ringColour(otherRadio);
    QVERIFY2(relativeLuminance(lit) > relativeLuminance(dark), qPrintable(lit.name() + " is not brighter than " + dark.name()));
    QVERIFY2(contrastRatio(lit, dark) >= 3.0,
             qPrintable(QStringLiteral("%1 against %2: %3 : 1").arg(lit.name(), dark.name()).arg(contrastRatio(lit, dark), 0, 'f', 2)));
}

QTEST_MAIN(TestDialogLook)
#include "tst_dialoglook.moc"
