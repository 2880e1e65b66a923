// The settings view without a processor: its form, the device information, keys, closing, the
// connect button, and every refusal that must come before anything is sent.

#include "Commands.h"
#include "ConnectedRecord.h"
#include "DeviceBusy.h"
#include "FormSetView.h"
#include "RecordingSender.h"
#include "SetViewFixture.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Where the record's live settings were read, as the link number tells it.
enum SettingsRead { OverTheOpenLink, Never, OverAClosedLink };

// Fixes the open link at number 1 and stamps the record with 1, 0 or DeviceRecord::noLink, so the
// view can tell a read over the current link from a read over an earlier link or no read at all.
// The global appState is dereferenced here, so it must already be set.
void markSettingsRead(DeviceRecord &record, int read)
{
    appState->linkNumber = 1;
    record.liveSettingsLink = read == OverTheOpenLink ? 1 : read == OverAClosedLink ? 0 : DeviceRecord::noLink;
}

// Returns the text a user actually sees. Buttons, labels, group boxes (their title) and line edits
// each have one. Any other widget, such as a table, tab page or plain container, yields an empty
// string, which is why those rows in formObjects_data expect "".
QString shownText(QWidget *widget)
{
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *group = qobject_cast<QGroupBox *>(widget))
        return group->title();
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit->text();
    return QString();
}

} // namespace

// Each test function, and each row of a data-driven one, gets a fresh fixture, sender and view
// from init, and cleanup tears them down.
class TestFormSetView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void formObjects_data();
    void formObjects();
    void startsWithThePlaceholder();
    void tables();
    void refreshdata_data();
    void refreshdata();
    void logoGroupFollowsCtrlL();
    void f12ShowsProjectLockRowForGood();
    void closingHidesTheView();
    void connectButton_data();
    void connectButton();
    void refusalsSendNothing_data();
    void refusalsSendNothing();
    void fileDialogTexts_data();
    void fileDialogTexts();
    void saveProgramOffersTheSelectedRow();
    void busyDeviceStartsNothing();

private:
    // Looks a widget up by object name and stops the whole run with qFatal when it is missing. A
    // renamed widget then fails loudly instead of being dereferenced as null.
    template <typename T = QWidget>
    T *child(const char *name) const
    {
        T *widget = m_view->findChild<T *>(QLatin1String(name));
        if (!widget)
            qFatal("no widget %s", name);
        return widget;
    }
    // Clicks the button; "btn_ref1" stands for the refresh run when the view is opened.
    void click(const QString &name)
    {
        // "btn_ref1" has no widget of its own, so its slot is called directly. Any other name must
        // match a QPushButton in the view, since findChild's result is clicked unchecked.
        if (name == QLatin1String("btn_ref1"))
            m_view->on_btn_ref1_clicked();
        else
            m_view->findChild<QPushButton *>(name)->click();
    }
    // Puts the current record into a connected state, then sets its lock. In the refusal rows, a
    // nonzero lockState is what "locked" means. The redraw is what makes the buttons follow the
    // new state.
    void connectDevice(int lockState = 0)
    {
        connectAsRead(&m_fixture->current());
        m_fixture->current().lockState = quint8(lockState);
        m_view->refreshdata();
    }

    // Owned by the test and created anew in init.
    SetViewFixture *m_fixture = nullptr;
    RecordingSender *m_sender = nullptr;
    // closingHidesTheView sets this to null after handing the view to an MDI area, so cleanup's
    // delete then does nothing.
    FormSetView *m_view = nullptr;
    QTemporaryDir *m_dir = nullptr;
};

void TestFormSetView::init()
{
    m_fixture = new SetViewFixture;
    m_sender = new RecordingSender;
    // Every frame the view tries to send lands in m_sender->frames, which the tests check is empty
    // after a refusal or holds exactly one frame.
    m_fixture->controller.setFrameSender(m_sender);
    m_view = new FormSetView;
    m_dir = new QTemporaryDir;
}

void TestFormSetView::cleanup()
{
    // The view goes first, before the fixture whose record and state it reads. The sender goes
    // last, once the fixture's controller that points at it is gone.
    delete m_view;
    delete m_dir;
    delete m_fixture;
    delete m_sender;
}

