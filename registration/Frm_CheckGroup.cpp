#include "registration/Frm_CheckGroup.h"

#include "services/ListFrame.h"
#include "services/ListGrid.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/combogrid/TalmiroOcxComboBoxA.h"
#include "controls/frame/ControlFactory.h"
#include "controls/splitbar/TalmiroSplitBar.h"
#include "controls/splitbar/kxSplitBar.h"
#include "controls/text/KXText.h"
#include "controls/text/TalmiroText.h"
#include "platform/db/Error.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/FigureWidth.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "registration/GroupCheck.h"
#include "registration/RegistrationLists.h"
#include "registration/RegistrationPrints.h"
#include "services/Cls_Grid.h"
#include "services/ColumnAmount.h"
#include "services/Frm_GridSetup.h"
#include "services/GridLayout.h"
#include "services/ListedCode.h"
#include "services/LookupCombo.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"

#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

namespace registration {

namespace {

using ui::px;
constexpr auto twips = &RegistrationWindow::twips;

constexpr int kPanesTop = 600;
constexpr int kGridTop = 1140;
constexpr int kHintLeft = 4440;
constexpr int kHintTop = 180;
constexpr int kHintWidth = 3195;
constexpr int kSplitLeft = 7020;
constexpr int kSplitWidth = 75;
static_assert(Frm_CheckGroup::kFloorWidth == kSplitLeft + kSplitWidth + Frm_CheckGroup::kItemPaneMin);
// The amount boxes of the item pane, and what they grew by: the controls to their right moved as much.
constexpr int kAmountWidth = 2100;
constexpr int kAmountWider = kAmountWidth - 915;
static_assert(Frm_CheckGroup::kItemPaneMin == 12120 + kAmountWider + 1455 + 120);
// The frozen box and the column button over each grid's corner: 360 × 360, side by side.
constexpr services::CornerPlace kCornerPlace{.width = 360, .height = 360, .setupLeft = 360};

void setBackground(QWidget* w, QColor c) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
}

} // namespace

Frm_CheckGroup::Frm_CheckGroup(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent)
    : RegistrationWindow(QStringLiteral("Frm_CheckGroup"), QStringLiteral("团队体检登记"), host, traits,
                         parent) {
    controls::TalmiroSplitBar::DllRegisterServer();
    // A percentage is typed ("50") as well as picked from the list.
    typedDiscount_ = true;
    // Both panes side by side at the split bar's designed place.
    RaiseFloor(kFloorWidth, 0);
    makeToolStrip(5100, {{{120, 975}, {1080, 975}, {2040, 975}, {3000, 975}, {3960, 1035}}},
                  services::StripRow{.top = 120, .height = 420});
    // 420 twips hold the caption alone: a picture above or beside it would cut it.
    for (QToolButton* b : Cont_ToolsBar()->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    build();
}

Frm_CheckGroup::~Frm_CheckGroup() = default;

// --- building ---------------------------------------------------------------------------------------

void Frm_CheckGroup::build() {
    QWidget* panel = cont_Presizer();
    panel->installEventFilter(this);

    QFont tf(QStringLiteral("宋体"));
    tf.setPointSizeF(10.5);
    tf.setBold(true);
    makeCaptionBar(panel, QStringLiteral("团队体检登记"), tf, twips(300, 180, 3000, 300));

    ContMoveA_ = new QWidget(panel);
    ContMoveA_->setObjectName(QStringLiteral("ContMoveA"));
    setBackground(ContMoveA_, QColor(224, 224, 224));
    ContMoveA_->move(0, px(kPanesTop));
    ContMoveA_->installEventFilter(this);
    cont_pA_ = new QWidget(ContMoveA_);
    cont_pA_->setObjectName(QStringLiteral("cont_pA"));
    setBackground(cont_pA_, Qt::white);
    cont_pA_->installEventFilter(this);
    splitBar_ = controls::ControlFactory::Create<controls::kxSplitBar>(
        QStringLiteral("TalmiroSplitBar.kxSplitBar"), ContMoveA_, {{QStringLiteral("Orientation"), false}});
    if (!splitBar_)
        throw db::Error(db::ErrItemNotFound, QStringLiteral("The split bar library is missing."),
                        QStringLiteral("Frm_CheckGroup"));
    splitBar_->setObjectName(QStringLiteral("ContMoveSize"));
    splitLeft_ = px(kSplitLeft);
    splitBar_->setGeometry(splitLeft_, 0, px(kSplitWidth), px(6000));
    cont_pB_ = new QWidget(ContMoveA_);
    cont_pB_->setObjectName(QStringLiteral("cont_pB"));
    setBackground(cont_pB_, Qt::white);
    cont_pB_->installEventFilter(this);
    connect(splitBar_, &controls::kxSplitBar::Resize, this,
            [this](float* left, float* top) { ContMoveSize_Resize(*left, *top); });

    buildPersonPane();
    buildItemPane();
    LayOut();
}

namespace {

QLabel* label(QWidget* pane, const QString& text, int x, int y, int w = 1000) {
    auto* l = new QLabel(text, pane);
    l->setGeometry(twips(x, y + 45, w, 270));
    return l;
}

QLabel* coloured(QLabel* l, QColor c) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
    return l;
}

} // namespace

