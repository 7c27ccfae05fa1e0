/*
 * Registers the return of goods from an earlier sale. The cashier enters a sale number;
 * CmdBmQuery_Click loads that sale's lines into the grid, where return quantity, price and amount
 * can be edited while the totals follow. CmdSave_Click collects the lines and the head boxes,
 * posts them through SalesReturnPosting and ends in posted(), which remembers the new number and
 * empties the grid. The current sale number and the last posted return live in SalesReturnState(),
 * outside the window.
 */
#include "cashier/Frm_MedStockSellQuit.h"

#include "cashier/CashierState.h"
#include "cashier/SalesReturnPosting.h"
#include "cashier/SalesReturnPrint.h"
#include "cashier/SalesReturnRules.h"
#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/frame/ControlFactory.h"
#include "controls/text/KXText.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbText.h"
#include "platform/ui/WaitCursor.h"
#include "services/CommandBand.h"
#include "services/GridLayout.h"
#include "services/InGridEditor.h"
#include "services/LineRows.h"
#include "services/ListFrame.h"
#include "services/ListWindow.h"
#include "services/ListedCode.h"
#include "services/LookupCombo.h"
#include "shell/Guard.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"

#include <QAction>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace cashier {

namespace {

using services::kFirstDataRow;
using services::kMarkCol;
using services::kNumberCol;
using ui::px;

constexpr int kBoxHeight = 315;
// Places are given as within the content under the teal title bar, which lives in the window's strip.
constexpr int kBarHeight = 615;
// 3120 - 615 = 2505 twips, the grid's top measured from below the title bar.
constexpr int kGridTop = 3120 - kBarHeight;

db::Connection& server() {
    return shell::Server(QStringLiteral("SalesReturn"));
}

double value(const QString& text) {
    return shell::LeadingNumber(text);
}

// The in-grid editing of the return lines: every line editable, no line ever appended, a change marks
// its row only.
services::InGridEditor::Rules returnLineRules() {
    // Starts from the shared list window rules and replaces only what differs for a return, so
    // later changes to the shared rules reach this grid too.
    services::InGridEditor::Rules r = services::ListWindowEditing();
    r.clickOpensEditor = true;
    r.everyRowEditable = true;
    r.append = services::InGridEditor::Rules::Append::WhileAdding;
    return r;
}

} // namespace

Frm_MedStockSellQuit::Frm_MedStockSellQuit(shell::FrameHost* host, const shell::FrameTraits& traits,
                                           QWidget* parent)
    : LineSheetWindow(QStringLiteral("Frm_MedStockSellQuit"), QStringLiteral("销售退货登记"), kGridTop, host,
                      traits, parent) {
    // The order matters: loadWindow fills the combo boxes, grid and editor that buildControls
    // creates.
    buildStrip();
    buildControls();
    loadWindow();
}

Frm_MedStockSellQuit::~Frm_MedStockSellQuit() = default;

void Frm_MedStockSellQuit::buildStrip() {
    // The teal title bar Picture2 at the window's top, its command buttons in Fram_cmd at its right edge.
    services::CommandBand::Look look;
    // OLE colours keep blue in the high byte: 0x808000 is blue 80, green 80, red 00 in
    // hexadecimal, which gives teal.
    look.back = ui::OleColorToQColor(0x808000);
    look.titleFont = ui::SongTi(15.75, true);
    look.titleColour = Qt::white;
    look.titlePlace = {240, 180, 2400, 360};
    look.framePlace = {3120, 60, 4095, 435};
    look.buttonFont = ui::SongTi(10.5);
    addBand(QStringLiteral("销售退货登记"), look,
            {{"CmdSave", "提交(&Y)", nullptr, {60, 0, 975, 420}},
             {"cmdPrint", "打印(&P)", nullptr, {1020, 0, 975, 420}},
             {"CmdPrintShow", "预览(&O)", nullptr, {1980, 0, 975, 420}},
             {"Comexit", "退出(&E)", nullptr, {2940, 0, 1035, 420}}});
    connect(Button(QStringLiteral("CmdSave")), &QPushButton::clicked, this,
            &Frm_MedStockSellQuit::CmdSave_Click);
    connect(Button(QStringLiteral("cmdPrint")), &QPushButton::clicked, this,
            [this] { CmdPrint_Click(false); });
    connect(Button(QStringLiteral("CmdPrintShow")), &QPushButton::clicked, this,
            [this] { CmdPrint_Click(true); });
    connect(Button(QStringLiteral("Comexit")), &QPushButton::clicked, this,
            [this] { Unload(shell::CloseReason::Code); });
    // While a return's answer is unsettled the window holds what it sent: only 提交 and 退出 settle it.
    Unsettled().Hold({this, Cont_ToolsBar()},
                     {Button(QStringLiteral("CmdSave")), Button(QStringLiteral("Comexit"))});
}