// One row per widget, tagged by its object name, with the text the widget shows straight after
// construction and before any refreshdata.
void TestFormSetView::formObjects_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    const QList<QPair<const char *, const char *>> rows = {
        {"FormSetdlg", ""},
        {"groupBox_2", "Device Info"}, {"label_6", "Device Type:"}, {"Editsettype", ""},
        {"label_10", "Device Id:"}, {"Editsetid", ""}, {"label_11", "Connect Status:"},
        {"Editsetstatus", "disconnect"}, {"btnloadcurdata", "Load Data"}, {"btnconnect", "No Device"},
        {"groupBox", "Connect Info"}, {"label_5", "Program:Id"}, {"Editsetproid", ""},
        {"label_13", "Cur Data:"}, {"Editdata", "PC Init Data"}, {"label_16", "Program Name:"},
        {"Editname1", "program"},
        {"groupBox_7", "Set LOCK"}, {"label_4", "Device Lock:"}, {"pushButton_31", "--------"},
        {"label_2", "Project Lock:"}, {"pushButton_41", "---------"}, {"label_15", "Restart times:"},
        {"Editsettimes", ""},
        {"groupBox_6", "Set Copy  /  Link Control"}, {"label_9", "Set Copy:"}, {"pushButton1", "Copy"},
        {"label_14", "Set Link:"}, {"pushButton_21", "Link"},
        {"groupBox_5", "Set New Log"}, {"label_12", ""}, {"pushButton_51", "Load Log"}, {"pushButton_61", "Mody"},
        {"groupBox_3", "Program Manager"}, {"tabWidget", ""}, {"tab", ""}, {"tab_2", ""},
        {"label_7", "FLAG"}, {"label_3", "NAME"}, {"label_8", "NAME"}, {"progwidget", ""}, {"effectwidget", ""},
        {"btn_ref", "Refresh"}, {"btn_loadprogram", "Load Program"}, {"btnloadcurdata_2", "Save Program"},
        {"btndelete", "Delete Program"}, {"btnreset", "Reset Program"}, {"btnloadcurdata_3", "Save To PC"},
        {"btnloadFromPc", "Load From PC"}, {"btnloadcurdata_4", "Save All To PC"},
        {"btnloadcurdata_5", "Load All From PC"}, {"sendMsgEdit", ""},
    };
    for (const auto &row : rows)
        QTest::newRow(row.first) << QString::fromLatin1(row.first) << QString::fromLatin1(row.second);
}

// Rows with an empty text only prove the widget exists, since shownText gives "" for widgets
// without text.
void TestFormSetView::formObjects()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QWidget *widget = m_view->findChild<QWidget *>(name);
    QVERIFY2(widget, qPrintable(name));
    QCOMPARE(shownText(widget), text);
}

void TestFormSetView::startsWithThePlaceholder()
{
    // Checks the untouched view: size, title and font, which widgets start hidden or shown, which
    // fields are read-only, and the tab set-up.
    QCOMPARE(m_view->size(), QSize(1014, 700));
    QCOMPARE(m_view->windowTitle(), QStringLiteral("Form"));
    QCOMPARE(m_view->font().family(), QStringLiteral("Arial"));
    // isVisible is only true when every ancestor is shown, so without show() every visibility
    // check below would read false.
    m_view->show();
    // Hidden at start: the program-management buttons, the project-lock and restart-count rows,
    // the logo group, and the Mody and Load Data buttons.
    for (const char *name : {"pushButton_61", "btnloadcurdata", "btn_loadprogram", "btnloadcurdata_2", "btndelete",
                             "btnreset", "btnloadcurdata_3", "btnloadFromPc", "btnloadcurdata_4", "btnloadcurdata_5",
                             "label_2", "label_15", "pushButton_41", "Editsettimes", "groupBox_5"})
        QVERIFY2(!child(name)->isVisible(), name);
    for (const char *name : {"btn_ref", "btnconnect", "pushButton_31", "pushButton1", "pushButton_21", "sendMsgEdit"})
        QVERIFY2(child(name)->isVisible(), name);
    // These fields are display-only and start disabled.
    for (const char *name : {"Editsetproid", "Editsettype", "Editsetid", "Editsettimes"})
        QVERIFY2(!child(name)->isEnabled(), name);
    QCOMPARE(child<QLineEdit>("Editsettype")->alignment(), Qt::AlignCenter);
    QCOMPARE(child<QLineEdit>("Editsetid")->alignment(), Qt::AlignCenter);
    QCOMPARE(child<QLineEdit>("Editsettimes")->alignment(), Qt::AlignCenter);
    QCOMPARE(child<QTabWidget>("tabWidget")->tabText(0), QStringLiteral("User Program"));
    QCOMPARE(child<QTabWidget>("tabWidget")->tabText(1), QStringLiteral("Preset Program"));
    QCOMPARE(child<QTabWidget>("tabWidget")->currentIndex(), 0);
}

