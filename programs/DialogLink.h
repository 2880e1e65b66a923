#pragma once

#include "ChannelChangeDialog.h"

#include <QDialog>

#include <array>

namespace Ui {
class DialogLink;
}

class QRadioButton;

// Puts channels into link groups: inputs with inputs, outputs with outputs. A group is a row of
// the grid; each channel's column holds one checked button. The processor applies the masks;
// the dialog then reads the live settings back and asks every view to reload.
class DialogLink : public ChannelChangeDialog
{
    Q_OBJECT

public:
    explicit DialogLink(QWidget *parent = nullptr);
    ~DialogLink() override;

    // Shows the grouping the current record holds and hides the channels the model lacks.
    void showLinks(unsigned char modelCode);

    // One modal run for the current device from `opener`, whose updataallviews() relays the reload.
    template <class Opener>
    static void runFor(Opener *opener)
    {
        ChannelChangeDialog::runFor(opener, &DialogLink::showLinks);
    }

public slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();

private:
    static constexpr int inputCount = 4;
    static constexpr int outputCount = 8;

    std::array<std::array<QRadioButton *, inputCount>, inputCount> inputGrid{};   // [group][input]
    std::array<std::array<QRadioButton *, outputCount>, outputCount> outputGrid{}; // [group][output]
    Ui::DialogLink *ui;
};