void Frm_CheckGroup::buildPersonPane() {
    QWidget* pane = cont_pA_;
    auto combo = [this](QWidget* parent, const char* name, int x, int y, int w) {
        return makeCombo(parent, name, twips(x, y, w, 315));
    };
    QList<QWidget*> order;
    label(pane, QStringLiteral("体检团体："), 240, 240);
    coloured(label(pane, QStringLiteral("*"), 1260, 240, 120), Qt::red);
    order << combo(pane, "TGH_Yxsdw", 1440, 180, 2955);
    label(pane, QStringLiteral("体检类型:"), 240, 720);
    coloured(label(pane, QStringLiteral("*"), 1260, 720, 120), Qt::red);
    order << combo(pane, "Txt_CheckType", 1440, 660, 2955);
    hint_ = coloured(
        new QLabel(
            QStringLiteral(
                "如果表格[档案号]列已写入，则[*姓名]带星号的列可以不写，如没有档案号，则带星号的必需写！"),
            pane),
        QColor(0, 0, 192));
    hint_->setObjectName(QStringLiteral("LabHint"));
    hint_->setWordWrap(true);
    hint_->setGeometry(twips(kHintLeft, kHintTop, kHintWidth, 735));

    GridDepStock_ = new grid::FlexGrid(pane);
    GridDepStock_->setObjectName(QStringLiteral("GridDepStock"));
    GridDepStock_->move(0, px(kGridTop));
    GridDepStock_->installEventFilter(this);
    order << GridDepStock_;
    const services::CornerControls corner = services::MakeCornerControls(
        GridDepStock_, QStringLiteral("ChkFrozenA"), QStringLiteral("CmdGridSetupA"), kCornerPlace);
    ChkFrozenA_ = corner.frozen;
    CmdGridSetupA_ = corner.setup;
    // The in-cell editors of a date column and a choice column; none is filled or read here.
    auto* dateEditor = new QDateEdit(GridDepStock_);
    dateEditor->setObjectName(QStringLiteral("Cmb_Check_Date_Bz"));
    dateEditor->setVisible(false);
    auto* askEditor = combo(GridDepStock_, "Cmb_Check_Ask_Bz", 0, 0, 1200);
    askEditor->setVisible(false);
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    connect(ChkFrozenA_, &QToolButton::clicked, this, [this](bool on) {
        trap(QStringLiteral("错误！"),
             [&] { GridDepStock_->SetFrozenCols(on ? std::max(0, GridDepStock_->Col() - 1) : 0); });
    });
    connect(CmdGridSetupA_, &QToolButton::clicked, this, [this] { CmdGridSetupA_Click(); });
}