void Frm_MedStockSellQuit::buildControls() {
    using controls::ControlFactory;
    // The kind selects the control class. Plain and Total are both line edits, but Total is
    // disabled because its figure is computed. A Button uses its label as its caption and gets no
    // separate QLabel.
    enum class Kind { Plain, Total, Text, Combo, Button };
    struct Def {
        const char* name;
        const char* label; // the label at its left, or the button's caption
        Kind kind;
        int left, top, width;
    };
    const Def defs[] = {
        {"TGH_Thdh", "销售单号：", Kind::Plain, 1260, 780, 1155},
        {"CmdBmQuery", "查询(&J)", Kind::Button, 2580, 720, 1095},
        {"Cont_OutMType", "支付方式：", Kind::Combo, 1260, 1200, 1455},
        {"TGH_Yxsdw", "购货单位：", Kind::Combo, 3960, 1215, 5055},
        {"CmdYxsdw", "…", Kind::Button, 9000, 1200, 315},
        {"Txt_Buyer", "购货员：", Kind::Text, 1260, 1680, 1455},
        {"Txt_Deliveryman", "批 准 员：", Kind::Text, 3960, 1680, 1455},
        {"Txt_bz", "备注：", Kind::Text, 6240, 1680, 3015},
        {"Command1", "单号查询(&Q)", Kind::Button, 120, 2100, 1455},
        {"CmdRowDel", "选行删除(&D)", Kind::Button, 1680, 2100, 1455},
        {"CmdGridClear", "清除表格(&C)", Kind::Button, 3240, 2100, 1455},
        {"Txt_xssl", "销售数量：", Kind::Total, 1080, 2640, 1035},
        {"Txt_xsje", "销售金额：", Kind::Total, 3180, 2640, 1035},
        {"Txt_Tysl", "退售数量：", Kind::Total, 6000, 2640, 1035},
        {"Txt_Tyje", "退售金额：", Kind::Total, 8100, 2640, 1035},
    };
    for (const Def& d : defs) {
        const QString name = QString::fromUtf8(d.name);
        QWidget* w = nullptr;
        int height = kBoxHeight;
        switch (d.kind) {
        case Kind::Plain:
        case Kind::Total: {
            auto* box = new QLineEdit(presizer_);
            box->setFont(ui::SongTi(10.5));
            box->setEnabled(d.kind == Kind::Plain);
            w = box;
            break;
        }
        case Kind::Text:
            w = ControlFactory::Create<controls::KXText>(QStringLiteral("TalmiroText.KXText"), presizer_,
                                                         {{"borderstyle", 1},
                                                          {"appearance", 1},
                                                          {"backcolor", uint(ui::vbWindowBackground)},
                                                          {"fontsize", 9}});
            break;
        // Any combo other than TGH_Yxsdw is stored in payment_, so a third combo in the table
        // would need its own case here.
        case Kind::Combo: {
            auto* box = ControlFactory::Create<controls::KXComboBoxGridA>(
                QStringLiteral("TalmiroOcxComboBoxA.KXComboBoxGridA"), presizer_,
                {{QStringLiteral("BorderStyle"), 1},
                 {QStringLiteral("ListRows"), 10},
                 {QStringLiteral("FontSize"), 9},
                 {QStringLiteral("BackColor"), 0xFFFFFFu}});
            (name == u"TGH_Yxsdw" ? client_ : payment_) = box;
            w = box;
            break;
        }
        case Kind::Button: {
            auto* button = new QPushButton(QString::fromUtf8(d.label), presizer_);
            button->setFont(ui::SongTi(10.5));
            // The small … button takes the height of the box it stands beside; the other buttons
            // are taller.
            height = name == u"CmdYxsdw" ? kBoxHeight : 375;
            w = button;
            break;
        }
        }
        // This runs in the constructor outside any guard, so a missing control stops the window
        // from being created and the error carries the control's name.
        if (!w) throw db::Error(db::ErrItemNotFound, QStringLiteral("The control library is missing."), name);
        w->setObjectName(name);
        // The table counts tops from above the title bar, so the bar's height comes off: TGH_Thdh
        // at 780 lands at 165 twips.
        w->setGeometry(px(d.left), px(d.top - kBarHeight), px(d.width), px(height));
        controls_.insert(name, w);
        if (d.kind != Kind::Button) {
            auto* label = new QLabel(QString::fromUtf8(d.label), presizer_);
            label->setObjectName(QStringLiteral("Lab_") + name);
            label->setFont(ui::SongTi(10.5));
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // A label starts 1200 twips left of its box, but not beyond the left edge, and ends 60
            // before the box. Txt_xssl at 1080 gets left 0 and width 1020; TGH_Thdh at 1260 gets
            // left 60 and width 1140.
            const int labelLeft = std::max(0, d.left - 1200);
            label->setGeometry(px(labelLeft), px(d.top - kBarHeight), px(d.left - 60 - labelLeft),
                               px(kBoxHeight));
            // Labels are registered too, under the box's name with Lab_ in front, so they can be
            // found in the same way as the boxes.
            controls_.insert(label->objectName(), label);
        }
    }
    auto* thdh = qobject_cast<QLineEdit*>(Ctl(QStringLiteral("TGH_Thdh")));
    // Enter in the number box does the same as the 查询 button.
    connect(thdh, &QLineEdit::returnPressed, this, &Frm_MedStockSellQuit::CmdBmQuery_Click);
    connect(Button(QStringLiteral("CmdBmQuery")), &QPushButton::clicked, this,
            &Frm_MedStockSellQuit::CmdBmQuery_Click);
    connect(Button(QStringLiteral("CmdYxsdw")), &QPushButton::clicked, this,
            &Frm_MedStockSellQuit::CmdYxsdw_Click);
    connect(Button(QStringLiteral("CmdRowDel")), &QPushButton::clicked, this,
            &Frm_MedStockSellQuit::CmdRowDel_Click);
    connect(Button(QStringLiteral("CmdGridClear")), &QPushButton::clicked, this,
            &Frm_MedStockSellQuit::CmdGridClear_Click);

    addGrid(9375, 2040, QStringLiteral("Frm_MedStockSellQuit"));
    list_->CreateCornerControls();

    editor_ = new services::InGridEditor(grid_, returnLineRules(), this);
    // Enter in the code column's editor, or in a header row, fetches the sale again.
    editor_->SetQuery({QStringLiteral("input_Item"), true, true},
                      [this](const QString&) { CmdBmQuery_Click(); });
    // Number, price and amount depend on each other, and the edited cell decides which one is
    // derived. Number 3 at price 10 gives amount 30; changing the amount to 24 then gives price 8.
    // Other columns need no recalculation.
    editor_->SetAfterEditHook([this](int, const QString& key) {
        auto is = [&](const char* k) { return key.compare(QLatin1String(k), Qt::CaseInsensitive) == 0; };
        if (is("input_price") || is("input_number")) {
            GridDataSUM();
            return true;
        }
        if (is("input_retail_st_je")) {
            GridDataSUMje();
            return true;
        }
        return false;
    });
    editor_->ConnectGridEvents(
        [this](const std::function<void()>& f) { shell::Guarded(this, QStringLiteral("错误！"), f); });
}

