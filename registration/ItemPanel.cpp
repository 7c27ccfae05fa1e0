#include "registration/ItemPanel.h"

#include "platform/ui/VbText.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/text/KXText.h"
#include "dictionaries/Frm_itemZDQuery.h"
#include "platform/db/Error.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/WaitCursor.h"
#include "services/GridLayout.h"
#include "services/LineRows.h"
#include "services/ListWindow.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <cmath>
#include <functional>

namespace registration {

namespace {

using services::kFirstDataRow;
using services::kMarkCol;
using services::kNumberCol;

// What the package lines are read with: one package, by its code.
const QString kPackageLines =
    QStringLiteral("SELECT UserId,item_id, Spec_Id, Spec_Name, retail_price, reg_oper,Reg_operName,"
                   "  reg_date, up_oper,Up_operName, up_date,item_type, retail_unit,"
                   " item_memo,  item_name, custom_id, py, wb, buy_price, trade_price,  "
                   " retail_priceA,item_office,item_office_id "
                   " FROM fz_pb_view_Itemspec_ledger "
                   " where Spec_Id = ? "
                   " ORDER BY Spec_Id ,item_id ");

const QString kItemData = QStringLiteral(" SELECT class_name , item_id , item_name , custom_id , py ,"
                                         "item_spec , item_type , retail_unit , buy_price , trade_price ,"
                                         "retail_price , retail_base , small_unit , class_id "
                                         " From fz_pb_itemmain_view_itemclass  "
                                         "Order by item_id ");

// The rows a grid keeps after the column dialog (three header rows and 22 lines).
constexpr int kSetupRows = 25;

// A value of a record as the grid shows it: Null as empty text, numbers in their general form.
QString shown(const QVariant& v) {
    if (v.isNull()) return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return ui::NumberText(v);
    default:
        return v.toString();
    }
}

} // namespace

ItemPanel::ItemPanel(const Controls& controls, QWidget* owner) : QObject(owner), c_(controls), owner_(owner) {
    grid::FlexGrid* g = c_.grid;
    if (!g) return;
    // Connected before the editing's own handlers: a refused quantity is put back before the totals are
    // taken.
    connect(g, &grid::FlexGrid::BeforeEdit, this, [this, g](int r, int c, bool*) {
        opened_ = {r, c, r < g->Rows() && c < g->Cols() ? g->TextMatrix(r, c) : QString()};
    });
    connect(g, &grid::FlexGrid::AfterEdit, this, [this](int r, int c) {
        shell::Guarded(owner_, QStringLiteral("错误！"), [&] {
            if (refuseQuantityBelowZero(r, c)) refusedEdit_ = true;
        });
    });
}

ItemPanel::~ItemPanel() = default;

double ItemPanel::CellNumber(const QString& text) {
    return shell::LeadingNumber(text);
}

double ItemPanel::Cents(double value) {
    // The product of two decimals carries binary noise below the tenth of a cent's thousandth; a half cent
    // must stay a half to go to the even cent.
    const double scaled = std::round(value * 100.0 * 1e6) / 1e6;
    return std::nearbyint(scaled) / 100.0;
}

int ItemPanel::col(const char* key) const {
    return c_.grid->ColIndex(QLatin1String(key));
}

QString ItemPanel::cell(int row, const char* key) const {
    const int c = col(key);
    return c < 0 ? QString() : c_.grid->TextMatrix(row, c);
}

void ItemPanel::put(int row, const char* key, const QString& text) {
    const int c = col(key);
    if (c < 0)
        throw db::Error(db::ErrItemNotFound,
                        QStringLiteral("项目表格中没有 %1 列，请在“列设置”中恢复这一列后再操作。")
                            .arg(QLatin1String(key)),
                        QStringLiteral("ItemPanel"));
    c_.grid->SetTextMatrix(row, c, text);
}

// --- load -------------------------------------------------------------------------------------------

services::InGridEditor::Rules ItemPanel::InWindowEditing() {
    services::InGridEditor::Rules r = services::ListWindowEditing();
    r.clickOpensEditor = true;
    r.everyRowEditable = true;
    r.append = services::InGridEditor::Rules::Append::WhileRowEditable;
    return r;
}

