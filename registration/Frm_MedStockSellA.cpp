/*
 * Lays out a registration window with the same boxes as Frm_MedStockSell but with its main
 * commands in a band across the top. build() creates the band, the form rows and the grid, sets
 * one tab order over them, then configures the item panel and connects the clicks. Saving,
 * look-ups, printing and closing go to inherited methods; print and preview share one, told apart
 * by its argument. A resize of the panel reaches LayOut() through eventFilter(), and it stretches
 * the band and the grid while the form rows stay put.
 */
#include "registration/Frm_MedStockSellA.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/text/KXText.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "services/CommandBand.h"
#include "services/ListGrid.h"
#include "shell/Mdl_Main.h"

#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace registration {

namespace {

using ui::px;

// The form's last row ends at 3495, which leaves 165 twips before the grid. LayOut() measures the
// grid's height from the same value.
constexpr int kGridTop = 3660;
constexpr int kBandHeight = 615;
constexpr int kFrameLeft = 2580;

} // namespace

Frm_MedStockSellA::Frm_MedStockSellA(shell::FrameHost* host, const shell::FrameTraits& traits,
                                     QWidget* parent)
    : RegistrationWindow(QStringLiteral("Frm_MedStockSellA"), QStringLiteral("体检登记"), host, traits,
                         parent) {
    build();
}

Frm_MedStockSellA::~Frm_MedStockSellA() = default;

// Defined here and not in the header, where CommandBand is only forward-declared: the conversion
// to QWidget* needs the full class.
QWidget* Frm_MedStockSellA::Picture2() const {
    return Picture2_;
}

QFrame* Frm_MedStockSellA::Fram_cmd() const {
    return Picture2_->Frame();
}

