#pragma once

#include "AppState.h"
#include "CComCtrl.h"
#include "DeviceList.h"
#include "DeviceRecord.h"
#include "FileDialogs.h"
#include "MessageBoxes.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QTest>

// The application state around the settings view: one device record made current, the
// controller, the reply slots the main window connects (they set the record's flags), and every
// message box and file dialog answered and recorded instead of shown.
class SetViewFixture
{
public:
    using Box = MessageBoxes::Box;
    struct FileDialog
    {
        FileDialogs::Kind kind;
        QString caption;
        QString startName;
        QString filter;
    };

    explicit SetViewFixture(quint8 model = 0x48, quint8 id = 1)
    {
        appState = &state;
        comCtrl = &controller;
        record = addDeviceRecord(model, id);
        state.curDevice = record;
        state.modelCode = model;
        state.deviceId = id;
        MessageBoxes::setHandler([this](const Box &box) {
            boxes.append(box);
            return confirmAnswer;
        });
        FileDialogs::setHandler([this](FileDialogs::Kind kind, const QString &caption, const QString &startName,
                                       const QString &filter) {
            fileDialogs.append({kind, caption, startName, filter});
            return chosenPath;
        });
        wireReplySlots();
    }

    ~SetViewFixture()
    {
        MessageBoxes::setHandler({});
        FileDialogs::setHandler({});
        comCtrl = nullptr;
        appState = nullptr;
        deviceList.clear();
    }

    DeviceRecord &current() const { return *state.curDevice; }

    // The titles of the boxes shown so far, for short comparisons.
    QStringList boxTitles() const
    {
        QStringList titles;
        for (const Box &box : boxes)
            titles << box.title;
        return titles;
    }

    AppState state;
    CComCtrl controller;
    DeviceRecord *record;
    QList<Box> boxes;
    bool confirmAnswer = true;
    QList<FileDialog> fileDialogs;
    QString chosenPath;

private:
    // What the main window does with each reply: store it in the current record, set its flag.
    void wireReplySlots()
    {
        auto cur = [this] { return state.curDevice; };
        QObject::connect(&controller, &CComCtrl::readprogramname, [cur](const QString &t) { cur()->parseProgramNameReply(t); });
        QObject::connect(&controller, &CComCtrl::loadcurprogramdata, [cur](const QString &t) { cur()->parseBlockReply(t); });
        QObject::connect(&controller, &CComCtrl::writeok, [cur](const QString &t) { cur()->markBlockWritten(t); });
        QObject::connect(&controller, &CComCtrl::loadcurprogramisready, [cur] { cur()->readyAck = 1; });
        QObject::connect(&controller, &CComCtrl::loadcopy, [cur] { cur()->copyAck = 1; });
        QObject::connect(&controller, &CComCtrl::loadname, [cur] { cur()->nameAck = 1; });
        QObject::connect(&controller, &CComCtrl::loadcurprogram1to25isokflag, [cur] { cur()->readAck = 1; });
        QObject::connect(&controller, &CComCtrl::loadwritecurprogram1to25isokflag, [cur] { cur()->writeAck = 1; });
        QObject::connect(&controller, &CComCtrl::logreturn, [this] { ++state.logoAckCount; });
    }
};

inline QByteArray fileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), qint64(content.size()));
}
