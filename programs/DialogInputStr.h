#pragma once

#include <QDialog>
#include <QString>

namespace Ui {
class DialogInputStr;
}

// Asks for the user program number (1 to 30) and the name to save the live settings under.
class DialogInputStr : public QDialog
{
    Q_OBJECT

public:
    explicit DialogInputStr(QWidget *parent = nullptr);
    ~DialogInputStr() override;

    void setName(const QString &name);
    void setIdIndex(int index);

    bool wasAccepted() const { return m_accepted; }
    QString newName() const { return m_newName; }
    int newIdIndex() const { return m_newIdIndex; }

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();

private:
    bool m_accepted = false;
    QString m_newName;
    int m_newIdIndex = 0;
    Ui::DialogInputStr *ui;
};
