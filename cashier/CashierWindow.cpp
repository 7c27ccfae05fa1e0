/*
 * Runs the charging and the refund window from one class: a table places the boxes for both
 * members, and the CashierConfig picks the side. A look-up by typed number fills the boxes, stores
 * the number in the process-wide state, loads the lines into the grid and enables the submit
 * button. Submitting works on that stored number, not on the number box: it checks for refusals,
 * asks the payment dialog when charging, and posts. A posting whose commit answer is lost is
 * handed to the unsettled save, which the next look-up or submission settles first.
 */
#include "cashier/CashierWindow.h"

#include "cashier/CashierPosting.h"
#include "cashier/CashierState.h"
#include "cashier/Frm_MedStockInvoiceOk.h"
#include "cashier/InvoiceRules.h"
#include "cashier/ReceiptPrint.h"
#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/frame/ControlFactory.h"
#include "controls/text/KXText.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/FigureWidth.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbText.h"
#include "platform/ui/WaitCursor.h"
#include "services/ColumnAmount.h"
#include "services/CommandBand.h"
#include "services/GridLayout.h"
#include "services/ListedCode.h"
#include "services/LookupCombo.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"
#include "shell/UnsettledSave.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace cashier {

namespace {

using ui::px;

// In twips, like the places below: 315 is 21 pixels at 15 twips a pixel. Every box, button and
// label of the table gets this height.
constexpr int kBoxHeight = 315;

// Picks the control buildControls makes: Text a KXText, Plain a QLineEdit, Combo the type box kept
// in invoiceType_, Button a QPushButton. Unrelated to CashierConfig::Kind, which tells the two
// members apart.
enum class Kind { Text, Plain, Combo, Button };

// Where a box stands in each member, and whether it is shown and editable there.
struct Place {
    // Top comes before left: {780, 1260} is 780 down and 1260 across. The table fills these by
    // position, and a swapped pair would still compile.
    int top, left;
    // buildControls applies enabled to the text boxes and the combo; buttons take only visible
    // from here.
    bool visible, enabled;
};
// A row makes one control, plus a label unless it is a button or its label is null. The name
// becomes the object name and the key in controls_.
struct BoxDef {
    const char* name;
    const char* label; // nullptr: no label; "#" the member's number label
    Kind kind;
    int width;
    Place charging;
    Place refund;
};

// Both members create every row and merely hide what they do not use, so a look-up can fill a box
// without asking whether it is shown. Txt_InvoiceType and Txt_Invoice_Q share the spot 780, 5220,
// which works because each member shows only one of them. Qt's default tab order follows creation,
// hence the order of these rows.
const BoxDef kBoxes[] = {
    {"Txt_DjNo", "#", Kind::Text, 1455, {780, 1260, true, true}, {780, 1260, true, true}},
    {"CmdBmQuery", "查询(&J)", Kind::Button, 975, {780, 2760, true, true}, {780, 2760, true, true}},
    {"Txt_InvoiceType", "收费类别：", Kind::Combo, 1575, {780, 5220, true, true}, {780, 5220, false, true}},
    {"Txt_Invoice_Q", "退费金额：", Kind::Text, 2100, {780, 5220, false, false}, {780, 5220, true, false}},
    {"Txt_Invoice_sum", "收费金额：", Kind::Text, 2100, {780, 8640, true, true}, {780, 8640, true, false}},
    {"Txt_Deliveryman", "业务员：", Kind::Text, 1335, {780, 10140, false, true}, {780, 10140, false, true}},
    {"Txt_Buyer", "姓名：", Kind::Text, 2475, {1260, 1260, true, false}, {1260, 1260, true, false}},
    {"Txt_CheckSex", "性别：", Kind::Text, 1575, {1260, 5220, true, false}, {1260, 5220, false, false}},
    {"Txt_NL", "年龄：", Kind::Text, 1035, {1260, 8640, true, false}, {1260, 8640, false, false}},
    {"TGH_Yxsdw", "体检团体：", Kind::Text, 2475, {1740, 1260, true, false}, {1740, 1260, false, false}},
    {"Txt_xssl", "项目数量：", Kind::Plain, 1575, {1740, 5220, true, false}, {1260, 5220, true, false}},
    {"Txt_xsje", "体检金额：", Kind::Plain, 2100, {1740, 8640, true, false}, {1260, 8640, true, false}},
    {"Txt_Spec_Name", "体检套餐:", Kind::Text, 1575, {2220, 1260, true, false}, {2220, 1260, false, false}},
    {"Txt_bz", "备注：", Kind::Text, 3915, {2220, 5160, true, false}, {1740, 5160, true, true}},
    {"CmdGridClear",
     "清除表格(&C)",
     Kind::Button,
     1455,
     {2220, 9180, false, true},
     {2220, 9180, false, true}},
};

// The boxes of amounts: each shows the largest figure an order or receipt holds whole.
const char* const kAmountBoxes[] = {"Txt_Invoice_Q", "Txt_Invoice_sum", "Txt_xsje"};

// The boxes a look-up fills or empties.
const char* const kFoundBoxes[] = {"Txt_Invoice_Q", "TGH_Yxsdw",     "Txt_Buyer",      "Txt_Deliveryman",
                                   "Txt_bz",        "Txt_CheckSex",  "Txt_NL",         "Txt_xsje",
                                   "Txt_xssl",      "Txt_Spec_Name", "Txt_Invoice_sum"};

db::Connection& server() {
    return shell::Server(QStringLiteral("Cashier"));
}

// The four values go in by position, so their order must match Writer's members. They are read at
// each call, so a posting carries what the process holds at that moment.
Writer writer() {
    const shell::ProcessValues& a = shell::App();
    return {a.OfficeId, a.OfficeName, a.SysManId, a.SysManName};
}

} // namespace

