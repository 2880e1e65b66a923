#pragma once

#include <QDialog>

class MySerialPort;
namespace Ui { class DialogCom; }

// The serial settings dialog: shows the port in use, keeps the machine's port names in the port
// list and fixes the port settings. Its "Find com" probes with a port of its own, which never
// touches the link in use.
class DialogCom : public QDialog
{
    Q_OBJECT

public:
    explicit DialogCom(QWidget *parent = nullptr);
    ~DialogCom() override;

public slots:
    void refreshcomdlg();
    void on_m_btn_open_clicked();
    void on_m_btn_close_clicked();
    void on_pushButton_clicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The port list, the current port and the fixed settings as they stand.
    void showPorts();

    MySerialPort *probePort = nullptr;
    Ui::DialogCom *ui;
};

extern DialogCom *dialogCom;
