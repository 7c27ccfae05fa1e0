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
#include "platform/ui/MsgBox.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbText.h"
#include "platform/ui/WaitCursor.h"
#include "registration/RegistrationLists.h"
#include "registration/RegistrationPrints.h"
#include "registration/RegistrationRules.h"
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

QRect twips(int x, int y, int w, int h) {
    return {px(x), px(y), px(w), px(h)};
}

constexpr int kGridTop = 3150;

// The person boxes: name, caption, place (twips) and the longest text the order's column takes.
struct TextBox {
    const char* name;
    const char* caption;
    int x, y, w;
    int maxLength;
};

} // namespace

Frm_MedStockSell::Frm_MedStockSell(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent)
    : RegistrationWindow(QStringLiteral("Frm_MedStockSell"), QStringLiteral("体检登记"), host, traits,
                         parent) {
    buildToolStrip();
    build();
}

Frm_MedStockSell::~Frm_MedStockSell() = default;

// --- building ---------------------------------------------------------------------------------------

void Frm_MedStockSell::buildToolStrip() {
    QWidget* strip = Cont_ToolsBar();
    strip->setMinimumSize(px(4800), px(645));
    struct B {
        const char* name;
        const char* caption;
        const char* tip;
        QStyle::StandardPixmap icon;
    };
    const B buttons[] = {
        {"CmdSave", "提交(&Y)", "体检项目保存", QStyle::SP_DialogSaveButton},
        {"CmdPrint", "打印(&P)", "打印体检导检单", QStyle::SP_FileIcon},
        {"CmdPrintShow", "预览(&O)", "打印预览体检导检单", QStyle::SP_FileDialogContentsView},
        {"CmdSQ", "申请(&S)", "申请化验单，打印预览化验项目", QStyle::SP_FileDialogDetailedView},
        {"Comexit", "退出(&E)", nullptr, QStyle::SP_DialogCloseButton},
    };
    int left = 240;
    for (const B& b : buttons) {
        services::AddStripButton(strip, b.name, b.caption, b.tip, b.icon, left);
        left += 840;
    }
    connect(Tool(QStringLiteral("CmdSave")), &QToolButton::clicked, this, [this] { CmdSave_Click(); });
    connect(Tool(QStringLiteral("CmdPrint")), &QToolButton::clicked, this, [this] { PrintGuideSheet(0); });
    connect(Tool(QStringLiteral("CmdPrintShow")), &QToolButton::clicked, this,
            [this] { PrintGuideSheet(1); });
    connect(Tool(QStringLiteral("CmdSQ")), &QToolButton::clicked, this, [this] { CmdSQ_Click(); });
    connect(Tool(QStringLiteral("Comexit")), &QToolButton::clicked, this, [this] { Unload(); });
}

