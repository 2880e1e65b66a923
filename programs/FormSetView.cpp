/*
 * Shows the current DeviceRecord's identity and connection state, lists its user and preset
 * program names in two tables, and runs the program, file and boot-logo operations through
 * m_transfer. Each operation first returns if DeviceBusy::isBusy(), then keeps a DeviceBusy::Hold
 * for as long as it talks to the processor; the busyChanged connection made in the constructor
 * disables the operation buttons meanwhile. Failures end in reportFailure or a message box. After
 * a save, delete or write whose answer never came, the affected row is read back, so the tables
 * show what the processor holds. Program files are written through QSaveFile and committed only
 * after every device read has succeeded.
 */
#include "FormSetView.h"

#include "ui_FormSetView.h"

#include "AppState.h"
#include "BusyCursor.h"
#include "Commands.h"
#include "DeviceBusy.h"
#include "DeviceRecord.h"
#include "DialogCopy.h"
#include "DialogDeviceLock.h"
#include "DialogInputStr.h"
#include "DialogLink.h"
#include "DialogProjectLock.h"
#include "FileDialogs.h"
#include "HexText.h"
#include "LogoBitmap.h"
#include "MessageBoxes.h"
#include "Models.h"
#include "OperationFailure.h"
#include "OperationProgress.h"
#include "ProgramFiles.h"
#include "ProgramNames.h"
#include "ProgramNumbers.h"
#include "ReplyWindow.h"
#include "WaitMs.h"

#include <QCloseEvent>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QSaveFile>

