#include "dictionaries/Frm_ZdItemSpec_ledger.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/frame/ControlFactory.h"
#include "controls/text/KXText.h"
#include "controls/treeview/KXTreeView.h"
#include "dictionaries/Frm_itemZDQuery.h"
#include "platform/db/Error.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbText.h"
#include "services/BatchSave.h"
#include "services/GridLayout.h"
#include "services/ListFrame.h"
#include "services/LookupCombo.h"
#include "shell/Mdl_Main.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace dictionaries {

namespace {

using ui::px;

const QString kWindow = QStringLiteral("Frm_ZdItemSpec_ledger");

} // namespace

Frm_ZdItemSpec_ledger::Frm_ZdItemSpec_ledger(shell::FrameHost* host, const shell::FrameTraits& traits,
                                             QWidget* parent)
    : services::ListWindow(ItemSpecLedgerRules::Config(), host, traits, parent) {
    itemBox_ = QuickBox();
    buildPanel();
    SetPanel(panel_);
    Editor()->SetMarkHook([this](int) { GridDataSUM(); });
    // Enter in the code column ends the edit and looks the typed code up.
    Editor()->SetQuery({QStringLiteral("input_Item"), false, true}, [this](const QString& text) {
        SetSearchText(text);
        CmdBmQuery_Click();
    });
}

Frm_ZdItemSpec_ledger::~Frm_ZdItemSpec_ledger() {
    // The box lists the look-up rows live: it lets go of them before they go.
    if (itemBox_) itemBox_->setDataSource(nullptr);
}

void Frm_ZdItemSpec_ledger::buildPanel() {
    panel_ = new QGroupBox(QStringLiteral("体检套餐登记信息"), this);
    panel_->setObjectName(QStringLiteral("ContSetWindwos"));
    panel_->setFixedHeight(px(1800));
    auto* grid = new QGridLayout(panel_);
    grid->setContentsMargins(px(120), px(60), px(120), px(60));
    auto text = [&](const QString& name) {
        auto* t = new QLineEdit(panel_);
        t->setObjectName(name);
        return t;
    };
    auto number = [&](const QString& name) {
        auto* t = qobject_cast<controls::KXText*>(
            controls::ControlFactory::Create(QStringLiteral("TalmiroText.KXText"), panel_));
        if (!t)
            throw db::Error(db::ErrItemNotFound, QStringLiteral("The text box library is missing."), kWindow);
        t->setObjectName(name);
        return t;
    };
    auto place = [&](int row, int col, const QString& label, QWidget* field, int span = 1) {
        grid->addWidget(new QLabel(label, panel_), row, col * 2, Qt::AlignRight);
        grid->addWidget(field, row, col * 2 + 1, 1, span * 2 - 1);
    };
    txtId_ = text(QStringLiteral("Txt_A_id"));
    txtName_ = text(QStringLiteral("Txt_A_name"));
    txtMoney_ = number(QStringLiteral("Txt_money"));
    txtRetail_ = number(QStringLiteral("Txt_retail_price"));
    txtBuy_ = text(QStringLiteral("Txt_buy_price"));
    txtTrade_ = text(QStringLiteral("Txt_trade_price"));
    txtRetailA_ = text(QStringLiteral("Txt_retail_priceA"));
    txtRemark_ = text(QStringLiteral("Txt_Remark"));
    place(0, 0, QStringLiteral("套代码餐号："), txtId_);
    place(0, 1, QStringLiteral("套餐名称："), txtName_, 2);
    place(1, 0, QStringLiteral("套餐定价："), txtMoney_);
    place(1, 1, QStringLiteral("明细定价："), txtRetail_);
    place(2, 0, QStringLiteral("成本金额："), txtBuy_);
    place(2, 1, QStringLiteral("限价金额："), txtTrade_);
    place(2, 2, QStringLiteral("定价金额："), txtRetailA_);
    place(3, 0, QStringLiteral("备注："), txtRemark_, 3);
    // For display only.
    panel_->setEnabled(false);
}

// --- load and unload ---------------------------------------------------------------------------------

void Frm_ZdItemSpec_ledger::OnLoad() {
    GridData()->SetRowHeightMin(315);
    RstItemCombo_ = ItemSpecLedgerRules::OpenItemLookup(*shell::App().CnServer);
    Quick()->SetList(RstItemCombo_.get(), {});
    itemBox_->setGridColWidth(QStringLiteral("3500;800;800;1400;"));
    itemBox_->setMaxLength(12);
    ItemDataOpen();
}

void Frm_ZdItemSpec_ledger::ItemDataOpen() {
    RstItemPick_ = ItemSpecLedgerRules::OpenItemPick(*shell::App().CnServer, shell::App().DrSortId);
}

void Frm_ZdItemSpec_ledger::OnUnload() {
    itemBox_->setDataSource(nullptr);
    RstItemCombo_.reset();
    RstItemPick_.reset();
    // The picker stays loaded: it keeps no pointer to a window that is gone (every caller hands itself over
    // again before it shows the picker).
    if (services::PickerWindow* picker = Frm_itemZDQuery::Loaded())
        picker->Set_VSFGDataSource(nullptr, {}, nullptr);
}

// --- the chosen package ------------------------------------------------------------------------------

