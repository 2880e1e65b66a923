#pragma once

#include "DeviceSlots.h"

#include <QMainWindow>
#include <functional>
#include <memory>

namespace Ui {
class MainWindow;
}
class DialogAbout;
class LinkControl;
class QAction;
class QMenu;
class QPushButton;
class QTimer;
struct DeviceRecord;

// The application's one window: menus, device list, tool bar, status, and the document area in
// which the seven views live as frameless sub-windows. It builds every view (when the first
// device is shown or a view is first asked for) and makes every connection between the views,
// the controller and itself, so no view knows another.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Shows the current device's connection in the status label, the link indicator and the
    // tool bar's connect button.
    void updateLinkStatus();

    LinkControl *linkControl() const { return m_link; }
    // The About box, built the first time it is asked for.
    DialogAbout *aboutDialog();

signals:
    void updatemainview(int model);
    void updategainview(int model);
    void updatedelayview(int model);
    void updategeqview(int model);
    void updatepeqview(int model);
    void updatelimitview(int model);
    void updateguibtns(int n);
    void updatesetview();
    void updatebuttonEn(int enabled);
    void refprogram();
    void updatemainlock();
    void updategainlock();
    void updatedelaylock();
    void updategeqlock();
    void updatelimitlock();
    void updatepeqlock();
    // The current record's mutes changed on the processor: every key that draws a channel's mute
    // draws them again. Views not built yet draw the record's mutes when they are.
    void updatemutes();
    void readconnectsetting();

public slots:
    void setButtonView(int index);

    // Device list
    void ClearAllDevice();
    void DeleteSelect();
    void addnewbtns();
    void addnewbtnskr6();
    void addnewbtnskr4();
    void addautofind(quint8 modelCode, quint8 deviceId);
    void findcomok(quint8 modelCode, quint8 deviceId);

    // Search, connect and load
    void startgui();
    void finddevice();
    void connectdevice();
    // The settings view's Connect for a record that does not hold the processor's live settings:
    // connected and read as the tool bar connects, the settings view left in front.
    void connectFromSetView();
    // The current record's connection has ended: the status, its slot in the device list, the
    // settings view and the lock overlays show it offline.
    void showConnectionEnded();
    void connectok(const QString &text);

    // Replies stored into the current record
    void readprogramname(const QString &text);
    void loadcurprogramdata(const QString &text);
    void writeok(const QString &text);
    void muterevok(const QString &text);
    void loadcurprogramisready();
    void loadcopy();
    void loadname();
    void loadcurprogram1to25isokflag();
    void loadwritecurprogram1to25isokflag();
    void lockreturn(bool accepted);
    void logreturn();

    // View buttons, connected by name
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();
    void on_pushButton_3_clicked();
    void on_pushButton_4_clicked();
    void on_pushButton_5_clicked();
    void on_pushButton_6_clicked();
    void on_pushButton_7_clicked();

    void setabout();
    void sethelp();
    void Time_set();

private:
    void buildMenus();
    void ensureViewsBuilt();
    void connectViews();
    void addViewWindows();
    void resetEditorState();
    void addDeviceByHand(quint8 modelCode);
    // Closes the views after Delete or Clear ALL; with no processor left the window is as at
    // start: view buttons disabled, the overview in front.
    void afterSlotsRemoved();
    void setViewButtonsEnabled(bool enabled);
    void emitLockSignals();
    // Connects the selected device, brings the overview forward if asked and loads its live
    // settings, then reads the program list if the settings view is in front; disconnects it when
    // it is connected.
    void connectSelected(bool overviewAfterConnect);
    // connectSelected without the list: true when it connected and went on to load.
    bool connectOrDisconnect(bool overviewAfterConnect);
    void loadOnlineData(const std::function<DeviceRecord *()> &current);
    // The selected device's record made current and every view refreshed from it.
    void refreshViews();
    QPushButton *viewButton(int index) const;
    // The view buttons name the view in front, however it came there or stayed there.
    void checkFrontViewButton();

    Ui::MainWindow *ui;
    std::unique_ptr<DeviceRecord> m_placeholder;
    DeviceSlots m_slots;
    LinkControl *m_link = nullptr;
    QTimer *m_startTimer = nullptr;
    QMenu *m_fileMenu = nullptr;
    QMenu *m_deviceMenu = nullptr;
    QMenu *m_helpMenu = nullptr;
    bool m_refreshing = false;
    bool m_refreshAgain = false;
};
