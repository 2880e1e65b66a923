#pragma once

#include <QWidget>

class QPushButton;

// The device list: a column of thirteen slot buttons at the left edge of the main window. Each
// shows the label of one slot of AppState; clicking one selects its device.
class FormChTool : public QWidget
{
    Q_OBJECT

public:
    static constexpr int slotCount = 13;

    explicit FormChTool(QWidget *parent = nullptr);

    QPushButton *slotButton(int slot) const { return m_buttons[slot]; }

    // While held (the views are being refreshed), a slot chosen is remembered instead of selected;
    // releasing selects the last one chosen meanwhile.
    void holdSelection(bool hold);

signals:
    // A slot was selected: AppState::modelCode, deviceId and selectedSlot name its device.
    void startgui();

public slots:
    // Redraws the list; 1..13 then selects slot n - 1, any other value only redraws.
    void refreshguibtns(int n);
    void setbuttonEn(int enabled);

private:
    void selectSlot(int slot);
    void refreshSlotButton(int slot);
    void updateEnabled();

    QPushButton *m_buttons[slotCount] = {};
    bool m_enabled = true;
    bool m_selectionHeld = false;
    int m_heldSlot = -1;
};