void ItemPanel::numberedRows() {
    c_.grid->SetRows(kSetupRows);
    renumber();
}

void ItemPanel::setUpInWindow() {
    grid::FlexGrid* g = c_.grid;
    listGrid_ = std::make_unique<services::ListGrid>(g, nullptr, owner_.data(), c_.layoutForm, c_.layoutGrid);
    listGrid_->GridColShow();
    // Without its layout rows the grid has none of the columns the lines are written into.
    if (!listGrid_->LayoutRecordset() || listGrid_->LayoutRecordset()->RecordCount() == 0)
        throw db::Error(
            db::ErrItemNotFound,
            QStringLiteral("The grid %1 of %2 has no layout rows.").arg(c_.layoutGrid, c_.layoutForm),
            QStringLiteral("ItemPanel"));
    numberedRows();
    if (editor_) return;
    editor_ = new services::InGridEditor(g, InWindowEditing(), this);
    editor_->SetRowAppended(services::NumberedRowFill(*g));
    editor_->SetMarkHook([this](int) { GridDataSUM(); });
    editor_->SetQuery({QStringLiteral("input_Item")}, [this](const QString& text) {
        vItemCode = text;
        // The typed text only looks the item up: the line's code cell shows the item picked.
        c_.grid->FinishEditing(true);
        if (c_.pickButton)
            c_.pickButton->click();
        else
            CmdBmQuery_Click();
    });
    editor_->SetAfterEditHook([this](int, const QString& key) {
        auto is = [&](const char* k) { return key.compare(QLatin1String(k), Qt::CaseInsensitive) == 0; };
        if (is("retail_st_price") || is("input_number")) {
            GridDataSUM();
            return true;
        }
        if (is("buy_price_je")) {
            GridDataSUMje();
            return true;
        }
        return false;
    });
    editor_->ConnectGridEvents(
        [this](const std::function<void()>& f) { shell::Guarded(owner_, QStringLiteral("错误！"), f); });
}

void ItemPanel::GridClassSetup() {
    if (c_.editing == Controls::Editing::InWindow) {
        setUpInWindow();
        return;
    }
    controller_ = std::make_unique<services::Cls_Grid>();
    controller_->SetObjVsGrid(c_.grid);
    controller_->SetHeadDataDns(services::LayoutQuery(c_.layoutForm, c_.layoutGrid));
    controller_->SetCnASysSetup(shell::App().CnASysSetup.get());
    controller_->GridColShow();
    controller_->SetGrid_Allow_Add(true);
    controller_->SetGrid_Allow_Edit(true);
    controller_->GridRowAdd();
    // The events reach the controller from here on, so the first line stays the only one.
    controller_->ForwardGridEvents();
    grid::FlexGrid* g = c_.grid;
    auto guarded = [this](const std::function<void()>& f) {
        shell::Guarded(owner_, QStringLiteral("错误！"), f);
    };
    connect(g, &grid::FlexGrid::KeyPressEdit, this,
            [this, guarded](int r, int c, int* k) { guarded([&] { keyPressEdit(r, c, k); }); });
    connect(g, &grid::FlexGrid::CellChanged, this,
            [this, guarded](int, int) { guarded([&] { GridDataSUM(); }); });
    connect(g, &grid::FlexGrid::AfterEdit, this,
            [this, guarded](int r, int c) { guarded([&] { afterEdit(r, c); }); });
}

void ItemPanel::ItemDataOpen(db::Connection& cn) {
    ui::WaitCursor wait;
    auto rs = std::make_unique<db::Recordset>();
    rs->Open(cn, kItemData);
    vRstItemData = std::move(rs);
}

// --- picking ----------------------------------------------------------------------------------------

