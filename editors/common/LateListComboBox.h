#pragma once

#include <QComboBox>

// A combo box that builds its drop-down list when the list is first opened. Qt builds the list,
// a popup window of nine widgets each styled by the style sheet, as soon as the box's font or
// style changes, which for the boxes of the editors is while their page is built, and most of
// those lists are never opened. Until then, font and style changes concern only the box itself;
// the first opening hands them to the list as Qt would have, so it looks the same.
class LateListComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit LateListComboBox(QWidget *parent = nullptr);

    bool listBuilt() const;
    void showPopup() override;

protected:
    void changeEvent(QEvent *event) override;
};
