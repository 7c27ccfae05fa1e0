#include "dictionaries/Frm_itemZD.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/treeview/KXTreeView.h"
#include "dictionaries/FeeItemConfig.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "services/BatchSave.h"
#include "services/GridLayout.h"
#include "services/ListFrame.h"
#include "services/ListedCode.h"
#include "services/LookupCombo.h"
#include "shell/Mdl_Main.h"
#include "shell/PyCode.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace dictionaries {

namespace {

using ui::px;

const QString kCodeTaken = QStringLiteral("药品编码已存在!请重新写入.");
// The lookup boxes the window handles itself (filtering with reset, plain got focus, close-only).
const QStringList kHandledBoxes{QStringLiteral("TxtItem_office"), QStringLiteral("Txtitem_type"),
                                QStringLiteral("Txtretail_unit"), QStringLiteral("Txtsmall_unit")};
// The boxes whose code is stored beside their text, with the list each picks from.
const std::pair<const char*, const services::Listed& (*)()> kCodedBoxes[] = {
    {"TxtItem_office", &services::listed::Office}, {"Txtitem_type", &services::listed::ItemType}};

} // namespace

Frm_itemZD::Frm_itemZD(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent)
    : TreePanelDictionary(FeeItemDictionaryConfig(), host, traits, parent) {
    buildPanel();
    Load();
    panelSettled();
}

void Frm_itemZD::buildPanel() {
    QWidget* panel = ContItem();
    auto label = [this](const QString& text, int x, int y) { return PanelLabel(text, x, y, 1400); };
    auto shown = [&](const QString& name, int x, int y) {
        QLineEdit* e = PanelEdit(name, x, y, 0);
        e->setEnabled(false);
        return e;
    };
    auto button = [panel](const QString& name, const QString& caption, int y, bool visible) {
        auto* b = new QPushButton(caption, panel);
        b->setObjectName(name);
        b->setGeometry(px(8940), px(y), px(1410), px(315));
        b->setVisible(visible);
        return b;
    };
    label(QStringLiteral("类别"), 360, 60);
    shown(QStringLiteral("TxtItemClass"), 1800, 60);
    PanelEdit(QStringLiteral("TxtClassId"), 3960, 60, 0)->hide();
    PanelEdit(QStringLiteral("TxtUserId"), 5400, 60, 0)->hide();
    label(QStringLiteral("编码"), 360, 480);
    PanelEdit(QStringLiteral("Txtitem_id"), 1800, 480, 0);
    label(QStringLiteral("名称"), 3960, 480);
    PanelEdit(QStringLiteral("Txtitem_name"), 5400, 480, 50);
    label(QStringLiteral("拼音码"), 7560, 480);
    PanelEdit(QStringLiteral("Txtpy"), 9000, 480, 20);
    label(QStringLiteral("数字编码"), 360, 900);
    PanelEdit(QStringLiteral("TxtCustom_id"), 1800, 900, 12);
    label(QStringLiteral("所属科室"), 3960, 900);
    PanelLookup(QStringLiteral("TxtItem_office"), 5400, 900);
    cmdItemSpec_ = PanelDots(QStringLiteral("CmdItemSpec"), 7200, 900);
    label(QStringLiteral("检查类型"), 7560, 900);
    PanelLookup(QStringLiteral("Txtitem_type"), 9000, 900);
    cmdItemType_ = PanelDots(QStringLiteral("CmdItemType"), 10800, 900);
    label(QStringLiteral("成本"), 360, 1320);
    PanelEdit(QStringLiteral("Txtbuy_price"), 1800, 1320, 12);
    label(QStringLiteral("政府限价"), 3960, 1320);
    PanelEdit(QStringLiteral("Txttrade_price"), 5400, 1320, 12);
    label(QStringLiteral("定价"), 7560, 1320);
    PanelEdit(QStringLiteral("Txtretail_price"), 9000, 1320, 12);
    label(QStringLiteral("提示信息"), 360, 1740);
    PanelLookup(QStringLiteral("Txtretail_unit"), 1800, 1740);
    cmdPackage_ = PanelDots(QStringLiteral("CmdPackage"), 3600, 1740);
    label(QStringLiteral("检查申请"), 3960, 1740);
    PanelLookup(QStringLiteral("Txtitem_Spec"), 5400, 1740);
    label(QStringLiteral("小包装换算零售包装"), 7560, 1740)->hide();
    PanelEdit(QStringLiteral("Txtretail_base"), 9000, 1740, 12)->hide();
    PanelLookup(QStringLiteral("Txtsmall_unit"), 9120, 2100)->hide();
    label(QStringLiteral("餐前项目"), 360, 2160);
    PanelLookup(QStringLiteral("TxtRecipe_med"), 1800, 2160)->setOnleChoose(true);
    label(QStringLiteral("是否注销"), 3960, 2160);
    PanelLookup(QStringLiteral("TxtLog_out"), 5400, 2160)->setOnleChoose(true);
    label(QStringLiteral("描述"), 360, 2580);
    PanelEdit(QStringLiteral("TxtItem_memo"), 1800, 2580, 50, 5415);
    label(QStringLiteral("登记人"), 360, 3000);
    shown(QStringLiteral("TxtReg_oper"), 1800, 3000);
    label(QStringLiteral("登记日期"), 3960, 3000);
    shown(QStringLiteral("TxtReg_date"), 5400, 3000);
    label(QStringLiteral("变更人"), 360, 3420);
    shown(QStringLiteral("TxtUp_oper"), 1800, 3420);
    label(QStringLiteral("变更日期"), 3960, 3420);
    shown(QStringLiteral("TxtUp_date"), 5400, 3420);
    cmdAddNext_ = button(QStringLiteral("CmdAddNext"), QStringLiteral("下一个(&N)"), 2640, false);
    cmdAddOver_ = button(QStringLiteral("CmdAddOver"), QStringLiteral("完  成(&O)"), 3060, false);
    cmdAddClose_ = button(QStringLiteral("CmdAddClose"), QStringLiteral("关  闭(&Y)"), 3420, true);

    WatchCodeAndName();
    WatchPanelLookups(kHandledBoxes);
    connect(cmdItemType_, &QPushButton::clicked, this, &Frm_itemZD::CmdItemType_Click);
    connect(cmdItemSpec_, &QPushButton::clicked, this, &Frm_itemZD::CmdItemSpec_Click);
    connect(cmdPackage_, &QPushButton::clicked, this, &Frm_itemZD::CmdPackage_Click);
    connect(cmdAddNext_, &QPushButton::clicked, this, &Frm_itemZD::CmdAddNext_Click);
    connect(cmdAddOver_, &QPushButton::clicked, this, &Frm_itemZD::CmdAddOver_Click);
    connect(cmdAddClose_, &QPushButton::clicked, this, &Frm_itemZD::CmdAddClose_Click);
}

