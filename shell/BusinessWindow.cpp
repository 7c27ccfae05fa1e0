#include "shell/BusinessWindow.h"

#include "platform/ui/Twips.h"
#include "shell/Guard.h"
#include "shell/MainMenu.h"
#include "shell/Mdl_Main.h"
#include "shell/WindowLook.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QVBoxLayout>

namespace shell {

BusinessWindow::BusinessWindow(const QString& windowName, const QString& caption, FrameHost* host,
                               const FrameTraits& traits, QWidget* parent)
    : QWidget(parent), traits_(traits), host_(host), toolsBar_(new QWidget), scroll_(new QScrollArea(this)),
      presizer_(new QWidget) {
    setObjectName(windowName);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(traits_.captionPrefix ? App().ManageName + caption : caption);
    setWindowIcon(BZIco());
    toolsBar_->setObjectName(QStringLiteral("Cont_ToolsBar"));
    presizer_->setObjectName(QStringLiteral("cont_Presizer"));
    // The content keeps at least 12000 × 9000 twips; a smaller window scrolls over it.
    presizer_->setMinimumSize(ui::TwipsToPixels(12000), ui::TwipsToPixels(9000));
    scroll_->setWidget(presizer_);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (traits_.bandGroup && host_) {
        host_->AdoptToolStrip(toolsBar_);
        host_->SetToolBandVisible(true);
    } else {
        layout->addWidget(toolsBar_);
    }
    layout->addWidget(scroll_, 1);
    // The listed windows open at 12000 × 7560 twips; the others at a size that shows their content.
    if (traits_.restoredSize)
        resize(ui::TwipsToPixels(12000), ui::TwipsToPixels(7560));
    else
        resize(ui::TwipsToPixels(10500), ui::TwipsToPixels(6600));
}

BusinessWindow::~BusinessWindow() {
    // The strip may live in the main window's band: it goes with its window.
    if (!toolsBar_) return;
    if (traits_.bandGroup && host_) host_->ReleaseToolStrip(toolsBar_);
    delete toolsBar_.data();
}

void BusinessWindow::FrameActivated() {
    if (!traits_.bandGroup || !host_) return;
    host_->RaiseToolStrip(toolsBar_);
    host_->SetToolBandVisible(true);
}

void BusinessWindow::FrameDeactivated() {
    // A window that unloads has run its unload steps, which decide about the band; losing the activation as
    // it goes is no deactivation (the windows that keep the band at unload keep it also when they were the
    // last).
    if (unloaded_) return;
    if (traits_.bandGroup && host_) host_->SetToolBandVisible(false);
}

bool BusinessWindow::Unload(CloseReason reason) {
    closeReason_ = reason;
    // Inside the main window the sub-window closes, and with it this window.
    QPointer<BusinessWindow> self(this);
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    const bool closed = sub ? sub->close() : close();
    if (self) closeReason_ = CloseReason::CloseBox;
    return closed;
}

void BusinessWindow::closeEvent(QCloseEvent* event) {
    if (!unloaded_) {
        unloaded_ = true;
        // The window closes even when its layouts could not be kept.
        Guarded(this, {QStringLiteral("保存设置失败！"), SetupTransactions()}, [this] { SaveGridLayouts(); });
        if (host_) {
            if (!traits_.menuItem.isEmpty()) host_->SetMenuChecked(traits_.menuItem, false);
            if (traits_.bandGroup && !traits_.keepBandAtUnload) host_->SetToolBandVisible(false);
        }
    }
    QWidget::closeEvent(event);
}

} // namespace shell