void Frm_MedStockSell::build() {
    using controls::ControlFactory;
    QWidget* panel = cont_Presizer();
    panel->installEventFilter(this);

    captionBar_ = new QWidget(panel);
    captionBar_->setObjectName(QStringLiteral("ContCaptBar"));
    captionBar_->setAutoFillBackground(true);
    QPalette p = captionBar_->palette();
    p.setColor(QPalette::Window, ui::OleColorToQColor(0x808000));
    captionBar_->setPalette(p);
    captionBar_->setGeometry(0, 0, panel->width(), px(615));
    captionBar_->installEventFilter(this);
    auto* capIma0 = new QLabel(captionBar_);
    capIma0->setObjectName(QStringLiteral("ContCapIma0"));
    capIma0->setGeometry(twips(0, 0, 240, 615));
    capIma1_ = new QLabel(captionBar_);
    capIma1_->setObjectName(QStringLiteral("ContCapIma1"));
    capIma1_->resize(px(240), px(615));
    auto* title = new QLabel(QStringLiteral("体检登记"), captionBar_);
    title->setObjectName(QStringLiteral("LabCaption"));
    QFont tf = title->font();
    tf.setPointSizeF(15);
    tf.setBold(true);
    title->setFont(tf);
    QPalette tp = title->palette();
    tp.setColor(QPalette::WindowText, panel->palette().color(QPalette::Light));
    title->setPalette(tp);
    title->setGeometry(twips(360, 120, 3000, 420));

    auto label = [&](const QString& text, int x, int y, int w) {
        auto* l = new QLabel(text, panel);
        l->setGeometry(twips(x, y + 45, w, 300));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    auto star = [&](int x, int y) {
        auto* l = new QLabel(QStringLiteral("*"), panel);
        QPalette sp = l->palette();
        sp.setColor(QPalette::WindowText, Qt::red);
        l->setPalette(sp);
        l->setGeometry(twips(x, y + 45, 120, 300));
    };
    const controls::PropertyBag boxDesign{{QStringLiteral("Enabled"), true},
                                          {QStringLiteral("BorderStyle"), 1},
                                          {QStringLiteral("Appearance"), 1},
                                          {QStringLiteral("BackColor"), 0x80000005u},
                                          {QStringLiteral("FontSize"), 10}};
    auto text = [&](const TextBox& t) {
        label(QString::fromUtf8(t.caption), t.x - 1000, t.y, 960);
        auto* box =
            ControlFactory::Create<controls::KXText>(QStringLiteral("TalmiroText.KXText"), panel, boxDesign);
        if (!box)
            throw db::Error(db::ErrItemNotFound, QStringLiteral("The text box library is missing."),
                            QStringLiteral("Frm_MedStockSell"));
        box->setObjectName(QLatin1String(t.name));
        box->setGeometry(twips(t.x, t.y, t.w, 345));
        if (t.maxLength > 0) box->setMaxLength(t.maxLength);
        return box;
    };
    const controls::PropertyBag comboDesign{{QStringLiteral("Enabled"), true},
                                            {QStringLiteral("BorderStyle"), 1},
                                            {QStringLiteral("ListRows"), 10},
                                            {QStringLiteral("FontSize"), 10},
                                            {QStringLiteral("BackColor"), 0xFFFFFFu},
                                            {QStringLiteral("GotFocusBackColor"), 0xFFFFC0u},
                                            {QStringLiteral("LostFocusBackColor"), 0xFFFFFFu}};
    auto combo = [&](const char* name, const char* caption, int x, int y, int w) {
        label(QString::fromUtf8(caption), x - 1000, y, 960);
        auto* box = ControlFactory::Create<controls::KXComboBoxGridA>(
            QStringLiteral("TalmiroOcxComboBoxA.KXComboBoxGridA"), panel, comboDesign);
        if (!box)
            throw db::Error(db::ErrItemNotFound, QStringLiteral("The lookup box library is missing."),
                            QStringLiteral("Frm_MedStockSell"));
        box->setObjectName(QLatin1String(name));
        box->setGeometry(twips(x, y, w, 345));
        return box;
    };
    auto button = [&](const char* name, const char* caption, int x, int y, int w) {
        auto* b = new QPushButton(QString::fromUtf8(caption), panel);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(twips(x, y, w, 345));
        return b;
    };

    // In tab order, row by row.
    QList<QWidget*> order;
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
    order << text({"Txt_xfje", "收费金额：", 6700, y5, 1000, 0});
    connect(Text(QStringLiteral("Txt_xfje")), &controls::KXText::KeyPress, this, [this](int* key) {
        auto* input = Text(QStringLiteral("Txt_xfje"))->findChild<QLineEdit*>();
        if (*key >= 32 && input && !input->hasSelectedText() && input->text().size() >= 6) *key = 0;
    });
    label(QStringLiteral("体检日期："), 7800, y5, 960);
    order << makeCheckDate(panel, twips(8800, y5, 1600, 345));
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
    amount->setGeometry(twips(6800, y6, 1000, 345));
    order << amount;
    order << button("CmdBmQuery", "编码查询(&Q)", 7900, y6, 1300);
    order << button("CmdRowDel", "选行删除(&D)", 9250, y6, 1300);
    order << button("CmdGridClear", "清除表格(&C)", 10600, y6, 1300);

    // The VIP payment number: hidden, like its caption, and never filled.
    auto* vip = text({"Txt_vipid", "VIP付款号：", 1100, y6 + 400, 1500, 20});
    vip->setVisible(false);
    for (QLabel* l : panel->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (l->text() == u"VIP付款号：") l->setVisible(false);

    GridData_ = new grid::FlexGrid(panel);
    GridData_->setObjectName(QStringLiteral("GridData"));
    GridData_->setGeometry(0, px(kGridTop), panel->width(), panel->height() - px(kGridTop));
    order << GridData_;
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    const services::CornerControls corner = services::MakeCornerControls(GridData_);
    ChkFrozen_ = corner.frozen;
    CmdGridSetup_ = corner.setup;

    ItemPanel::Controls c;
    c.count = count;
    c.listAmount = amount;
    c.charged = Text(QStringLiteral("Txt_xfje"));
    makeItems(c);

    connect(Button(QStringLiteral("CmdInfoId")), &QPushButton::clicked, this, [this] { CmdInfoId_Click(); });
    connect(Button(QStringLiteral("CmdBarId")), &QPushButton::clicked, this, [this] { CmdBarId_Click(); });
    connect(add, &QPushButton::clicked, this, [this] { CmdItem_Spec_Click(); });
}

// --- load -------------------------------------------------------------------------------------------

void Frm_MedStockSell::Form_Load() {
    if (loaded_) return;
    loaded_ = true;
    ui::WaitCursor wait;
    startItems();
    vInfoId.clear();
    vOutId.clear();
    openLists();
    Txt_Check_Date_->setDate(ServerCheckDate());
    items_->ItemDataOpen(*shell::App().CnServer);
    LayOut();
}

void Frm_MedStockSell::openLists() {
    db::Connection& cn = *shell::App().CnServer;
    auto attach = [&](const RegistrationList& l) {
        controls::KXComboBoxGridA* box = Combo(l.box);
        lists_.insert(l.box, RegistrationLists::Open(cn, l));
        lookups_.insert(l.box, new services::LookupComboBox(box, lists_.value(l.box).get(), l.variants));
        box->setGridColWidth(l.colWidths);
        if (l.maxLength > 0) box->setMaxLength(l.maxLength);
        box->setOnleChoose(l.chooseOnly);
    };
    const QList<RegistrationList>& lists = RegistrationLists::Lists();
    // Client organisations and packages, then the discounts, then the other lists.
    attach(lists.at(0));
    attach(lists.at(1));
    controls::KXComboBoxGridA* zk = Combo(QStringLiteral("Txt_ZK"));
    lists_.insert(QStringLiteral("Txt_ZK"), RegistrationLists::Discounts());
    zk->setDataSource(lists_.value(QStringLiteral("Txt_ZK")).get());
    zk->setGridColWidth(RegistrationLists::DiscountWidths());
    zk->setOnleChoose(true);
    zk->setText(QStringLiteral("100"));
    for (int i = 2; i < lists.size(); ++i)
        attach(lists.at(i));
    // The discount recomputes the lines when it is edited, and also when it is picked from its list (a pick
    // raises no Change).
    auto discount = [this] { trap(QStringLiteral("错误！"), [this] { items_->DiscountChange(); }); };
    connect(zk, &controls::KXComboBoxGridA::Change, this, discount);
    connect(zk, &controls::KXComboBoxGridA::Click, this, discount);
}

// --- layout -----------------------------------------------------------------------------------------

void Frm_MedStockSell::LayOut() {
    QWidget* panel = cont_Presizer();
    captionBar_->resize(panel->width(), captionBar_->height());
    capIma1_->move(captionBar_->width() - capIma1_->width(), 0);
    GridData_->setGeometry(0, px(kGridTop), std::max(panel->width() - px(15), px(1200)),
                           std::max(0, panel->height() - px(kGridTop)));
}

bool Frm_MedStockSell::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && (watched == cont_Presizer() || watched == captionBar_)) LayOut();
    return shell::BusinessWindow::eventFilter(watched, event);
}

