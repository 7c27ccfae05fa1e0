#pragma once

#include "registration/GroupSave.h"
#include "registration/RegistrationWindow.h"

#include <memory>

namespace controls {
class kxSplitBar;
}
namespace services {
class Cls_Grid;
}

namespace registration {

// "团队体检登记": many examinees of one client organisation registered at once. The person pane holds the
// group, the check type and one person per row; the item pane, the same item side as the individual
// registration, holds the lines every person gets. The tool strip submits all persons in one transaction
// and prints the last saved order.
class Frm_CheckGroup : public RegistrationWindow {
    Q_OBJECT
public:
    Frm_CheckGroup(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent = nullptr);
    ~Frm_CheckGroup() override;

    // What the panes need, in twips: the person pane reaches past its two combos, the item pane past the
    // last button of its second line. The content's floor holds both panes at the split bar's designed
    // place, so every control can be scrolled to.
    static constexpr int kPersonPaneMin = 4515;
    static constexpr int kItemPaneMin = 14880;
    static constexpr int kFloorWidth = 7020 + 75 + kItemPaneMin;

    // Controls of its own.
    grid::FlexGrid* GridDepStock() const { return GridDepStock_; }
    services::Cls_Grid* PersonController() const { return persons_.get(); }
    controls::kxSplitBar* SplitBar() const { return splitBar_; }
    QWidget* PersonPane() const { return cont_pA_; }
    QWidget* ItemPane() const { return cont_pB_; }
    QWidget* PaneContainer() const { return ContMoveA_; }

    // The last order a save wrote (empty before the first save); the prints take it.
    QString LastOutId;

    // The split bar dropped at `left` twips: kept where both panes have their least width, then the panes
    // laid out.
    void ContMoveSize_Resize(float left, float top);
    void SplitBarMove();
    // The column dialogs: the item grid keeps its columns and gets 25 rows, more where later lines hold
    // items; the person grid is laid out anew with one empty row.
    void CmdGridSetupA_Click();
    // What the window holds for the save, apart from the persons.
    GroupOrder Order() const;
    // 提交: the check, one question, then every person in one transaction.
    void CmdSave_Click() override;
    bool CommitTyped() override;

protected:
    void SaveGridLayouts() override;
    QString PrintedOrder() const override { return LastOutId; }
    // The load of both grids, the five lists, the date and the fee items sets up the person grid and
    // forgets the last order.
    void ClearWindowValues() override;
    void LayOut() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // After the group stored, its last order lastOutId: the number told and kept for the prints, the client
    // and the package emptied.
    void groupRegistered(const QString& lastOutId);
    void build();
    void buildPersonPane();
    void buildItemPane();
    void GridClassSetupA();
    // The person grid entered by Tab on an empty row starts at the name.
    void enterPersonsAtName();
    void layoutPanes();
    // The split bar's left edge (pixels) nearest `left` at which both panes keep their least width; the
    // person pane's wins when the container is too narrow for both.
    int splitLeftWithin(int left) const;

    QWidget* ContMoveA_ = nullptr;
    QWidget* cont_pA_ = nullptr;
    QWidget* cont_pB_ = nullptr;
    controls::kxSplitBar* splitBar_ = nullptr;
    QLabel* hint_ = nullptr;
    int splitLeft_ = 0; // pixels: where the bar was put; a narrower container shows it further left
    grid::FlexGrid* GridDepStock_ = nullptr;
    QToolButton* ChkFrozenA_ = nullptr;
    QToolButton* CmdGridSetupA_ = nullptr;
    std::unique_ptr<services::Cls_Grid> persons_;
};

} // namespace registration
