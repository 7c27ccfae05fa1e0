#pragma once

#include "controls/frame/Control.h"

#include <QPointer>
#include <QRect>

namespace controls {

// The thin bar between two panes. Dragging it with the left button shows a line inside the drag area
// (the window holding the bar, or one or two levels further up) and moves nothing; the release raises
// Resize with the new place in twips, and the host moves the bar and lays out its panes.
// Inner widget: "ContMoveSize", which fills the control and takes the mouse; while dragging, the line is
// a child of the drag area named "DragLine".
class kxSplitBar : public Control {
    Q_OBJECT
    Q_PROPERTY(bool Orientation READ Orientation WRITE setOrientation)
    Q_PROPERTY(qint16 Position READ Position WRITE setPosition)
    Q_PROPERTY(uchar SplibBarWindows READ SplibBarWindows WRITE setSplibBarWindows)

public:
    static constexpr const char* kClassName = "kxSplitBar";
    enum ControlState { StateNothing = 0, StateDragging = 1, StateSizing = 2 };
    Q_ENUM(ControlState)

    explicit kxSplitBar(QWidget* parent = nullptr);
    ~kxSplitBar() override;

    // True: the bar lies across and is dragged up and down; False: it stands upright.
    bool Orientation() const { return orientation_; }
    void setOrientation(bool value) { orientation_ = value; }
    // Pixels taken off the reported place across the drag direction (the drag area's frame).
    qint16 Position() const { return position_; }
    void setPosition(int value);
    // The drag area: 0 the window holding the bar, 1 the one above it, 2 or more the one above that.
    uchar SplibBarWindows() const { return splibBarWindows_; }
    void setSplibBarWindows(int value);

    ControlState State() const { return state_; }

    void ReadProperties(const PropertyBag& bag) override;
    void WriteProperties(PropertyBag& bag) const override;

signals:
    // Once at the end of each drag: the bar's new place in twips, relative to the drag area.
    void Resize(float* Left, float* Top);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* dragArea() const;
    static QRect screenRect(const QWidget* w);
    QPoint clampToArea(QPoint p) const;
    void drawLine();
    void press(QPoint cursor);
    void move(QPoint cursor);
    void release();

    QWidget* ContMoveSize;
    bool orientation_ = true;
    qint16 position_ = 0;
    uchar splibBarWindows_ = 0;

    ControlState state_ = StateNothing;
    QPointer<QWidget> area_;
    QPointer<QWidget> line_;
    QPoint grab_;
    int barLeft_ = 0, barTop_ = 0, barRight_ = 0, barBottom_ = 0;
    QRect areaRect_;
};

} // namespace controls