namespace {

const QString tryAgain = QStringLiteral("Please Try Again");

// QTableWidget::setItem takes ownership of the new item and deletes any item already in that cell,
// so redrawing a row again and again does not leak.
void setCell(QTableWidget *table, int row, int column, const QString &text)
{
    table->setItem(row, column, new QTableWidgetItem(text));
}

// Native separators put the path in the platform's own form, for example with backslashes on
// Windows; cannotRead below does the same.
QString cannotWrite(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot write file %1: %2.").arg(QDir::toNativeSeparators(path), reason);
}

QString cannotRead(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot read file %1: %2.").arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

FormSetView::FormSetView(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::FormSetView)
{
    // setupUi must run first: every later step goes through ui.
    ui->setupUi(this);
    clearDeviceInfo();
    setupTables();
    prepareProgressDialog(m_progress);
    ui->Editdata->setText(QStringLiteral("PC Init Data"));
    ui->Editname1->setText(QStringLiteral("program"));

    // Hidden until needed: the logo write button appears once a picture has been read, the program
    // buttons appear through updateProgramButtons, the project-lock row appears on F12, and
    // groupBox_5 appears with Ctrl+L.
    ui->pushButton_61->hide();
    ui->btnloadcurdata->hide();
    for (QPushButton *button : programButtons())
        button->hide();
    for (QWidget *widget : projectLockRow())
        widget->hide();
    ui->groupBox_5->hide();

    // Because the lambda's context object is this, the connection ends when the form is destroyed.
    connect(DeviceBusy::instance(), &DeviceBusy::busyChanged, this,
            [this](bool busy) { setOperationsEnabled(!busy); });
}

FormSetView::~FormSetView()
{
    delete ui;
}

void FormSetView::setupTables()
{
    // selectedProgramNumber treats tab index 0 as the user tab, so the view starts there.
    ui->tabWidget->setCurrentIndex(0);
    // A minimum section size of 1 lets column 1, which holds the program number, be narrowed to
    // one pixel below; refreshprogram still fills it.
    for (QTableWidget *table : {ui->progwidget, ui->effectwidget})
        table->horizontalHeader()->setMinimumSectionSize(1);
    const int userWidths[] = {25, 1, 45, 170};
    for (int c = 0; c < 4; ++c)
        ui->progwidget->setColumnWidth(c, userWidths[c]);
    const int presetWidths[] = {25, 1, 190};
    for (int c = 0; c < 3; ++c)
        ui->effectwidget->setColumnWidth(c, presetWidths[c]);

    // Every cell gets an item up front, so the tables have content before any device is read. The
    // preset table numbers its rows from 1 as well.
    for (int row = 0; row < userPrograms; ++row) {
        setCell(ui->progwidget, row, 0, QString::number(row + 1));
        setCell(ui->progwidget, row, 1, QString());
        setCell(ui->progwidget, row, 2, QString());
    }
    for (int row = 0; row < allPrograms - userPrograms; ++row) {
        setCell(ui->effectwidget, row, 0, QString::number(row + 1));
        setCell(ui->effectwidget, row, 1, QString());
    }
    // Selecting row 0 means currentRow() starts at 0 rather than -1.
    ui->progwidget->selectRow(0);
    ui->effectwidget->selectRow(0);
}

QList<QPushButton *> FormSetView::programButtons() const
{
    return {ui->btn_loadprogram, ui->btnloadcurdata_2, ui->btndelete, ui->btnreset,
            ui->btnloadcurdata_3, ui->btnloadFromPc, ui->btnloadcurdata_4, ui->btnloadcurdata_5};
}

QWidgetList FormSetView::projectLockRow() const
{
    return {ui->label_2, ui->pushButton_41, ui->label_15, ui->Editsettimes};
}

void FormSetView::setOperationsEnabled(bool enabled)
{
    for (QPushButton *button : programButtons())
        button->setEnabled(enabled);
    for (QPushButton *button : {ui->btnconnect, ui->btn_ref, ui->pushButton1, ui->pushButton_21, ui->pushButton_31,
                                ui->pushButton_41, ui->pushButton_51, ui->pushButton_61})
        button->setEnabled(enabled);
}

int FormSetView::selectedProgramNumber() const
{
    // qMax turns a missing selection (-1) into row 0. For example, row 4 on the user tab gives
    // program 5, and row 2 on the preset tab gives userPrograms + 3.
    if (ui->tabWidget->currentIndex() == 0)
        return qMax(ui->progwidget->currentRow(), 0) + 1;
    return qMax(ui->effectwidget->currentRow(), 0) + userPrograms + 1;
}

// ---- Device information ----

void FormSetView::refreshdata()
{
    // The tables and button visibility are refreshed first. clearDeviceInfo then blanks the type,
    // id, program and status fields before they are filled again from the record.
    refreshprogram();
    updateProgramButtons();
    DeviceRecord &record = currentRecord();
    ui->Editname1->setText(record.programName());
    clearDeviceInfo();
    ui->Editsettype->setText(modelText(record.modelCode));
    ui->Editsetid->setText(hexByte(record.deviceId));

    if (record.connected) {
        ui->Editsetstatus->setText(QStringLiteral("Connecting..."));
        ui->btnconnect->setText(QStringLiteral("Disconnect"));
        // Any nonzero lockState counts as locked, but only a projectLocked of exactly 1 does; the
        // button names the action a press would take.
        ui->pushButton_31->setText(record.lockState != 0 ? QStringLiteral("UNLOCK") : QStringLiteral("LOCK"));
        ui->pushButton_41->setText(record.projectLocked == 1 ? QStringLiteral("UNLOCK") : QStringLiteral("LOCK"));
        ui->Editsettimes->setText(QString::number(record.restartCount));
        ui->Editsetproid->setText(QString::number(record.currentProgram));
        // Settings not read over this link, or replaced on the processor since, are not this
        // processor's until they are read.
        ui->Editdata->setText(record.holdsProcessorValues() ? QStringLiteral("Online Data")
                                                            : QStringLiteral("PC Init Data"));
    } else {
        // A disconnected record has its dataSource reset, not just the label.
        record.dataSource = QStringLiteral("PC Init Data");
        ui->Editdata->setText(record.dataSource);
        ui->Editsetstatus->setText(QStringLiteral("Disconnect"));
        ui->btnconnect->setText(QStringLiteral("Connect"));
        ui->Editsetproid->clear();
    }
}

void FormSetView::updateProgramButtons()
{
    const DeviceRecord &record = currentRecord();
    // The program buttons are shown only for a connected, unlocked record.
    const bool usable = record.connected && record.lockState == 0;
    for (QPushButton *button : programButtons())
        button->setVisible(usable);
}

void FormSetView::clearDeviceInfo()
{
    ui->Editsettype->clear();
    ui->Editsetid->clear();
    ui->Editsetproid->clear();
    ui->Editsetstatus->setText(QStringLiteral("disconnect"));
}

void FormSetView::on_btnconnect_clicked()
{
    if (DeviceBusy::isBusy())
        return;
    // The action is chosen by the button's own text, which refreshdata sets from record.connected.
    // Any text other than these two exact strings makes the press do nothing.
    const QString text = ui->btnconnect->text();
    if (text == QLatin1String("Connect")) {
        if (currentRecord().holdsProcessorValues())
            sendConnectUnwaited();
        else
            emit connectAndLoad();
    } else if (text == QLatin1String("Disconnect")) {
        // Clearing the flag makes the next on_btn_ref1_clicked read the names again, rather than
        // skip them.
        currentRecord().programListLoaded = 0;
        sendDisconnect();
    }
}

// ---- Dialogs of the copy, link and lock buttons ----
// The channel copy, channel link, device lock and project lock dialogs open from these slots.

void FormSetView::on_pushButton1_clicked()
{
    const DeviceRecord &record = currentRecord();
    // Copying and linking need a connected, unlocked device. The two lock dialogs below need only
    // a connection, so that a locked device can still be unlocked.
    if (DeviceBusy::isBusy() || !record.connected || record.lockState != 0)
        return;
    DialogCopy::runFor(this);
}

void FormSetView::on_pushButton_21_clicked()
{
    const DeviceRecord &record = currentRecord();
    if (DeviceBusy::isBusy() || !record.connected || record.lockState != 0)
        return;
    DialogLink::runFor(this);
}

void FormSetView::on_pushButton_31_clicked()
{
    if (DeviceBusy::isBusy() || !currentRecord().connected)
        return;
    DialogDeviceLock::runFor(this);
}

void FormSetView::on_pushButton_41_clicked()
{
    if (DeviceBusy::isBusy() || !currentRecord().connected)
        return;
    DialogProjectLock::runFor(this);
}

// ---- Keys and closing ----

void FormSetView::keyPressEvent(QKeyEvent *event)
{
    // Nothing in this view hides the project-lock row again once F12 has shown it.
    if (event->key() == Qt::Key_F12) {
        for (QWidget *widget : projectLockRow())
            widget->show();
    }
    // The modifiers are compared with ==, so Ctrl+Shift+L does not toggle. groupBox_5 is set from
    // the flag on every key press.
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_L)
        m_logoGroupShown = !m_logoGroupShown;
    ui->groupBox_5->setVisible(m_logoGroupShown);
}

void FormSetView::closeEvent(QCloseEvent *event)
{
    // The close is ignored, so the form survives. Its sub-window is hidden, and the main view is
    // maximized again when maximizeViews is set.
    if (appState->setSubWindow)
        appState->setSubWindow->hide();
    if (appState->maximizeViews && appState->mainSubWindow)
        appState->mainSubWindow->setWindowState(Qt::WindowMaximized);
    event->ignore();
}

// ---- Program manager ----

void FormSetView::refreshprogram()
{
    const DeviceRecord &record = currentRecord();
    for (int row = 0; row < userPrograms; ++row)
        refreshsaveedprogram(row);
    // Preset table row r shows programTable entry userPrograms + r: its number in column 1 and its
    // name in column 2.
    for (int row = 0; row < allPrograms - userPrograms; ++row) {
        const int entry = userPrograms + row;
        setCell(ui->effectwidget, row, 1, QString::number(record.programTable[entry].number));
        setCell(ui->effectwidget, row, 2, record.programNameAt(entry));
    }
}

void FormSetView::refreshsaveedprogram(int index)
{
    // Indexes outside the user range are ignored, so callers need not check them.
    if (index < 0 || index >= userPrograms)
        return;
    const DeviceRecord &record = currentRecord();
    const ProgramEntry &entry = record.programTable[index];
    setCell(ui->progwidget, index, 1, QString::number(entry.number));
    setCell(ui->progwidget, index, 2, entry.exists ? QStringLiteral("have") : QStringLiteral("no"));
    setCell(ui->progwidget, index, 3, record.programNameAt(index));
}

bool FormSetView::readAllProgramNames(OperationProgress &shown, const std::function<int(int)> &valueAfterName,
                                      int pauseMs)
{
    bool complete = true;
    // The loop stops at the first name that does not come. The bar then shows valueAfterName of
    // the last name read; with 2 * n, for example, the bar reads 20 after name 10.
    for (int n = 1; complete && n <= allPrograms; ++n) {
        complete = m_transfer.readProgramName(n, 100);
        if (complete)
            shown.setValue(valueAfterName(n));
    }
    if (complete)
        waitMs(pauseMs);
    // The tables are redrawn even after a failure, so the names read before it are shown.
    refreshprogram();
    shown.finish();
    if (!complete)
        reportFailure(QStringLiteral("Refresh Program Failed"), tryAgain);
    return complete;
}

void FormSetView::refreshProgramList(bool onlyWhenNotLoaded)
{
    if (DeviceBusy::isBusy())
        return;
    if (!currentRecord().connected) {
        MessageBoxes::critical(this, QStringLiteral("Refresh Program Failed"),
                               QStringLiteral("Can't Refresh Program List\nPlease Connect First"));
        return;
    }
    if (onlyWhenNotLoaded) {
        // When the view opens, focus is taken even if the list is already loaded and nothing is
        // read.
        setFocus();
        if (currentRecord().programListLoaded)
            return;
    }
    DeviceBusy::Hold hold;
    // The list belongs to the link it was read over: one lost before the read ends, even in its
    // last pause, leaves the list unmarked for the next link's connect to read again.
    const int link = appState->linkNumber;
    const QString title = QStringLiteral("Refresh Programs List");
    OperationProgress shown(m_progress, title, title, 0, OperationProgress::NormalCursor);
    // The list is marked loaded only if every name came, the record is still connected, and the
    // link number is unchanged since before the read.
    if (readAllProgramNames(shown, [](int n) { return 2 * n; }, 100) && currentRecord().connected
        && appState->linkNumber == link)
        currentRecord().programListLoaded = 1;
}

void FormSetView::reportFailure(const QString &title, const QString &text)
{
    // The callback lets the failure handling emit connectionEnded from this view.
    reportOperationFailure(this, &currentRecord(), title, text, [this] { emit connectionEnded(); });
}

void FormSetView::on_btn_ref_clicked()
{
    refreshProgramList(false);
}

void FormSetView::on_btn_ref1_clicked()
{
    refreshProgramList(true);
}

void FormSetView::loadLiveData()
{
    DeviceBusy::Hold hold;
    const QString title = QStringLiteral("Load Cur Data...");
    OperationProgress shown(m_progress, title, title, 1, OperationProgress::ShowBusyCursor);
    // On failure `shown` is finished before the box, so no progress dialog stays up behind it. On
    // success, updataallviews lets the other views show the values just read.
    if (!m_transfer.loadLiveData(shown, loadDataRead)) {
        shown.finish();
        reportFailure(QStringLiteral("Load Data Failed"), tryAgain);
        return;
    }
    emit updataallviews();
}

void FormSetView::on_btnloadcurdata_clicked()
{
    if (DeviceBusy::isBusy())
        return;
    loadLiveData();
}

void FormSetView::on_btn_loadprogram_clicked()
{
    if (DeviceBusy::isBusy())
        return;
    const int n = selectedProgramNumber();
    // The existence check also covers preset numbers, through programTable[n - 1].
    if (!currentRecord().programTable[n - 1].exists) {
        MessageBoxes::critical(this, QStringLiteral("Can't Load Program"), QStringLiteral("This Program Is Not Exist"));
        return;
    }
    DeviceBusy::Hold hold;
    {
        const QString title = QStringLiteral("ReCall Program...");
        OperationProgress shown(m_progress, title, title, 1, OperationProgress::ShowBusyCursor);
        m_transfer.waitForAck(CMD_RECALL_PROGRAM, &DeviceRecord::readyAck, [n] { sendRecallProgram(n); },
                              {100, 4000, 4}, [&shown](int attempt) { shown.setValue(35 + 5 * attempt); });
        shown.pace({{100, 90}, {100, OperationProgress::done}});
    }
    if (!currentRecord().readyAck) {
        reportFailure(QStringLiteral("This Program Load Failed"), QStringLiteral("please try again"));
        return;
    }
    // currentProgram changes only once the processor has acknowledged the recall.
    currentRecord().currentProgram = quint8(n);
    waitMs(50);
    loadLiveData();
}

void FormSetView::on_btnloadcurdata_2_clicked()
{
    if (DeviceBusy::isBusy())
        return;
    DeviceBusy::Hold hold;

    // The row is taken as it is on either tab: the dialog offers user programs only.
    const QTableWidget *table = ui->tabWidget->currentIndex() == 0 ? ui->progwidget : ui->effectwidget;
    const int row = qMax(table->currentRow(), 0);
    DialogInputStr dialog(this);
    dialog.setIdIndex(row);
    dialog.setName(currentRecord().programNameAt(row));
    dialog.exec();
    if (!dialog.wasAccepted())
        return;
    // The dialog's index is zero-based; adding one gives the program number that is sent.
    const int n = dialog.newIdIndex() + 1;
    const QString nameField = programNameField(dialog.newName());

    BusyCursor cursor;
    m_transfer.waitForAck(CMD_SAVE_PROGRAM, &DeviceRecord::copyAck, [n, nameField] { sendSaveProgram(n, nameField); },
                          {100, 3000, 4});
    waitMs(50);
    if (!currentRecord().copyAck) {
        // The row is read back before the cursor is restored and the box is shown, so the box
        // appears over a list that is already corrected.
        readProgramRowBack(n, 150);
        cursor.restore();
        MessageBoxes::critical(this, QStringLiteral("Save This Program Failed"), tryAgain);
        return;
    }
    // On success only program n's name is read again, not the whole list.
    m_transfer.readProgramName(n, 150);
    waitMs(100);
    refreshprogram();
}

void FormSetView::on_btndelete_clicked()
{
    if (DeviceBusy::isBusy())
        return;
    const int n = selectedProgramNumber();
    const QString cannotDelete = QStringLiteral("Can't Delete This Program");
    // The checks run in order: a preset number, then a missing program, then the running program,
    // and only then the confirmation. When disconnected, Editsetproid is empty and toInt gives 0,
    // which matches no program.
    if (n > userPrograms) {
        MessageBoxes::critical(this, QStringLiteral("Preset Program Cannot Delete "),
                               QStringLiteral("Preset Program Cannot Delete \nPlease Select Again"));
        return;
    }
    if (!currentRecord().programTable[n - 1].exists) {
        MessageBoxes::critical(this, cannotDelete, QStringLiteral("This Program Is Not Exist"));
        return;
    }
    if (n == ui->Editsetproid->text().toInt()) {
        MessageBoxes::critical(this, cannotDelete, QStringLiteral("This Program Is Running"));
        return;
    }
    if (!MessageBoxes::confirm(this, QStringLiteral("Delete"), QStringLiteral("Do you Delete this program?")))
        return;

    DeviceBusy::Hold hold;
    const QString title = QStringLiteral("Delete Program Waitting...");
    OperationProgress shown(m_progress, title, title, 1, OperationProgress::ShowBusyCursor);
    m_transfer.waitForAck(CMD_DELETE_PROGRAM, &DeviceRecord::readyAck, [n] { sendDeleteProgram(n); },
                          {100, 2000, 4}, [&shown](int attempt) { shown.setValue(36 + 3 * attempt); });
    shown.pace({{50, 55}});
    if (!currentRecord().readyAck) {
        readProgramRowBack(n, 120);
        shown.finish();
        MessageBoxes::critical(this, QStringLiteral("Delete Program Failed "), tryAgain);
        return;
    }
    // The bar jumps to 80 once the name has been read back.
    m_transfer.readProgramName(n, 120, [&shown](int) { shown.setValue(80); });
    waitMs(80);
    refreshprogram();
}

void FormSetView::on_btnreset_clicked()
{
    if (DeviceBusy::isBusy())
        return;
    if (!MessageBoxes::confirm(this, QStringLiteral("Reset Programes"), QStringLiteral("Do you Reset all programes?")))
        return;

    DeviceBusy::Hold hold;
    {
        const QString title = QStringLiteral("Reset Waitting...");
        OperationProgress shown(m_progress, title, title, 1, OperationProgress::ShowBusyCursor);
        // The reset gets the longest answer window in this view. The bar shows 45 after attempt 1,
        // then 55 at the end, where the name reads continue from it: name n shows n + 55.
        m_transfer.waitForAck(CMD_RESET_PROGRAMS, &DeviceRecord::readyAck, [] { sendResetPrograms(); },
                              {100, 15000, 4}, [&shown](int attempt) { shown.setValue(40 + 5 * attempt); });
        shown.setValue(55);
        if (!currentRecord().readyAck) {
            shown.finish();
            reportFailure(QStringLiteral("Reset Program Failed "), tryAgain);
            return;
        }
        // readAllProgramNames has already reported its failure, so this return skips loadLiveData
        // silently.
        if (!readAllProgramNames(shown, [](int n) { return n + 55; }, 50))
            return;
    }
    loadLiveData();
}

// ---- Program files ----

bool FormSetView::readChosenFile(const QString &filter, qint64 size, QByteArray *content)
{
    const QString path = FileDialogs::openFileName(this, QString(), filter, FileDialogs::Folder::ProgramFiles);
    // An empty path means the dialog was cancelled, and no box is shown.
    if (path.isEmpty())
        return false;
    QString error;
    switch (ProgramFiles::readExactFile(path, size, content, &error)) {
    case ProgramFiles::ReadResult::Ok:
        return true;
    case ProgramFiles::ReadResult::CannotOpen:
        MessageBoxes::warning(this, QStringLiteral("Read File"), cannotRead(path, error));
        return false;
    case ProgramFiles::ReadResult::NotIntact:
        MessageBoxes::critical(this, QStringLiteral("Load File Error "),
                               QStringLiteral("This File is not integrity \nPlease Select Again"));
        return false;
    }
    // Reached only for a result outside the listed values.
    return false;
}

// A file is saved through a temporary beside it and replaces the old one only when committed,
// after every read succeeded: a failure never destroys or truncates an existing file.
bool FormSetView::chooseFileToWrite(QSaveFile &file, const QString &startName, const QString &filter,
                                    const QString &extension)
{
    const QString path =
        FileDialogs::saveFileName(this, QStringLiteral("Save Program Collection File"), startName, filter, extension);
    if (path.isEmpty())
        return false;
    file.setFileName(path);
    // A QSaveFile opened for writing writes to a temporary file; the chosen path is touched only
    // at commit.
    if (file.open(QIODevice::WriteOnly))
        return true;
    MessageBoxes::warning(this, QStringLiteral("Write File"), cannotWrite(file.fileName(), file.errorString()));
    return false;
}

void FormSetView::commitFile(QSaveFile &file)
{
    // If the commit fails, the file that was already at the path stays as it was.
    if (!file.commit())
        MessageBoxes::warning(this, QStringLiteral("Write File"), cannotWrite(file.fileName(), file.errorString()));
}

void FormSetView::readLiveSettingsBack()
{
    // Program number 0 is read again after the collection save and load, each of which has read or
    // written every user program in turn.
    if (!m_transfer.readDeviceProgram(0))
        MessageBoxes::critical(this, QStringLiteral("Load Data Failed"), tryAgain);
}

void FormSetView::readProgramRowBack(int n, int preWaitMs)
{
    // The read is skipped when the connection has ended; the tables are redrawn either way.
    if (currentRecord().connected)
        m_transfer.readProgramName(n, preWaitMs);
    refreshprogram();
}

bool FormSetView::writeTransferImage(int n, ProgramTransfer::Batch batch, const QString &label)
{
    OperationProgress shown(m_progress, QStringLiteral("Write data..."), label, 1, OperationProgress::ShowBusyCursor);
    if (!m_transfer.writeProgram(n, batch, shown)) {
        // The row is read back and the progress finished before the box, as in the other failure
        // paths. On success the tables are redrawn from the record.
        readProgramRowBack(n, 100);
        shown.finish();
        MessageBoxes::critical(this, QStringLiteral("Download Program Failed "), tryAgain);
        return false;
    }
    refreshprogram();
    return true;
}

void FormSetView::on_btnloadcurdata_3_clicked()
{
    if (DeviceBusy::isBusy())
        return;
    const int n = selectedProgramNumber();
    if (!currentRecord().programTable[n - 1].exists) {
        MessageBoxes::critical(this, QStringLiteral("Can't Load Program"), QStringLiteral("This Program Is Not Exist"));
        return;
    }
    DeviceBusy::Hold hold;
    QSaveFile file;
    // The file is chosen before anything is read from the device, so a cancel costs no transfer.
    // The start name is taken from the program's own name.
    if (!chooseFileToWrite(file, ProgramFiles::plainFileName(currentRecord().programNameAt(n - 1)),
                           ProgramFiles::programFilter(appState->modelCode),
                           ProgramFiles::programExtension(appState->modelCode)))
        return;
    waitMs(50);
    // Returning here destroys the uncommitted QSaveFile, which discards its temporary and leaves
    // any existing file alone.
    if (!m_transfer.readDeviceProgram(n)) {
        MessageBoxes::critical(this, QStringLiteral("Cannot Save To PC "), tryAgain);
        return;
    }
    // readDeviceProgram(n) leaves the program in programSlots[0], which is what gets written.
    file.write(ProgramFiles::imageBytes(currentRecord().programSlots[0]));
    commitFile(file);
}

void FormSetView::on_btnloadFromPc_clicked()
{
    if (DeviceBusy::isBusy())
        return;
    DeviceBusy::Hold hold;
    QByteArray content;
    if (!readChosenFile(ProgramFiles::programFilter(appState->modelCode), ProgramFiles::programFileSize, &content))
        return;
    // The program number is taken only after the file has been read, so a preset selection is
    // refused after the file is picked.
    const int n = selectedProgramNumber();
    if (n > userPrograms) {
        MessageBoxes::critical(this, QStringLiteral("Preset Program Cannot Reset "),
                               QStringLiteral("Preset Program Cannot Reset \nPlease Select Again"));
        return;
    }
    // The record takes the file's program only once the processor holds it: a refused or failed
    // load leaves it as it was.
    const ProgramImage image = ProgramFiles::imageFromBytes(content);
    const ProgramImage heldTransfer = currentRecord().transferImage;
    currentRecord().transferImage = image;
    if (writeTransferImage(n, ProgramTransfer::Batch::Single, QStringLiteral("Write data...")))
        currentRecord().programSlots[0] = image;
    else
        currentRecord().transferImage = heldTransfer;
}

void FormSetView::on_btnloadcurdata_4_clicked()
{
    if (DeviceBusy::isBusy())
        return;
    DeviceBusy::Hold hold;
    QSaveFile file;
    if (!chooseFileToWrite(file, QString(), ProgramFiles::collectionFilter(appState->modelCode),
                           ProgramFiles::collectionExtension(appState->modelCode)))
        return;
    for (int n = 1; n <= userPrograms; ++n) {
        // Every user program is read into its slot before a byte is written. The first failure
        // returns with the file uncommitted.
        if (!m_transfer.readProgramToSlot(n)) {
            MessageBoxes::critical(this, QStringLiteral("Cannot Save To PC "), tryAgain);
            return;
        }
    }
    // The images are written one after another in program order, 1 through userPrograms.
    for (int n = 1; n <= userPrograms; ++n)
        file.write(ProgramFiles::imageBytes(currentRecord().programSlots[n]));
    commitFile(file);
    readLiveSettingsBack();
}

void FormSetView::on_btnloadcurdata_5_clicked()
{
    if (DeviceBusy::isBusy())
        return;
    DeviceBusy::Hold hold;
    QByteArray content;
    if (!readChosenFile(ProgramFiles::collectionFilter(appState->modelCode), ProgramFiles::collectionFileSize,
                        &content))
        return;
    // Every slot is filled from the file before any write, with program n taken from image n - 1.
    for (int n = 1; n <= userPrograms; ++n)
        currentRecord().programSlots[n] = ProgramFiles::imageFromBytes(content, n - 1);

    for (int n = 1; n <= userPrograms; ++n) {
        // Each program goes from its slot into the transfer image and is written as a Collection
        // batch.
        currentRecord().slotToTransfer(n);
        // A failed program ends the whole load; the programs written before it keep their new content.
        if (!writeTransferImage(n, ProgramTransfer::Batch::Collection, QStringLiteral("%1 ::Write data...").arg(n)))
            return;
    }
    readLiveSettingsBack();
}

// ---- Boot logo ----

void FormSetView::on_pushButton_51_clicked()
{
    if (DeviceBusy::isBusy())
        return;
    // A connection is required even though only a picture is read here; the device is written by
    // the next button.
    if (!currentRecord().connected) {
        MessageBoxes::critical(this, QStringLiteral("Can't Load Log"), QStringLiteral("Please Connect First"));
        return;
    }
    const QString path =
        FileDialogs::openFileName(this, QString(), QStringLiteral("single program File (*.bmp;*.jpg;*.png;*.JPEG)"),
                                  FileDialogs::Folder::Pictures);
    if (path.isEmpty())
        return;
    QImage image;
    QString error;
    if (!LogoBitmap::readImage(path, &image, &error)) {
        MessageBoxes::warning(this, QStringLiteral("Read File"), cannotRead(path, error));
        return;
    }
    // The picture is packed into appState->logoBitmap for the later write. The preview is shown
    // and the write button revealed.
    LogoBitmap::packImage(image, appState->logoBitmap);
    ui->label_12->setPixmap(QPixmap::fromImage(image));
    ui->pushButton_61->show();
}

void FormSetView::on_pushButton_61_clicked()
{
    if (DeviceBusy::isBusy())
        return;
    const QString cannotModify = QStringLiteral("Can't Mody Log");
    if (!currentRecord().connected) {
        MessageBoxes::critical(this, cannotModify, QStringLiteral("Please Connect First"));
        return;
    }
    if (currentRecord().lockState != 0) {
        MessageBoxes::critical(this, cannotModify, QStringLiteral("Please Unlock First"));
        return;
    }
    DeviceBusy::Hold hold;
    BusyCursor cursor;
    // The count is cleared before sending, so only this run's answers are counted.
    appState->logoAckCount = 0;
    copyLogoToSendBuffer();
    // The lines go out paced, without waiting for each answer; the answers are counted meanwhile.
    {
        // Each line is announced to the ReplyWindow before it is sent. The extra 150 ms after the
        // last line gives its answer time before the window's scope ends and the count is checked.
        ReplyWindow answers;
        for (int line = 0; line < LogoBitmap::lineCount; ++line) {
            answers.expect(CMD_LOGO_LINE);
            sendLogoLine(line);
            waitMs(150);
        }
        waitMs(150);
    }
    cursor.restore();
    // Success needs an answer for every line, that is, at least lineCount of them.
    if (appState->logoAckCount >= LogoBitmap::lineCount)
        MessageBoxes::information(this, QStringLiteral("Mody Log Ok"),
                                  QStringLiteral("Restart Device You Can See The New Log"));
    else
        MessageBoxes::critical(this, cannotModify, tryAgain);
}
