/*
 * Lays out a grid from stored settings rows and fills it from a record set, lazily as the user
 * scrolls. Layout comes first, since cells are found by column key; a fill then remembers its
 * record set, and the scroll handler writes further rows from it. Both paths write a row through
 * the host, whose default hands it back to ShowFields. Saving the layout ends the cycle: the list
 * and layout are dropped, and scrolling writes nothing until the next fill. With a controller set,
 * showing and saving the layout are passed to it, while fills stay here.
 */
#include "services/ListGrid.h"
#include "platform/ui/WaitCursor.h"

#include "platform/db/Error.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/StandardIcon.h"
#include "platform/ui/Twips.h"
#include "services/Cls_Grid.h"
#include "services/Frm_GridSetup.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"

#include <QApplication>
#include <QStyle>
#include <QToolButton>
#include <utility>

namespace services {

namespace {

using ui::WaitCursor;

// A given connection wins over the application's, even when closed: there is no fallback, the call
// throws.
db::Connection& openSettings(db::Connection* given) {
    db::Connection* cn = given ? given : shell::App().CnASysSetup.get();
    if (!cn || !cn->IsOpen())
        throw db::Error(db::ErrClosed, QStringLiteral("The settings database is not open."),
                        QStringLiteral("Grid"));
    return *cn;
}

// The list whose host is filling a row: the default filler writes into its grid.
ListGrid* filling = nullptr;

} // namespace

// The host is not told which list calls it, so the file-level pointer supplies it. Outside a fill
// it is null and nothing is written.
void ListGridHost::GridRowShow(int row, db::Recordset& rs) {
    if (filling) filling->ShowFields(row, rs);
}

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

// Both buttons are children of the grid, which deletes them. They come back unconnected; the
// caller wires the clicks.
CornerControls MakeCornerControls(grid::FlexGrid* grid, const QString& frozenName, const QString& setupName,
                                  const CornerPlace& place) {
    const int w = ui::TwipsToPixels(place.width), h = ui::TwipsToPixels(place.height);
    auto* frozen = new QToolButton(grid);
    frozen->setObjectName(frozenName);
    frozen->setCheckable(true);
    frozen->setAutoRaise(true);
    frozen->setToolTip(QStringLiteral("冷解列：使指定的列不能移动 "));
    frozen->setIcon(
        QIcon::fromTheme(QStringLiteral("GridLock"), ui::StandardIcon(grid, QStyle::SP_TitleBarShadeButton)));
    frozen->setGeometry(0, 0, w, h);
    auto* setup = new QToolButton(grid);
    setup->setObjectName(setupName);
    setup->setAutoRaise(true);
    setup->setToolTip(QStringLiteral("表列设置"));
    setup->setIcon(QIcon::fromTheme(QStringLiteral("GridSetup"),
                                    ui::StandardIcon(grid, QStyle::SP_FileDialogDetailedView)));
    setup->setGeometry(ui::TwipsToPixels(place.setupLeft), 0, w, h);
    return {frozen, setup};
}

void ListGrid::CreateCornerControls(const QString& frozenName, const QString& setupName,
                                    const CornerPlace& place) {
    const CornerControls corner = MakeCornerControls(grid_, frozenName, setupName, place);
    chkFrozen_ = corner.frozen;
    cmdGridSetup_ = corner.setup;
    // clicked carries the new checked state into the handler; a setChecked from code emits no
    // clicked and so freezes nothing.
    connect(chkFrozen_, &QToolButton::clicked, this, &ListGrid::ChkFrozen_Click);
    connect(cmdGridSetup_, &QToolButton::clicked, this, &ListGrid::CmdGridSetup_Click);
}

void ListGrid::GridColShow() {
    if (controller_) {
        controller_->GridColShow();
        return;
    }
    // Held in a local first: if opening throws, the previous layout_ stays.
    auto rs = OpenLayout(openSettings(cnASysSetup_), LayoutQuery(frmName_, gridName_));
    layout_ = std::move(rs);
    GridColSetup(*grid_, *layout_);
}

bool ListGrid::GridColSave() {
    if (controller_) {
        controller_->GridColSave();
        return true;
    }
    const bool ok = shell::Guarded(window_, {QStringLiteral("保存设置失败！"), {}, title()}, [&] {
        // Opened before the layout is looked at, so a closed settings database fails the save even
        // with nothing to write.
        db::Connection& target = openSettings(cnASysSetup_);
        if (!layout_) return;
        shell::InTransaction(target, shell::App().TransLevelSetup,
                             [&] { WriteLayoutRows(*grid_, *layout_); });
    });
    // Done after a failed save too: a second call finds no layout and writes nothing until
    // GridColShow loads one.
    list_ = nullptr;
    layout_.reset();
    return ok;
}

void ListGrid::ChkFrozen_Click(bool checked) {
    // With the cursor in column 5 this freezes 4 columns; in column 0 or 1 it freezes none.
    grid_->SetFrozenCols(checked ? std::max(0, grid_->Col() - 1) : 0);
}

void ListGrid::fill(db::Recordset* rs, bool all, bool requery, bool sumRow) {
    try {
        // The normal pointer is back before the message.
        WaitCursor wait;
        list_ = rs;
        // The options go in as requery, all, sumRow, while fill takes all before requery; all are
        // bools, so a swap would compile unnoticed.
        FillGridRows(*grid_, *rs, [&](int r) { rowShow(r, *rs); }, {requery, all, sumRow});
    } catch (...) {
        // list_ already points to the new record set here, so a later scroll still reads from it.
        if (fillErrorsToCaller_) throw;
        shell::ShowError(window_, QStringLiteral("显示错误！"), shell::CurrentError(), title());
    }
}

// The guard restores the previous pointer on return or exception, so a fill nested inside another
// list's fill gives the outer one its target back.
void ListGrid::rowShow(int row, db::Recordset& rs) {
    struct Filling {
        ListGrid* outer;
        explicit Filling(ListGrid* list) : outer(std::exchange(filling, list)) {}
        ~Filling() { filling = outer; }
    } scope(this);
    host_->GridRowShow(row, rs);
}

void ListGrid::ShowFields(int row, db::Recordset& rs) {
    ShowRowHead(row);
    for (const QString& field : rs.FieldNames()) {
        const int c = grid_->ColIndex(field);
        // Fields without a column are passed over, and the number column and those left of it are
        // not overwritten from the record.
        if (c > kNumberCol) grid_->SetTextMatrix(row, c, rs.Text(field));
    }
}

void ListGrid::Base_Value(db::Recordset* rs, bool requery) {
    fill(rs, false, requery);
}

void ListGrid::BaseSum_Value(db::Recordset* rs) {
    fill(rs, true);
}

void ListGrid::BaseAll_Value(db::Recordset* rs, bool sumRow, bool requery) {
    fill(rs, true, requery, sumRow);
}

void ListGrid::GridData_AfterScroll(int, int, int NewTopRow, int) {
    if (!list_ || !list_->IsOpen()) return;
    try {
        if (beforeScrollFill_) beforeScrollFill_();
        // Covers 71 rows from the new top: top row 100 reaches row 170, that is records 98 to 168.
        for (int i = 0; i <= 70; ++i) {
            const int r = NewTopRow + i;
            if (r >= grid_->Rows()) break;
            // A row number already set marks a written row; skipping it keeps what was typed
            // there.
            if (r < kFirstDataRow || !grid_->TextMatrix(r, kNumberCol).isEmpty()) continue;
            // Positions count from 1 and row 3 shows record 1. With 100 records, row 103 would
            // need record 101 and is left alone, as an appended row must be.
            if (list_->RecordCount() < r - 2) continue;
            // Moves the record set's current record and does not put it back.
            list_->SetAbsolutePosition(r - 2);
            rowShow(r, *list_);
        }
    } catch (...) {
        shell::ShowError(window_, QStringLiteral("错误！"), shell::CurrentError(), title());
    }
}

void ListGrid::GridData_AfterUserResize(int Row, int) {
    ApplyRowHeightRule(*grid_, Row);
}

void ListGrid::CmdGridSetup_Click() {
    shell::Guarded(window_, {setupPhrase_, {}, title()}, [this] {
        Frm_GridSetup::ShowFor(window_, frmName_, gridName_, cnASysSetup_);
        // The new layout must stand before DataOpen refills, because values go to columns by their
        // keys. An error in the dialog or layout skips the refill.
        if (relayout_)
            relayout_();
        else
            GridColShow();
        host_->DataOpen();
    });
}

} // namespace services