void Frm_CheckGroup::buildItemPane() {
    QWidget* pane = cont_pB_;
    auto combo = [this](QWidget* parent, const char* name, int x, int y, int w) {
        return makeCombo(parent, name, twips(x, y, w, 315));
    };
    QList<QWidget*> order;
    label(pane, QStringLiteral("业务员："), 300, 180);
    order << combo(pane, "Txt_Deliveryman", 1380, 180, 2955);
    label(pane, QStringLiteral("折扣："), 4680, 180);
    order << combo(pane, "Txt_ZK", 5880, 180, 795);
    // The two amount boxes show the largest amount an order holds whole.
    const QString largest = services::ColumnLimit(services::kAmountColumn);
    label(pane, QStringLiteral("收费金额："), 6900, 180);
    auto* charged = makeText(pane, "Txt_xfje", twips(7980, 180, kAmountWidth, 315), 0);
    ui::WidenForFigure(*charged, *charged->input(), largest);
    order << charged;
    label(pane, QStringLiteral("体检日期："), 9360 + kAmountWider, 180);
    order << makeCheckDate(pane, twips(10560 + kAmountWider, 180, 2955, 315));

    label(pane, QStringLiteral("体检套餐："), 300, 660);
    order << combo(pane, "Txtitem_spec", 1380, 660, 1935);
    auto button = [&](const char* name, const char* caption, int x, int w) {
        auto* b = new QPushButton(QString::fromUtf8(caption), pane);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(twips(x, 600, w, 375));
        order << b;
        return b;
    };
    button("CmdItem_Spec", "加入(&A)", 3360, 975)->setToolTip(QStringLiteral("体检套项目餐加入表格"));
    label(pane, QStringLiteral("项目数量："), 4680, 660);
    auto* count = new QLineEdit(pane);
    count->setObjectName(QStringLiteral("Txt_xssl"));
    count->setEnabled(false);
    count->setGeometry(twips(5880, 660, 735, 315));
    label(pane, QStringLiteral("体检金额："), 6900, 660);
    auto* amount = new QLineEdit(pane);
    amount->setObjectName(QStringLiteral("Txt_xsje"));
    amount->setEnabled(false);
    amount->setGeometry(twips(7980, 660, kAmountWidth, 315));
    ui::WidenForFigure(*amount, *amount, largest);
    button("CmdBmQuery", "编码查询(&Q)", 9000 + kAmountWider, 1455);
    button("CmdRowDel", "选行删除(&D)", 10560 + kAmountWider, 1455);
    button("CmdGridClear", "清除表格(&C)", 12120 + kAmountWider, 1455);

    GridData_ = new grid::FlexGrid(pane);
    GridData_->setObjectName(QStringLiteral("GridData"));
    GridData_->move(0, px(kGridTop));
    order << GridData_;
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    const services::CornerControls itemCorner = services::MakeCornerControls(
        GridData_, QStringLiteral("ChkFrozen"), QStringLiteral("CmdGridSetup"), kCornerPlace);
    ChkFrozen_ = itemCorner.frozen;
    CmdGridSetup_ = itemCorner.setup;

    ItemPanel::Controls c;
    c.count = count;
    c.listAmount = amount;
    c.charged = charged;
    makeItems(c);
    connect(Button(QStringLiteral("CmdItem_Spec")), &QPushButton::clicked, this,
            [this] { CmdItem_Spec_Click(); });
}

// --- load -------------------------------------------------------------------------------------------

void Frm_CheckGroup::ClearWindowValues() {
    GridClassSetupA();
    LastOutId.clear();
}

void Frm_CheckGroup::GridClassSetupA() {
    persons_ = std::make_unique<services::Cls_Grid>();
    persons_->SetObjVsGrid(GridDepStock_);
    persons_->SetHeadDataDns(
        services::LayoutQuery(QStringLiteral("Frm_CheckGroup"), QStringLiteral("GridDepStock")));
    persons_->SetCnASysSetup(shell::App().CnASysSetup.get());
    persons_->GridColShow();
    // Rows are added; a row is edited while it carries its mark.
    persons_->SetGrid_Allow_Add(true);
    persons_->GridRowAdd();
    persons_->ForwardGridEvents(false, true);
    // Persons are typed at the keyboard: a typed key starts the cell it lands on.
    persons_->SetKeyboardEntry(true);
}