// Filled by position, in the order of the struct's members. The grid top of 2640 follows from the
// lowest shown boxes: 2220 plus the height of 315 ends at 2535, leaving a gap of 105 twips.
CashierConfig CashierConfig::MedStockInvoice() {
    return {Charging,
            QStringLiteral("Frm_MedStockInvoice"),
            QStringLiteral("体检收费"),
            QStringLiteral("体检号："),
            2640,
            true};
}

// The lowest shown box here is the remark at 1740, which ends at 2055, so the grid starts at 2160
// with the same gap of 105. Showing a box further down needs a larger grid top.
CashierConfig CashierConfig::MedStockInvoiceQuit() {
    return {Refund,
            QStringLiteral("Frm_MedStockInvoiceQuit"),
            QStringLiteral("体检退费"),
            QStringLiteral("收据号："),
            2160,
            false};
}

// The base reads the parameter before config_ is moved from it, since bases are initialised first;
// after that only config_ may be read. The order of the three steps matters: loadWindow needs the
// submit button from buildStrip and the type box and grid from buildControls.
CashierWindow::CashierWindow(CashierConfig config, shell::FrameHost* host, const shell::FrameTraits& traits,
                             QWidget* parent)
    : LineSheetWindow(config.windowName, config.caption, config.gridTop, host, traits, parent),
      config_(std::move(config)) {
    buildStrip();
    buildControls();
    loadWindow();
}

// Defined here, where the Recordset header is included, because the unique_ptr members need the
// complete type to delete it.
CashierWindow::~CashierWindow() = default;

// Gives each member its own slot, so a receipt found in the refund window does not replace the
// order found in the charging window. Two windows of the same kind would share one slot.
WindowState& CashierWindow::state() const {
    return config_.kind == CashierConfig::Charging ? State().charging : State().refund;
}

