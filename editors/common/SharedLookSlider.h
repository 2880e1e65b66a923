#pragma once

#include <QPointer>
#include <QSlider>

// A slider drawn with the style rules of another slider of the same look. For every widget it
// draws, Qt's style sheet engine keeps a table of rules for each part drawn: for a slider the
// groove, the handle and the pages either side, some 30 KB a slider, and the editors show 150
// sliders of a handful of looks. Drawn with the first slider of its look as the widget the style
// reads its rules for, a slider adds none of those tables for its drawing; its own state (value,
// enabled, pressed, hovered) reaches the style in the style option as always. Pressing, dragging
// and hovering are QSlider's own and ask the style with the slider itself, so a slider the
// pointer has been over has some tables of its own.
class SharedLookSlider : public QSlider
{
    Q_OBJECT

public:
    // lookAlike: a slider the style sheet gives the same rules, in the same page; none for the
    // first of its look, which is drawn as itself.
    SharedLookSlider(Qt::Orientation orientation, QWidget *parent, const QSlider *lookAlike = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<const QSlider> m_lookAlike;
};