// --- controls ---------------------------------------------------------------------------------------

// --- look-ups ---------------------------------------------------------------------------------------

void Frm_MedStockSell::fillPerson(const QMap<QString, QString>& p) {
    Text(QStringLiteral("Txt_Buyer"))->setEnabled(false);
    // The person's codes stay with the names read back, even where a list has renamed its row since.
    using services::LookupCombo;
    LookupCombo::SetLookedUp(*Combo(QStringLiteral("TGH_Yxsdw")), p.value(QStringLiteral("Client_Name")),
                             p.value(QStringLiteral("Client_id")));
    Text(QStringLiteral("Txt_Buyer"))->setText(p.value(QStringLiteral("Buyer")));
    LookupCombo::SetLookedUp(*Combo(QStringLiteral("Txt_CheckSex")), p.value(QStringLiteral("CheckSex")),
                             p.value(QStringLiteral("check_gender_id")));
    LookupCombo::SetLookedUp(*Combo(QStringLiteral("Cmb_check_maritalA")),
                             p.value(QStringLiteral("check_marital")),
                             p.value(QStringLiteral("check_marital_id")));
    for (const char* f : {"NL", "Gzdw", "SFZNo", "DZ", "Tel", "MoveTel"})
        Text(QStringLiteral("Txt_") + QLatin1String(f))->setText(p.value(QLatin1String(f)));
}

