#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

// The picture laid over an editor while the processor is locked. Covering is not only visual:
// the controls under it are disabled while covered, so neither the mouse, the keyboard nor the
// wheel can change them. Controls outside the covered area (e.g. a row of mute buttons) stay usable.
class LockOverlay : public QWidget
{
    Q_OBJECT

public:
    explicit LockOverlay(QWidget *parent);

    // Covers area (in the parent's coordinates) and disables every control fully inside it.
    void cover(const QRect &area);
    void uncover();
    bool isCovering() const { return m_covering; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QPointer<QWidget>> m_disabled;
    bool m_covering = false;
};
