#include "dictionaries/CodeListWindowB.h"

#include "platform/db/Error.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/Twips.h"
#include "services/Cls_Grid.h"
#include "services/GridLayout.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"

#include <QToolButton>

namespace dictionaries {

CodeListWindowB::CodeListWindowB(CodeListConfig config, shell::FrameHost* host,
                                 const shell::FrameTraits& traits, QWidget* parent)
    : CodeListWindowA(std::move(config), host, traits, parent) {}

CodeListWindowB::~CodeListWindowB() {
    disconnect(scrollFill_);
    List().SetController(nullptr);
}

services::Cls_Grid& CodeListWindowB::controller() const {
    if (!mGrid_Setup_)
        throw db::Error(db::ErrClosed, QStringLiteral("The grid has no controller: the window did not load."),
                        QStringLiteral("CodeList"));
    return *mGrid_Setup_;
}

void CodeListWindowB::PrepareGrid() {
    // The two corner controls are pictures of 360 × 360 twips side by side.
    const int side = ui::TwipsToPixels(360);
    ChkFrozen()->setGeometry(0, 0, side, side);
    CmdGridSetup()->setGeometry(side, 0, side, side);

    mGrid_Setup_ = std::make_unique<services::Cls_Grid>();
    services::Cls_Grid& c = *mGrid_Setup_;
    c.SetObjVsGrid(GridData());
    c.SetHeadDataDns(services::LayoutQuery(Config().LayoutKey(), QStringLiteral("GridData")));
    c.SetCnASysSetup(shell::App().CnASysSetup.get());
    List().SetController(&c);
    c.ForwardGridEvents();
    // After the controller has heard of the scroll, the rows that came into view are filled.
    scrollFill_ =
        connect(GridData(), &grid::FlexGrid::AfterScroll, this,
                [this](int oldTop, int oldLeft, int newTop, int newLeft) {
                    WithoutEditing([&] { List().GridData_AfterScroll(oldTop, oldLeft, newTop, newLeft); });
                });
    GridColShow();
}

void CodeListWindowB::GridColShow() {
    WithoutEditing([this] {
        CodeListWindowA::GridColShow();
        lockControlColumns();
    });
}

void CodeListWindowB::lockControlColumns() {
    // The controller edits "O" and "H" columns through a control "Cmb_" + key of the window, which these
    // windows do not have: such a column is read-only here instead of failing whenever its cell is entered.
    grid::FlexGrid& g = *GridData();
    for (int c = 0; c < g.Cols(); ++c) {
        const QString meta = g.TextMatrix(services::kMetaRow, c);
        const services::MetaCell m = services::ParseMetaCell(meta);
        if (!m.editable || (m.typeLetter != u"O" && m.typeLetter != u"H")) continue;
        g.SetTextMatrix(services::kMetaRow, c, QStringLiteral("1") + meta.mid(1));
        g.SetCell(grid::flexcpForeColor, services::kCaptionRow, c, services::kCaptionRow, c, QVariant());
    }
}

void CodeListWindowB::AddCommand() {
    services::Cls_Grid& c = controller();
    CmdVisible(false);
    c.SetGrid_Allow_Add(true);
    c.GridRowAdd();
    GridData()->viewport()->update();
}

void CodeListWindowB::EditCommand() {
    services::Cls_Grid& c = controller();
    c.SetGrid_Allow_Edit(true);
    CmdVisible(false);
    c.PGridEditQuerCol();
}

void CodeListWindowB::LeaveEditState() {
    if (!mGrid_Setup_) return;
    mGrid_Setup_->SetGrid_Allow_Edit(false);
    mGrid_Setup_->SetGrid_Allow_Add(false);
}

void CodeListWindowB::WithoutEditing(const std::function<void()>& write) {
    if (!mGrid_Setup_) {
        write();
        return;
    }
    // The controller marks every cell change while a flag is set and grows the grid when its last row
    // becomes current: with both flags off for the length of the write, the rows the window fills stay
    // unmarked (and unsaved) and the cursor it moves adds no row and opens no editor.
    struct Keep {
        services::Cls_Grid& c;
        const bool edit = c.Grid_Allow_Edit();
        const bool add = c.Grid_Allow_Add();
        ~Keep() {
            c.SetGrid_Allow_Edit(edit);
            c.SetGrid_Allow_Add(add);
        }
    } keep{*mGrid_Setup_};
    keep.c.SetGrid_Allow_Edit(false);
    keep.c.SetGrid_Allow_Add(false);
    write();
}

void CodeListWindowB::SaveGridLayouts() {
    if (released_) return;
    released_ = true;
    const bool controlled = mGrid_Setup_ != nullptr;
    // The controller saves every column in its own transaction and shows its own failure.
    CodeListWindowA::SaveGridLayouts();
    if (!controlled && LoadBegun()) {
        shell::Guarded(this, shell::Trap(QStringLiteral("保存设置失败！"), shell::SetupTransactions()), [] {
            throw db::Error(db::ErrClosed,
                            QStringLiteral("The grid has no controller: the window did not load."),
                            QStringLiteral("CodeList"));
        });
    }
    disconnect(scrollFill_);
    List().SetController(nullptr);
    mGrid_Setup_.reset();
}

} // namespace dictionaries
