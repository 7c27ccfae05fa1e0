/*
 * Lays out the window that registers one examinee: a form of fixed rows over an item grid. The
 * constructor makes the tool strip, then build() places the boxes and commands in twips, chains
 * them in tab order and hands the count and amount boxes to makeItems(). Clicks on the two
 * look-ups and on the package command go to inherited handlers. A resize of the panel reaches
 * LayOut() through eventFilter(); it stretches the caption bar and the grid while the form rows
 * stay where build() put them.
 */
#include "registration/Frm_MedStockSell.h"

#include "services/ListFrame.h"
#include "services/ListGrid.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/combogrid/TalmiroOcxComboBoxA.h"
#include "controls/frame/ControlFactory.h"
#include "controls/text/KXText.h"
#include "controls/text/TalmiroText.h"
#include "platform/db/Error.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/FigureWidth.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbText.h"
#include "platform/ui/WaitCursor.h"
#include "registration/RegistrationLists.h"
#include "registration/RegistrationPrints.h"
#include "registration/RegistrationRules.h"
#include "services/ColumnAmount.h"
#include "services/Frm_GridSetup.h"
#include "services/LookupCombo.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"

#include <QDateEdit>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace registration {

namespace {

using ui::px;

// The grid commands stand in a row of their own over the grid, right-aligned with the person rows.
constexpr int kCommandRowTop = 3120;
constexpr int kRowsRight = 11800;
constexpr int kGridTop = 3540;

// The person boxes: name, caption, place (twips) and the longest text the order's column takes.
struct TextBox {
    const char* name;
    const char* caption;
    int x, y, w;
    // Zero leaves the box without a limit of its own, as for Txt_xfje, whose typing is limited by
    // limitTyping() instead.
    int maxLength;
};

} // namespace

Frm_MedStockSell::Frm_MedStockSell(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent)
    : RegistrationWindow(QStringLiteral("Frm_MedStockSell"), QStringLiteral("体检登记"), host, traits,
                         parent) {
    // Side by side from 240 twips, each 855 wide.
    makeToolStrip(4800, {{{240, 855}, {1080, 855}, {1920, 855}, {2760, 855}, {3600, 855}}});
    build();
}

Frm_MedStockSell::~Frm_MedStockSell() = default;

// --- building ---------------------------------------------------------------------------------------