void TestFormSetView::tables()
{
    // The user table has 30 rows of 4 columns and the preset table 10 rows of 3. Column 1, width
    // 1, holds the program number out of sight.
    auto *user = child<QTableWidget>("progwidget");
    auto *preset = child<QTableWidget>("effectwidget");
    QCOMPARE(user->rowCount(), 30);
    QCOMPARE(user->columnCount(), 4);
    QCOMPARE(preset->rowCount(), 10);
    QCOMPARE(preset->columnCount(), 3);
    QCOMPARE(QList<int>({user->columnWidth(0), user->columnWidth(1), user->columnWidth(2), user->columnWidth(3)}),
             QList<int>({25, 1, 45, 170}));
    QCOMPARE(QList<int>({preset->columnWidth(0), preset->columnWidth(1), preset->columnWidth(2)}),
             QList<int>({25, 1, 190}));
    for (QTableWidget *table : {user, preset}) {
        QVERIFY(table->horizontalHeader()->isHidden());
        QVERIFY(table->verticalHeader()->isHidden());
        QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(table->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(table->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(table->rowHeight(3), 20);
        QCOMPARE(table->currentRow(), 0);
        // Column 0 shows the 1-based row number, so the last rows read "30" and "10".
        QCOMPARE(table->item(table->rowCount() - 1, 0)->text(), QString::number(table->rowCount()));
    }
    // Row 0 starts current, so program 1 is selected before anything is clicked.
    QCOMPARE(m_view->selectedProgramNumber(), 1);
    user->selectRow(29);
    QCOMPARE(m_view->selectedProgramNumber(), 30);
    child<QTabWidget>("tabWidget")->setCurrentIndex(1);
    preset->selectRow(4);
    // Preset rows are numbered after the 30 user programs: row 4 gives 30 + 4 + 1 = 35.
    QCOMPARE(m_view->selectedProgramNumber(), 35);

    // The program table fills the other columns; presets show no "have"/"no".
    DeviceRecord &record = m_fixture->current();
    // The reply's first two hex digits pick the program. The table checks show "03" landing in
    // user row 2 as program 3 and "21" in preset row 2 as program 33. The name is padded with
    // spaces to 20 bytes and hex-encoded.
    record.parseProgramNameReply(QStringLiteral("0301") + QString::fromLatin1(QByteArray("Hall A").leftJustified(20).toHex()));
    record.parseProgramNameReply(QStringLiteral("2101") + QString::fromLatin1(QByteArray("Preset 3").leftJustified(20).toHex()));
    m_view->refreshprogram();
    QCOMPARE(user->item(2, 1)->text(), QStringLiteral("3"));
    QCOMPARE(user->item(2, 2)->text(), QStringLiteral("have"));
    // The shown name keeps its padding: "Hall A" plus 14 spaces.
    QCOMPARE(user->item(2, 3)->text(), QStringLiteral("Hall A              "));
    // Program 4 never had a name reply, so its row says "no".
    QCOMPARE(user->item(3, 2)->text(), QStringLiteral("no"));
    QCOMPARE(preset->item(2, 1)->text(), QStringLiteral("33"));
    QCOMPARE(preset->item(2, 2)->text(), QStringLiteral("Preset 3            "));
}

// Each row sets the record's model, id, connection, settings link and two lock bytes, then lists
// the nine texts the view should show and whether the program buttons appear. Model 0x48 shows
// "4IN8OUT", and id 10 shows as two lowercase hex digits, "0a".
void TestFormSetView::refreshdata_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<int>("settingsRead");
    QTest::addColumn<int>("lock");
    QTest::addColumn<int>("projectLock");
    QTest::addColumn<QStringList>("texts"); // type, id, status, connect, lock, project lock, times, program, data
    QTest::addColumn<bool>("programButtons");

    QTest::newRow("connected") << 0x48 << 10 << true << int(OverTheOpenLink) << 0 << 0
        << QStringList{"4IN8OUT", "0a", "Connecting...", "Disconnect", "LOCK", "LOCK", "4660", "7", "Online Data"} << true;
    // Connected, its settings not read yet over this link (during the connect's load): they are not
    // the processor's.
    QTest::newRow("connected, settings never read") << 0x48 << 10 << true << int(Never) << 0 << 0
        << QStringList{"4IN8OUT", "0a", "Connecting...", "Disconnect", "LOCK", "LOCK", "4660", "7", "PC Init Data"} << true;
    QTest::newRow("connected, settings read over a closed link") << 0x48 << 10 << true << int(OverAClosedLink) << 0 << 0
        << QStringList{"4IN8OUT", "0a", "Connecting...", "Disconnect", "LOCK", "LOCK", "4660", "7", "PC Init Data"} << true;
    // A lock of 3 and a project lock of 1 both show "UNLOCK" and hide the program buttons even
    // though the device is connected.
    QTest::newRow("locked 3") << 0x26 << 32 << true << int(OverTheOpenLink) << 3 << 1
        << QStringList{"2IN6OUT", "20", "Connecting...", "Disconnect", "UNLOCK", "UNLOCK", "4660", "7", "Online Data"}
        << false;
    // Offline the lock buttons fall back to dashes, the restart count and program go blank, and
    // the data source reads "PC Init Data" although the record was given "Online Data".
    QTest::newRow("offline") << 0x24 << 1 << false << int(OverTheOpenLink) << 2 << 1
        << QStringList{"2IN4OUT", "01", "Disconnect", "Connect", "--------", "---------", "", "", "PC Init Data"} << false;
    // An unrecognised model code leaves the type field empty; everything else behaves as in the
    // connected row.
    QTest::newRow("unknown model") << 0x11 << 5 << true << int(OverTheOpenLink) << 0 << 0
        << QStringList{"", "05", "Connecting...", "Disconnect", "LOCK", "LOCK", "4660", "7", "Online Data"} << true;
}

void TestFormSetView::refreshdata()
{
    QFETCH(int, model);
    QFETCH(int, id);
    QFETCH(bool, connected);
    QFETCH(int, settingsRead);
    QFETCH(int, lock);
    QFETCH(int, projectLock);
    QFETCH(QStringList, texts);
    QFETCH(bool, programButtons);

    DeviceRecord &record = m_fixture->current();
    record.modelCode = quint8(model);
    record.deviceId = quint8(id);
    record.connected = connected;
    markSettingsRead(record, settingsRead);
    record.lockState = quint8(lock);
    record.projectLocked = quint8(projectLock);
    // Shown in decimal: 0x1234 is "4660".
    record.restartCount = 0x1234;
    record.currentProgram = 7;
    record.dataSource = QStringLiteral("Online Data");
    // Editname1 shows the name padded to 20 characters: "Front of house" is 14 characters plus 6
    // spaces.
    record.setProgramName(QStringLiteral("Front of house"));
    // Shown first so the isVisible checks below can be true.
    m_view->show();
    m_view->refreshdata();

    // In the same order as the texts column; texts has nine entries, one per field.
    const char *fields[] = {"Editsettype", "Editsetid", "Editsetstatus", "btnconnect", "pushButton_31",
                            "pushButton_41", "Editsettimes", "Editsetproid", "Editdata"};
    for (int i = 0; i < texts.size(); ++i)
        QCOMPARE(shownText(child(fields[i])), texts.at(i));
    QCOMPARE(child<QLineEdit>("Editname1")->text(), QStringLiteral("Front of house      "));
    // Offline the record's source goes back to its own; connected, the source a load left stays
    // with the record, and what is shown follows the link its settings were read over.
    if (!connected)
        QCOMPARE(record.dataSource, texts.last());
    // The program buttons are visible exactly when the row expects them.
    for (const char *name : {"btn_loadprogram", "btnloadcurdata_2", "btndelete", "btnreset", "btnloadcurdata_3",
                             "btnloadFromPc", "btnloadcurdata_4", "btnloadcurdata_5"})
        QCOMPARE(child(name)->isVisible(), programButtons);
    // Whatever the state, Refresh stays visible and Load Data stays hidden.
    QVERIFY(child("btn_ref")->isVisible());
    QVERIFY(!child("btnloadcurdata")->isVisible());
}

// Only an exact Control+L toggles the logo group. A plain key, Ctrl+Shift+L and an unmodified L
// all leave it shown, and the second exact Control+L hides it again.
void TestFormSetView::logoGroupFollowsCtrlL()
{
    m_view->show();
    QWidget *group = child("groupBox_5");
    QTest::keyClick(m_view, Qt::Key_L, Qt::ControlModifier);
    QVERIFY(group->isVisible());
    QTest::keyClick(m_view, Qt::Key_A);
    QVERIFY(group->isVisible());
    QTest::keyClick(m_view, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(group->isVisible());
    QTest::keyClick(m_view, Qt::Key_L);
    QVERIFY(group->isVisible());
    QTest::keyClick(m_view, Qt::Key_L, Qt::ControlModifier);
    QVERIFY(!group->isVisible());
}

// After the first F12, neither a redraw, nor a second F12, nor the logo toggle hides the
// project-lock and restart-count rows again.
void TestFormSetView::f12ShowsProjectLockRowForGood()
{
    m_view->show();
    QTest::keyClick(m_view, Qt::Key_F12);
    m_view->refreshdata();
    QTest::keyClick(m_view, Qt::Key_F12);
    QTest::keyClick(m_view, Qt::Key_L, Qt::ControlModifier);
    for (const char *name : {"label_2", "pushButton_41", "Editsettimes", "label_15"})
        QVERIFY2(child(name)->isVisible(), name);
}

// Closing the settings view only hides its sub-window and, with maximizeViews set, maximizes the
// main one. The view itself survives.
void TestFormSetView::closingHidesTheView()
{
    QMdiArea area;
    QMdiSubWindow *main = area.addSubWindow(new QWidget);
    // The view is handed to its sub-window; the sub-window (and area) release it.
    FormSetView *view = m_view;
    m_view = nullptr;
    // From here the area owns the sub-window, which owns the view; nulling m_view kept cleanup
    // from deleting it twice.
    QMdiSubWindow *settings = area.addSubWindow(view);
    m_fixture->state.mainSubWindow = main;
    m_fixture->state.setSubWindow = settings;
    m_fixture->state.maximizeViews = 1;
    area.show();
    settings->show();

    // A QCloseEvent starts out accepted, so !isAccepted() below proves the view ignored the close.
    QCloseEvent event;
    QCoreApplication::sendEvent(view, &event);
    QVERIFY(!event.isAccepted());
    QVERIFY(settings->isHidden());
    QVERIFY(main->windowState() & Qt::WindowMaximized);
    // The view is still a child of the area, so it was hidden rather than deleted.
    QVERIFY(area.findChild<FormSetView *>());
    // The state owns the sub-windows it points at; these belong to the area here.
    m_fixture->state.mainSubWindow = nullptr;
    m_fixture->state.setSubWindow = nullptr;
}

// A click when offline sends CMD_CONNECT directly only if the settings were read over the open
// link. Otherwise it emits connectAndLoad and sends nothing. A click when connected sends
// CMD_DISCONNECT.
void TestFormSetView::connectButton_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<int>("settingsRead");
    QTest::addColumn<bool>("redraw");
    QTest::addColumn<int>("command"); // -1: nothing sent
    QTest::addColumn<bool>("loads");  // asks for a connect that reads the live settings
    QTest::newRow("connect") << false << int(OverTheOpenLink) << true << int(CMD_CONNECT) << false;
    QTest::newRow("connect, settings never read") << false << int(Never) << true << -1 << true;
    QTest::newRow("connect, settings read over a closed link") << false << int(OverAClosedLink) << true << -1 << true;
    QTest::newRow("disconnect") << true << int(OverTheOpenLink) << true << int(CMD_DISCONNECT) << false;
    // With no refreshdata, the button still says "No Device", and clicking it neither sends a
    // frame nor asks for a load.
    QTest::newRow("no device yet") << false << int(Never) << false << -1 << false;
}

void TestFormSetView::connectButton()
{
    QFETCH(bool, connected);
    QFETCH(int, settingsRead);
    QFETCH(bool, redraw);
    QFETCH(int, command);
    QFETCH(bool, loads);
    DeviceRecord &record = m_fixture->current();
    record.connected = connected;
    markSettingsRead(record, settingsRead);
    record.programListLoaded = 1;
    if (redraw)
        m_view->refreshdata();
    // Counts the view's requests for a connect that also reads the live settings.
    QSignalSpy loadRequests(m_view, &FormSetView::connectAndLoad);
    click(QStringLiteral("btnconnect"));
    QCOMPARE(loadRequests.size(), loads ? 1 : 0);
    if (command < 0) {
        QVERIFY(m_sender->frames.isEmpty());
        return;
    }
    QCOMPARE(m_sender->frames.size(), 1);
    QCOMPARE(Frame::command(m_sender->lastFrame()), quint8(command));
    // Sending a disconnect resets the program list's loaded flag to 0.
    QCOMPARE(record.programListLoaded, connected ? 0 : 1);
    QCOMPARE(record.connected, quint8(connected)); // the reply, not the click, changes it
}

// Each row names a button, comma-separated setup steps, and the expected message box title and
// text. An empty title means no box may appear at all.
void TestFormSetView::refusalsSendNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text"); // a leading "^" compares only the start

    const QString pleaseConnect = QStringLiteral("Please Connect First");
    const QString notExist = QStringLiteral("This Program Is Not Exist");
    const QString notIntact = QStringLiteral("This File is not integrity \nPlease Select Again");
    QTest::newRow("refresh offline") << "btn_ref" << "offline" << "Refresh Program Failed"
                                     << "Can't Refresh Program List\nPlease Connect First";
    QTest::newRow("refresh on open offline") << "btn_ref1" << "offline" << "Refresh Program Failed"
                                             << "Can't Refresh Program List\nPlease Connect First";
    // On opening, the refresh does nothing, and shows nothing, once the program list is already
    // loaded.
    QTest::newRow("refresh on open, list loaded") << "btn_ref1" << "loaded" << "" << "";
    QTest::newRow("recall absent") << "btn_loadprogram" << "" << "Can't Load Program" << notExist;
    QTest::newRow("delete preset") << "btndelete" << "preset tab" << "Preset Program Cannot Delete "
                                   << "Preset Program Cannot Delete \nPlease Select Again";
    QTest::newRow("delete absent") << "btndelete" << "" << "Can't Delete This Program" << notExist;
    QTest::newRow("delete running") << "btndelete" << "exists,running" << "Can't Delete This Program"
                                    << "This Program Is Running";
    // Declining still leaves the confirmation box on record, but nothing may follow it.
    QTest::newRow("delete declined") << "btndelete" << "exists,decline" << "Delete" << "Do you Delete this program?";
    QTest::newRow("reset declined") << "btnreset" << "decline" << "Reset Programes" << "Do you Reset all programes?";
    QTest::newRow("save to pc absent") << "btnloadcurdata_3" << "" << "Can't Load Program" << notExist;
    QTest::newRow("save to pc cancelled") << "btnloadcurdata_3" << "exists,cancel" << "" << "";
    QTest::newRow("save to pc unwritable") << "btnloadcurdata_3" << "exists,unwritable" << "Write File"
                                           << "^Cannot write file ";
    QTest::newRow("save all unwritable") << "btnloadcurdata_4" << "unwritable" << "Write File" << "^Cannot write file ";
    // 1663 and 1665 bytes are both refused as not intact, so a size off by one either way fails.
    QTest::newRow("load 1663 bytes") << "btnloadFromPc" << "file 1663" << "Load File Error " << notIntact;
    QTest::newRow("load 1665 bytes") << "btnloadFromPc" << "file 1665" << "Load File Error " << notIntact;
    QTest::newRow("load a folder") << "btnloadFromPc" << "folder" << "Load File Error " << notIntact;
    QTest::newRow("load missing file") << "btnloadFromPc" << "missing" << "Read File" << "^Cannot read file ";
    QTest::newRow("load into preset") << "btnloadFromPc" << "file 1664,preset tab" << "Preset Program Cannot Reset "
                                      << "Preset Program Cannot Reset \nPlease Select Again";
    QTest::newRow("load cancelled") << "btnloadFromPc" << "cancel" << "" << "";
    QTest::newRow("load all 49921 bytes") << "btnloadcurdata_5" << "file 49921" << "Load File Error " << notIntact;
    QTest::newRow("load all 1664 bytes") << "btnloadcurdata_5" << "file 1664" << "Load File Error " << notIntact;
    QTest::newRow("logo offline") << "pushButton_51" << "offline" << "Can't Load Log" << pleaseConnect;
    // 1664 bytes of the same value are no picture, so the logo load fails to read it.
    QTest::newRow("logo undecodable") << "pushButton_51" << "file 1664" << "Read File" << "^Cannot read file ";
    QTest::newRow("mody offline") << "pushButton_61" << "offline" << "Can't Mody Log" << pleaseConnect;
    QTest::newRow("mody locked") << "pushButton_61" << "locked" << "Can't Mody Log" << "Please Unlock First";
    // Copy, link and the lock buttons refuse silently when offline or locked: no box and no frame.
    QTest::newRow("copy offline") << "pushButton1" << "offline" << "" << "";
    QTest::newRow("copy locked") << "pushButton1" << "locked" << "" << "";
    QTest::newRow("link offline") << "pushButton_21" << "offline" << "" << "";
    QTest::newRow("link locked") << "pushButton_21" << "locked" << "" << "";
    QTest::newRow("device lock offline") << "pushButton_31" << "offline" << "" << "";
    QTest::newRow("project lock offline") << "pushButton_41" << "offline" << "" << "";
}