void Frm_CheckGroup::enterPersonsAtName() {
    // A person not yet in the archive is typed from the name on; the archive number is a step to the left.
    grid::FlexGrid& g = *GridDepStock_;
    const int row = g.Row(), info = g.ColIndex(QStringLiteral("Info_id")),
              name = g.ColIndex(QStringLiteral("Buyer"));
    if (g.IsEditing() || row < services::kFirstDataRow || row >= g.Rows() || info < 0 || name < 0 ||
        g.Col() != info || g.ColHidden(name))
        return;
    // Past the mark and the row number: nothing typed in the row yet.
    for (int c = 2; c < g.Cols(); ++c)
        if (!g.TextMatrix(row, c).trimmed().isEmpty()) return;
    const QSignalBlocker quiet(&g);
    g.SetCol(name);
    g.ShowCell(row, name);
}

// --- layout -----------------------------------------------------------------------------------------

void Frm_CheckGroup::LayOut() {
    QWidget* panel = cont_Presizer();
    captionBar_->resize(panel->width(), captionBar_->height());
    ContMoveA_->setGeometry(0, px(kPanesTop), panel->width(), std::max(0, panel->height() - px(kPanesTop)));
    layoutPanes();
}

int Frm_CheckGroup::splitLeftWithin(int left) const {
    const int room = ContMoveA_->width() - splitBar_->width() - px(kItemPaneMin);
    return std::max(px(kPersonPaneMin), std::min(left, room));
}

void Frm_CheckGroup::layoutPanes() {
    const int h = ContMoveA_->height();
    // The bar stays where it was put while the container has room; a narrower one shows it further left.
    splitBar_->setGeometry(splitLeftWithin(splitLeft_), 0, splitBar_->width(), h);
    cont_pA_->setGeometry(0, 0, splitBar_->x(), h);
    // The hint wraps inside what the pane shows of it, with the room down to the grid for its lines; a pane
    // too narrow for a word of it shows none.
    const int hintWidth = std::clamp(cont_pA_->width() - px(kHintLeft + 60), 0, px(kHintWidth));
    hint_->setGeometry(px(kHintLeft), px(kHintTop), hintWidth, px(kGridTop - kHintTop - 60));
    hint_->setVisible(hintWidth >= px(600));
    const int left = splitBar_->x() + splitBar_->width();
    // The item pane keeps its least width and then reaches past the edge.
    cont_pB_->setGeometry(left, 0, std::max(ContMoveA_->width() - left, px(kItemPaneMin)), h);
    GridDepStock_->setGeometry(0, px(kGridTop), cont_pA_->width(), std::max(0, h - px(kGridTop)));
    GridData_->setGeometry(0, px(kGridTop), cont_pB_->width(), std::max(0, h - px(kGridTop)));
}

void Frm_CheckGroup::ContMoveSize_Resize(float left, float) {
    splitBar_->QWidget::move(px(int(left)), splitBar_->y());
    SplitBarMove();
}

void Frm_CheckGroup::SplitBarMove() {
    // Neither pane is ever narrower than its top controls need: the split bar cannot hide them.
    splitLeft_ = splitLeftWithin(splitBar_->x());
    layoutPanes();
}

bool Frm_CheckGroup::eventFilter(QObject* watched, QEvent* event) {
    // Entered by Tab or by Enter's Tab from the boxes above; the focus coming back from a cell's editor is
    // no entry.
    if (watched == GridDepStock_ && event->type() == QEvent::FocusIn &&
        (static_cast<QFocusEvent*>(event)->reason() == Qt::TabFocusReason ||
         static_cast<QFocusEvent*>(event)->reason() == Qt::BacktabFocusReason))
        enterPersonsAtName();
    if (event->type() == QEvent::Resize) {
        if (watched == cont_Presizer())
            LayOut();
        else if (watched == ContMoveA_)
            layoutPanes();
    }
    return shell::BusinessWindow::eventFilter(watched, event);
}

// --- grid commands ----------------------------------------------------------------------------------