void Frm_MedStockSell::build() {
    QWidget* panel = cont_Presizer();
    // From here on a resize of the panel leads to LayOut(), which uses captionBar_ and GridData_
    // unchecked, so both have to exist before such an event is delivered.
    panel->installEventFilter(this);

    QFont tf = panel->font();
    tf.setPointSizeF(15);
    tf.setBold(true);
    makeCaptionBar(panel, QStringLiteral("体检登记"), tf, twips(360, 120, 3000, 420));

    // Callers pass the box's x less 1000 and a width of 960, so a caption ends 40 twips before its
    // box: for the box at 1100 it runs from 100 to 1060.
    auto label = [&](const QString& text, int x, int y, int w) {
        auto* l = new QLabel(text, panel);
        l->setGeometry(twips(x, y + 45, w, 300));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    // The red mark stands 30 twips past the end of its box, so a box made wider must have its star
    // moved too: Txt_Buyer ends at 1100 + 1400 = 2500, its star is at 2530.
    auto star = [&](int x, int y) {
        auto* l = new QLabel(QStringLiteral("*"), panel);
        QPalette sp = l->palette();
        sp.setColor(QPalette::WindowText, Qt::red);
        l->setPalette(sp);
        l->setGeometry(twips(x, y + 45, 120, 300));
    };
    auto text = [&](const TextBox& t) {
        label(QString::fromUtf8(t.caption), t.x - 1000, t.y, 960);
        return makeText(panel, t.name, twips(t.x, t.y, t.w, 345), t.maxLength);
    };
    auto combo = [&](const char* name, const char* caption, int x, int y, int w) {
        label(QString::fromUtf8(caption), x - 1000, y, 960);
        return makeCombo(panel, name, twips(x, y, w, 345));
    };
    auto button = [&](const char* name, const char* caption, int x, int y, int w) {
        auto* b = new QPushButton(QString::fromUtf8(caption), panel);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(twips(x, y, w, 345));
        return b;
    };

    // In tab order, row by row.
    QList<QWidget*> order;
    // Rows lie 400 twips apart and the boxes are 345 high, which leaves 55 between them. The last
    // row ends at 3065, just above the command row at 3120.
    const int y1 = 720, y2 = 1120, y3 = 1520, y4 = 1920, y5 = 2320, y6 = 2720;
    order << text({"Txt_InfoId", "档案号：", 1100, y1, 1500, 20});
    order << button("CmdInfoId", "查询(&J)", 2650, y1, 900);
    order << text({"Txt_BarId", "条码号：", 4700, y1, 1500, 20});
    order << button("CmdBarId", "查询(&H)", 6250, y1, 900);
    order << combo("Txt_CheckType", "体检类型:", 8400, y1, 2400);
    star(10830, y1);
    order << text({"Txt_Buyer", "姓名：", 1100, y2, 1400, 20});
    star(2530, y2);
    order << text({"Txt_NL", "年龄：", 3500, y2, 600, 6});
    star(4130, y2);
    Text(QStringLiteral("Txt_NL"))->setNumber(true);
    order << combo("Txt_CheckSex", "性别：", 5100, y2, 800);
    star(5930, y2);
    order << combo("Cmb_check_maritalA", "婚姻：", 7100, y2, 900);
    star(8030, y2);
    order << combo("TGH_Yxsdw", "体检团体：", 9200, y2, 2600);
    order << text({"Txt_SFZNo", "身份证：", 1100, y3, 2400, 20});
    order << text({"Txt_Gzdw", "工作单位：", 4700, y3, 2400, 50});
    order << text({"Txt_DZ", "地址：", 8400, y3, 3400, 50});
    order << text({"Txt_Tel", "电话：", 1100, y4, 2400, 50});
    order << text({"Txt_MoveTel", "移动电话：", 4700, y4, 2400, 50});
    order << text({"Txt_Remark", "备注：", 8400, y4, 3400, 200});
    order << combo("Txt_Deliveryman", "业务员：", 1100, y5, 2400);
    order << combo("Txt_ZK", "折扣：", 4700, y5, 900);
    // Six characters for typing only: a computed total is shown whole (a box limit would cut it).
    // The amount boxes show the largest amount an order holds whole; what stands to their right moved as
    // much as they grew.
    constexpr int amountWidth = 2100, wider = amountWidth - 1000;
    order << text({"Txt_xfje", "收费金额：", 6700, y5, amountWidth, 0});
    limitTyping(Text(QStringLiteral("Txt_xfje")), 6);
    const QString largest = services::ColumnLimit(services::kAmountColumn);
    // Txt_xfje wraps its line edit, so the box to widen and the edit that shows the figure are
    // passed separately; the plain Txt_xsje below is both at once.
    ui::WidenForFigure(*Text(QStringLiteral("Txt_xfje")), *Text(QStringLiteral("Txt_xfje"))->input(),
                       largest);
    // Shifted by wider = 2100 - 1000 = 1100. Txt_xfje is laid out to end at 8800, this caption
    // starts at 8900, and the date box runs from 9900 to 11500, inside kRowsRight.
    label(QStringLiteral("体检日期："), 7800 + wider, y5, 960);
    order << makeCheckDate(panel, twips(8800 + wider, y5, 1600, 345));
    order << combo("Txtitem_spec", "体检套餐：", 1100, y6, 2000);
    auto* add = button("CmdItem_Spec", "加入(&A)", 3150, y6, 900);
    add->setToolTip(QStringLiteral("体检套项目餐加入表格"));
    order << add;
    label(QStringLiteral("项目数量："), 4100, y6, 960);
    auto* count = new QLineEdit(panel);
    count->setObjectName(QStringLiteral("Txt_xssl"));
    count->setEnabled(false);
    count->setGeometry(twips(5100, y6, 700, 345));
    order << count;
    label(QStringLiteral("体检金额："), 5800, y6, 960);
    auto* amount = new QLineEdit(panel);
    amount->setObjectName(QStringLiteral("Txt_xsje"));
    amount->setEnabled(false);
    amount->setGeometry(twips(6800, y6, amountWidth, 345));
    ui::WidenForFigure(*amount, *amount, largest);
    order << amount;
    // Row 6 holds no more than the widened amount box: the grid commands, which no longer fit beside it
    // inside the window at its usual size, go to the row over the grid.
    constexpr int commandWidth = 1300, commandGap = 50;
    // Counted back from the right edge: 11800 - 3900 - 100 = 7800, then 9150 and 10500, the last
    // ending at 11800. Beside Txt_xsje, laid out to end at 8900, the three would run to 12900.
    order << button("CmdBmQuery", "编码查询(&Q)", kRowsRight - 3 * commandWidth - 2 * commandGap,
                    kCommandRowTop, commandWidth);
    order << button("CmdRowDel", "选行删除(&D)", kRowsRight - 2 * commandWidth - commandGap, kCommandRowTop,
                    commandWidth);
    order << button("CmdGridClear", "清除表格(&C)", kRowsRight - commandWidth, kCommandRowTop, commandWidth);

    hideVipId(text({"Txt_vipid", "VIP付款号：", 1100, kCommandRowTop, 1500, 20}));

    GridData_ = new grid::FlexGrid(panel);
    GridData_->setObjectName(QStringLiteral("GridData"));
    GridData_->setGeometry(0, px(kGridTop), panel->width(), panel->height() - px(kGridTop));
    order << GridData_;
    // Each call links one pair, so the chain holds only if the pairs are set from first to last.
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    const services::CornerControls corner = services::MakeCornerControls(GridData_);
    ChkFrozen_ = corner.frozen;
    CmdGridSetup_ = corner.setup;

    // Filled after the form because Text() has to find Txt_xfje by name. The settings not named
    // here keep their defaults.
    ItemPanel::Controls c;
    c.count = count;
    c.listAmount = amount;
    c.charged = Text(QStringLiteral("Txt_xfje"));
    makeItems(c);

    connect(Button(QStringLiteral("CmdInfoId")), &QPushButton::clicked, this, [this] { CmdInfoId_Click(); });
    connect(Button(QStringLiteral("CmdBarId")), &QPushButton::clicked, this, [this] { CmdBarId_Click(); });
    connect(add, &QPushButton::clicked, this, [this] { CmdItem_Spec_Click(); });
}

// --- layout -----------------------------------------------------------------------------------------

void Frm_MedStockSell::LayOut() {
    QWidget* panel = cont_Presizer();
    captionBar_->resize(panel->width(), captionBar_->height());
    // The floors keep the size valid in a small window: a panel 3000 twips high would give 3000 -
    // 3540 = -540, and the grid gets height 0 instead. At 96 dpi the 15 twips are one pixel.
    GridData_->setGeometry(0, px(kGridTop), std::max(panel->width() - px(15), px(1200)),
                           std::max(0, panel->height() - px(kGridTop)));
}

bool Frm_MedStockSell::eventFilter(QObject* watched, QEvent* event) {
    // The panel is an object of its own, so its resizes are seen only through this filter. The
    // event is not consumed here; the base class's answer decides that.
    if (event->type() == QEvent::Resize && watched == cont_Presizer()) LayOut();
    return shell::BusinessWindow::eventFilter(watched, event);
}

} // namespace registration
