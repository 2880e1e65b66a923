/*
 * Binds the copy dialog's radio buttons into an input side of four and an output side of eight,
 * each pairing sources with destinations and the wire code of its first channel. A clicked source
 * runs offerDestination. A copy button sends the wire codes of the checked source and destination
 * through applyChange, which handles the acknowledgement and the read-back.
 */
#include "DialogCopy.h"

#include "ui_DialogCopy.h"

#include "ChannelGroups.h"
#include "Commands.h"

#include <QRadioButton>

namespace {

// The bar starts at 0 and each try shows 14 + 2 × try.
constexpr ChannelChangeDialog::Pacing copyPacing{{100, 2000, 4}, 0, 14, 2, copyReadBack};

} // namespace

DialogCopy::DialogCopy(QWidget *parent)
    : ChannelChangeDialog(parent, QStringLiteral("Copy data..."), copyPacing)
    , ui(new Ui::DialogCopy)
{
    ui->setupUi(this);
    // Inputs send wire codes from 0x00, outputs from 0x10: output 3 goes out as 0x12.
    m_inputs = {{ui->rbcopya, ui->rbcopyb, ui->rbcopyc, ui->rbcopyd},
                {ui->rbcopya1, ui->rbcopyb1, ui->rbcopyc1, ui->rbcopyd1},
                4,
                0x00};
    m_outputs = {{ui->rbcopyout1, ui->rbcopyout2, ui->rbcopyout3, ui->rbcopyout4, ui->rbcopyout5, ui->rbcopyout6,
                  ui->rbcopyout7, ui->rbcopyout8},
                 {ui->rbcopyout11, ui->rbcopyout21, ui->rbcopyout31, ui->rbcopyout41, ui->rbcopyout51,
                  ui->rbcopyout61, ui->rbcopyout71, ui->rbcopyout81},
                 8,
                 0x10};
    // Source 1 on each side: destination 2 is checked and destination 1 disabled. setChecked does
    // not emit clicked, so the source checks below leave this as it is.
    updatecopyradiobtns(1);
    updatecopyradiooutbtns(1);
    ui->rbcopya->setChecked(true);
    ui->rbcopyout1->setChecked(true);

    // A source click applies the destination rule for that source.
    for (Side *side : {&m_inputs, &m_outputs}) {
        for (int i = 0; i < side->sources.size(); ++i) {
            QRadioButton *source = side->sources[i];
            connect(source, &QRadioButton::clicked, this, [side, source, i] {
                if (source->isChecked())
                    offerDestination(*side, i + 1);
            });
        }
    }
}

DialogCopy::~DialogCopy()
{
    delete ui;
}

void DialogCopy::setModelChannels(unsigned char modelCode)
{
    const ModelChannels shown = modelChannels(modelCode);
    m_inputs.shown = shown.inputs;
    m_outputs.shown = shown.outputs;
    for (Side *side : {&m_inputs, &m_outputs}) {
        for (int i = 0; i < side->sources.size(); ++i) {
            side->sources[i]->setVisible(i < side->shown);
            side->destinations[i]->setVisible(i < side->shown);
        }
        // Reapplies the rule for the checked source, so a destination hidden on a smaller model is
        // moved off; e.g. 4 outputs shown with source 4 checks destination 1.
        offerDestination(*side, checkedIndex(side->sources) + 1);
    }
}

void DialogCopy::offerDestination(Side &side, int n)
{
    if (n < 1 || n > side.destinations.size())
        return;
    // Checks the next visible channel and disables only the source's own destination; e.g. source
    // 2 with 2 inputs shown checks destination 1.
    side.destinations[nextCopyDestination(n, side.shown) - 1]->setChecked(true);
    for (int i = 0; i < side.destinations.size(); ++i)
        side.destinations[i]->setEnabled(i != n - 1);
}

void DialogCopy::updatecopyradiobtns(int n)
{
    offerDestination(m_inputs, n);
}

void DialogCopy::updatecopyradiooutbtns(int n)
{
    offerDestination(m_outputs, n);
}

int DialogCopy::checkedIndex(const QList<QRadioButton *> &buttons)
{
    for (int i = 0; i < buttons.size(); ++i) {
        if (buttons[i]->isChecked())
            return i;
    }
    // With no button checked, the first channel is used.
    return 0;
}

void DialogCopy::on_inputcopy_clicked()
{
    copy(m_inputs);
}

void DialogCopy::on_inputcopy_2_clicked()
{
    copy(m_outputs);
}

void DialogCopy::copy(const Side &side)
{
    const int source = side.firstCode + checkedIndex(side.sources);
    const int target = side.firstCode + checkedIndex(side.destinations);
    applyChange(CMD_COPY_CHANNEL, [source, target] { sendCopyChannel(source, target); });
}

void DialogCopy::on_pushButton_clicked()
{
    close();
}
