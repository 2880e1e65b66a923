// Parametric EQ page: channel bar, band keys, combo boxes, read-outs, crossover and side panels.

#include "SkinCatalog.h"
#include "SkinParts.h"

#include <QLinearGradient>

using namespace SkinKit;
using namespace SkinParts;

namespace {

void drawChannelBar(QPainter &p, const QSize &s)
{
    // The panel stops one row short of the bottom, leaving the last row unpainted.
    drawPanel(p, QRectF(0, 0, s.width(), s.height() - 1), 6);
    // Input keys from x 5 to 267, output keys from 290 to 837.
    drawWell(p, QRectF(1, 2, 271, 36), 5, QColor(16, 18, 21));
    // The two wells span x 1 to 272 and 285 to 843, leaving a gap of bare panel between the input
    // and output groups.
    drawWell(p, QRectF(285, 2, 558, 36), 5, QColor(16, 18, 21));
}

void drawComboBody(QPainter &p, const QSize &s)
{
    // Uniform across, so combo boxes of any width repeat it; the style rounds the corners.
    QLinearGradient g(0, 0, 0, s.height());
    g.setColorAt(0, QColor(62, 68, 75));
    g.setColorAt(1, QColor(34, 37, 42));
    p.fillRect(QRect(QPoint(0, 0), s), g);
    // The light top edge and dark bottom edge span the full width, so every column of the picture
    // is identical.
    p.fillRect(QRect(0, 0, s.width(), 1), QColor(104, 111, 119));
    p.fillRect(QRect(0, s.height() - 1, s.width(), 1), QColor(10, 11, 12));
}

void drawComboArrow(QPainter &p, const QSize &s)
{
    p.save();
    // Antialiasing is off so the 1-pixel divider lines land on whole pixels; save and restore keep
    // that setting from reaching drawTriangle.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(0, 1, 1, s.height() - 3), QColor(14, 15, 17));
    p.fillRect(QRect(1, 1, 1, s.height() - 3), QColor(96, 103, 111));
    p.restore();
    // The down-pointing triangle sits in an 8 x 5 box to the right of the divider.
    drawTriangle(p, QRectF(5, 5, 8, 5), Arrow::Down, QColor(230, 233, 236));
}

void drawCrossoverPanel(QPainter &p, const QSize &s)
{
    // The panel leaves the last column unpainted.
    drawPanel(p, QRectF(0, 0, s.width() - 1, s.height()), 6);
    drawText(p, QRectF(12, 2, 110, 20), QStringLiteral("CROSSOVER"), 11, Weight::Bold, Colors::amber,
             Qt::AlignLeft | Qt::AlignVCenter, true, 1.5);
    drawText(p, QRectF(123, 2, 123, 20), QStringLiteral("TYPE"), 10, Weight::Bold, Colors::labelDim, Qt::AlignCenter, true, 1);
    drawText(p, QRectF(280, 2, 91, 20), QStringLiteral("FREQ (Hz)"), 10, Weight::Bold, Colors::labelDim, Qt::AlignCenter, true, 1);
    // Row labels of the high-pass row (y 25) and the low-pass row (y 55).
    const struct { qreal y; const char *text; } rows[] = {{25, "HIGH PASS"}, {55, "LOW PASS"}};
    for (const auto &row : rows) {
        drawWell(p, QRectF(10, row.y, 106, 24), 4, QColor(14, 16, 18));
        drawText(p, QRectF(10, row.y, 106, 24), QString::fromLatin1(row.text), 11, Weight::Bold, Colors::label);
        drawWell(p, QRectF(408, row.y + 1, 134, 24), 4, QColor(16, 18, 21));
    }
}

void drawSidePanel(QPainter &p, const QSize &s, int sections)
{
    // The panel width is rounded down to an even number: a width of 201 gives 200, and 200 stays
    // 200.
    drawPanel(p, QRectF(0, 0, s.width() - (s.width() % 2 ? 1 : 0), s.height()), 6);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 1; i < sections; ++i) {
        // Dividers are spread evenly: a height of 300 with 3 sections puts them at y 100 and 200.
        // With 1 section the loop draws none, so eqgain gets a plain panel.
        const int y = s.height() * i / sections;
        // Each divider is a dark row over a light row, running from x 8 to width - 9.
        p.fillRect(QRect(8, y, s.width() - 17, 1), QColor(12, 13, 15));
        p.fillRect(QRect(8, y + 1, s.width() - 17, 1), QColor(74, 80, 88));
    }
    p.restore();
}