void ItemPanel::CmdBmQuery_Click() {
    if (c_.pickButton && !c_.pickButton->isEnabled()) return;
    if (c_.pickButton) c_.pickButton->setEnabled(false);
    struct Enable {
        QPointer<QAbstractButton> b;
        ~Enable() {
            if (b) b->setEnabled(true);
        }
    } enable{c_.pickButton};
    grid::FlexGrid* g = c_.grid;
    // An edit still open (the access key leaves the focus in the cell) ends before the pick, so that it
    // cannot write its text over the picked line afterwards.
    g->FinishEditing(false);
    if (g->Row() < kFirstDataRow) {
        if (g->Rows() < kFirstDataRow + 1) g->SetRows(kFirstDataRow + 1);
        g->SetRow(kFirstDataRow);
    }
    if (!vRstItemData)
        throw db::Error(db::ErrClosed, QStringLiteral("The fee items are not open."),
                        QStringLiteral("ItemPanel"));
    services::PickerWindow* picker = dictionaries::Frm_itemZDQuery::Load();
    picker->Set_VSFGDataSource(vRstItemData.get(), vItemCode, this);
    picker->TxtItemId()->setText(vItemCode);
    picker->ShowModal(owner_);
    if (c_.pickButton) c_.pickButton->setEnabled(true);
    GridDataSUM();
}

void ItemPanel::keyPressEdit(int, int c, int* key) {
    grid::FlexGrid* g = c_.grid;
    if (*key != 13) return;
    if (g->ColKey(c).compare(QLatin1String("input_Item"), Qt::CaseInsensitive) != 0 &&
        g->Row() >= kFirstDataRow)
        return;
    vItemCode = g->EditText();
    // The typed text only looks the item up: the line's code cell shows the item picked.
    g->FinishEditing(true);
    if (c_.pickButton)
        c_.pickButton->click();
    else
        CmdBmQuery_Click();
}

void ItemPanel::GridDataValue(grid::FlexGrid* vGridData) {
    grid::FlexGrid* g = c_.grid;
    const int r = vGridData->Row();
    auto picked = [&](const char* key) {
        const int c = vGridData->ColIndex(QLatin1String(key));
        return c < 0 ? QString() : vGridData->TextMatrix(r, c);
    };
    const QString code = picked("Item_Id");
    for (int i = kFirstDataRow; i < g->Rows(); ++i) {
        if (cell(i, "Item_Id") == code) {
            g->SetRow(i);
            return;
        }
    }
    auto price = [](const QString& text) {
        return text.trimmed().isEmpty() ? QString() : ui::NumberText(CellNumber(text));
    };
    const int row = g->Row();
    // The line's code, name and prices change together: the code typed to look the item up shows the
    // item's code too, never the code of the line the pick replaced.
    if (col("input_Item") >= 0) put(row, "input_Item", code);
    put(row, "Item_Id", code);
    put(row, "Item_Name", picked("Item_Name"));
    put(row, "Item_Type", picked("Item_Type"));
    put(row, "stock_unit", picked("retail_unit"));
    put(row, "input_number", QStringLiteral("1"));
    put(row, "retail_price", price(picked("retail_price")));
    // A picked item is charged at its list price until the discount changes.
    put(row, "gathering_price", price(picked("retail_price")));
}

// --- packages ---------------------------------------------------------------------------------------

void ItemPanel::AddPackage(db::Connection& cn, const QString& specId, const QString& specName) {
    auto rs = std::make_unique<db::Recordset>();
    rs->Open(cn, kPackageLines, {specId});
    packageLines_ = std::move(rs);
    vSpecId = specId;
    vSpecName = specName;
    Base_Value(*packageLines_);
    GridDataSUM();
}

void ItemPanel::Base_Value(db::Recordset& lines) {
    shell::Guarded(owner_, QStringLiteral("显示错误！"), [&] {
        ui::WaitCursor wait;
        services::FillGridRows(*c_.grid, lines, [&](int row) { GridRowShow(row, lines); });
    });
}