// Every row starts from a connected device. The setup steps are applied in the fixed order below,
// whatever order the row lists them in.
void TestFormSetView::refusalsSendNothing()
{
    QFETCH(QString, button);
    QFETCH(QString, setup);
    QFETCH(QString, title);
    QFETCH(QString, text);
    const QStringList steps = setup.split(QLatin1Char(','), Qt::SkipEmptyParts);
    DeviceRecord &record = m_fixture->current();

    connectDevice(steps.contains(QLatin1String("locked")) ? 1 : 0);
    // Disconnects after connecting and redraws, so the view shows the offline state before the
    // click.
    if (steps.contains(QLatin1String("offline"))) {
        record.connected = 0;
        m_view->refreshdata();
    }
    if (steps.contains(QLatin1String("loaded")))
        record.programListLoaded = 1;
    // Marks program 1 (table index 0) as existing; program 1 is selected by default.
    if (steps.contains(QLatin1String("exists")))
        record.programTable[0].exists = 1;
    if (steps.contains(QLatin1String("running"))) {
        // Makes the selected program the one running, and the redraw lets the view see it.
        record.currentProgram = 1;
        m_view->refreshdata();
    }
    if (steps.contains(QLatin1String("decline")))
        m_fixture->confirmAnswer = false;
    if (steps.contains(QLatin1String("preset tab")))
        child<QTabWidget>("tabWidget")->setCurrentIndex(1);

    const QString existing = m_dir->filePath(QStringLiteral("existing"));
    // The path the fixture's file dialog hands back. It exists only if a "file N" step writes it.
    m_fixture->chosenPath = existing;
    for (const QString &step : steps) {
        // "file N" writes N bytes of 0x5a to that path.
        if (step.startsWith(QLatin1String("file ")))
            writeFile(existing, QByteArray(step.mid(5).toInt(), '\x5a'));
    }
    if (steps.contains(QLatin1String("unwritable")))
        m_fixture->chosenPath = m_dir->filePath(QStringLiteral("no such folder/file.P48"));
    if (steps.contains(QLatin1String("missing")))
        m_fixture->chosenPath = m_dir->filePath(QStringLiteral("missing.P48"));
    // Picks the temporary folder itself instead of a file.
    if (steps.contains(QLatin1String("folder")))
        m_fixture->chosenPath = m_dir->path();
    // An empty chosen path stands for a cancelled dialog.
    if (steps.contains(QLatin1String("cancel")))
        m_fixture->chosenPath.clear();
    const QByteArray fileBefore = fileContent(existing);
    // 528 bytes is the whole logo: 132 columns times 4 pages of 8 rows.
    const QByteArray logoBefore(reinterpret_cast<const char *>(m_fixture->state.logoBitmap), 528);

    click(button);

    if (title.isEmpty()) {
        QVERIFY(m_fixture->boxes.isEmpty());
    } else {
        // Exactly one box, with the expected title.
        QCOMPARE(m_fixture->boxTitles(), QStringList{title});
        if (text.startsWith(QLatin1Char('^')))
            QVERIFY2(m_fixture->boxes.first().text.startsWith(text.mid(1)), qPrintable(m_fixture->boxes.first().text));
        else
            QCOMPARE(m_fixture->boxes.first().text, text);
    }
    // After a refusal, no frame is sent, the busy flag is released and no wait cursor is left
    // behind.
    QVERIFY(m_sender->frames.isEmpty());
    QVERIFY(!DeviceBusy::isBusy());
    QVERIFY(!QGuiApplication::overrideCursor());
    // Nothing refused destroys anything: the chosen file and the logo are as they were.
    QCOMPARE(fileContent(existing), fileBefore);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(m_fixture->state.logoBitmap), 528), logoBefore);
    // No refusal reveals the Mody button, which starts hidden.
    QVERIFY(child("pushButton_61")->isHidden());
}

