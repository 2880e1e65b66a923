#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class FormToolButton;
}

// The main window's tool bar: connect, views, link, copy, lock and serial settings.
class FormToolButton : public QWidget
{
    Q_OBJECT

public:
    explicit FormToolButton(QWidget *parent = nullptr);
    ~FormToolButton() override;

    // Shows the connect or disconnect picture for the current device.
    void updateConnectButton();

signals:
    void connectcom();
    void updataallviews();
    void refprogram();
    void sChangeButtonview(int index);
    // Relayed from the link and copy dialogs: a failed change ended the connection.
    void connectionEnded();

public slots:
    void on_btnOpen_clicked();
    void on_btnHelp_clicked();
    void on_btnSet_clicked();
    void on_btnExcel_clicked();
    void on_btnDownload_clicked();
    void on_btnSave_clicked();
    void on_btnLock_clicked();

private:
    void setDeviceButtonsEnabled(bool enabled);

    std::unique_ptr<Ui::FormToolButton> ui;
};
