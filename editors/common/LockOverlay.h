#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

// The picture laid over an editor while the processor is locked. The style sheet gives the picture
// only while the overlay covers (its "covering" property is true): Qt styles hidden widgets too,
// and the six lock pictures would otherwise be decoded and held for nothing. Covering is not only visual:
// the controls under it are disabled while covered, so neither the mouse, the keyboard nor the
// wheel can change them. Controls outside the covered area (e.g. a row of mute buttons) stay usable.
//
// A control also has its own rule (a band type without gain, a field that is never editable).
// Uncovering gives each control back the state its own rule asks for, not a blanket "enabled";
// an editor that changes a rule while its controls may be covered does so through
// setControlEnabled(), so the rule is kept for the moment the cover goes.
class LockOverlay : public QWidget
{
    Q_OBJECT

public:
    explicit LockOverlay(QWidget *parent);
    ~LockOverlay() override;

    // Covers area (in the parent's coordinates) and disables every control fully inside it.
    void cover(const QRect &area);
    void uncover();
    bool isCovering() const { return m_covering; }

    // A control's own enabled rule. While an overlay covers the control it stays disabled and
    // takes this state when uncovered; otherwise the state applies at once.
    static void setControlEnabled(QWidget *control, bool enabled);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showCoveringLook(bool covering);

    struct Covered
    {
        QPointer<QWidget> control;
        bool ownEnabled;  // what the control's own rule asks for once uncovered
    };

    // The entry of the overlay that covers the control, or null.
    static Covered *findCovered(const QWidget *control);

    QList<Covered> m_covered;
    bool m_covering = false;
};