void Frm_MedStockSell::CmdBarId_Click() {
    trap(QStringLiteral("错误！"), [this] {
        const auto person = RegistrationRules::PersonByBarCode(*shell::App().CnServer,
                                                               Text(QStringLiteral("Txt_BarId"))->Value());
        if (!person) return;
        Text(QStringLiteral("Txt_InfoId"))->setText(person->value(QStringLiteral("Info_id")));
        vInfoId = Text(QStringLiteral("Txt_InfoId"))->Value();
        fillPerson(*person);
    });
}

void Frm_MedStockSell::CmdInfoId_Click() {
    trap(QStringLiteral("错误！"), [this] {
        const QString typed = Text(QStringLiteral("Txt_InfoId"))->Value();
        const auto person = RegistrationRules::PersonByInfoId(*shell::App().CnServer, typed);
        if (person) {
            vInfoId = typed;
            fillPerson(*person);
            return;
        }
        fillPerson({});
        Text(QStringLiteral("Txt_Buyer"))->setEnabled(true);
        vInfoId.clear();
    });
}

// --- grid commands ----------------------------------------------------------------------------------

// --- tool strip -------------------------------------------------------------------------------------

RegistrationOrder Frm_MedStockSell::Order() const {
    auto text = [&](const char* name) { return Text(QLatin1String(name))->Value(); };
    auto combo = [&](const char* name) { return Combo(QLatin1String(name))->Value(); };
    // The code a box stands for follows its text.
    auto code = [&](const char* name) {
        services::LookupComboBox* l = Lookup(QLatin1String(name));
        return l ? l->Code() : QString();
    };
    RegistrationOrder o;
    o.infoId = vInfoId;
    o.buyer = text("Txt_Buyer");
    o.age = text("Txt_NL");
    o.sexText = combo("Txt_CheckSex");
    o.sexCode = code("Txt_CheckSex");
    o.maritalText = combo("Cmb_check_maritalA");
    o.maritalCode = code("Cmb_check_maritalA");
    o.checkType = code("Txt_CheckType");
    o.packageCode = code("Txtitem_spec");
    o.clientId = code("TGH_Yxsdw");
    o.clientName = combo("TGH_Yxsdw");
    o.deliveryman = combo("Txt_Deliveryman");
    o.deliverymanId = code("Txt_Deliveryman");
    o.vipId = text("Txt_vipid");
    o.remark = text("Txt_Remark");
    o.gzdw = text("Txt_Gzdw");
    o.sfzNo = text("Txt_SFZNo");
    o.dz = text("Txt_DZ");
    o.tel = text("Txt_Tel");
    o.moveTel = text("Txt_MoveTel");
    o.barCode = text("Txt_BarId").trimmed();
    o.checkDate = Txt_Check_Date_->date().toString(QStringLiteral("yyyy-MM-dd"));
    o.totCount = Plain(QStringLiteral("Txt_xssl"))->text();
    o.retailTotal = Plain(QStringLiteral("Txt_xsje"))->text();
    o.gatheringTotal = text("Txt_xfje");
    TakeItemLines(o);
    return o;
}