void ItemPanel::GridRowShow(int row, db::Recordset& rs) {
    grid::FlexGrid* g = c_.grid;
    services::ShowRowHead(*g, row,
                          c_.blankedNumbers ? services::RowNumber::Padded : services::RowNumber::Plain);
    put(row, "Item_Id", shown(rs.Value(QStringLiteral("item_id"))));
    put(row, "Item_Name", shown(rs.Value(QStringLiteral("item_name"))));
    put(row, "Spec_id", shown(rs.Value(QStringLiteral("Spec_Id"))));
    put(row, "item_spec", shown(rs.Value(QStringLiteral("Spec_Name"))));
    put(row, "Item_Type", shown(rs.Value(QStringLiteral("item_type"))));
    put(row, "stock_unit", shown(rs.Value(QStringLiteral("retail_unit"))));
    const QVariant price = rs.Value(QStringLiteral("retail_price"));
    put(row, "retail_price", shown(price));
    // Charged to the cent, as the discount change charges it.
    put(row, "gathering_price",
        price.isNull() ? QString() : ui::NumberText(Cents(price.toDouble() * discount() / 100.0)));
    put(row, "item_office", shown(rs.Value(QStringLiteral("item_office"))));
    put(row, "input_number", QStringLiteral("1"));
}

// --- row commands -----------------------------------------------------------------------------------

void ItemPanel::renumber() {
    services::NumberLines(*c_.grid, kNumberCol);
}

void ItemPanel::CmdRowDel_Click() {
    services::BlankSelectedLines(*c_.grid);
    renumber();
    GridDataSUM();
}

void ItemPanel::CmdGridClear_Click() {
    grid::FlexGrid* g = c_.grid;
    services::BlankAllLines(*g);
    GridDataSUM();
    renumber();
    if (g->Rows() > kFirstDataRow) {
        g->SetRow(kFirstDataRow);
        g->ShowCell(kFirstDataRow, g->Col());
    }
}

void ItemPanel::AfterColumnSetup() {
    grid::FlexGrid* g = c_.grid;
    if (listGrid_) {
        // Laid out anew: the lines go, the totals stay as they were.
        listGrid_->GridColShow();
        numberedRows();
        return;
    }
    int rows = kSetupRows;
    for (int r = kSetupRows; r < g->Rows(); ++r)
        if (!cell(r, "Item_Id").trimmed().isEmpty()) rows = r + 1;
    g->SetRows(rows);
    renumber();
}

void ItemPanel::SetFrozen(bool frozen) {
    c_.grid->SetFrozenCols(frozen ? std::max(0, c_.grid->Col() - 1) : 0);
}

void ItemPanel::GridColSave() {
    if (controller_) controller_->GridColSave();
    if (listGrid_) listGrid_->GridColSave();
}

// --- totals -----------------------------------------------------------------------------------------

std::optional<double> ItemPanel::DiscountOf(const QString& text) {
    const std::optional<double> v = ui::ReadNumber(text.trimmed());
    if (!v || *v < 0 || *v > 100) return std::nullopt;
    return v;
}

double ItemPanel::discount() const {
    if (!c_.discount) return 100.0;
    return DiscountOf(c_.discount->Value()).value_or(discount_);
}

QString ItemPanel::number(double value) const {
    return c_.blankedNumbers ? ui::Str(value) : ui::NumberText(value);
}

void ItemPanel::setTotals(double count, double list, double charged, bool withCharged) {
    if (c_.count) c_.count->setText(number(count));
    if (c_.listAmount) c_.listAmount->setText(number(list));
    if (withCharged && c_.charged) c_.charged->setText(number(charged));
}

void ItemPanel::GridDataSUM() {
    grid::FlexGrid* g = c_.grid;
    double count = 0, list = 0, charged = 0;
    for (int r = kFirstDataRow; r < g->Rows(); ++r) {
        count += CellNumber(cell(r, "input_number"));
        list += CellNumber(cell(r, "retail_price"));
        charged += CellNumber(cell(r, "gathering_price"));
    }
    setTotals(count, list, charged);
}

void ItemPanel::GridDataSUMje() {
    grid::FlexGrid* g = c_.grid;
    double count = 0, list = 0;
    for (int r = kFirstDataRow; r < g->Rows(); ++r) {
        const QString q = cell(r, "input_number");
        if (q.trimmed().isEmpty()) continue;
        const double n = CellNumber(q);
        const double je = CellNumber(cell(r, "buy_price_je"));
        count += n;
        put(r, "retail_price", number(n == 0 ? 0 : je / n));
        list += je;
    }
    setTotals(count, list, 0, false);
}

