#include "FormChTool.h"

#include "AppState.h"
#include "DeviceBusy.h"
#include "DeviceSlots.h"
#include "SendThrottle.h"

#include <QFont>
#include <QPushButton>

#include <utility>

namespace {

const char *const buttonNames[FormChTool::slotCount] = {
    "btnleftkr8",   "btnleftkr6",   "btnleftkr6_2", "btnleftkr8_2", "btnleftkr8_3",
    "btnleftkr8_4", "btnleftkr8_5", "btnleftkr8_6", "btnleftkr8_7", "btnleftkr8_8",
    "btnleftkr8_9", "btnleftkr8_10", "btnleftkr8_11",
};

// The column fits the panel below the menu strip and the tool bar.
int buttonY(int slot)
{
    return 6 + 46 * slot;
}

} // namespace

FormChTool::FormChTool(QWidget *parent)
    : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("FormChTool"));
    resize(85, 610);
    setWindowTitle(QStringLiteral("Form"));

    auto *holder = new QWidget(this);
    holder->setObjectName(QStringLiteral("widget"));
    holder->setGeometry(0, 0, 85, 610);

    QFont font;
    // Where SimSun is missing, a narrow face keeps the label inside the button.
    font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("Liberation Sans Narrow")});
    font.setPointSize(10);
    font.setWeight(QFont::Bold);
    for (int i = 0; i < slotCount; ++i) {
        auto *button = new QPushButton(holder);
        button->setObjectName(QLatin1String(buttonNames[i]));
        button->setGeometry(3, buttonY(i), 79, 34);
        button->setFont(font);
        button->setFocusPolicy(Qt::ClickFocus);
        button->setCheckable(true);
        button->setAutoExclusive(true);
        button->hide();
        connect(button, &QPushButton::clicked, this, [this, i] { selectSlot(i); });
        m_buttons[i] = button;
    }
    m_buttons[0]->setStyleSheet(QStringLiteral("color: rgb(0, 255, 0);"));

    for (int i = 0; i < slotCount; ++i) {
        appState->slotUsed[i] = 0;
        appState->slotFound[i] = 0;
    }

    // The selection may not change while an operation waits for the processor.
    connect(DeviceBusy::instance(), &DeviceBusy::busyChanged, this, &FormChTool::updateEnabled);
}

void FormChTool::refreshguibtns(int n)
{
    for (QPushButton *button : m_buttons)
        button->hide();
    for (int i = 0; i < slotCount; ++i)
        if (appState->slotUsed[i])
            refreshSlotButton(i);
    if (n >= 1 && n <= slotCount) {
        m_buttons[n - 1]->setChecked(true);
        selectSlot(n - 1);
    }
}

void FormChTool::refreshSlotButton(int slot)
{
    QPushButton *button = m_buttons[slot];
    // Style sheets take colour functions in lower case only: "RGB(" is dropped, text turns black.
    // On the dark slot keys a deep blue would hardly show: a slot not found is a light blue.
    if (appState->slotOnline[slot])
        button->setStyleSheet(QStringLiteral("color: rgb(0, 255, 0);"));
    else if (appState->slotFound[slot])
        button->setStyleSheet(QStringLiteral("color: rgb(0, 200, 200);"));
    else
        button->setStyleSheet(QStringLiteral("color: rgb(140, 140, 255);"));
    button->setText(appState->slotLabel[slot]);
    button->show();
}

void FormChTool::setbuttonEn(int enabled)
{
    m_enabled = enabled != 0;
    updateEnabled();
}

void FormChTool::updateEnabled()
{
    const bool enabled = m_enabled && !DeviceBusy::isBusy();
    for (QPushButton *button : m_buttons)
        button->setEnabled(enabled);
}

void FormChTool::holdSelection(bool hold)
{
    m_selectionHeld = hold;
    if (!hold && m_heldSlot >= 0)
        selectSlot(std::exchange(m_heldSlot, -1));
}

void FormChTool::selectSlot(int slot)
{
    if (DeviceBusy::isBusy())
        return;
    if (m_selectionHeld) {
        m_heldSlot = slot;
        return;
    }
    const QString label = m_buttons[slot]->text();
    quint8 modelCode = 0;
    quint8 deviceId = 0;
    if (parseDeviceLabel(label, &modelCode, &deviceId)) {
        // Edits still waiting in an editor's throttle belong to the device being left: send them
        // while the requests are still addressed to it.
        SendThrottle::flushAll();
        appState->modelCode = modelCode;
        appState->peqEditChannel = fitEditChannel(appState->peqEditChannel, modelCode);
        appState->geqEditChannel = fitEditChannel(appState->geqEditChannel, modelCode);
        appState->deviceId = deviceId;
    }
    appState->selectedSlot = quint8(slot);
    emit startgui();
}