QLineEdit* Frm_itemZD::text(const QString& name) const {
    return Box(name);
}

QString Frm_itemZD::textOf(const QString& name) const {
    if (QLineEdit* e = Box(name)) return e->text();
    if (controls::KXComboBoxGridA* b = LookupBox(name)) return b->Value();
    return {};
}

QString Frm_itemZD::codeOf(const QString& box) const {
    db::Recordset* list = ListOf(box);
    controls::KXComboBoxGridA* b = LookupBox(box);
    return list && b ? services::LookupCombo::CodeOf(*list, *b) : QString();
}

void Frm_itemZD::info(const QString& message) {
    ui::MsgBox(message, ui::Icon::Information, windowTitle(), ui::Buttons::Ok, ui::AnswerOk, this);
}

// --- showing a row -----------------------------------------------------------------------------------

void Frm_itemZD::ContItmeShowValue(int vRow) {
    grid::FlexGrid* g = GridData();
    const bool valid = vRow >= services::kFirstDataRow && vRow < g->Rows();
    auto cell = [&](const char* key) {
        const int c = g->ColIndex(QLatin1String(key));
        return valid && c >= 0 ? g->TextMatrix(vRow, c) : QString();
    };
    auto put = [&](const char* box, const QString& value) { text(QLatin1String(box))->setText(value); };
    put("TxtItemClass", cell("class_name"));
    put("TxtClassId", cell("class_id"));
    put("TxtUserId", cell("userId"));
    put("Txtitem_name", cell("item_name"));
    put("Txtitem_id", cell("item_id"));
    put("Txtpy", cell("py"));
    services::LookupCombo::SetLookedUp(*LookupBox(QStringLiteral("TxtItem_office")), cell("office_name"),
                                       cell("item_office"));
    LookupBox(QStringLiteral("Txtitem_Spec"))->setText(cell("item_spec"));
    services::LookupCombo::SetLookedUp(*LookupBox(QStringLiteral("Txtitem_type")), cell("item_type"),
                                       cell("item_type_id"));
    LookupBox(QStringLiteral("Txtretail_unit"))->setText(cell("retail_unit"));
    put("TxtCustom_id", cell("custom_id"));
    put("Txtbuy_price", cell("buy_price"));
    put("Txttrade_price", cell("trade_price"));
    put("Txtretail_price", cell("retail_price"));
    controls::KXComboBoxGridA* recipe = LookupBox(QStringLiteral("TxtRecipe_med"));
    const bool before = cell("Recipe_med") == u"1";
    recipe->setValueIndex(before ? QStringLiteral("1") : QStringLiteral("0"));
    recipe->setValue(before ? QStringLiteral("是餐前") : QStringLiteral("非餐前"));
    controls::KXComboBoxGridA* inUse = LookupBox(QStringLiteral("TxtLog_out"));
    const int logCol = g->ColIndex(QStringLiteral("Log_out"));
    const bool used = valid && logCol >= 0 && TreePanelDictionary::CheckState(*g, vRow, logCol) == 1;
    inUse->setValue(used ? QStringLiteral("使 用") : QStringLiteral("注 销"));
    inUse->setValueIndex(used ? QStringLiteral("1") : QStringLiteral("0"));
    put("TxtItem_memo", cell("Item_memo"));
    put("TxtReg_date", cell("Reg_date"));
    put("TxtReg_oper", valid ? cell("Reg_oper") + u'-' + cell("Reg_operName") : QString());
    put("TxtUp_date", cell("Up_date"));
    put("TxtUp_oper", valid ? cell("Up_oper") + u'-' + cell("Up_operName") : QString());
    panelSettled();
}

