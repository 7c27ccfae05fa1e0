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

void CodeListWindowB::PrepareGrid() {
    // The two corner controls are pictures of 360 × 360 twips side by side.
    const int side = ui::TwipsToPixels(360);
    ChkFrozen()->setGeometry(0, 0, side, side);
    CmdGridSetup()->setGeometry(side, 0, side, side);

    mGrid_Setup_ = MakeController(List(), Config().LayoutKey(), QStringLiteral("GridData"));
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