void Frm_MedStockSellQuit::loadWindow() {
    // A failure here is reported and the window still opens. clientLookup_ can then be null, which
    // is why CmdSave_Click tests it.
    shell::Guarded(this, QStringLiteral("错误！"), [this] {
        ui::WaitCursor wait;
        // The grid is laid out before the first query, so it has its columns and numbered rows
        // even if a list cannot be loaded.
        GridColShow();
        db::Connection& cn = server();
        clients_ = SalesReturnRules::OpenClients(cn);
        // The lookup works on the raw pointer, so clients_ has to stay alive as long as the lookup
        // is in use.
        clientLookup_ = new services::LookupComboBox(client_, clients_.get(),
                                                     {services::LookupCombo::Change::Prefix,
                                                      services::LookupCombo::GotFocus::Colour,
                                                      services::LookupCombo::LostFocus::Colour});
        client_->setGridColWidth(QStringLiteral("3500;800;800;1400;"));
        payments_ = SalesReturnRules::OpenPaymentTypes(cn);
        payment_->setDataSource(payments_.get());
        payment_->setGridColWidth(QStringLiteral("1500;900;"));
    });
}

void Frm_MedStockSellQuit::showEvent(QShowEvent* event) {
    BusinessWindow::showEvent(event);
    // Later shows, such as after hiding or minimising, leave the size the user has chosen.
    if (maximisedOnce_) return;
    maximisedOnce_ = true;
    // Deferred to the event loop, so the window is maximised after the current show event has been
    // dealt with.
    QTimer::singleShot(0, this, [this] { services::ShowMaximised(this); });
}