void CashierWindow::buildStrip() {
    // The window's own strip: Picture2 fills the frame's tool strip at the window's top.
    services::CommandBand::Look look;
    look.titleFont = ui::SongTi(15.75, true);
    look.titlePlace = {240, 120, 2400, 420};
    look.framePlace = {6900, 60, 4500, 495};
    // Here a place starts with left, then top, unlike Place above. The buttons step by 1140: a
    // width of 1035 and a gap of 105.
    QList<services::CommandBand::Command> commands{{"CmdSave", "提交(&Y)", nullptr, {0, 60, 1035, 375}}};
    if (config_.printButtons)
        commands << services::CommandBand::Command{"CmdPrint", "打印(&P)", nullptr, {1140, 60, 1035, 375}}
                 << services::CommandBand::Command{
                        "CmdPrintShow", "预览(&O)", nullptr, {2280, 60, 1035, 375}};
    // The exit button stays at 3420 in the refund window too, where the space of the two print
    // buttons is left empty.
    commands << services::CommandBand::Command{"Comexit", "退出(&E)", nullptr, {3420, 60, 1035, 375}};
    title_ = addBand(config_.caption, look, commands)->Title();
    connect(Button(QStringLiteral("CmdSave")), &QPushButton::clicked, this, &CashierWindow::CmdSave_Click);
    connect(Button(QStringLiteral("Comexit")), &QPushButton::clicked, this,
            [this] { Unload(shell::CloseReason::Code); });
    // While a posting's answer is unsettled the window holds what it sent: only 提交 and 退出 settle it.
    Unsettled().Hold({this, Cont_ToolsBar()},
                     {Button(QStringLiteral("CmdSave")), Button(QStringLiteral("Comexit"))});
    // The print buttons exist only where the strip got them above, so their connections carry the
    // same condition.
    if (config_.printButtons) {
        connect(Button(QStringLiteral("CmdPrint")), &QPushButton::clicked, this,
                [this] { CmdPrint_Click(false); });
        connect(Button(QStringLiteral("CmdPrintShow")), &QPushButton::clicked, this,
                [this] { CmdPrint_Click(true); });
    }
}

// Turns each table row into a control on presizer_, using this member's place, and registers it in
// controls_ for later access by name. The buttons are connected after the loop, once they exist.
void CashierWindow::buildControls() {
    using controls::ControlFactory;
    const bool charging = config_.kind == CashierConfig::Charging;
    for (const BoxDef& d : kBoxes) {
        const Place& p = charging ? d.charging : d.refund;
        const QString name = QString::fromUtf8(d.name);
        QWidget* w = nullptr;
        switch (d.kind) {
        case Kind::Text: {
            // A design without a back colour would paint the box black, text and all.
            auto* box =
                ControlFactory::Create<controls::KXText>(QStringLiteral("TalmiroText.KXText"), presizer_,
                                                         {{"borderstyle", 1},
                                                          {"appearance", 1},
                                                          {"backcolor", uint(ui::vbWindowBackground)},
                                                          {"fontsize", 9},
                                                          {"enabled", p.enabled}});
            w = box;
            break;
        }
        case Kind::Plain: {
            auto* box = new QLineEdit(presizer_);
            box->setEnabled(p.enabled);
            w = box;
            break;
        }
        case Kind::Combo:
            invoiceType_ = qobject_cast<controls::KXComboBoxGridA*>(
                ControlFactory::Create(QStringLiteral("TalmiroOcxComboBoxA.KXComboBoxGridA"), presizer_));
            invoiceType_->setEnabled(p.enabled);
            w = invoiceType_;
            break;
        case Kind::Button:
            w = new QPushButton(QString::fromUtf8(d.label), presizer_);
            break;
        }
        w->setObjectName(name);
        w->setGeometry(px(p.left), px(p.top), px(d.width), px(kBoxHeight));
        // Must follow setGeometry, which would undo the widening. An amount box is either a
        // KXText, whose inner input holds the figure, or a QLineEdit such as Txt_xsje, so both
        // casts are tried.
        if (std::find_if(std::begin(kAmountBoxes), std::end(kAmountBoxes),
                         [&](const char* a) { return name == QLatin1String(a); }) != std::end(kAmountBoxes)) {
            auto* text = qobject_cast<controls::KXText*>(w);
            auto* plain = qobject_cast<QLineEdit*>(w);
            if (QLineEdit* input = text ? text->input() : plain)
                ui::WidenForFigure(*w, *input, services::ColumnLimit(services::kAmountColumn));
        }
        w->setVisible(p.visible);
        controls_.insert(name, w);
        if (d.kind != Kind::Button && d.label) {
            const QString caption =
                qstrcmp(d.label, "#") == 0 ? config_.numberLabel : QString::fromUtf8(d.label);
            auto* label = new QLabel(caption, presizer_);
            label->setObjectName(QStringLiteral("Lab_") + name);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The label ends 60 twips before its box: Txt_DjNo at 1260 gets a label from 0 to
            // 1200.
            label->setGeometry(px(p.left - 1260), px(p.top), px(1200), px(kBoxHeight));
            label->setVisible(p.visible);
            controls_.insert(label->objectName(), label);
        }
    }
    connect(Button(QStringLiteral("CmdBmQuery")), &QPushButton::clicked, this,
            &CashierWindow::CmdBmQuery_Click);
    connect(Button(QStringLiteral("CmdGridClear")), &QPushButton::clicked, this,
            &CashierWindow::CmdGridClear_Click);

    // Both members read and write the charging window's layout rows.
    addGrid(11655, 3420, QStringLiteral("Frm_MedStockInvoice"));
    list_->ConnectGridEvents();
    list_->CreateCornerControls();
}