void Frm_ZdItemSpec_ledger::NodeChosen() {
    QString code = TreItem()->ItemIdValue();
    if (code == u"00") code.clear();
    const std::unique_ptr<db::Recordset> rs = ItemSpecLedgerRules::OpenPackage(*shell::App().CnServer, code);
    if (rs->RecordCount() != 1) {
        txtId_->clear();
        txtName_->clear();
        txtMoney_->setText(QVariant());
        txtRemark_->clear();
        return;
    }
    txtId_->setText(rs->Text(QStringLiteral("Item_type_id")));
    txtName_->setText(rs->Text(QStringLiteral("Item_type")));
    txtMoney_->setText(ui::NumberText(rs->Value(QStringLiteral("Item_money"))));
    txtRemark_->setText(rs->Text(QStringLiteral("remark")));
}

// --- totals ------------------------------------------------------------------------------------------

void Frm_ZdItemSpec_ledger::GridDataSUM() {
    const grid::FlexGrid& g = *GridData();
    const std::pair<const char*, std::function<void(const QString&)>> totals[] = {
        {"buy_price", [this](const QString& t) { txtBuy_->setText(t); }},
        {"trade_price", [this](const QString& t) { txtTrade_->setText(t); }},
        {"retail_price", [this](const QString& t) { txtRetail_->setText(t); }},
        {"retail_pricea", [this](const QString& t) { txtRetailA_->setText(t); }},
    };
    for (const auto& [key, show] : totals) {
        const int c = g.ColIndex(QLatin1String(key));
        double sum = 0;
        for (int r = services::kFirstDataRow; c >= 0 && r < g.Rows(); ++r)
            sum += shell::LeadingNumber(g.TextMatrix(r, c));
        show(ui::Str(sum));
    }
}

// --- picking -----------------------------------------------------------------------------------------

void Frm_ZdItemSpec_ledger::ShowViewer(const QString& id) {
    if (!RstItemPick_) throw db::Error(db::ErrClosed, QStringLiteral("The fee items are not open."), kWindow);
    services::PickerWindow* picker = Frm_itemZDQuery::Load();
    picker->Set_VSFGDataSource(RstItemPick_.get(), id, this);
    // The code typed in the line goes into the picker's quick code box, as from the registration windows:
    // the box's Enter then keeps the list it narrows instead of going back to the previous search.
    picker->TxtItemId()->setText(id);
    if (picker->isVisible()) picker->hide();
    picker->ShowModal(this);
    GridDataSUM();
}

void Frm_ZdItemSpec_ledger::GridDataValue(grid::FlexGrid* vGridData) {
    const grid::FlexGrid& p = *vGridData;
    const int pickedRow = p.Row();
    auto picked = [&](const char* key) {
        const int c = p.ColIndex(QLatin1String(key));
        return c < 0 ? QString() : p.TextMatrix(pickedRow, c);
    };
    const QString code = picked("Item_Id");
    grid::FlexGrid& g = *GridData();
    const int idCol = g.ColIndex(QStringLiteral("item_id"));
    for (int r = services::kFirstDataRow; idCol >= 0 && r < g.Rows(); ++r) {
        if (g.TextMatrix(r, idCol) != code) continue;
        // Listed already: that row becomes current, nothing is written.
        const QSignalBlocker quiet(&g);
        g.SetRow(r);
        g.ShowCell(r, g.Col());
        return;
    }
    const int row = g.Row();
    auto put = [&](const char* key, const QString& value) {
        const int c = g.ColIndex(QLatin1String(key));
        if (c >= 0) g.SetTextMatrix(row, c, value);
    };
    put("item_id", code);
    put("item_name", picked("Item_Name"));
    put("item_type", picked("Item_Type"));
    put("retail_unit", picked("retail_unit"));
    put("retail_price", picked("retail_price"));
    put("retail_priceA", picked("retail_price"));
    put("trade_price", picked("trade_price"));
    put("buy_price", picked("buy_price")); // only when the grid has the column
    g.SetTextMatrix(row, services::kMarkCol, QStringLiteral("-"));
}

// --- saving ------------------------------------------------------------------------------------------

bool Frm_ZdItemSpec_ledger::GridDataSave() {
    shell::ProcessValues& v = shell::App();
    bool refused = false;
    const bool done = shell::Guarded(this, {QStringLiteral("存储失败！"), {}, windowTitle()}, [&] {
        const grid::FlexGrid& g = *GridData();
        if (!RstList()) throw db::Error(db::ErrClosed, QStringLiteral("The list is not open."), kWindow);
        auto column = [&](const char* key) {
            const int c = g.ColIndex(QLatin1String(key));
            if (c < 0)
                throw db::Error(db::ErrItemNotFound,
                                QStringLiteral("The grid has no column %1.").arg(QLatin1String(key)),
                                kWindow);
            return c;
        };
        const int keyCol = column("userId"), idCol = column("item_id"), nameCol = column("item_name"),
                  priceCol = column("retail_price");
        QList<ItemSpecLedgerRules::MarkedLine> rows;
        for (int r = services::kFirstDataRow; r < g.Rows(); ++r) {
            if (g.TextMatrix(r, services::kMarkCol) != u"-") continue;
            rows.append({g.TextMatrix(r, keyCol), g.TextMatrix(r, idCol), g.TextMatrix(r, nameCol),
                         g.TextMatrix(r, priceCol), r - services::kFirstDataRow + 1});
        }
        try {
            ItemSpecLedgerRules::Save(*v.CnServer, *RstList(), rows, txtId_->text(), {v.SysManId},
                                      v.TransLevel, txtName_->text());
        } catch (const services::Refused& r) {
            // Rolled back already; the edit stays, for the user to pick again.
            services::TellRefused(this, r);
            refused = true;
        }
    });
    return done && !refused;
}

} // namespace dictionaries
