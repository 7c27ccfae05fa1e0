#pragma once

#include <QPointer>
#include <QWidget>

class QScrollArea;

namespace shell {

// What a business window needs of the main window.
class FrameHost {
public:
    virtual ~FrameHost() = default;
    // Puts a window's tool strip into the shared band (band 3) or takes it out again.
    virtual void AdoptToolStrip(QWidget* strip) = 0;
    virtual void ReleaseToolStrip(QWidget* strip) = 0;
    virtual void RaiseToolStrip(QWidget* strip) = 0;
    virtual void SetToolBandVisible(bool visible) = 0;
    virtual void SetMenuChecked(const QString& item, bool checked) = 0;
};

// How one business window takes part in the frame.
struct FrameTraits {
    bool bandGroup = false;      // its tool strip lives in band 3
    bool keepBandAtUnload = false;
    bool captionPrefix = false;  // ManageName in front of the caption
    bool restoredSize = false;   // 12000 × 7560 twips at load
    QString menuItem;            // the item whose tick it clears at unload; empty for none
};
FrameTraits FrameTraitsOf(const QString& windowName);

// The frame every business window shares: icon, caption, tool strip in the main window's band,
// restored size, a content area never laid out below 12000 × 9000 twips, and the unload steps.
class BusinessWindow : public QWidget {
    Q_OBJECT
public:
    BusinessWindow(const QString& windowName, const QString& caption, FrameHost* host, QWidget* parent = nullptr);
    ~BusinessWindow() override;

    QString WindowName() const { return objectName(); }
    const FrameTraits& Traits() const { return traits_; }
    // The window's tool strip (band 3 for band-group members, the window's top otherwise).
    QWidget* Cont_ToolsBar() const { return toolsBar_; }
    // The outer container of the window's content.
    QWidget* cont_Presizer() const { return presizer_; }

    // Frame steps the main window drives as the window is activated and deactivated.
    void FrameActivated();
    void FrameDeactivated();

protected:
    // Where each window saves its grid layouts when it unloads.
    virtual void SaveGridLayouts() {}
    void closeEvent(QCloseEvent* event) override;

private:
    FrameTraits traits_;
    FrameHost* host_;
    QPointer<QWidget> toolsBar_; // may live in the main window's band, which can go first
    QScrollArea* scroll_;
    QWidget* presizer_;
    bool unloaded_ = false;
};

} // namespace shell