void CashierWindow::loadWindow() {
    shell::Guarded(this, QStringLiteral("错误！"), [this] {
        ui::WaitCursor wait;
        GridColShow();
        // The look-up below receives only a bare pointer, so the record set is opened first and
        // kept in a member. The refund window loads it as well, although its type box is hidden.
        types_ = InvoiceRules::OpenInvoiceTypes(server());
        // Typing filters the list; leaving the box keeps the chosen row's code in Tag.
        typeLookup_ = new services::LookupComboBox(invoiceType_, types_.get(), {});
        invoiceType_->setGridColWidth(QStringLiteral("2000;600;500;1400;"));
        invoiceType_->setMaxLength(12);
        // The first listed type is preselected: its name as the text, its code as value index and
        // Tag. With an empty list nothing is selected.
        if (types_->RecordCount() > 0) {
            types_->MoveFirst();
            const QString code = types_->Text(QStringLiteral("编码"));
            invoiceType_->setTextUnChange(types_->Value(QStringLiteral("名称")));
            invoiceType_->setValueIndex(code);
            invoiceType_->setTag(code);
        }
    });
    // The process-wide state may still hold a number from an earlier window, but the boxes and
    // grid of this one are empty. Submitting therefore stays off until a look-up here succeeds.
    Button(QStringLiteral("CmdSave"))->setEnabled(false);
}

// For an unknown name the map gives a null widget, both casts yield null and nothing happens.
void CashierWindow::SetBoxText(const QString& name, const QString& text) {
    QWidget* w = controls_.value(name);
    if (auto* t = qobject_cast<controls::KXText*>(w))
        t->setText(text);
    else if (auto* l = qobject_cast<QLineEdit*>(w))
        l->setText(text);
}

void CashierWindow::GridColShow() {
    list_->GridColShow();
    numberRows(kLineRows);
}

void CashierWindow::DataOpen() {
    numberRows(kLineRows);
}

void CashierWindow::Base_Value(db::Recordset* rs) {
    list_->BaseAll_Value(rs, false);
}

// Writes one line record into one grid row. The column keys serve both members, since they share
// one layout.
void CashierWindow::GridRowShow(int row, db::Recordset& rs) {
    const auto set = [&](const char* key, const QString& text) {
        // A key the layout lacks gives a negative index and is skipped; the bound also keeps these
        // writes out of the number column.
        const int c = grid_->ColIndex(QString::fromUtf8(key));
        if (c > services::kNumberCol) grid_->SetTextMatrix(row, c, text);
    };
    grid_->SetTextMatrix(row, services::kMarkCol, QString());
    // Two less than the row index: row 3 shows 1, and row 24, the last of 25, shows 22.
    grid_->SetTextMatrix(row, services::kNumberCol, QString::number(row - 2));
    set("record_id", required(rs, "UserId", true));
    // Filled from order lines only; the refund window leaves these two columns unwritten.
    if (config_.kind == CashierConfig::Charging) {
        set("dep_record_id", optional(rs, "dep_record_id"));
        set("Item_Type", optional(rs, "item_type"));
    }
    set("Item_Id", required(rs, "item_id", false));
    set("Item_Name", required(rs, "item_name", false));
    set("item_spec", optional(rs, "item_spec"));
    set("in_unit", required(rs, "in_unit", false));
    set("in_number", required(rs, "in_num", true));
    set("retail_price", required(rs, "retail_price", true));
    set("gathering_price", required(rs, "gathering_price", true));
}