int Frm_MedStockSellQuit::col(const char* key) const {
    return grid_->ColIndex(QLatin1String(key));
}

// A column absent from the layout reads as empty text, so callers for which a missing column
// matters have to test col() themselves.
QString Frm_MedStockSellQuit::cell(int row, const char* key) const {
    const int c = col(key);
    return c < 0 ? QString() : grid_->TextMatrix(row, c);
}

void Frm_MedStockSellQuit::put(int row, const char* key, const QString& text) {
    const int c = col(key);
    // The comparison drops writes to a missing column and also protects the mark and number
    // columns, which GridRowShow writes directly.
    if (c > kNumberCol) grid_->SetTextMatrix(row, c, text);
}

void Frm_MedStockSellQuit::setBox(const char* name, double v) {
    // A name that is not a line edit is ignored without an error.
    if (auto* box = qobject_cast<QLineEdit*>(Ctl(QString::fromUtf8(name)))) box->setText(ui::NumberText(v));
}

// --- the grid -----------------------------------------------------------------------------------------

void Frm_MedStockSellQuit::GridColShow() {
    // Holds until the end of the function, so cells written by code are not treated as edits by
    // the user. The other functions that fill or blank the grid do the same.
    services::InGridEditor::Quiet quiet(*editor_);
    list_->GridColShow();
    numberRows(kLineRows);
}

void Frm_MedStockSellQuit::DataOpen() {
    services::InGridEditor::Quiet quiet(*editor_);
    // No records are read here: an opened sheet is just numbered empty lines, and the sale arrives
    // later through CmdBmQuery_Click.
    numberRows(kLineRows);
}

void Frm_MedStockSellQuit::CmdBmQuery_Click() {
    shell::Guarded(this, QStringLiteral("错误！"), [this] {
        const QString typed = BoxText(QStringLiteral("TGH_Thdh"));
        auto found = SalesReturnRules::FindSale(server(), typed);
        // Exactly one sale must match. With none or several, the remembered number and the old
        // lines both go, so lines of an earlier sale cannot stay under a number that was not
        // found.
        if (found->RecordCount() != 1) {
            SalesReturnState().SaleOutId.clear();
            CmdGridClear_Click();
            return;
        }
        // Has to be set before SaleDataOpen, which takes the number from here and not from the
        // box.
        SalesReturnState().SaleOutId = typed.trimmed();
        SaleDataOpen();
        // Recomputes the return amounts as number times price, replacing those GridRowShow has
        // just copied from the sale, and then the sold totals are added up.
        GridDataSUM();
        GridDataSellJe();
    });
}