void Frm_MedStockSellA::build() {
    QWidget* panel = cont_Presizer();
    panel->installEventFilter(this);

    // The band: the title and the five commands.
    services::CommandBand::Look look;
    look.titleFont = panel->font();
    look.titleFont.setBold(true);
    look.titlePlace = {240, 180, 1320, 315};
    // The frame has to hold the last command: Comexit ends at 4080 + 1035 = 5115 of its 5295.
    // Neighbours start 960 apart and the first four are 975 wide, so each overlaps the next by 15
    // twips.
    look.framePlace = {kFrameLeft, 60, 5295, 435};
    look.homeWhenNarrow = true;
    Picture2_ =
        new services::CommandBand(panel, QStringLiteral("体检登记"), look,
                                  {{"CmdSave", "提交(&Y)", "体检项目保存", {240, 0, 975, 420}},
                                   {"CmdPrint", "打印(&P)", "打印体检导检单", {1200, 0, 975, 420}},
                                   {"CmdPrintShow", "预览(&O)", "打印预览体检导检单", {2160, 0, 975, 420}},
                                   {"CmdSQ", "申请(&S)", "申请化验单，打印预览化验项目", {3120, 0, 975, 420}},
                                   {"Comexit", "退出(&E)", nullptr, {4080, 0, 1035, 420}}});
    Picture2_->setGeometry(twips(0, 0, 8415, kBandHeight));

    auto label = [&](const QString& text, int x, int y) {
        auto* l = new QLabel(text, panel);
        // The caption ends 140 twips before its box, and the star fits in that gap: for Txt_Buyer
        // at 1260 the caption runs from 20 to 1120 and the star from 1130 to 1250.
        l->setGeometry(twips(x - 1240, y, 1100, 315));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // A caption wider than its gap lies over the box before it: clicks go through to that box.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        return l;
    };
    auto star = [&](int x, int y) {
        auto* l = new QLabel(QStringLiteral("*"), panel);
        QPalette sp = l->palette();
        sp.setColor(QPalette::WindowText, Qt::red);
        l->setPalette(sp);
        l->setGeometry(twips(x - 130, y, 120, 315));
    };
    auto text = [&](const char* name, const char* caption, int x, int y, int w, int maxLength) {
        label(QString::fromUtf8(caption), x, y);
        return makeText(panel, name, twips(x, y, w, 315), maxLength);
    };
    auto combo = [&](const char* name, const char* caption, int x, int y, int w) {
        label(QString::fromUtf8(caption), x, y);
        return makeCombo(panel, name, twips(x, y, w, 315));
    };
    auto button = [&](const char* name, const char* caption, int x, int y, int w, int h = 315) {
        auto* b = new QPushButton(QString::fromUtf8(caption), panel);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(twips(x, y, w, h));
        return b;
    };
    auto plain = [&](const char* name, const char* caption, int x, int y, int w) {
        label(QString::fromUtf8(caption), x, y);
        auto* box = new QLineEdit(panel);
        box->setObjectName(QLatin1String(name));
        // Disabled, so the figure cannot be typed and Tab passes the box by; code can still set
        // its text.
        box->setEnabled(false);
        box->setGeometry(twips(x, y, w, 315));
        return box;
    };

    // In tab order; the lengths are those of the order's columns.
    QList<QWidget*> order;
    order << text("Txt_InfoId", "档案号：", 1260, 780, 1935, 20);
    order << button("CmdInfoId", "查询(&J)", 3240, 780, 975);
    order << text("Txt_BarId", "条码号：", 5760, 780, 1935, 20);
    order << button("CmdBarId", "查询(&H)", 7740, 780, 975);
    order << combo("Txt_CheckType", "体检类型:", 10440, 780, 2955);
    star(10440, 780);
    order << text("Txt_Buyer", "姓名：", 1260, 1260, 1455, 20);
    star(1260, 1260);
    // An overlap that label() allows for: this caption starts at 3600 - 1240 = 2360, while
    // Txt_Buyer reaches to 1260 + 1455 = 2715.
    order << text("Txt_NL", "年龄：", 3600, 1260, 615, 6);
    star(3600, 1260);
    Text(QStringLiteral("Txt_NL"))->setNumber(true);
    order << combo("Txt_CheckSex", "性别：", 5760, 1260, 975);
    star(5760, 1260);
    order << combo("Cmb_check_maritalA", "婚姻：", 7620, 1260, 1095);
    star(7620, 1260);
    order << combo("TGH_Yxsdw", "体检团体：", 10440, 1260, 2955);
    order << text("Txt_SFZNo", "身份证：", 1260, 1740, 2955, 20);
    order << text("Txt_Gzdw", "工作单位：", 5760, 1740, 2955, 50);
    order << text("Txt_DZ", "地址：", 10440, 1740, 2955, 50);
    order << text("Txt_Tel", "电话：", 1260, 2220, 2955, 50);
    order << text("Txt_MoveTel", "移动电话：", 5760, 2220, 2955, 50);
    order << text("Txt_Remark", "备注：", 10440, 2220, 2955, 200);
    order << combo("Txt_Deliveryman", "业务员：", 1260, 2700, 2955);
    order << combo("Txt_ZK", "折扣：", 5760, 2700, 795);
    // Six characters for typing only: a computed total is shown whole.
    order << text("Txt_xfje", "收费金额：", 7860, 2700, 915, 0);
    limitTyping(Text(QStringLiteral("Txt_xfje")), 6);
    label(QStringLiteral("体检日期："), 10440, 2700);
    order << makeCheckDate(panel, twips(10440, 2700, 2955, 315));
    order << combo("Txtitem_spec", "体检套餐：", 1260, 3180, 1935);
    auto* add = button("CmdItem_Spec", "加入(&A)", 3240, 3180, 975);
    add->setToolTip(QStringLiteral("体检套项目餐加入表格"));
    order << add;
    QLineEdit* count = plain("Txt_xssl", "项目数量：", 5760, 3180, 735);
    QLineEdit* amount = plain("Txt_xsje", "体检金额：", 7860, 3180, 915);
    // These three are kept in variables because they join the tab order only after the grid. They
    // start 60 twips above the row and are 60 taller, so the bottoms line up: 3120 + 375 and 3180
    // + 315 both give 3495.
    QPushButton* bmQuery = button("CmdBmQuery", "编码查询(&Q)", 8880, 3120, 1455, 375);
    QPushButton* rowDel = button("CmdRowDel", "选行删除(&D)", 10440, 3120, 1455, 375);
    QPushButton* gridClear = button("CmdGridClear", "清除表格(&C)", 12000, 3120, 1455, 375);
    GridData_ = new grid::FlexGrid(panel);
    GridData_->setObjectName(QStringLiteral("GridData"));
    GridData_->setGeometry(twips(0, kGridTop, 9375, 2520));
    const services::CornerControls corner = services::MakeCornerControls(GridData_);
    ChkFrozen_ = corner.frozen;
    CmdGridSetup_ = corner.setup;
    QWidget* vipId = hideVipId(text("Txt_vipid", "VIP付款号：", 10440, 300, 2955, 20));
    // After the package: the grid, then the commands in the order the window was designed with.
    const auto command = [this](const char* name) { return Picture2_->Button(QLatin1String(name)); };
    // The tab sequence differs from the order of creation, so the list can be completed only once
    // the corner controls and the hidden box exist.
    order << GridData_ << command("CmdSave") << command("CmdPrint") << command("Comexit") << bmQuery << rowDel
          << gridClear << CmdGridSetup_ << ChkFrozen_ << command("CmdPrintShow") << command("CmdSQ") << vipId;
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    // Txt_vipid and its caption lie at 300 to 615 twips, within the band's height, and were
    // created after it, so they would stack above the band once LayOut() stretches it across the
    // panel. Raising the band puts it on top.
    Picture2_->raise();

    ItemPanel::Controls c;
    // The grid layout is kept under the other window's name, so saving it here changes the rows of
    // Frm_MedStockSell; another string would cut the two apart.
    c.layoutForm = QStringLiteral("Frm_MedStockSell");
    c.count = count;
    c.listAmount = amount;
    c.charged = Text(QStringLiteral("Txt_xfje"));
    c.editing = ItemPanel::Controls::Editing::InWindow;
    c.blankedNumbers = true;
    makeItems(c);
    silentApplicationSheet_ = true;

    connect(Button(QStringLiteral("CmdInfoId")), &QPushButton::clicked, this, [this] { CmdInfoId_Click(); });
    connect(Button(QStringLiteral("CmdBarId")), &QPushButton::clicked, this, [this] { CmdBarId_Click(); });
    connect(add, &QPushButton::clicked, this, [this] { CmdItem_Spec_Click(); });
    connect(Button(QStringLiteral("CmdSave")), &QPushButton::clicked, this, [this] { CmdSave_Click(); });
    // The argument picks the output: 0 prints the guide sheet, 1 from CmdPrintShow previews it.
    connect(Button(QStringLiteral("CmdPrint")), &QPushButton::clicked, this, [this] { PrintGuideSheet(0); });
    connect(Button(QStringLiteral("CmdPrintShow")), &QPushButton::clicked, this,
            [this] { PrintGuideSheet(1); });
    connect(Button(QStringLiteral("CmdSQ")), &QPushButton::clicked, this, [this] { CmdSQ_Click(); });
    connect(Button(QStringLiteral("Comexit")), &QPushButton::clicked, this, [this] { Unload(); });
}

void Frm_MedStockSellA::LayOut() {
    QWidget* panel = cont_Presizer();
    // At least 1200 twips however small the panel. Band and grid both start at the left edge and
    // take this width, so their right edges meet.
    const int width = std::max(panel->width() - px(15), px(1200));
    GridData_->setGeometry(GridData_->x(), px(kGridTop), width, std::max(0, panel->height() - px(kGridTop)));
    Picture2_->resize(width, Picture2_->height());
    // Comes after the resize, so that the commands are placed for the band's new width.
    Picture2_->PlaceCommands();
}

bool Frm_MedStockSellA::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && watched == cont_Presizer()) LayOut();
    return shell::BusinessWindow::eventFilter(watched, event);
}

} // namespace registration
