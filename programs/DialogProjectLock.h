#pragma once

#include <QDialog>

#include <optional>

struct LockRequest;

namespace Ui {
class DialogProjectLock;
}

// Sets or lifts the processor's project lock, with a password the processor keeps and checks and
// the restart count it stores. After an accepted change it closes; the connect that follows
// brings the new project lock and count into the record.
class DialogProjectLock : public QDialog
{
    Q_OBJECT

public:
    explicit DialogProjectLock(QWidget *parent = nullptr);
    ~DialogProjectLock() override;

    // Offers UnLock while the project is locked, Lock otherwise, and shows the restart count.
    void showLockState();

    // One modal run from `opener`; the dialog, and with it the typed password, is gone afterwards.
    static void runFor(QWidget *opener);

public slots:
    void on_pushButton_clicked();
    void on_pushButton_3_clicked();
    void on_pushButton_2_clicked();

private:
    std::optional<int> restartCount() const;
    // Runs a lock or unlock (mode 1 or 0) with the typed count; a count out of range is refused
    // before anything is asked or sent.
    void request(const LockRequest &lockOrUnlock, int mode);

    Ui::DialogProjectLock *ui;
};
