/*
 * Runs a form that shows and edits one client at a time. The first show queues Form_Load, which
 * opens the rules, the pick lists and the client list; the look-up button then filters that list
 * by the picked code and shows its first row. Add and edit switch the form out of the browse
 * state, and save, cancel and delete end in Base_Value, which reads the list again. The key of the
 * client shown is kept in the tag of the code box, and AddFlag_ tells a new record from a changed
 * one. Field values travel by position, so the order of kFields must match the record columns.
 */
#include "dictionaries/Frm_ZdClient_B.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/frame/ControlFactory.h"
#include "controls/text/KXText.h"
#include "platform/db/Error.h"
#include "platform/ui/Twips.h"
#include "platform/ui/VbText.h"
#include "platform/ui/WaitCursor.h"
#include "services/BatchSave.h"
#include "services/ListFrame.h"
#include "services/LookupCombo.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"
#include "shell/PyCode.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace dictionaries {

namespace {

using ui::TwipsToPixels;

// Converts left, top, width and height one by one, so designs can be given in twips throughout.
QRect twips(int left, int top, int width, int height) {
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

// The record fields in their tab order: name, label, place in twips, and whether it is a pick list.
struct FieldDef {
    const char* name;
    const char* label;
    int top, labelLeft, left, width;
    bool pick;
    int labelDrop = 60; // the label's top below its box's
};
// RecordShow pairs these entries by index with ClientRecordRules::RecordColumns, and RecordSave
// sends the values in the same order, so adding or moving an entry means changing the columns
// alike. Labels sit a little below the top of their box: the first at 540 + 60 = 600 twips, the
// last at 5040 + 45 = 5085.
const FieldDef kFields[] = {
    {"Txt_supply_Id", "编码：", 540, 1080, 2220, 1695, false},
    {"Txt_supply_name", "单位名称：", 960, 1080, 2220, 4935, false},
    {"Txt_py", "拼音码：", 1380, 1080, 2220, 1695, false},
    {"Txt_custom_id", "数字码：", 1380, 4320, 5460, 1695, false},
    {"Txt_linkman", "负责人：", 1800, 1080, 2220, 4935, false},
    {"Txt_tel", "电话：", 2220, 1080, 2220, 4935, false},
    {"Txt_MoveTel", "移动电话：", 2640, 1080, 2220, 4935, false},
    {"Txt_linkaddr", "单位地址：", 3120, 1080, 2220, 4935, false},
    {"Txt_UnitProperty", "单位性质：", 3540, 1080, 2220, 1695, true},
    {"Txt_UnitManNumber", "单位人数：", 3540, 4320, 5460, 1695, false},
    {"Txt_BalanceType", "结账方式：", 3960, 1080, 2220, 1695, true},
    {"Txt_remark", "摘要：", 5040, 1080, 2220, 4935, false, 45},
};

// The tags of these two boxes carry state: the key box holds the UserId of the client shown, the
// name box the name as it was when the focus came in.
const QString kKeyBox = QStringLiteral("Txt_supply_Id");
const QString kNameBox = QStringLiteral("Txt_supply_name");

} // namespace

// Only the widgets are made here; no data is touched before the window is first shown.
Frm_ZdClient_B::Frm_ZdClient_B(shell::FrameHost* host, const shell::FrameTraits& traits, QWidget* parent)
    : shell::BusinessWindow(QStringLiteral("Frm_ZdClient_B"), QStringLiteral("客户单位信息管理"), host,
                            traits, parent) {
    buildToolStrip();
    buildBody();
}

// The record sets are members and go right after this body, while the boxes are child widgets that
// the QWidget base deletes later. Without the detaching, the boxes would outlive the rows they
// list.
Frm_ZdClient_B::~Frm_ZdClient_B() {
    // The boxes list the record sets' rows live: they let go of them before they go.
    if (TxtItemId_) TxtItemId_->setDataSource(nullptr);
    for (controls::Control* f : fields_)
        if (auto* box = qobject_cast<controls::KXComboBoxGridA*>(f)) box->setDataSource(nullptr);
}

void Frm_ZdClient_B::buildToolStrip() {
    QWidget* strip = Cont_ToolsBar();
    strip->setMinimumSize(TwipsToPixels(9735), TwipsToPixels(645));
    struct Def {
        const char* name;
        const char* caption;
        QStyle::StandardPixmap icon;
        int left;
        void (Frm_ZdClient_B::*handler)();
        bool hidden;
    };
    // Save shares its place with add (240) and cancel with edit (1080). The hidden flags start the
    // strip in the browse state, and CmdVisible swaps the pairs afterwards.
    const Def defs[] = {
        {"cmdAdd", "添加(&A)", QStyle::SP_FileIcon, 240, &Frm_ZdClient_B::cmdAdd_Click, false},
        {"cmdUpdate", "保存(&S)", QStyle::SP_DialogSaveButton, 240, &Frm_ZdClient_B::cmdUpdate_Click, true},
        {"cmdEdit", "修改(&E)", QStyle::SP_FileDialogDetailedView, 1080, &Frm_ZdClient_B::cmdEdit_Click,
         false},
        {"cmdCancel", "取消(&C)", QStyle::SP_DialogCancelButton, 1080, &Frm_ZdClient_B::cmdCancel_Click,
         true},
        {"cmdDelete", "删除(&D)", QStyle::SP_TrashIcon, 1920, &Frm_ZdClient_B::cmdDelete_Click, false},
        {"CmdExit", "关闭(&Z)", QStyle::SP_DialogCloseButton, 2760, &Frm_ZdClient_B::CmdExit_Click, false},
    };
    for (const Def& d : defs) {
        QAbstractButton* b = services::AddStripButton(strip, d.name, d.caption, nullptr, d.icon, d.left);
        if (d.hidden) b->hide();
        // The handler is copied into the lambda because defs is a local array that is gone by the
        // time a button is clicked.
        connect(b, &QAbstractButton::clicked, this, [this, h = d.handler] { (this->*h)(); });
    }
}

void Frm_ZdClient_B::buildBody() {
    auto* outer = new QVBoxLayout(cont_Presizer());
    outer->setContentsMargins(0, 0, 0, 0);
    auto* pa = new QWidget(cont_Presizer());
    pa->setObjectName(QStringLiteral("cont_pA"));
    outer->addWidget(pa);

    auto* bar = new services::CaptionBar(pa);
    const services::CaptionBar::QuickCode quick = bar->AddQuickCode(QStringLiteral("Frm_ZdClient_B"), this);
    TxtItemId_ = quick.box;
    CmdOK_ = quick.ok;
    connect(CmdOK_, &QPushButton::clicked, this, [this] { CmdOK_Click(); });

    GridData_ = new QGroupBox(QStringLiteral("单位登记信息"), pa);
    GridData_->setObjectName(QStringLiteral("GridData"));
    auto* body = new QVBoxLayout(pa);
    body->setContentsMargins(TwipsToPixels(60), 0, TwipsToPixels(30), TwipsToPixels(30));
    body->setSpacing(TwipsToPixels(45));
    body->addWidget(bar);
    body->addWidget(GridData_, 1);

    const controls::PropertyBag textDesign{{QStringLiteral("Enabled"), true},
                                           {QStringLiteral("BorderStyle"), 1},
                                           {QStringLiteral("Appearance"), 1},
                                           {QStringLiteral("BackColor"), 0x80000005u},
                                           {QStringLiteral("FontSize"), 9}};
    // The tab chain starts at the look-up button and is extended by one field per round, so
    // tabbing follows the order of kFields.
    QWidget* previous = CmdOK_;
    for (const FieldDef& d : kFields) {
        // Each label starts at its own left, below the top of its box, as wide as its text.
        auto* label = new QLabel(QString::fromUtf8(d.label), GridData_);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->adjustSize();
        label->move(TwipsToPixels(d.labelLeft), TwipsToPixels(d.top + d.labelDrop));
        controls::Control* field = nullptr;
        if (d.pick)
            field = services::LookupCombo::CreateQuickBox(GridData_, QStringLiteral("Frm_ZdClient_B"));
        else
            field = controls::ControlFactory::Create<controls::KXText>(QStringLiteral("TalmiroText.KXText"),
                                                                       GridData_, textDesign);
        // Checked before the first use of the pointer. The exception leaves the constructor, so no
        // window comes up with a field missing.
        if (!field)
            throw db::Error(db::ErrItemNotFound, QStringLiteral("The box libraries are missing."),
                            QStringLiteral("Frm_ZdClient_B"));
        // Field finds the box by this name, so it has to be set before the name box is looked up
        // below.
        field->setObjectName(QLatin1String(d.name));
        field->setGeometry(twips(d.left, d.top, d.width, 315));
        fields_ << field;
        QWidget::setTabOrder(previous, field);
        previous = field;
    }
    // The cast relies on the name entry in kFields having pick set to false; as a pick list it
    // would give null here.
    auto* name = qobject_cast<controls::KXText*>(Field(kNameBox));
    connect(name, &controls::Control::GotFocus, this, [this] { Txt_supply_name_GotFocus(); });
    connect(name, &controls::Control::LostFocus, this, [this] { Txt_supply_name_LostFocus(); });
}

QToolButton* Frm_ZdClient_B::Button(const QString& name) const {
    return qobject_cast<QToolButton*>(services::StripButton(Cont_ToolsBar(), name));
}

// Compares exact names along the list and gives null for an unknown one. Callers that use the
// result directly, such as KeptKey, depend on the names in kFields.
controls::Control* Frm_ZdClient_B::Field(const QString& name) const {
    for (controls::Control* f : fields_)
        if (f->objectName() == name) return f;
    return nullptr;
}

// Text boxes and pick lists have separate types, so the cast that succeeds decides how the value
// is read. An unknown name gives an empty text.
QString Frm_ZdClient_B::FieldText(const QString& name) const {
    controls::Control* f = Field(name);
    if (auto* text = qobject_cast<controls::KXText*>(f)) return text->Value();
    if (auto* pick = qobject_cast<controls::KXComboBoxGridA*>(f)) return pick->Value();
    return {};
}

// The counterpart of FieldText: an unknown name fails both casts and changes nothing.
void Frm_ZdClient_B::SetFieldText(const QString& name, const QString& text) {
    controls::Control* f = Field(name);
    if (auto* box = qobject_cast<controls::KXText*>(f)) box->setValue(text);
    if (auto* pick = qobject_cast<controls::KXComboBoxGridA*>(f)) pick->setValue(text);
}

QString Frm_ZdClient_B::KeptKey() const {
    return Field(kKeyBox)->Tag();
}

// --- load, show, unload ------------------------------------------------------------------------------

void Frm_ZdClient_B::showEvent(QShowEvent* event) {
    shell::BusinessWindow::showEvent(event);
    // A window can be shown many times; loadQueued_ is handed over to keep track of the queued
    // load, and loaded_ guards Form_Load itself.
    services::QueueFirstLoad(this, loadQueued_, true, [this] { Form_Load(); });
}

void Frm_ZdClient_B::Form_Load() {
    if (loaded_) return;
    // Set before the work begins, so a load that fails is not tried again by a later call.
    loaded_ = true;
    shell::Guarded(this, QStringLiteral("失败！"), [&] {
        shell::ProcessValues& v = shell::App();
        if (!v.CnServer || !v.CnServer->IsOpen())
            throw db::Error(db::ErrClosed, QStringLiteral("The server connection is not open."),
                            QStringLiteral("Frm_ZdClient_B"));
        // The rules come first because the look-up, both pick lists and the clients are opened
        // through them.
        rules_ = std::make_unique<ClientRecordRules>(*v.CnServer);
        RstLookup_ = rules_->OpenLookup();
        // Typing narrows the list, entering reads it again, leaving keeps the code of the row picked.
        lookup_ = new services::LookupComboBox(TxtItemId_, RstLookup_.get(),
                                               {services::LookupCombo::Change::Filtering,
                                                services::LookupCombo::GotFocus::Requery,
                                                services::LookupCombo::LostFocus::Code});
        TxtItemId_->setGridColWidth(QStringLiteral("3500;800;800;1400;"));
        TxtItemId_->setMaxLength(12);
        RstBalance_ = rules_->OpenBalanceTypes();
        RstKinds_ = rules_->OpenKinds();
        const std::pair<const char*, db::Recordset*> picks[] = {{"Txt_BalanceType", RstBalance_.get()},
                                                                {"Txt_UnitProperty", RstKinds_.get()}};
        // Both names are pick entries in kFields, which is why the cast result is used unchecked.
        for (const auto& [name, list] : picks) {
            auto* box = qobject_cast<controls::KXComboBoxGridA*>(Field(QLatin1String(name)));
            box->setDataSource(list);
            box->setGridColWidth(QStringLiteral("1000;500;500;"));
            box->setMaxLength(12);
        }
        // The fields stay locked until add or edit. DataOpen then opens the clients but shows
        // none, so the fields remain empty until a look-up or a command fills them.
        ContEnabled(false);
        DataOpen();
    });
}

void Frm_ZdClient_B::DataOpen() {
    ui::WaitCursor wait;
    QPointer<Frm_ZdClient_B> self(this);
    // Pending events run here, and one of them may close and destroy this window. The QPointer
    // turns null in that case, and the return keeps the code from touching members that are gone.
    QCoreApplication::processEvents();
    if (!self) return;
    RstData_ = rules_->OpenClients();
}

void Frm_ZdClient_B::SaveGridLayouts() {
    // Nothing is saved: the typed values go without a question.
    AddFlag_ = false;
    // With the list gone, edit, delete and the look-up return early, and Base_Value accepts the
    // null pointer.
    RstData_.reset();
}

// --- showing ---------------------------------------------------------------------------------------------

void Frm_ZdClient_B::Base_Value(db::Recordset* rs) {
    if (!rs) return;
    shell::Guarded(this, QStringLiteral("显示错误！"), [&] {
        ui::WaitCursor wait;
        // Rows are read afresh, so a record just saved or deleted shows its present state. The
        // form then goes to the first row, which need not be the client edited before.
        rs->Requery();
        if (rs->RecordCount() > 0) {
            rs->MoveFirst();
            RecordShow(*rs);
        } else {
            BrowseValueUnll();
        }
    });
}

// Keeps the UserId apart from the visible fields, since the user may retype the code while the
// save still has to find the old row.
void Frm_ZdClient_B::RecordShow(db::Recordset& rs) {
    const QVariant key = rs.Value(QStringLiteral("UserId"));
    Field(kKeyBox)->setTag(key.isNull() ? QString() : key.toString());
    const QStringList& columns = ClientRecordRules::RecordColumns();
    // Column i belongs to field i: column 0 fills Txt_supply_Id and column 11 Txt_remark. The
    // staff number is formatted as a number; elsewhere a null becomes an empty text.
    for (int i = 0; i < columns.size(); ++i) {
        const QVariant v = rs.Value(columns.at(i));
        const QString text = columns.at(i) == u"UnitManNumber" ? ui::NumberText(v)
                             : v.isNull()                      ? QString()
                                                               : v.toString();
        SetFieldText(fields_.at(i)->objectName(), text);
    }
}

void Frm_ZdClient_B::BrowseValueUnll() {
    // The key goes along with the texts; a leftover key would still name the client shown before.
    Field(kKeyBox)->setTag(QString());
    for (controls::Control* f : fields_)
        SetFieldText(f->objectName(), QString());
}

void Frm_ZdClient_B::ContEnabled(bool enabled) {
    for (controls::Control* f : fields_) {
        if (auto* text = qobject_cast<controls::KXText*>(f)) text->setEnabled(enabled);
        if (auto* pick = qobject_cast<controls::KXComboBoxGridA*>(f)) pick->setEnabled(enabled);
    }
}

void Frm_ZdClient_B::CmdVisible(bool browse) {
    // The fields are switched first because a disabled widget cannot take the focus that
    // SetBrowseState may hand to the first field.
    ContEnabled(!browse);
    // A command whose button goes hands the focus to the look-up box, or to the first field for editing.
    QWidget* list = browse ? static_cast<QWidget*>(TxtItemId_) : fields_.first();
    services::SetBrowseState(Cont_ToolsBar(), *list, browse);
}

// --- look-up ---------------------------------------------------------------------------------------------

void Frm_ZdClient_B::CmdOK_Click() {
    shell::Guarded(this, QStringLiteral("错误！"), [&] { DataFilter(); });
}

void Frm_ZdClient_B::DataFilter() {
    if (!RstData_) return;
    ui::WaitCursor wait;
    // Only the code of the client last picked counts; with none, every client passes.
    const QString code = TxtItemId_->Tag();
    RstData_->Requery();
    RstData_->SetFilter(ClientRecordRules::CodeFilter(code));
    Base_Value(RstData_.get());
}

void Frm_ZdClient_B::Txt_supply_name_GotFocus() {
    // Remembers the name on entry, for the comparison when the focus leaves.
    Field(kNameBox)->setTag(FieldText(kNameBox));
}

void Frm_ZdClient_B::Txt_supply_name_LostFocus() {
    shell::Guarded(this, QStringLiteral("错误！"), [&] {
        const QString name = FieldText(kNameBox);
        // The pinyin code is made anew only for a changed name. Passing through the box without a
        // change keeps a code that was typed by hand.
        if (name != Field(kNameBox)->Tag()) SetFieldText(QStringLiteral("Txt_py"), GetPyCode(name));
    });
}

// --- commands --------------------------------------------------------------------------------------------

void Frm_ZdClient_B::cmdAdd_Click() {
    shell::Guarded(this, QStringLiteral("失败！"), [&] {
        // The flag makes the next save an insert. CmdVisible must run before setFocus, as the code
        // box is disabled while browsing, and the clearing also empties the kept key.
        AddFlag_ = true;
        CmdVisible(false);
        Field(kKeyBox)->setFocus(Qt::OtherFocusReason);
        BrowseValueUnll();
    });
}

void Frm_ZdClient_B::cmdEdit_Click() {
    shell::Guarded(this, QStringLiteral("失败！"), [&] {
        // Without a client there is nothing to change, so the form stays in the browse state.
        if (!RstData_ || RstData_->RecordCount() == 0) return;
        CmdVisible(false);
    });
}

void Frm_ZdClient_B::cmdCancel_Click() {
    shell::Guarded(this, QStringLiteral("失败！"), [&] {
        CmdVisible(true);
        AddFlag_ = false;
        // Reading the list again replaces the typed values with stored ones, or with empty fields
        // when the list has no rows.
        Base_Value(RstData_.get());
    });
}

void Frm_ZdClient_B::cmdUpdate_Click() {
    shell::Guarded(this, QStringLiteral("存储失败！"), [&] {
        // After a failed or refused save the form stays open for editing with the typed values.
        // AddFlag_ is cleared only on success, so a second try at a new client is still an insert.
        if (!RecordSave()) return;
        AddFlag_ = false;
        CmdVisible(true);
        Base_Value(RstData_.get());
    });
}

// Tells success from two kinds of failure. A refusal is caught inside the guarded block, which
// then ends normally, so finished alone would report it as saved; refused records it. Other errors
// leave the block and make finished false.
bool Frm_ZdClient_B::RecordSave() {
    bool refused = false;
    const bool finished = shell::Guarded(this, QStringLiteral("存储失败！"), [&] {
        // Throws where other commands just return, so the user gets the failure message and the
        // caller does not take the record for saved.
        if (!RstData_ || !rules_)
            throw db::Error(db::ErrClosed, QStringLiteral("The clients are not open."),
                            QStringLiteral("Frm_ZdClient_B"));
        QStringList values;
        for (controls::Control* f : fields_)
            values << FieldText(f->objectName());
        try {
            // The kept key names the row to change and the values carry the new content, so a
            // changed code reaches the right client.
            rules_->Save(*RstData_, AddFlag_, KeptKey(), values, shell::App().TransLevel);
        } catch (const services::Refused& r) {
            // A changed code still in use: rolled back, the form keeps what was typed.
            services::TellRefused(this, r);
            refused = true;
        }
    });
    return finished && !refused;
}

void Frm_ZdClient_B::cmdDelete_Click() {
    shell::Guarded(this, QStringLiteral("存储失败！"), [&] {
        if (!RstData_ || RstData_->RecordCount() == 0) return;
        if (!services::AskDelete(this)) return;
        try {
            // Deletes by the kept key, not by the position in the list or the code in the box.
            rules_->Delete(KeptKey(), shell::App().TransLevel);
        } catch (const services::Refused& r) {
            // Still in use: rolled back, the client stays shown.
            services::TellRefused(this, r);
            return;
        }
        // Reached only after a successful delete; the list is read again and the form moves on to
        // its first client, or to empty fields after the last one.
        Base_Value(RstData_.get());
    });
}

void Frm_ZdClient_B::CmdExit_Click() {
    Unload(shell::CloseReason::Code);
}

} // namespace dictionaries