void Frm_MedStockSellQuit::SaleDataOpen() {
    {
        // The inner block ends the wait cursor once the query is done, before the grid is filled.
        ui::WaitCursor wait;
        lines_ = SalesReturnRules::OpenSaleLines(server(), SalesReturnState().SaleOutId);
    }
    Base_Value(lines_.get());
}

void Frm_MedStockSellQuit::Base_Value(db::Recordset* rs) {
    services::InGridEditor::Quiet quiet(*editor_);
    list_->BaseAll_Value(rs, false);
}

void Frm_MedStockSellQuit::GridRowShow(int row, db::Recordset& rs) {
    grid_->SetTextMatrix(row, kMarkCol, QString());
    // Row 3 shows number 1. CmdSave_Click uses the same row - 2, so a posted line carries the
    // number seen on screen.
    grid_->SetTextMatrix(row, kNumberCol, QString::number(row - 2));
    put(row, "record_id", required(rs, "UserId", true));
    put(row, "dep_record_id", optional(rs, "dep_record_id"));
    put(row, "Item_Id", required(rs, "item_id", false));
    put(row, "Item_Name", required(rs, "item_name", false));
    put(row, "item_spec", optional(rs, "item_spec"));
    put(row, "Item_Type", optional(rs, "item_type"));
    put(row, "in_unit", required(rs, "in_unit", false));
    put(row, "in_number", required(rs, "in_num", true));
    // The return starts as the whole sale: the sold quantity and price are copied into the
    // editable columns, while in_number and retail_price keep the originals for the sold totals.
    // The cashier lowers the quantity for a partial return.
    put(row, "input_number", required(rs, "in_num", true));
    put(row, "retail_price", required(rs, "retail_price", true));
    put(row, "input_price", required(rs, "retail_price", true));
    put(row, "input_retail_st_je", required(rs, "retail_st_je", true));
    put(row, "apper_no", required(rs, "apper_no", false));
    put(row, "useful_life", optional(rs, "Useful_life"));
}

// Adds up what was sold, from columns that the editing hook does not recalculate. It is therefore
// needed only when lines are loaded or removed, not after each edit.
void Frm_MedStockSellQuit::GridDataSellJe() {
    double count = 0, amount = 0;
    for (int r = kFirstDataRow; r < grid_->Rows(); ++r) {
        const double q = value(cell(r, "in_number"));
        count += q;
        amount += q * value(cell(r, "retail_price"));
    }
    setBox("Txt_xssl", count);
    setBox("Txt_xsje", amount);
}

void Frm_MedStockSellQuit::GridDataSUM() {
    double count = 0, amount = 0;
    const int je = col("input_retail_st_je");
    for (int r = kFirstDataRow; r < grid_->Rows(); ++r) {
        const double q = value(cell(r, "input_number"));
        const double a = q * value(cell(r, "input_price"));
        // Number 3 at price 12.5 writes 37.5. A zero amount is written as an empty cell, so unused
        // lines do not fill up with zeros.
        if (je >= 0) grid_->SetTextMatrix(r, je, a == 0 ? QString() : ui::NumberText(a));
        count += q;
        amount += a;
    }
    setBox("Txt_Tysl", count);
    setBox("Txt_Tyje", amount);
}

