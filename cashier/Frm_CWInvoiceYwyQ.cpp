/*
 * Lets a staff member be picked or typed inside the grid of a receipt query and stores the changed
 * salesmen. OpenPicker ties the picker to one row; typing writes a provisional name and code into
 * that row, and a click writes a finished pair. Leaving the picker by focus, scroll, cursor move
 * or save runs settlePicker, which brings name and code back into agreement. Touched rows gather
 * in marked_, which GridDataSave hands to SaveSalesmen and the next fill empties.
 */
#include "cashier/Frm_CWInvoiceYwyQ.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "platform/db/Recordset.h"
#include "platform/grid/FlexGrid.h"
#include "services/GridLayout.h"
#include "services/InGridEditor.h"
#include "services/ListFrame.h"
#include "services/ListGrid.h"
#include "services/ListedCode.h"
#include "services/LookupCombo.h"
#include "shell/Mdl_Main.h"

namespace cashier {

namespace {

const QString kName = QStringLiteral("名称");
const QString kCode = QStringLiteral("编码");

} // namespace

Frm_CWInvoiceYwyQ::Frm_CWInvoiceYwyQ(shell::FrameHost* host, const shell::FrameTraits& traits,
                                     QWidget* parent)
    : ReceiptQueryWindow(ReceiptQueryRules::Member::BySalesman, host, traits, parent) {}

// Members such as pickerList_ die before the base class destroys the widgets, so a focus or change
// signal sent during teardown would run a handler on freed data.
Frm_CWInvoiceYwyQ::~Frm_CWInvoiceYwyQ() {
    if (picker_) picker_->blockSignals(true);
}

void Frm_CWInvoiceYwyQ::OnLoad() {
    ReceiptQueryWindow::OnLoad();
    pickerList_ = ReceiptQueryRules::OpenSalesmanPicker(*shell::App().CnServer);
    picker_ = services::LookupCombo::CreateQuickBox(GridData(), WindowName());
    picker_->setObjectName(QStringLiteral("Cont_Deliveryman"));
    picker_->setDataSource(pickerList_.get());
    picker_->setGridColWidth(QStringLiteral("2000;1550;800;800;"));
    picker_->setMaxLength(30);
    picker_->hide();
    // Wraps a member handler so that it runs inside Trap. The handler pointer is captured by copy
    // because the slot runs long after OnLoad has returned.
    const auto guard = [this](void (Frm_CWInvoiceYwyQ::*handler)()) {
        return [this, handler] { Trap(QStringLiteral("错误！"), [&] { (this->*handler)(); }); };
    };
    connect(picker_, &controls::Control::GotFocus, this,
            guard(&Frm_CWInvoiceYwyQ::Cont_Deliveryman_GotFocus));
    connect(picker_, &controls::KXComboBoxGridA::Change, this,
            guard(&Frm_CWInvoiceYwyQ::Cont_Deliveryman_Change));
    connect(picker_, &controls::KXComboBoxGridA::Click, this,
            guard(&Frm_CWInvoiceYwyQ::Cont_Deliveryman_Click));
    connect(picker_, &controls::Control::LostFocus, this,
            guard(&Frm_CWInvoiceYwyQ::Cont_Deliveryman_LostFocus));
    // Editing stays on for the window's life; the picker goes before every cursor move and every scroll.
    Editor()->SetEditFlag(true);
    Editor()->SetPicker([this](int row, int col) { OpenPicker(row, col); });
    Editor()->SetBeforeOpen([this] { hidePicker(); });
    // Edits made by the grid's own editor land in the same set that mark() fills, so one save
    // covers both kinds of change.
    Editor()->SetMarkHook([this](int row) { marked_.insert(row); });
    List().SetBeforeScrollFill([this] { hidePicker(); });
}

int Frm_CWInvoiceYwyQ::column(const char* key) const {
    return GridData()->ColIndex(QString::fromLatin1(key));
}

void Frm_CWInvoiceYwyQ::mark(int row) {
    grid::FlexGrid& g = *GridData();
    if (row < services::kFirstDataRow || row >= g.Rows()) return;
    marked_.insert(row);
    if (g.TextMatrix(row, services::kMarkCol) != u"-")
        g.SetTextMatrix(row, services::kMarkCol, QStringLiteral("-"));
}

// Hiding a focused picker can itself send LostFocus, which then settles first; the call here finds
// typed_ false and does nothing.
void Frm_CWInvoiceYwyQ::hidePicker() {
    if (picker_ && picker_->isVisible()) picker_->hide();
    settlePicker();
}

void Frm_CWInvoiceYwyQ::settlePicker() {
    if (!typed_) return;
    // Cleared before any work, so a second call for the same typing returns at once.
    typed_ = false;
    grid::FlexGrid& g = *GridData();
    const int nameCol = column("Deliveryman"), idCol = column("DeliverymanId");
    if (row_ < services::kFirstDataRow || row_ >= g.Rows() || nameCol < 0 || idCol < 0) return;
    // A typed name is never stored beside another member's code: the row keeps the name of the member
    // whose code it holds, or no salesman.
    const QString id = g.TextMatrix(row_, idCol), name = g.TextMatrix(row_, nameCol);
    const ReceiptQueryRules::Salesman s = ReceiptQueryRules::Settle(*pickerList_, id, name);
    if (s.id != id || s.name != name) mark(row_);
    g.SetTextMatrix(row_, idCol, s.id);
    g.SetTextMatrix(row_, nameCol, s.name);
}

void Frm_CWInvoiceYwyQ::OpenPicker(int row, int col) {
    grid::FlexGrid& g = *GridData();
    if (!picker_ || g.TextMatrix(services::kKeyRow, col) != u"Deliveryman") return;
    // The picker's signals carry no row, so the handlers rely on row_. With typed_ false, opening
    // and leaving without typing changes nothing.
    row_ = row;
    typed_ = false;
    picker_->show();
    // The text must go in without raising Change, which would count as typing.
    picker_->setTextUnChange(g.TextMatrix(row, col));
    services::InGridEditor::PlaceOverCell(g, picker_, 15);
    picker_->raise();
    picker_->input()->setFocus(Qt::OtherFocusReason);
}

void Frm_CWInvoiceYwyQ::Cont_Deliveryman_GotFocus() {
    pickerList_->SetFilter(db::Filter());
}

void Frm_CWInvoiceYwyQ::Cont_Deliveryman_Change() {
    grid::FlexGrid& g = *GridData();
    const int nameCol = column("Deliveryman"), idCol = column("DeliverymanId");
    if (row_ < services::kFirstDataRow || row_ >= g.Rows() || nameCol < 0) return;
    typed_ = true;
    const QString text = picker_->Value();
    g.SetTextMatrix(row_, nameCol, text);
    // An emptied box keeps the row's code and marks nothing yet; settlePicker marks the row if the
    // settled pair differs.
    if (text.trimmed().isEmpty()) {
        pickerList_->SetFilter(db::Filter());
        return;
    }
    services::LookupCombo::OnChange(*pickerList_, text, services::LookupCombo::Change::Filtering);
    mark(row_);
    QString code;
    // The first match lends its code while the name cell holds only the typed text. If 张 matches
    // codes 12 and 15, the row holds 张 with 12 until it is settled. With no match the code becomes
    // empty and the full list returns.
    if (pickerList_->RecordCount() > 0) {
        pickerList_->MoveFirst();
        code = pickerList_->Text(kCode);
    } else {
        pickerList_->SetFilter(db::Filter());
    }
    if (idCol >= 0) g.SetTextMatrix(row_, idCol, code);
}

void Frm_CWInvoiceYwyQ::Cont_Deliveryman_Click() {
    grid::FlexGrid& g = *GridData();
    if (row_ < services::kFirstDataRow || row_ >= g.Rows()) return;
    typed_ = false; // a chosen row is a whole pair
    mark(row_);
    const int nameCol = column("Deliveryman"), idCol = column("DeliverymanId");
    if (nameCol >= 0) g.SetTextMatrix(row_, nameCol, picker_->Value());
    if (idCol >= 0) g.SetTextMatrix(row_, idCol, picker_->ValueIndex());
}

void Frm_CWInvoiceYwyQ::Cont_Deliveryman_LostFocus() {
    // An already hidden picker was closed by a scroll or cursor move, so the focus is not pulled
    // back to the grid.
    if (!picker_->isVisible()) {
        settlePicker();
        return;
    }
    picker_->hide();
    picker_->CloseCombo(true);
    settlePicker();
    services::InGridEditor::FocusBackFromOverCell(*GridData());
}

bool Frm_CWInvoiceYwyQ::GridDataSave() {
    // 提交 by its access key leaves the picker where it is: its pair is settled before the save.
    settlePicker();
    if (!RstList()) return true;
    try {
        // The set gives the rows in no particular order. They stay in marked_ after a successful
        // save too, until AfterFill clears them.
        ReceiptQueryRules::SaveSalesmen(*shell::App().CnServer, *RstList(), *GridData(),
                                        shell::App().TransLevel,
                                        QList<int>(marked_.cbegin(), marked_.cend()));
    } catch (const services::Refused& refusal) {
        // A salesman another desk deleted or recoded meanwhile: nothing was written, the rows stay marked.
        services::TellRefused(this, refusal);
        return false;
    }
    return true;
}

} // namespace cashier
