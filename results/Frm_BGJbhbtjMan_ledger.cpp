/*
 * Shows one order's examination record in a modal dialog that the whole process shares.
 * ShowResultViewer fetches the instance, Set_VSFGDataSource reads the header row and hands it to
 * the ResultPages widget, and ShowModal then blocks until the dialog is hidden. Cancelling only
 * hides the window, so whatever was loaded stays in it and a new record must be loaded before each
 * showing. Closing the window while it is hidden is the real unload: the grid layouts are saved
 * once and the object is deleted. A hook, when set, takes the place of this whole path.
 */
#include "results/Frm_BGJbhbtjMan_ledger.h"

#include "platform/grid/FlexGrid.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "results/ResultPages.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"
#include "shell/WindowLook.h"
#include "shell/WindowManager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <utility>

namespace results {

namespace {

using ui::px;

// The QPointer turns null by itself once the dialog is deleted, so after an unload Instance builds
// a fresh window instead of handing out a dangling pointer.
QPointer<Frm_BGJbhbtjMan_ledger>& instance() {
    static QPointer<Frm_BGJbhbtjMan_ledger> p;
    return p;
}

} // namespace

Frm_BGJbhbtjMan_ledger* Frm_BGJbhbtjMan_ledger::Instance() {
    QPointer<Frm_BGJbhbtjMan_ledger>& p = instance();
    if (!p) {
        p = new Frm_BGJbhbtjMan_ledger();
        shell::WindowManager::Instance().RegisterPopup(p);
    }
    return p;
}

Frm_BGJbhbtjMan_ledger::Frm_BGJbhbtjMan_ledger() : QDialog(nullptr) {
    setObjectName(QStringLiteral("Frm_BGJbhbtjMan_ledger"));
    setWindowTitle(shell::App().ManageName + QStringLiteral("检查结果显示"));
    setWindowIcon(shell::BZIco());
    // No control box: a title, nothing to close or minimise with.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setSizeGripEnabled(true);

    presizer_ = new QWidget(this);
    presizer_->setObjectName(QStringLiteral("cont_Presizer"));
    auto* pane = new QWidget(presizer_);
    pane->setObjectName(QStringLiteral("cont_pa"));
    captionBar_ = new QWidget(pane);
    captionBar_->setObjectName(QStringLiteral("ContCaptBar"));
    captionBar_->setAutoFillBackground(true);
    QPalette p = captionBar_->palette();
    p.setColor(QPalette::Window, ui::OleColorToQColor(0x808000));
    captionBar_->setPalette(p);
    (new QLabel(captionBar_))->setObjectName(QStringLiteral("ContCapIma0"));
    capIma1_ = new QLabel(captionBar_);
    capIma1_->setObjectName(QStringLiteral("ContCapIma1"));
    capIma1_->resize(px(405), px(660));
    frame1_ = new QWidget(captionBar_);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    frame1_->setGeometry(0, px(120), px(1275), px(375));
    Command9_ = new QPushButton(QStringLiteral("取消"), frame1_);
    Command9_->setObjectName(QStringLiteral("Command9"));
    Command9_->setGeometry(0, 0, px(975), px(345));
    Command9_->setAutoDefault(false);
    connect(Command9_, &QPushButton::clicked, this, &Frm_BGJbhbtjMan_ledger::reject);
    pages_ = new ResultPages(QStringLiteral("Frm_BGJbhbtjMan_ledger"), this, pane);
    pages_->setGeometry(0, px(600), px(15000), px(7000));
    // Keys reach the window first.
    qApp->installEventFilter(this);

    // The size comes before the move, because centring subtracts the middle of the window's own
    // rectangle.
    resize(px(15525), px(8205));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // A layout that cannot be read leaves the grids unlaid, reported; the viewer is still made.
    shell::Guarded(this, QStringLiteral("错误！"), [this] { pages_->SetUpGrids(); });
}

Frm_BGJbhbtjMan_ledger::~Frm_BGJbhbtjMan_ledger() {
    qApp->removeEventFilter(this);
}

int Frm_BGJbhbtjMan_ledger::Set_VSFGDataSource(const QString& vTgh_Item_ID, QObject* vFrm_Windows) {
    caller_ = vFrm_Windows;
    // A header that cannot be read leaves no other examinee's results on the pages under the message; a
    // loader failing later keeps what loaded before it.
    bool headerRead = false;
    // Runs when the guarded load throws. headerRead is captured by reference, so the clean-up sees
    // how far the load had come at the moment of the throw.
    const shell::Trap trap(QStringLiteral("错误！"), [this, &headerRead] {
        if (headerRead) return;
        header_.reset();
        pages_->ClearAll();
    });
    shell::Guarded(this, trap, [&] {
        ui::WaitCursor wait;
        shell::ProcessValues& v = shell::App();
        if (!v.CnServer) return;
        // Opened into a local record set first: header_ takes it over only once the query has
        // succeeded.
        auto header = std::make_unique<db::Recordset>();
        header->Open(
            *v.CnServer,
            QStringLiteral("SELECT UserId, out_id, Info_id, Client_id, Client_Name, Buyer, CheckSex, "
                           "check_gender_id, check_marital_id, check_marital, NL, recipe_typeName, "
                           "recipe_source, remark, Check_id, Check_Over, CheckValue_id, CheckValue_Caption, "
                           "Check_ZJ, Check_jy, Check_JY1, Check_oper, Check_oper_id, payout_oper, "
                           "payout_oper_id, Ask_oper_id, Ask_oper FROM fz_Ch_view_OutCheckTable "
                           "WHERE out_id = ?"),
            {vTgh_Item_ID});
        headerRead = true;
        header_ = std::move(header);
        // Another examinee's results never stay on screen under a number that found none.
        pages_->ClearAll();
        // Both no row and several rows stop here with emptied pages. header_ still holds the
        // result, so a non-null Header() does not mean that a record is on show.
        if (header_->RecordCount() != 1) return;
        header_->MoveFirst();
        pages_->ShowRecord(*v.CnServer, *header_);
    });
    return 0;
}

void Frm_BGJbhbtjMan_ledger::ShowModal() {
    setWindowModality(Qt::ApplicationModal);
    exec();
}

void Frm_BGJbhbtjMan_ledger::reject() {
    // Hidden, not unloaded: texts, grids, record sets and the tab stay for the next opening.
    QDialog::reject();
}

// A close has two meanings. On a visible window it counts as a cancel and only hides it; on a
// hidden one it unloads it.
void Frm_BGJbhbtjMan_ledger::closeEvent(QCloseEvent* event) {
    if (isVisible()) {
        event->ignore();
        reject();
        return;
    }
    // Unloaded with every other window: the three layouts in order.
    if (!unloaded_) {
        // Raised before the save, so a second close event arriving ahead of the deferred deletion
        // does not save again, even if the first save failed.
        unloaded_ = true;
        shell::Guarded(this, QStringLiteral("保存设置失败！"), [this] { pages_->SaveGrids(); });
    }
    event->accept();
    deleteLater();
}

// The filter sits on the application and sees the events of other windows too, hence the test that
// the key went to this dialog or a widget inside it.
bool Frm_BGJbhbtjMan_ledger::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && isVisible()) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && (w == this || isAncestorOf(w))) {
            // Down puts the focus on the item grid; the key still reaches the control it was pressed in.
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down && w != pages_->GridData() &&
                !pages_->GridData()->isAncestorOf(w))
                pages_->GridData()->setFocus(Qt::OtherFocusReason);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Frm_BGJbhbtjMan_ledger::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Never below 9000 × 6000 twips: a smaller window cuts the content off.
    const int w = std::max(px(9000), width());
    const int h = std::max(px(6000), height());
    presizer_->setGeometry(0, 0, w, h);
    // The pane is not kept as a member; it is reached as the parent of pages_, which the
    // constructor made it.
    QWidget* pane = pages_->parentWidget();
    pane->setGeometry(0, 0, w, h);
    captionBar_->setGeometry(0, 0, std::max(px(1200), w - 1), px(615));
    frame1_->move(captionBar_->width() - frame1_->width() - px(500), px(120));
    capIma1_->move(captionBar_->width() - capIma1_->width(), 0);
    pages_->setGeometry(0, px(600), w, std::max(0, h - px(600)));
}

namespace {
ResultViewerHook& viewerHook() {
    static ResultViewerHook hook;
    return hook;
}
} // namespace

// Handing the returned hook back in restores the earlier state; an empty hook brings the real
// viewer back.
ResultViewerHook SetResultViewerHook(ResultViewerHook hook) {
    return std::exchange(viewerHook(), std::move(hook));
}

void ShowResultViewer(const QString& outId, QObject* caller) {
    if (viewerHook()) {
        viewerHook()(outId);
        return;
    }
    Frm_BGJbhbtjMan_ledger* viewer = Frm_BGJbhbtjMan_ledger::Instance();
    // The load must come first: ShowModal returns only after the window is hidden, so a later load
    // would leave the previous record on screen.
    viewer->Set_VSFGDataSource(outId, caller);
    viewer->ShowModal();
}

} // namespace results