void drawScrollTrack(QPainter &p, const QSize &s)
{
    // The 8-wide groove is centred horizontally: a width of 20 puts it at x 6 to 14.
    drawWell(p, QRectF(s.width() / 2.0 - 4, 0, 8, s.height()), 3, QColor(6, 7, 8));
}

// Thumb in columns 1 to 23: the 25-column handle repeats column 0, which stays clear.
void drawScrollThumb(QPainter &p, const QSize &s, bool held)
{
    // Leaves the last column and the bottom two rows outside the face.
    const QRectF r(1, 1, s.width() - 2, s.height() - 3);
    drawFace(p, r, held ? hoverFace() : raisedFace(), 4);
    const QColor grip = held ? Colors::amber : QColor(176, 182, 189);
    for (int i = -1; i <= 1; ++i) {
        p.fillRect(QRectF(7, r.center().y() + i * 4 - 1, s.width() - 13, 1), QColor(0, 0, 0, 160));
        p.fillRect(QRectF(7, r.center().y() + i * 4, s.width() - 13, 1), grip);
    }
}

void drawBypassKey(QPainter &p, const QSize &s, bool engaged)
{
    const QRectF r(QPointF(0, 0), s);
    // The glow is inset by 2 so it stays within the key's face.
    if (engaged)
        drawGlow(p, r.adjusted(2, 2, -2, -2), QColor(84, 128, 255), 3);
    drawFace(p, r, engaged ? blueFace() : raisedFace(), 4);
}

} // namespace

void addEqSkins(SkinCatalog &c)
{
    const QString e = QStringLiteral(":/eq/skin/");
    // Each entry pairs a resource path with the painter that draws its picture.
    c.add(e + "eqbtns.png", drawChannelBar);
    c.add(e + "eqcombox.png", drawComboBody);
    c.add(e + "eqcomboxbtn.png", drawComboArrow);
    c.add(e + "eqedit.png", lcdPicture());
    c.add(e + "eqout.png", drawCrossoverPanel);
    c.add(e + "eqgain.png", [](QPainter &p, const QSize &s) { drawSidePanel(p, s, 1); });
    c.add(e + "eqoutb.png", [](QPainter &p, const QSize &s) { drawSidePanel(p, s, 3); });
    c.add(e + "apeqscroolback.png", drawScrollTrack);
    c.add(e + "apeqscrollhand.png", [](QPainter &p, const QSize &s) { drawScrollThumb(p, s, false); });
    c.add(e + "apeqscrollhand1.png", [](QPainter &p, const QSize &s) { drawScrollThumb(p, s, true); });
    // The down picture uses Selected, while the eqset0 ok picture below uses Pressed.
    c.add(e + "eq1btn.png", keyPicture(KeyState::Normal, 4));
    c.add(e + "eq1btndown.png", keyPicture(KeyState::Selected, 4));
    c.add(e + "eqset0.png", keyPicture(KeyState::Normal, 4));
    c.add(e + "eqset0ok.png", keyPicture(KeyState::Pressed, 4));
    c.add(e + "eqbypass1.png", [](QPainter &p, const QSize &s) { drawBypassKey(p, s, false); });
    c.add(e + "eqbypass1ok.png", [](QPainter &p, const QSize &s) { drawBypassKey(p, s, true); });
    // eqpass draws the same picture as eqbypass1, and eqbypass the same as eqbypass1ok.
    c.add(e + "eqpass.png", [](QPainter &p, const QSize &s) { drawBypassKey(p, s, false); });
    c.add(e + "eqbypass.png", [](QPainter &p, const QSize &s) { drawBypassKey(p, s, true); });
}
