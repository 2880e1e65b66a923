#pragma once

#include <QComboBox>

// The editors' combo box. It builds its drop-down list when the list is first opened. Qt builds
// the list, a popup window of nine widgets each styled by the style sheet, as soon as the box's
// font or style changes, which for the boxes of the editors is while their page is built, and most
// of those lists are never opened. Until then, font and style changes concern only the box itself;
// the first opening hands them to the list as Qt would have, so it looks the same. The box's size
// hint stays as it was until then: these boxes are placed by geometry, not by layouts.
//
// Its opened list is as wide as its longest item, however narrow the box (the limiter's knee boxes
// are 56 pixels). A wheel turn changes the box only while it has the keyboard focus: turned over
// an unfocused box, as when scrolling a panel past it, it changes nothing and goes on to the
// widget beneath, so a processor setting never changes on the way.
class LateListComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit LateListComboBox(QWidget *parent = nullptr);

    bool listBuilt() const;
    void showPopup() override;

protected:
    void changeEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void fitListToItems();

    // A font or style change the list has not been given yet. Qt builds the list for a wheel
    // turn or a typed search too, so the list may exist and still miss a change.
    bool m_changesPending = false;
};