void Frm_itemZD::panelSettled() {
    settledPanel_ = panelWork();
    panelFilled_ = fields();
    panelRead_ = panelFilled_;
    bool whole = false;
    const qlonglong key = textOf(QStringLiteral("TxtUserId")).trimmed().toLongLong(&whole);
    if (!whole || !shell::App().CnServer) return;
    try {
        const FeeItemStore::Fields stored = FeeItemStore::Stored(*shell::App().CnServer, key);
        // An item gone meanwhile keeps the boxes' reading: its save is refused as gone.
        if (!stored.itemId.isEmpty()) panelRead_ = stored;
    } catch (const db::Error& e) {
        // Unread (the server out of reach): the boxes stand for the reading, and the save meets the
        // server's failure itself.
        qWarning("fee item %lld not read: %s", key, qPrintable(e.Description));
    }
}

QString Frm_itemZD::panelWork() const {
    QStringList parts;
    for (const QLineEdit* e : ContItem()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
        parts << e->objectName() + u'=' + e->text();
    for (const auto* b : ContItem()->findChildren<controls::KXComboBoxGridA*>(Qt::FindDirectChildrenOnly))
        parts << b->objectName() + u'=' + b->Value();
    return parts.join(u'\n');
}

bool Frm_itemZD::UnsavedWork() const {
    return TreePanelDictionary::UnsavedWork() || (PanelShown() && panelWork() != settledPanel_);
}

// --- insert, update, close ---------------------------------------------------------------------------

FeeItemStore::Fields Frm_itemZD::fields() const {
    FeeItemStore::Fields f;
    f.classId = textOf(QStringLiteral("TxtClassId"));
    f.itemId = textOf(QStringLiteral("Txtitem_id"));
    f.name = textOf(QStringLiteral("Txtitem_name"));
    f.py = textOf(QStringLiteral("Txtpy"));
    f.customId = textOf(QStringLiteral("TxtCustom_id"));
    f.logOut = codeOf(QStringLiteral("TxtLog_out"));
    f.office = codeOf(QStringLiteral("TxtItem_office"));
    f.spec = textOf(QStringLiteral("Txtitem_Spec"));
    f.typeId = codeOf(QStringLiteral("Txtitem_type"));
    f.type = textOf(QStringLiteral("Txtitem_type"));
    f.retailUnit = textOf(QStringLiteral("Txtretail_unit"));
    f.buyPrice = textOf(QStringLiteral("Txtbuy_price"));
    f.tradePrice = textOf(QStringLiteral("Txttrade_price"));
    f.retailPrice = textOf(QStringLiteral("Txtretail_price"));
    f.retailBase = textOf(QStringLiteral("Txtretail_base"));
    f.smallUnit = textOf(QStringLiteral("Txtsmall_unit"));
    f.recipeMed = codeOf(QStringLiteral("TxtRecipe_med"));
    f.memo = textOf(QStringLiteral("TxtItem_memo"));
    f.className = textOf(QStringLiteral("TxtItemClass"));
    f.officeName = textOf(QStringLiteral("TxtItem_office"));
    return f;
}

bool Frm_itemZD::boxesShowListedRows() {
    for (const auto& [name, list] : kCodedBoxes) {
        const QString box = QLatin1String(name);
        const QString shown = textOf(box);
        if (shown.isEmpty() || !codeOf(box).isEmpty()) continue;
        info(QStringLiteral("%1“%2”不在%1列表中，未能保存！\n\r请从列表中选择%1，或清空这一栏。")
                 .arg(list().box, shown));
        LookupBox(box)->setFocus();
        return false;
    }
    return true;
}

void Frm_itemZD::PanelPickAgain(const services::StalePick& stale) {
    for (const auto& [name, list] : kCodedBoxes) {
        if (list().table != stale.list.table) continue;
        const QString box = QLatin1String(name);
        if (db::Recordset* rs = ListOf(box)) services::LookupCombo::PickAgain(*rs, *LookupBox(box));
    }
}

void Frm_itemZD::CmdAddNext_Click() {
    Trap(QStringLiteral("存储失败！"), [this] {
        // An addition whose commit answer was lost is looked for before anything is added again.
        if (!Unsettled().Settle(this)) return;
        if (textOf(QStringLiteral("Txtitem_name")).trimmed().isEmpty()) {
            info(QStringLiteral("名称不能为空!"));
            return;
        }
        if (!textOf(QStringLiteral("TxtUserId")).trimmed().isEmpty()) {
            // A stored item is shown: it becomes the pattern of a new entry, nothing is written.
            PanelPrepareInsert();
            return;
        }
        if (!boxesShowListedRows()) return;
        db::Connection& server = *shell::App().CnServer;
        QLineEdit* code = text(QStringLiteral("Txtitem_id"));
        if (!code->text().trimmed().isEmpty() && FeeItemStore::CodeTaken(server, code->text())) {
            info(kCodeTaken);
            code->clear();
            return;
        }
        // A code drawn for the item is shown once the item is stored: a failed addition leaves the box as
        // the user left it, so the next 下一个 draws again instead of offering a code another desk may take.
        const auto added = [this, code](const QString& drawn) {
            return [this, code, drawn] {
                if (!drawn.isEmpty()) code->setText(drawn);
                panelSettled();
                info(QStringLiteral("药品编码字典添加完成！"));
            };
        };
        QString drawn;
        try {
            shell::InTransaction(server, shell::App().TransLevel, [&] {
                FeeItemStore::Fields written = fields();
                drawn.clear();
                // Read inside the transaction; a code another client took meanwhile is refused by the unique
                // code.
                if (written.itemId.trimmed().isEmpty())
                    drawn = written.itemId = FeeItemStore::NextItemCode(server);
                FeeItemStore::Insert(server, written, shell::App().SysManId);
            });
        } catch (const Refused& r) {
            TellRefusal(r);
            return;
        } catch (const db::Error& e) {
            if (!e.CommitUnsettled) throw;
            return holdUnsettled(e, added(drawn), QStringLiteral("添加"), QStringLiteral("下一个"));
        }
        added(drawn)();
    });
}

void Frm_itemZD::holdUnsettled(const db::Error& lost, std::function<void()> stored, const QString& command,
                               const QString& button) {
    // Until it is settled the window holds what it sent: 下一个 and 完成 settle it, 关闭 and closing the
    // window settle it first.
    Unsettled().Hold({this, Cont_ToolsBar()},
                     {cmdAddNext_, cmdAddOver_, cmdAddClose_,
                      services::StripButton(Cont_ToolsBar(), QStringLiteral("CmdExit"))});
    Unsettled().Start(this, lost, std::move(stored), command, button);
}

void Frm_itemZD::CmdAddOver_Click() {
    Trap(QStringLiteral("存储失败！"), [this] {
        // A change or addition whose commit answer was lost is looked for before anything is written again.
        if (!Unsettled().Settle(this)) return;
        if (textOf(QStringLiteral("Txtitem_name")).trimmed().isEmpty()) {
            info(QStringLiteral("药品名称不能为空!"));
            return;
        }
        QLineEdit* code = text(QStringLiteral("Txtitem_id"));
        if (code->text().trimmed().isEmpty()) {
            info(QStringLiteral("药品编码不能为空!"));
            return;
        }
        bool whole = false;
        const qlonglong key = textOf(QStringLiteral("TxtUserId")).trimmed().toLongLong(&whole);
        if (!whole) return;
        if (!boxesShowListedRows()) return;
        db::Connection& server = *shell::App().CnServer;
        if (FeeItemStore::CodeTaken(server, code->text(), key)) {
            info(kCodeTaken);
            code->clear();
            return;
        }
        const auto changed = [this] {
            panelSettled();
            info(QStringLiteral("编码字典修改完成！"));
        };
        try {
            shell::InTransaction(server, shell::App().TransLevel, [&] {
                FeeItemStore::Update(server, key, FeeItemStore::Edited(fields(), panelFilled_, panelRead_),
                                     panelRead_, shell::App().SysManId);
            });
        } catch (const Refused& r) {
            // Rolled back already; the panel keeps what the user typed, to change back or to save later.
            TellRefusal(r);
            return;
        } catch (const db::Error& e) {
            if (!e.CommitUnsettled) throw;
            return holdUnsettled(e, changed, QStringLiteral("修改"), QStringLiteral("完成"));
        }
        changed();
    });
}

void Frm_itemZD::CmdAddClose_Click() {
    Trap(QStringLiteral("错误！"), [this] {
        if (Unsettled().SettleBeforeLeaving(this)) ClosePanel();
    });
}

void Frm_itemZD::ClosePanel() {
    ContItem()->lower();
    cmdAddOver_->hide();
    TreePanelDictionary::ClosePanel();
}

void Frm_itemZD::closeEvent(QCloseEvent* event) {
    const bool panelByCloseBox = ClosedByUser() && PanelShown();
    TreePanelDictionary::closeEvent(event);
    // The close box closed the panel (the user did not keep its typed work): 下一个 goes with it.
    if (panelByCloseBox && !PanelShown()) cmdAddNext_->hide();
}

void Frm_itemZD::PanelPrepareInsert() {
    cmdAddNext_->show();
    text(QStringLiteral("Txtitem_id"))->clear();
    text(QStringLiteral("TxtUserId"))->clear();
    // 添加 given by its letter leaves the focus on the tool band: the new item's code is typed next.
    text(QStringLiteral("Txtitem_id"))->setFocus(Qt::OtherFocusReason);
    panelSettled();
}

void Frm_itemZD::PanelPrepareUpdate() {
    cmdAddOver_->show();
}

// --- boxes -------------------------------------------------------------------------------------------

void Frm_itemZD::PanelBoxFocus(const QString& box, bool in) {
    if (!kHandledBoxes.contains(box)) return;
    Trap(QStringLiteral("错误！"), [&] {
        controls::KXComboBoxGridA* b = LookupBox(box);
        db::Recordset* list = ListOf(box);
        if (in) {
            if (list) services::LookupCombo::OnGotFocus(*list, services::LookupCombo::GotFocus::Plain);
            return;
        }
        b->CloseCombo(true);
        // The department box keeps its code; the insert writes the code of the name it shows.
        if (box == u"TxtItem_office" && list) b->setTag(services::LookupCombo::CodeOf(*list, *b));
    });
}

void Frm_itemZD::CmdItemType_Click() {
    OpenDictionaryWindow(QStringLiteral("Frm_ZdItemType"));
}

void Frm_itemZD::CmdItemSpec_Click() {
    OpenDictionaryWindow(QStringLiteral("Frm_ZdItemSpec"));
}

void Frm_itemZD::CmdPackage_Click() {
    OpenDictionaryWindow(QStringLiteral("Frm_ZdPagkUnit"));
}

} // namespace dictionaries