// Empties the cells but keeps the number of rows. clearFound and posted call it too, so it runs
// even though its button is hidden in both members.
void CashierWindow::CmdGridClear_Click() {
    const int rid = grid_->ColIndex(QStringLiteral("rid"));
    for (int r = services::kFirstDataRow; r < grid_->Rows(); ++r) {
        for (int c = 0; c < grid_->Cols(); ++c)
            grid_->SetTextMatrix(r, c, QString());
        // The loop above wiped the row numbers as well, so they are written again where the layout
        // has a rid column.
        if (rid >= 0) grid_->SetTextMatrix(r, rid, QString::number(r - 2));
    }
}

// Brings the window back to nothing found. The typed number and the picked charge type are not in
// kFoundBoxes and so survive, ready for a corrected look-up.
void CashierWindow::clearFound() {
    for (const char* name : kFoundBoxes)
        SetBoxText(QString::fromUtf8(name), QString());
    // Without this the previous number would remain the one CmdSave_Click works on.
    state().current.clear();
    Button(QStringLiteral("CmdSave"))->setEnabled(false);
    CmdGridClear_Click();
}

void CashierWindow::showFields(db::Recordset& rs, std::initializer_list<ShownField> fields) {
    for (const ShownField& f : fields) {
        const QVariant v = rs.Value(QString::fromUtf8(f.field));
        SetBoxText(QString::fromUtf8(f.box), f.number ? ui::NumberText(v) : v.toString());
    }
}

// The sum to charge starts as the order's gathering_price_tot, but its box is editable when
// charging. CmdSave_Click reads the box again, so an amount changed by the cashier is the one
// posted.
void CashierWindow::showOrder(db::Recordset& rs) {
    showFields(rs, {{"TGH_Yxsdw", "Client_Name", false},
                    {"Txt_Buyer", "Buyer", false},
                    {"Txt_Deliveryman", "Deliveryman", false},
                    {"Txt_bz", "remark", false},
                    {"Txt_CheckSex", "CheckSex", false},
                    {"Txt_NL", "NL", true},
                    {"Txt_Spec_Name", "Spec_Name", false},
                    {"Txt_xssl", "tot_count", true},
                    {"Txt_xsje", "retail_price_tot", true},
                    {"Txt_Invoice_sum", "gathering_price_tot", true}});
}

// Invoice_sum goes into two boxes: a receipt over 80 shows 80 both as charged and as to be
// refunded. Both are disabled in the refund window, and the posting takes its amount from
// Txt_Invoice_Q.
void CashierWindow::showReceipt(db::Recordset& rs) {
    showFields(rs, {{"Txt_Buyer", "Buyer", false},
                    {"Txt_Deliveryman", "Deliveryman", false},
                    {"Txt_bz", "remark", false},
                    {"Txt_xssl", "tot_count", true},
                    {"Txt_xsje", "retail_price_tot", true},
                    {"Txt_Invoice_sum", "Invoice_sum", true},
                    {"Txt_Invoice_Q", "Invoice_sum", true}});
}

// Finds the order or receipt first and its lines second, and puts both on screen before submitting
// is allowed.
void CashierWindow::CmdBmQuery_Click() {
    shell::Guarded(this, QStringLiteral("错误！"), [this] {
        // A posting whose commit answer was lost is looked for before the next order or receipt is.
        if (!Unsettled().Settle(this)) return;
        db::Connection& cn = server();
        const QString typed = BoxText(QStringLiteral("Txt_DjNo"));
        const bool charging = config_.kind == CashierConfig::Charging;
        auto found = charging ? InvoiceRules::FindOrder(cn, typed) : InvoiceRules::FindReceipt(cn, typed);
        // Only exactly one match counts. None or several empty the window without a message, so
        // nothing from the previous look-up stays on screen.
        if (found->RecordCount() != 1) {
            clearFound();
            return;
        }
        found->MoveFirst();
        // Stored before the lines are opened, because they are opened by this trimmed number: "
        // 1001 " is kept as "1001".
        state().current = typed.trimmed();
        if (charging)
            showOrder(*found);
        else
            showReceipt(*found);
        {
            ui::WaitCursor wait;
            lines_ = charging ? InvoiceRules::OpenOrderLines(cn, state().current)
                              : InvoiceRules::OpenReceiptLines(cn, state().current);
        }
        Base_Value(lines_.get());
        Button(QStringLiteral("CmdSave"))->setEnabled(true);
    });
}

