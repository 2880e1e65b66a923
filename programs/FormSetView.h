#pragma once

#include "ProgramTransfer.h"
#include "ReplyWait.h"

#include <QProgressDialog>
#include <QWidget>

namespace Ui {
class FormSetView;
}

class OperationProgress;
class QPushButton;
class QSaveFile;

// The settings view: the current device's identity and connection, its program manager, program
// files on the PC, the boot logo, and the buttons that open the copy, link and lock dialogs.
// Every device operation here holds DeviceBusy while it waits for the processor.
class FormSetView : public QWidget
{
    Q_OBJECT

public:
    explicit FormSetView(QWidget *parent = nullptr);
    ~FormSetView() override;

    // The program of the selected table row: 1..30 on the user tab, 31..40 on the preset tab.
    int selectedProgramNumber() const;

    // Refresh of the program names, skipped while the list is loaded: run when the user opens the
    // view. Not a slot, so that connecting the form's buttons by name does not look for a button
    // "btn_ref1"; the main window and the tool bar connect to it directly.
    void on_btn_ref1_clicked();

signals:
    void updataallviews();
    // Connect pressed for a record that does not hold the processor's live settings (never read,
    // read over a link since closed, or replaced on the processor since): the connect reads them,
    // as the tool bar's does.
    void connectAndLoad();
    // An operation failed and ended the current record's connection: the window shows it ended
    // before the operation's box comes.
    void connectionEnded();

public slots:
    void refreshdata();
    void refreshprogram();
    void refreshsaveedprogram(int index);
    void on_btnconnect_clicked();
    void on_btn_ref_clicked();
    void on_btnloadcurdata_clicked();
    void on_btn_loadprogram_clicked();
    void on_btnloadcurdata_2_clicked();
    void on_pushButton1_clicked();
    void on_pushButton_21_clicked();
    void on_btnloadcurdata_3_clicked();
    void on_btnloadFromPc_clicked();
    void on_btndelete_clicked();
    void on_btnreset_clicked();
    void on_pushButton_31_clicked();
    void on_pushButton_41_clicked();
    void on_pushButton_51_clicked();
    void on_pushButton_61_clicked();
    void on_btnloadcurdata_4_clicked();
    void on_btnloadcurdata_5_clicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void setupTables();
    void updateProgramButtons();
    void clearDeviceInfo();
    void setOperationsEnabled(bool enabled);
    QList<QPushButton *> programButtons() const;
    // The project-lock button and the restart count, hidden until F12.
    QWidgetList projectLockRow() const;

    void refreshProgramList(bool onlyWhenNotLoaded);
    // A failed operation's box, the connection ended first where the values are in doubt.
    void reportFailure(const QString &title, const QString &text);
    // Every program name into the program table, then the tables redrawn and `shown` finished;
    // false, after saying so, when a name never came.
    bool readAllProgramNames(OperationProgress &shown, const std::function<int(int)> &valueAfterName, int pauseMs);
    void loadLiveData();
    void readLiveSettingsBack();
    // A save, delete or write of program n whose answer never came may still have been carried
    // out, in part or whole: its name and exists flag are read again and the list redrawn, so the
    // list shows what the processor holds before the failure box. A read that fails leaves the row.
    void readProgramRowBack(int n, int preWaitMs);
    // The file the user picks, read whole when it has exactly `size` bytes; false, after saying why
    // when something was picked, otherwise.
    bool readChosenFile(const QString &filter, qint64 size, QByteArray *content);
    // `file` named by the user (with `extension` when the name has none) and opened; false, after
    // saying why when a name was given, otherwise.
    bool chooseFileToWrite(QSaveFile &file, const QString &startName, const QString &filter,
                           const QString &extension);
    void commitFile(QSaveFile &file);
    // Writes the transfer image as user program n; false, after saying so, when the write failed.
    bool writeTransferImage(int n, ProgramTransfer::Batch batch, const QString &label);

    QProgressDialog m_progress;
    ReplyWait m_wait;
    ProgramTransfer m_transfer{m_wait, m_progress};
    bool m_logoGroupShown = false;
    Ui::FormSetView *ui;
};