void Frm_CheckGroup::CmdGridSetupA_Click() {
    trap(QStringLiteral("错误！"), [this] {
        services::Frm_GridSetup::ShowFor(this, QStringLiteral("Frm_CheckGroup"),
                                         QStringLiteral("GridDepStock"));
        persons_->GridColShow();
        // The persons typed so far go with the old layout.
        GridDepStock_->SetRows(services::kFirstDataRow);
        // One empty row, not two: entering the new last row must not add another.
        const QSignalBlocker quiet(GridDepStock_);
        persons_->GridRowAdd();
    });
}

bool Frm_CheckGroup::CommitTyped() {
    // A person's cell still taking keys ends as leaving it would end it: what it shows is the person's.
    if (GridDepStock_->IsEditing() && GridDepStock_->Editor()->hasFocus())
        GridDepStock_->FinishEditing(false);
    return RegistrationWindow::CommitTyped();
}

void Frm_CheckGroup::SaveGridLayouts() {
    RegistrationWindow::SaveGridLayouts();
    if (persons_) persons_->GridColSave();
}

// --- tool strip -------------------------------------------------------------------------------------

GroupOrder Frm_CheckGroup::Order() const {
    GroupOrder o;
    TakeOrder(o);
    return o;
}

void Frm_CheckGroup::CmdSave_Click() {
    shell::ProcessValues& v = shell::App();
    const QString title = windowTitle();
    shell::Guarded(this, QStringLiteral("存储失败！"), [&] {
        // A save whose commit answer was lost is looked for before anything is saved again.
        if (!Unsettled().Settle(this)) return;
        if (!CommitTyped()) return;
        const GroupOrder o = Order();
        const QList<GroupPerson> persons = GroupSave::PersonsOf(*GridDepStock_);
        QStringList codes;
        const int itemCol = GridData_->ColIndex(QStringLiteral("Item_Id"));
        for (int r = services::kFirstDataRow; itemCol >= 0 && r < GridData_->Rows(); ++r)
            codes << GridData_->TextMatrix(r, itemCol);
        const GroupCheckFault fault =
            DataCheck(*v.CnServer, persons, codes, o.checkType, o.clientId, v.UserMode, v.MedOutBarId);
        if (!fault.message.isEmpty()) {
            // The person meant is shown first.
            if (fault.person >= 0) GridDepStock_->SetRow(services::kFirstDataRow + fault.person);
            ui::MsgBox(fault.message, ui::Icon::Warning, title, ui::Buttons::Ok, ui::AnswerOk, this);
            return;
        }
        const bool otherDay = o.checkDate != v.ServerDate.trimmed();
        const QString question = otherDay
                                     ? QStringLiteral("您对体检日期是否确定？\n\r")
                                     : QStringLiteral("您对体检收费项目金额是否确定？\n\r确定将提交数据！");
        if (ui::MsgBox(question, ui::Icon::Question, title, ui::Buttons::OkCancel,
                       otherDay ? ui::AnswerOk : ui::AnswerCancel, this) != ui::AnswerOk)
            return;
        GroupSave::Saved saved;
        try {
            saved = GroupSave::Save(*v.CnServer, persons, o,
                                    {v.OfficeId, v.OfficeName, v.SysManId, v.SysManName}, v.TransLevel);
        } catch (const services::StalePick& stale) {
            return pickAgain(stale);
        } catch (const services::SessionUserGone& gone) {
            return refused(gone);
        } catch (const shell::CommitUnsettled& lost) {
            return Unsettled().Start(this, lost, [this, number = lost.number] { groupRegistered(number); });
        }
        groupRegistered(saved.LastOutId());
    });
}

void Frm_CheckGroup::groupRegistered(const QString& lastOutId) {
    // The number is the window's only once the orders stand.
    LastOutId = lastOutId;
    ui::MsgBox(QStringLiteral("体检登记提交完成！\n\r登记单号为：") + LastOutId, ui::Icon::Information,
               windowTitle(), ui::Buttons::Ok, ui::AnswerOk, this);
    controls::KXComboBoxGridA* client = Combo(QStringLiteral("TGH_Yxsdw"));
    client->setText(QString());
    client->setValueIndex(QString());
    client->setTag(QString());
    Txt_Check_Date_->setDate(ServerCheckDate());
    items_->vSpecId.clear();
    items_->vSpecName.clear();
    WorkSettled();
}

} // namespace registration
