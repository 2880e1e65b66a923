#pragma once

#include "FormMainViewUi.h"

#include <QWidget>

struct DeviceRecord;

// Overview of every channel: levels, delays, thresholds, mutes, routing and phase. It keeps no
// values of its own: it shows the current record and the display copies the editors leave in
// AppState, and writes only mutes, routing and phase (sent at once) and the editor channels.
class FormMainView : public QWidget, public Ui::FormMainView
{
    Q_OBJECT

public:
    explicit FormMainView(QWidget *parent = nullptr);

signals:
    void updategaindlg();
    void updatedelaydlg();
    void updategeqdlg();
    void updateeqdlg();
    void updatelimitdlg();
    void sChangeButtonview(int index);

public slots:
    void updatemainview(int model);
    void updategeqbypass();
    void updatepeqbypass();
    void updateabcdbtn();
    void updatephasebtns();
    void updatemetubtn();
    void updategainvalues(int ch);
    void updatedelayvalues(int ch);
    void updatelimitvalues(int ch);
    void updatemainlock();

protected:
    // The overview is never closed: the main window shows and hides its sub-window.
    void closeEvent(QCloseEvent *event) override;

private:
    struct EditorFamily;
    static const EditorFamily editorFamilies[];

    // Marks each channel's GEQ or PEQ bypass indicator from its bit in the bypass flags.
    void showBypass(QLabel *ChannelStrip::*indicator, quint8 bit);
    void toggleMute(int ch);
    void openEditor(const EditorFamily &family, int ch);
    void toggleRoute(int input, int output);
    void togglePhase(int output);
    void showRouteLetter(int input, int output, bool routed);
    void showModel(int model);
};