// Both members submit here. The checks run from cheap to costly: unsettled posting, missing
// number, missing type, then the posting's own refusals; only after them does the payment dialog
// open or a refund go out.
void CashierWindow::CmdSave_Click() {
    const bool charging = config_.kind == CashierConfig::Charging;
    shell::Guarded(this, shell::Trap(QStringLiteral("存储失败！"), shell::ServerTransactions()), [&] {
        if (!Unsettled().Settle(this)) return;
        // Taken from the last successful look-up, so a number typed since then without a new
        // look-up has no effect on what is posted.
        const QString current = state().current.trimmed();
        if (current.isEmpty()) {
            ui::MsgBox(QStringLiteral("您没有确定体检号！\n\r不能进行数据提交！"), ui::Icon::Warning,
                       windowTitle(), ui::Buttons::Ok, ui::AnswerOk, this);
            return;
        }
        // The type the box shows now: a pick the focus has not left yet, or one the payment dialog's taking
        // the focus did not hand on, is the one posted.
        const QString type = charging ? chargeType() : QString();
        // As the user picked it, for a refusal of a type another desk deleted meanwhile.
        const QString typeName = charging && invoiceType_ ? invoiceType_->Value() : QString();
        // A text that names no listed type (a short code typed and not picked, part of a name) is no type.
        if (charging && type.isEmpty()) {
            ui::MsgBox(CashierPosting::TypeRefusal(invoiceType_ ? invoiceType_->Value() : QString()),
                       ui::Icon::Warning, windowTitle(), ui::Buttons::Ok, ui::AnswerOk, this);
            if (invoiceType_) invoiceType_->setFocus();
            return;
        }
        // What the receipt cannot hold is refused before the cashier takes any money.
        const QString remark = BoxText(QStringLiteral("Txt_bz"));
        // Zero for a refund, which does not use it and reads its amount from Txt_Invoice_Q further
        // down.
        const qint64 cents = charging ? CentsOf(BoxText(QStringLiteral("Txt_Invoice_sum"))) : 0;
        CashierPosting::Outcome outcome;
        if (charging) {
            // A type another desk deleted or recoded since the list was read: told, and picked again from
            // the list as it is now, before the payment or after it.
            try {
                // An empty text means no objection. The call stands inside the try because the
                // handlers for a stale type and a vanished session user must cover this check as
                // well as the posting.
                const QString refusal =
                    CashierPosting::ChargeRefusal(server(), current, type, cents, remark, writer(), typeName);
                if (!refusal.isEmpty()) {
                    ui::MsgBox(refusal, ui::Icon::Warning, windowTitle(), ui::Buttons::Ok, ui::AnswerOk,
                               this);
                    return;
                }
                // No money is taken for an order charged meanwhile.
                if (CashierPosting::Charged(server(), current)) return alreadyDone();
                // The dialog gets the same cents that were just checked and that Charge receives
                // afterwards, so the amount the cashier confirms is the amount posted.
                Frm_MedStockInvoiceOk dialog(this);
                dialog.ShowBuyer(current + QStringLiteral("-") + BoxText(QStringLiteral("Txt_Buyer")), cents);
                dialog.ShowModal();
                // On cancel the order, its boxes and the submit button stay as they are, so the
                // cashier can submit again without a new look-up.
                if (!Frm_MedStockInvoiceOk::OkCancer()) return;
                // Reuses the type, amount and remark read before the dialog opened instead of
                // reading the boxes again. The order may have been charged elsewhere while the
                // dialog was open, which comes back as AlreadyDone.
                outcome = CashierPosting::Charge(server(), shell::App().TransLevel, current, type, cents,
                                                 remark, writer(), typeName);
            } catch (const shell::CommitUnsettled& lost) {
                // Whether the receipt was stored is unknown at this point, so neither success nor
                // failure is reported. The callback finishes through posted as a normal charge
                // does, and copies the number because the exception is gone by then.
                return Unsettled().Start(this, lost, [this, number = lost.number] { posted(number); });
            } catch (const services::StalePick& stale) {
                ui::MsgBox(stale.Description, ui::Icon::Warning, windowTitle(), ui::Buttons::Ok, ui::AnswerOk,
                           this);
                if (typeLookup_) typeLookup_->PickAgain();
                return;
            } catch (const services::SessionUserGone& gone) {
                ui::MsgBox(gone.Description, ui::Icon::Warning, windowTitle(), ui::Buttons::Ok, ui::AnswerOk,
                           this);
                return;
            }
        } else {
            // Needs no connection: only the remark and the writer are examined, before anything is
            // sent.
            const QString refusal = CashierPosting::RefundRefusal(remark, writer());
            if (!refusal.isEmpty()) {
                ui::MsgBox(refusal, ui::Icon::Warning, windowTitle(), ui::Buttons::Ok, ui::AnswerOk, this);
                return;
            }
            try {
                outcome = CashierPosting::Refund(server(), shell::App().TransLevel, current,
                                                 CentsOf(BoxText(QStringLiteral("Txt_Invoice_Q"))), remark,
                                                 writer());
            } catch (const shell::CommitUnsettled& lost) {
                return Unsettled().Start(this, lost, [this, number = lost.number] { posted(number); });
            } catch (const services::SessionUserGone& gone) {
                ui::MsgBox(gone.Description, ui::Icon::Warning, windowTitle(), ui::Buttons::Ok, ui::AnswerOk,
                           this);
                return;
            }
        }
        // A refund has no earlier check like Charged above, so AlreadyDone is where a receipt
        // refunded meanwhile comes to light. For a charge it covers the time the dialog was open.
        switch (outcome.status) {
        case CashierPosting::Status::NotFound:
            return;
        case CashierPosting::Status::AlreadyDone:
            return alreadyDone();
        case CashierPosting::Status::Posted:
            return posted(outcome.number);
        }
    });
}

