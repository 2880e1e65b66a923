#pragma once

#include <QDialog>

class QRadioButton;

namespace Ui {
class DialogDeviceLock;
}

// Sets the processor's device lock in one of four types, or lifts it, with a password the
// processor keeps and checks. After an accepted change it closes; the connect that follows brings
// the new lock state into the record and the views.
class DialogDeviceLock : public QDialog
{
    Q_OBJECT

public:
    explicit DialogDeviceLock(QWidget *parent = nullptr);
    ~DialogDeviceLock() override;

    // Offers UnLock with the lock type checked while locked, Lock otherwise.
    void showLockState();

    // One modal run from `opener`; the dialog, and with it the typed password, is gone afterwards.
    static void runFor(QWidget *opener);

public slots:
    void on_pushButton_3_clicked();
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();

private:
    QList<QRadioButton *> lockTypeButtons() const;

    Ui::DialogDeviceLock *ui;
};