void Frm_MedStockSellQuit::GridDataSUMje() {
    double count = 0, amount = 0;
    const int price = col("input_price");
    for (int r = kFirstDataRow; r < grid_->Rows(); ++r) {
        // Lines without a quantity are skipped; otherwise a typed amount elsewhere would put a
        // price of 0 into the unused lines.
        if (cell(r, "input_number").trimmed().isEmpty()) continue;
        const double q = value(cell(r, "input_number"));
        const double a = value(cell(r, "input_retail_st_je"));
        // The reverse of GridDataSUM: amount 50 for quantity 4 gives price 12.5. A quantity of 0
        // gives price 0 instead of a division by zero. The total adds the amounts as they stand,
        // so rounding in the displayed price does not reach it.
        if (price >= 0) grid_->SetTextMatrix(r, price, ui::NumberText(q == 0 ? 0.0 : a / q));
        count += q;
        amount += a;
    }
    setBox("Txt_Tysl", count);
    setBox("Txt_Tyje", amount);
}

void Frm_MedStockSellQuit::CmdRowDel_Click() {
    shell::Guarded(this, QStringLiteral("错误！"), [this] {
        services::InGridEditor::Quiet quiet(*editor_);
        services::BlankSelectedLines(*grid_);
        services::NumberLines(*grid_);
        // Both pairs of totals are renewed because a removed line leaves the sold side as well as
        // the returned side.
        GridDataSUM();
        GridDataSellJe();
    });
}

// Clears the lines and brings the totals up to date. The head boxes and the remembered sale number
// stay as they are.
void Frm_MedStockSellQuit::CmdGridClear_Click() {
    services::InGridEditor::Quiet quiet(*editor_);
    // The running numbers go with the lines.
    services::BlankAllLines(*grid_);
    GridDataSUM();
    GridDataSellJe();
}

// --- posting and prints -------------------------------------------------------------------------------

void Frm_MedStockSellQuit::CmdSave_Click() {
    shell::Guarded(this, shell::Trap(QStringLiteral("存储失败！"), shell::ServerTransactions()), [this] {
        // A return whose commit answer was lost is looked for before anything is posted again.
        if (!Unsettled().Settle(this)) return;
        const int dep = col("dep_record_id");
        // cell() would turn a missing column into empty text and the return would be posted with
        // blanks, so the save stops here instead.
        if (dep < 0 || col("input_number") < 0 || col("input_price") < 0)
            throw db::Error(db::ErrItemNotFound, QStringLiteral("The grid lacks the return columns."),
                            QStringLiteral("SalesReturn"));
        // dep_record_id is filled only from a loaded sale, so an empty one in the first data row
        // is taken as no return entered.
        if (grid_->Rows() > kFirstDataRow && grid_->TextMatrix(kFirstDataRow, dep).isEmpty()) {
            ui::MsgBox(QStringLiteral("您没有登记退售！\n\r不能进行数据提交！"), ui::Icon::Warning,
                       windowTitle(), ui::Buttons::Ok, ui::AnswerOk, this);
            return;
        }
        // Cancel is the default answer, so a stray Enter does not post the return.
        if (ui::MsgBox(QStringLiteral("您对销售的数量是否确定？\n\r确定将提交数据！"), ui::Icon::Question,
                       windowTitle(), ui::Buttons::OkCancel, ui::AnswerCancel, this) != ui::AnswerOk)
            return;
        QList<SalesReturnPosting::Line> lines;
        // Rows down to the end of the grid are passed on, unused ones included, as cell text. The
        // sold quantity goes along with the returned one, so the posting has both figures.
        for (int r = kFirstDataRow; r < grid_->Rows(); ++r)
            lines << SalesReturnPosting::Line{r - 2, grid_->TextMatrix(r, dep), cell(r, "input_number"),
                                              cell(r, "input_price"), cell(r, "in_number")};
        db::Connection& cn = server();
        SalesReturnPosting::Header header;
        header.paymentCode = payment_->ValueIndex();
        header.clientId = clientLookup_ ? clientLookup_->Code() : QString();
        header.clientName = client_->Value();
        // A chosen client is written under its own name.
        if (!header.clientId.isEmpty()) {
            // The name is read again from the server by its code, so text left in the box cannot
            // be stored beside another client's code. If the code is not found the box text is
            // kept, and without a code a typed name is sent with an empty id.
            auto named = SalesReturnRules::FindClient(cn, header.clientId);
            if (named->RecordCount() > 0) {
                named->MoveFirst();
                header.clientName = named->Text(QStringLiteral("factory_name"));
            }
        }
        header.buyer = BoxText(QStringLiteral("Txt_Buyer"));
        header.deliveryman = BoxText(QStringLiteral("Txt_Deliveryman"));
        header.remark = BoxText(QStringLiteral("Txt_bz"));
        const shell::ProcessValues& a = shell::App();
        QString number;
        // The three failures caught here have their own outcome; any other goes to the guard
        // around the whole save. None of these branches clears the grid, so the entered lines
        // remain for another try.
        try {
            number = SalesReturnPosting::Post(cn, shell::App().TransLevel, lines, header,
                                              {a.SysManId, a.SysManName, a.OfficeId});
        } catch (const services::StalePick& stale) {
            ui::MsgBox(stale.Description, ui::Icon::Warning, windowTitle(), ui::Buttons::Ok, ui::AnswerOk,
                       this);
            // The message comes first, then the client is to be chosen again, since the stored
            // choice no longer fits the server's data.
            if (clientLookup_) clientLookup_->PickAgain();
            return;
        } catch (const services::SessionUserGone& gone) {
            ui::MsgBox(gone.Description, ui::Icon::Warning, windowTitle(), ui::Buttons::Ok, ui::AnswerOk,
                       this);
            return;
        } catch (const shell::CommitUnsettled& lost) {
            // It is not known whether the return was stored, so nothing is reported as done yet.
            // The number is copied into the callback because the exception is gone by the time it
            // runs, and posted() then finishes as after a normal save.
            return Unsettled().Start(this, lost, [this, number = lost.number] { posted(number); });
        }
        posted(number);
    });
}

