#include "DialogLink.h"

#include "ui_DialogLink.h"

#include "ChannelGroups.h"
#include "Commands.h"

#include <QRadioButton>

namespace {

// The processor may take a while to regroup its channels: four tries of five seconds.
constexpr ChannelChangeDialog::Pacing linkPacing{{100, 5000, 4}, 1, 21, 3, linkReadBack};

// The masks of one side from the row checked in each channel's column.
template <std::size_t N>
QVector<quint8> masksOf(const std::array<std::array<QRadioButton *, N>, N> &grid)
{
    QVector<int> rows(static_cast<int>(N), -1);
    for (std::size_t c = 0; c < N; ++c) {
        for (std::size_t r = 0; r < N && rows[int(c)] < 0; ++r) {
            if (grid[r][c]->isChecked())
                rows[int(c)] = int(r);
        }
    }
    return linkMasksFromRows(rows);
}

} // namespace

DialogLink::DialogLink(QWidget *parent)
    : ChannelChangeDialog(parent, QStringLiteral("Set Link Info..."), linkPacing)
    , ui(new Ui::DialogLink)
{
    ui->setupUi(this);
    for (int r = 0; r < inputCount; ++r) {
        for (int c = 0; c < inputCount; ++c) {
            const QString name = QStringLiteral("rblink%1%2").arg(QChar(u'a' + c)).arg(r + 1);
            inputGrid[r][c] = findChild<QRadioButton *>(name);
        }
    }
    for (int r = 0; r < outputCount; ++r) {
        for (int c = 0; c < outputCount; ++c)
            outputGrid[r][c] = findChild<QRadioButton *>(QStringLiteral("rblinko%1%2").arg(c + 1).arg(r + 1));
    }
    // Every channel starts in a group of its own.
    for (int c = 0; c < inputCount; ++c)
        inputGrid[c][c]->setChecked(true);
    for (int c = 0; c < outputCount; ++c)
        outputGrid[c][c]->setChecked(true);
}

DialogLink::~DialogLink()
{
    delete ui;
}

void DialogLink::showLinks(unsigned char modelCode)
{
    const DeviceRecord &record = currentRecord();
    const QVector<int> inputRows = linkRowsFromMasks(record.linkMask, inputCount);
    const QVector<int> outputRows = linkRowsFromMasks(record.linkMask + inputCount, outputCount);
    for (int c = 0; c < inputCount; ++c)
        inputGrid[inputRows[c]][c]->setChecked(true);
    for (int c = 0; c < outputCount; ++c)
        outputGrid[outputRows[c]][c]->setChecked(true);

    // A model without a channel has no use for its column nor for the row of its own group.
    const ModelChannels shown = modelChannels(modelCode);
    const QList<QLabel *> inputHeadings{ui->label_22, ui->label_23, ui->label_24, ui->label_25};
    const QList<QLabel *> inputRowHeadings{ui->label_26, ui->label_27, ui->label_28, ui->label_29};
    for (int i = 0; i < inputCount; ++i) {
        inputHeadings[i]->setVisible(i < shown.inputs);
        inputRowHeadings[i]->setVisible(i < shown.inputs);
        for (int k = 0; k < inputCount; ++k)
            inputGrid[i][k]->setVisible(i < shown.inputs && k < shown.inputs);
    }
    const QList<QLabel *> outputHeadings{ui->label_30, ui->label_31, ui->label_32, ui->label_33,
                                         ui->label_34, ui->label_35, ui->label_36, ui->label_37};
    const QList<QLabel *> outputRowHeadings{ui->label_40, ui->label_41, ui->label_38, ui->label_39,
                                            ui->label_44, ui->label_45, ui->label_42, ui->label_43};
    for (int i = 0; i < outputCount; ++i) {
        outputHeadings[i]->setVisible(i < shown.outputs);
        outputRowHeadings[i]->setVisible(i < shown.outputs);
        for (int k = 0; k < outputCount; ++k)
            outputGrid[i][k]->setVisible(i < shown.outputs && k < shown.outputs);
    }
}

void DialogLink::on_pushButton_clicked()
{
    close();
}

void DialogLink::on_pushButton_2_clicked()
{
    // The channels the model lacks are sent as the grid holds them, like the others.
    const QString masks = linkMasksHex(masksOf(inputGrid), masksOf(outputGrid));
    applyChange(CMD_LINK, [masks] { sendLinkMasks(masks); });
}