void Frm_MedStockSell::CmdSave_Click() {
    shell::ProcessValues& v = shell::App();
    const QString title = windowTitle();
    auto warn = [&](const QString& message, QWidget* focus) {
        ui::MsgBox(message, ui::Icon::Warning, title, ui::Buttons::Ok, ui::AnswerOk, this);
        if (focus) focus->setFocus();
    };
    auto confirmed = [&](const QString& question, ui::Answer defaultAnswer) {
        return ui::MsgBox(question, ui::Icon::Question, title, ui::Buttons::OkCancel, defaultAnswer, this) ==
               ui::AnswerOk;
    };
    shell::Guarded(this, QStringLiteral("存储失败！"), [&] {
        const RegistrationOrder o = Order();
        if (vInfoId.trimmed().isEmpty() && v.UserMode != u"standard")
            return warn(QStringLiteral("请输入体检人员档案号!"), Text(QStringLiteral("Txt_InfoId")));
        if (o.buyer.trimmed().isEmpty())
            return warn(QStringLiteral("请输入体检人员姓名!"), Text(QStringLiteral("Txt_Buyer")));
        if (o.age.trimmed().isEmpty())
            return warn(QStringLiteral("请输入体检人员年龄!"), Text(QStringLiteral("Txt_NL")));
        if (!ui::ReadNumber(o.age))
            return warn(QStringLiteral("体检人员年龄不是数字!\n\r年龄：") + o.age,
                        Text(QStringLiteral("Txt_NL")));
        if (o.sexText.trimmed().isEmpty() || o.sexCode.trimmed().isEmpty())
            return warn(QStringLiteral("请输入体检人员性别!"), Combo(QStringLiteral("Txt_CheckSex")));
        if (o.maritalText.trimmed().isEmpty() || o.maritalCode.trimmed().isEmpty())
            return warn(QStringLiteral("请输入体检人员婚姻状态!"),
                        Combo(QStringLiteral("Cmb_check_maritalA")));
        if (o.checkType.trimmed().isEmpty())
            return warn(QStringLiteral("请输入体检人员的体检类型!"), nullptr);
        if (o.checkDate != v.ServerDate.trimmed() &&
            !confirmed(QStringLiteral("您对体检日期是否确定？\n\r"), ui::AnswerOk))
            return;
        const bool typedBarCode = v.MedOutBarId == u"1";
        if (typedBarCode && o.barCode.isEmpty())
            return warn(QStringLiteral("请输入条码号!"), Text(QStringLiteral("Txt_BarId")));
        if (!confirmed(QStringLiteral("您对体检收费项目金额是否确定？\n\r确定将提交数据！"),
                       ui::AnswerCancel))
            return;
        if (o.lines.isEmpty())
            return warn(QStringLiteral("您没有登记体检收费项目！\n\r不能进行数据提交！"), nullptr);

        const RegistrationSave::Saved saved = RegistrationSave::Save(
            *v.CnServer, o, {v.OfficeId, v.OfficeName, v.SysManId, v.SysManName, v.ServerDateTime},
            typedBarCode, v.TransLevel);
        // The number is the window's only once the order stands.
        vOutId = saved.outId;
        ui::MsgBox(QStringLiteral("体检登记提交完成！\n\r登记单号为：") + vOutId, ui::Icon::Information,
                   title, ui::Buttons::Ok, ui::AnswerOk, this);
        for (const char* box : {"Txt_InfoId", "Txt_BarId", "Txt_Buyer", "Txt_NL", "Txt_Gzdw", "Txt_SFZNo",
                                "Txt_DZ", "Txt_Tel", "Txt_MoveTel"})
            Text(QLatin1String(box))->setText(QString());
        controls::KXComboBoxGridA* client = Combo(QStringLiteral("TGH_Yxsdw"));
        client->setText(QString());
        client->setValueIndex(QString());
        // The sex box keeps its code, not its text: the next examinee's sex is asked for.
        Combo(QStringLiteral("Txt_CheckSex"))->setText(QString());
        vInfoId.clear();
        items_->vSpecId.clear();
        items_->vSpecName.clear();
        Text(QStringLiteral("Txt_Buyer"))->setEnabled(true);
        Txt_Check_Date_->setDate(ServerCheckDate());
        items_->CmdGridClear_Click();
    });
}

} // namespace registration