void Frm_MedStockSellQuit::posted(const QString& number) {
    // Only a committed return is kept for its sheet.
    SalesReturnState().LastOutId = number;
    ui::MsgBox(QStringLiteral("退售提交完成！\n\r销售单号为：") + number, ui::Icon::Information,
               windowTitle(), ui::Buttons::Ok, ui::AnswerOk, this);
    // Emptying the grid keeps a second press of 提交 from posting the same lines again: the first
    // data row then has no dep_record_id.
    CmdGridClear_Click();
}

// 打印 and 预览 share this path and differ only in the flag. The sheet is built from the grid as it
// stands.
void Frm_MedStockSellQuit::CmdPrint_Click(bool preview) {
    SalesReturnPrint::Run(this, *grid_, preview);
}

void Frm_MedStockSellQuit::ReprintQuitSheet() {
    SalesReturnPrint::ReprintQuitSheet(this, *grid_);
}

void Frm_MedStockSellQuit::CmdYxsdw_Click() {
    auto* main = dynamic_cast<shell::Mdi_Main*>(Host());
    // The client dictionary is opened through the main menu, so the menu item's enabled state also
    // decides the right to use it here. A host that is not Mdi_Main, a missing item and a disabled
    // one all end in the same message.
    QAction* item = main ? main->MenuItem(QStringLiteral("med_dict_Client")) : nullptr;
    if (item && item->isEnabled()) {
        shell::Guarded(this, QStringLiteral("错误！"),
                       [main] { main->InvokeMenu(QStringLiteral("med_dict_Client")); });
        return;
    }
    ui::MsgBox(QStringLiteral("您没有管理这个功能的权限\r\n请与系统管理联系"), ui::Icon::None,
               QStringLiteral("澄榆信息管理系统"), ui::Buttons::Ok, ui::AnswerOk, this);
}

// --- frame --------------------------------------------------------------------------------------------

void Frm_MedStockSellQuit::SaveGridLayouts() {
    // The loaded sale lines are released only when GridColSave returns true; otherwise the
    // recordset stays as it was.
    if (list_->GridColSave()) lines_.reset();
}

} // namespace cashier
