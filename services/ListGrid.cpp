#include "services/ListGrid.h"

#include "platform/db/Error.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "services/Cls_Grid.h"
#include "services/Frm_GridSetup.h"
#include "shell/Mdl_Main.h"

#include <QApplication>
#include <QStyle>
#include <QToolButton>

namespace services {

namespace {

// The hourglass for the length of a fill.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

db::Connection& settings() {
    db::Connection* cn = shell::App().CnASysSetup.get();
    if (!cn || !cn->IsOpen())
        throw db::Error(db::ErrClosed, QStringLiteral("The settings database is not open."),
                        QStringLiteral("Grid"));
    return *cn;
}

} // namespace

ListGrid::ListGrid(grid::FlexGrid* grid, ListGridHost* host, QWidget* window, const QString& frmName,
                   const QString& gridName, QObject* parent)
    : QObject(parent), grid_(grid), host_(host), window_(window), frmName_(frmName), gridName_(gridName) {}

ListGrid::~ListGrid() = default;

QString ListGrid::title() const {
    return window_ ? window_->windowTitle() : QString();
}

void ListGrid::ConnectGridEvents() {
    connect(grid_, &grid::FlexGrid::AfterScroll, this, &ListGrid::GridData_AfterScroll);
    connect(grid_, &grid::FlexGrid::AfterUserResize, this, &ListGrid::GridData_AfterUserResize);
}

void ListGrid::CreateCornerControls() {
    const int w = ui::TwipsToPixels(315), h = ui::TwipsToPixels(300);
    chkFrozen_ = new QToolButton(grid_);
    chkFrozen_->setObjectName(QStringLiteral("ChkFrozen"));
    chkFrozen_->setCheckable(true);
    chkFrozen_->setAutoRaise(true);
    chkFrozen_->setToolTip(QStringLiteral("冷解列：使指定的列不能移动 "));
    chkFrozen_->setIcon(QIcon::fromTheme(QStringLiteral("GridLock"),
                                         grid_->style()->standardIcon(QStyle::SP_TitleBarShadeButton)));
    chkFrozen_->setGeometry(0, 0, w, h);
    cmdGridSetup_ = new QToolButton(grid_);
    cmdGridSetup_->setObjectName(QStringLiteral("CmdGridSetup"));
    cmdGridSetup_->setAutoRaise(true);
    cmdGridSetup_->setToolTip(QStringLiteral("表列设置"));
    cmdGridSetup_->setIcon(QIcon::fromTheme(QStringLiteral("GridSetup"),
                                            grid_->style()->standardIcon(QStyle::SP_FileDialogDetailedView)));
    cmdGridSetup_->setGeometry(ui::TwipsToPixels(300), 0, w, h);
    connect(chkFrozen_, &QToolButton::clicked, this, &ListGrid::ChkFrozen_Click);
    connect(cmdGridSetup_, &QToolButton::clicked, this, &ListGrid::CmdGridSetup_Click);
}

void ListGrid::GridColShow() {
    if (controller_) {
        controller_->GridColShow();
        return;
    }
    auto rs = OpenLayout(settings(), LayoutQuery(frmName_, gridName_));
    layout_ = std::move(rs);
    GridColSetup(*grid_, *layout_);
}

bool ListGrid::GridColSave() {
    if (controller_) {
        controller_->GridColSave();
        return true;
    }
    quint8& level = shell::App().TransLevelSetup;
    bool ok = true;
    try {
        db::Connection& cn = settings();
        if (layout_) {
            level = quint8(cn.BeginTrans());
            WriteLayoutRows(*grid_, *layout_);
            cn.CommitTrans();
            // The level is given back, so a later error elsewhere does not roll back a finished save.
            --level;
        }
    } catch (const std::exception& e) {
        if (db::Connection* cn = shell::App().CnASysSetup.get()) shell::RollbackAll(*cn, level);
        level = 0;
        ShowTrappedError(QStringLiteral("保存设置失败！"), e, title(), window_);
        ok = false;
    }
    list_ = nullptr;
    layout_.reset();
    return ok;
}

void ListGrid::ChkFrozen_Click(bool checked) {
    grid_->SetFrozenCols(checked ? std::max(0, grid_->Col() - 1) : 0);
}

void ListGrid::fill(db::Recordset* rs, bool all, bool requery) {
    using namespace grid;
    WaitCursor wait;
    try {
        list_ = rs;
        const int keep = grid_->Row();
        grid_->SetRows(kFirstDataRow);
        if (requery) rs->Requery();
        if (rs->RecordCount() > 0) {
            // Growing the grid can scroll it, and the fill on scrolling moves the record set: the fill
            // starts from the first record once the rows are there.
            grid_->SetRows(rs->RecordCount() + kFirstDataRow);
            rs->MoveFirst();
            for (int r = kFirstDataRow; !rs->Eof();) {
                host_->GridRowShow(r, *rs);
                ++r;
                if (!all && r > 100) break;
                rs->MoveNext();
            }
        } else {
            grid_->SetRows(kFirstDataRow);
            grid_->SetRows(10);
        }
        for (int i = 0; i < grid_->Cols(); ++i)
            if (ColumnMeta(*grid_, i).editable)
                grid_->SetCell(flexcpBackColor, kFirstDataRow, i, grid_->Rows() - 1, i, kEditableBackColor);
        if (all) GridSumRow(*grid_);
        grid_->SetRow(keep >= grid_->Rows() ? grid_->Rows() - 1 : keep);
        grid_->ShowCell(grid_->Row(), grid_->Col());
    } catch (const std::exception& e) {
        if (fillErrorsToCaller_) throw;
        ShowTrappedError(QStringLiteral("显示错误！"), e, title(), window_);
    }
}

void ListGrid::Base_Value(db::Recordset* rs, bool requery) {
    fill(rs, false, requery);
}

void ListGrid::BaseSum_Value(db::Recordset* rs) {
    fill(rs, true);
}

void ListGrid::GridData_AfterScroll(int, int, int NewTopRow, int) {
    if (!list_ || !list_->IsOpen()) return;
    try {
        if (beforeScrollFill_) beforeScrollFill_();
        for (int i = 0; i <= 70; ++i) {
            const int r = NewTopRow + i;
            if (r >= grid_->Rows()) break;
            if (r < kFirstDataRow || !grid_->TextMatrix(r, kNumberCol).isEmpty()) continue;
            if (list_->RecordCount() < r - 2) continue;
            list_->SetAbsolutePosition(r - 2);
            host_->GridRowShow(r, *list_);
        }
    } catch (const std::exception& e) {
        ShowTrappedError(QStringLiteral("错误！"), e, title(), window_);
    }
}

void ListGrid::GridData_AfterUserResize(int Row, int) {
    ApplyRowHeightRule(*grid_, Row);
}

void ListGrid::CmdGridSetup_Click() {
    Frm_GridSetup::ShowFor(window_, frmName_, gridName_);
    try {
        GridColShow();
        host_->DataOpen();
    } catch (const std::exception& e) {
        ShowTrappedError(QStringLiteral("显示错误！"), e, title(), window_);
    }
}

} // namespace services
