#pragma once

#include "ChannelChangeDialog.h"

#include <QList>

namespace Ui {
class DialogCopy;
}

class QRadioButton;

// Has the processor copy every setting of one channel onto another, input to input or output to
// output, then reads the live settings back and asks every view to reload. Choosing a source
// offers the next channel the model shows as the destination and never the source itself.
class DialogCopy : public ChannelChangeDialog
{
    Q_OBJECT

public:
    explicit DialogCopy(QWidget *parent = nullptr);
    ~DialogCopy() override;

    // Hides the channels the model lacks and keeps the destinations among those shown.
    void setModelChannels(unsigned char modelCode);

    // One modal run for the current device from `opener`, whose updataallviews() relays the reload.
    template <class Opener>
    static void runFor(Opener *opener)
    {
        ChannelChangeDialog::runFor(opener, &DialogCopy::setModelChannels);
    }

public slots:
    void on_inputcopy_clicked();
    void on_inputcopy_2_clicked();
    void updatecopyradiobtns(int n);
    void updatecopyradiooutbtns(int n);
    void on_pushButton_clicked();

private:
    struct Side
    {
        QList<QRadioButton *> sources;
        QList<QRadioButton *> destinations;
        int shown;     // channels the model has on this side
        int firstCode; // wire code of the side's first channel
    };

    // The destination rule for source n (1-based) of a side; other values do nothing.
    static void offerDestination(Side &side, int n);
    static int checkedIndex(const QList<QRadioButton *> &buttons);
    void copy(const Side &side);

    Side m_inputs;
    Side m_outputs;
    Ui::DialogCopy *ui;
};
