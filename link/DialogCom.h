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

    // Re-reads the port names and sets the port settings again.
    void refreshPortList();

public slots:
    void refreshcomdlg();
    void on_m_btn_open_clicked();
    void on_m_btn_close_clicked();
    void on_pushButton_clicked();

private:
    MySerialPort *probePort = nullptr;
    Ui::DialogCom *ui;
};

extern DialogCom *dialogCom;