void ItemPanel::DiscountChange() {
    grid::FlexGrid* g = c_.grid;
    // A discount below 0 or above 100 would store negative or inflated prices; an empty box no discount.
    if (c_.discount && !DiscountOf(c_.discount->Value())) return;
    const double zk = discount();
    double count = 0, list = 0, charged = 0;
    for (int r = kFirstDataRow; r < g->Rows(); ++r) {
        count += CellNumber(cell(r, "input_number"));
        const double price = CellNumber(cell(r, "retail_price"));
        list += price;
        const double now = Cents(zk * price / 100.0);
        put(r, "gathering_price", ui::NumberText(now));
        charged += now;
    }
    setTotals(count, list, charged);
}

bool ItemPanel::DiscountLeave() {
    if (!c_.discount) return true;
    const QString text = c_.discount->Value();
    if (const std::optional<double> zk = DiscountOf(text)) {
        discount_ = *zk;
        return true;
    }
    const QString typed = text.trimmed();
    // The keys typed on the way ("15" on the way to "150") repriced the lines: back to the discount in force,
    // before the message takes the focus (leaving the box again then finds a discount).
    c_.discount->setTextUnChange(ui::NumberText(discount_));
    DiscountChange();
    ui::MsgBox(
        (typed.isEmpty() ? QStringLiteral("折扣为空")
                         : QStringLiteral("折扣“%1”不是0到100之间的数字").arg(typed)) +
            QStringLiteral("，各项目的收费价没有改变！\n\r请输入0到100之间的数字（如 90 为九折），或从下拉"
                           "列表中选择折扣。"),
        ui::Icon::Warning, shell::CaptionOf(owner_), ui::Buttons::Ok, ui::AnswerOk, owner_);
    return false;
}

bool ItemPanel::refuseQuantityBelowZero(int row, int col) {
    grid::FlexGrid* g = c_.grid;
    if (row < kFirstDataRow || row >= g->Rows() || col < 0 || col >= g->Cols() ||
        g->ColKey(col).compare(QLatin1String("input_number"), Qt::CaseInsensitive) != 0)
        return false;
    const QString typed = g->TextMatrix(row, col).trimmed();
    if (CellNumber(typed) >= 0) return false;
    // Put back first: the message takes the focus, and nothing may read the refused text meanwhile.
    const bool known = opened_.row == row && opened_.col == col;
    g->SetTextMatrix(row, col, known ? opened_.text : QString());
    GridDataSUM();
    const QString name = cell(row, "Item_Name").trimmed();
    ui::MsgBox(QStringLiteral("第%1行%2的数量小于零（%3），数量没有改变！\n\r请输入不小于零的数量。")
                   .arg(row - kFirstDataRow + 1)
                   .arg(name.isEmpty() ? QString() : QStringLiteral("“%1”").arg(name), typed),
               ui::Icon::Warning, shell::CaptionOf(owner_), ui::Buttons::Ok, ui::AnswerOk, owner_);
    return true;
}

bool ItemPanel::CommitTyped() {
    refusedEdit_ = false;
    // An edit still taking keys (提交 given without leaving the cell) ends as leaving the cell would end it.
    grid::FlexGrid* g = c_.grid;
    if (g->IsEditing() && g->Editor()->hasFocus()) g->FinishEditing(false);
    const bool quantity = !refusedEdit_;
    const bool discount = DiscountLeave();
    return quantity && discount;
}

void ItemPanel::afterEdit(int, int c) {
    grid::FlexGrid* g = c_.grid;
    const int row = g->Row();
    if (row < kFirstDataRow || g->TextMatrix(row, kMarkCol) != u"-") return;
    const QString key = g->ColKey(c);
    if (key.compare(QLatin1String("retail_st_price"), Qt::CaseInsensitive) == 0 ||
        key.compare(QLatin1String("input_number"), Qt::CaseInsensitive) == 0)
        GridDataSUM();
    else if (key.compare(QLatin1String("buy_price_je"), Qt::CaseInsensitive) == 0)
        GridDataSUMje();
    else
        return;
    g->SetTextMatrix(row, kMarkCol, QString());
}

} // namespace registration