// The dialog's filter extension follows the model code: P for one program, L for all of them. Only
// the single-program save offers a start name, which is program 1's name trimmed to "My Show".
// Open dialogs have no caption.
void TestFormSetView::fileDialogTexts_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("startName");
    QTest::addColumn<QString>("filter");
    const int open = int(FileDialogs::Kind::Open);
    const int save = int(FileDialogs::Kind::Save);
    const QString saveCaption = QStringLiteral("Save Program Collection File");
    QTest::newRow("save to pc 2IN4OUT") << 0x24 << "btnloadcurdata_3" << save << saveCaption << "My Show"
                                        << "Program File (*.P24)";
    QTest::newRow("load from pc 2IN6OUT") << 0x26 << "btnloadFromPc" << open << "" << "" << "Program File (*.P26)";
    QTest::newRow("save all 4IN8OUT") << 0x48 << "btnloadcurdata_4" << save << saveCaption << ""
                                      << "Program File (*.L48)";
    QTest::newRow("load all 2IN4OUT") << 0x24 << "btnloadcurdata_5" << open << "" << "" << "Program File (*.L24)";
    QTest::newRow("logo") << 0x48 << "pushButton_51" << open << "" << ""
                          << "single program File (*.bmp;*.jpg;*.png;*.JPEG)";
}