void CashierWindow::alreadyDone() {
    ui::MsgBox(config_.kind == CashierConfig::Charging ? QStringLiteral("该体检单已收费，不能重复收费！")
                                                       : QStringLiteral("该收据已退费，不能重复退费！"),
               ui::Icon::Warning, windowTitle(), ui::Buttons::Ok, ui::AnswerOk, this);
    // Cleared after the message, so the order or receipt it speaks of is still on screen while the
    // cashier reads it.
    clearFound();
}

// Reached directly after a posting, or later from the unsettled save's callback, so it relies on
// the number passed in and not on values of CmdSave_Click. A refund leaves LastInvoiceId
// untouched.
void CashierWindow::posted(const QString& number) {
    const bool charging = config_.kind == CashierConfig::Charging;
    // Only a committed receipt is kept for the print.
    if (charging) State().LastInvoiceId = number;
    ui::MsgBox(charging ? QStringLiteral("体检收费提交完成！\n\r体检收费单号为：") + number
                        : QStringLiteral("体检退费提交完成！\n\r体检退费单号为：") + number,
               ui::Icon::Information, windowTitle(), ui::Buttons::Ok, ui::AnswerOk, this);
    // Dropping the number and disabling the button keep the same order from being submitted twice.
    // Unlike clearFound, this leaves the buyer and the amounts readable in their boxes.
    state().current.clear();
    Button(QStringLiteral("CmdSave"))->setEnabled(false);
    if (QWidget* box = Ctl(QStringLiteral("Txt_DjNo"))) box->setFocus();
    CmdGridClear_Click();
}

// Asks the look-up for the code at the moment of submitting and refreshes the Tag with it. The
// result is empty when loading never got as far as the look-up, and the caller then refuses the
// charge.
QString CashierWindow::chargeType() {
    if (!invoiceType_ || !typeLookup_) return {};
    // The code as the list holds it: receipts find their type's name by the whole code.
    const QString code = typeLookup_->Code();
    // Trimming serves only to detect a blank code: "01 " is kept with its space, while "  "
    // becomes empty and counts as no type.
    invoiceType_->setTag(code.trimmed().isEmpty() ? QString() : code);
    return invoiceType_->Tag();
}

void CashierWindow::CmdPrint_Click(bool preview) {
    ReceiptPrint::Run(this, *grid_, preview);
}

// Releases the line records once the column layout is saved; a later look-up opens new ones.
void CashierWindow::SaveGridLayouts() {
    list_->GridColSave();
    lines_.reset();
}

} // namespace cashier