void TestFormSetView::fileDialogTexts()
{
    QFETCH(int, model);
    QFETCH(QString, button);
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(QString, startName);
    QFETCH(QString, filter);
    // The filter takes its model from the shared state, not from the record.
    m_fixture->state.modelCode = quint8(model);
    connectDevice();
    m_fixture->current().parseProgramNameReply(
        QStringLiteral("0101") + QString::fromLatin1(QByteArray("  My Show").leftJustified(20).toHex()));
    click(button);
    // The fixture keeps a list of file dialogs; exactly one must be requested.
    QCOMPARE(m_fixture->fileDialogs.size(), 1);
    const SetViewFixture::FileDialog &dialog = m_fixture->fileDialogs.first();
    QCOMPARE(int(dialog.kind), kind);
    QCOMPARE(dialog.caption, caption);
    QCOMPARE(dialog.startName, startName);
    QCOMPARE(dialog.filter, filter);
}

// With preset row 2 (program 33) selected, the name dialog offers ID 03 and user program 3's name
// trimmed on both sides. The offer follows the row index, 2 + 1, not the preset program.
void TestFormSetView::saveProgramOffersTheSelectedRow()
{
    connectDevice();
    m_fixture->current().parseProgramNameReply(
        QStringLiteral("0301") + QString::fromLatin1(QByteArray("  Third  ").leftJustified(20).toHex()));
    m_fixture->current().parseProgramNameReply(
        QStringLiteral("2101") + QString::fromLatin1(QByteArray("Preset").leftJustified(20).toHex()));
    child<QTabWidget>("tabWidget")->setCurrentIndex(1);
    child<QTableWidget>("effectwidget")->selectRow(2);

    QString offeredId;
    QString offeredName;
    // The click blocks inside the modal dialog, so this zero-delay timer inspects and closes the
    // dialog from within that loop.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Input New Name"));
        offeredId = dialog->findChild<QComboBox *>(QStringLiteral("cbxnewid"))->currentText();
        offeredName = dialog->findChild<QLineEdit *>(QStringLiteral("EditNewName"))->text();
        // Ending the dialog here must leave nothing sent and no wait cursor.
        dialog->findChild<QPushButton *>(QStringLiteral("pushButton_2"))->click();
    });
    click(QStringLiteral("btnloadcurdata_2"));
    QCOMPARE(offeredId, QStringLiteral("ID: 03"));
    QCOMPARE(offeredName, QStringLiteral("Third"));
    QVERIFY(m_sender->frames.isEmpty());
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestFormSetView::busyDeviceStartsNothing()
{
    connectDevice();
    m_view->show();
    DeviceRecord &record = m_fixture->current();
    // Program 1 exists, so the program buttons would otherwise get past their existence checks.
    record.programTable[0].exists = 1;
    const QStringList buttons = {"btnconnect", "btn_ref", "btn_loadprogram", "btnloadcurdata_2", "btndelete",
                                 "btnreset", "btnloadcurdata_3", "btnloadFromPc", "btnloadcurdata_4",
                                 "btnloadcurdata_5", "pushButton_51", "pushButton_61", "pushButton1",
                                 "pushButton_21", "pushButton_31", "pushButton_41"};
    {
        // While this hold lives, every button is disabled and even direct slot calls start
        // nothing. The hold is released at the closing brace.
        DeviceBusy::Hold otherOperation;
        for (const QString &name : buttons) {
            QVERIFY2(!m_view->findChild<QPushButton *>(name)->isEnabled(), qPrintable(name));
            // Even a direct call is refused while another operation waits for the processor.
            QVERIFY(QMetaObject::invokeMethod(m_view, qPrintable(QStringLiteral("on_%1_clicked").arg(name))));
        }
        // The open-time refresh and the hidden Load Data slot are refused too.
        m_view->on_btn_ref1_clicked();
        QVERIFY(QMetaObject::invokeMethod(m_view, "on_btnloadcurdata_clicked"));
    }
    // Despite all those calls, no box, file dialog or frame appeared.
    QVERIFY(m_fixture->boxes.isEmpty());
    QVERIFY(m_fixture->fileDialogs.isEmpty());
    QVERIFY(m_sender->frames.isEmpty());
    // Releasing the hold re-enables every button without any call to refreshdata.
    for (const QString &name : buttons)
        QVERIFY2(m_view->findChild<QPushButton *>(name)->isEnabled(), qPrintable(name));
}

QTEST_MAIN(TestFormSetView)
#include "tst_formsetview.moc"
