/*
 * Builds, fills, reads and saves a window that registers an examinee's check-up order. The make
 * helpers put up the strip, the boxes and the item panel; controls are found by object name, so
 * boxes and buttons must stand before makeItems, and all of it before Form_Load, which the first
 * show queues. Loading checks the server connection, ties the lists to their boxes and opens the
 * item data. A look-up by bar code or archive number fills the person's boxes and sets vInfoId. On
 * submit the open cell is committed, Order copies boxes and grid into a RegistrationOrder, the
 * checks run on that copy and RegistrationSave writes it. A direct answer and one settled later
 * both end in registered, which readies the window for the next examinee.
 */
#include "registration/RegistrationWindow.h"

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
#include "services/ColumnValues.h"
#include "services/Frm_GridSetup.h"
#include "services/ListFrame.h"
#include "services/ListedCode.h"
#include "services/LookupCombo.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"
#include "shell/ServerDay.h"
#include "shell/UnsettledSave.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace registration {

RegistrationWindow::RegistrationWindow(const QString& name, const QString& caption, shell::FrameHost* host,
                                       const shell::FrameTraits& traits, QWidget* parent)
    : shell::BusinessWindow(name, caption, host, traits, parent) {
    // Both control libraries are registered before any helper makes a box: makeText asks the
    // factory for its box by name and throws when none comes back.
    controls::TalmiroText::DllRegisterServer();
    controls::TalmiroOcxComboBoxA::DllRegisterServer();
}

// The lists are held by members, which go when this destructor's body ends; the boxes are child
// widgets, deleted only later by the QWidget base. Without this step a box would keep a raw
// pointer to a list already gone.
RegistrationWindow::~RegistrationWindow() {
    // The boxes go with the window's children, after the lists: they stop listing them first.
    for (services::LookupComboBox* l : std::as_const(lookups_))
        if (l->Box()) l->Box()->setDataSource(nullptr);
    // The discount box has no LookupComboBox, as openLists gives it its list directly, so the loop
    // above misses it and it is detached here.
    if (auto* zk = Combo(QStringLiteral("Txt_ZK"))) zk->setDataSource(nullptr);
}

void RegistrationWindow::trap(const QString& phrase, const std::function<void()>& handler) {
    shell::Guarded(this, phrase, handler);
}

// The day comes from the server, not from the workstation's clock. It is read again at load and
// after each order, so a window left open past midnight offers the new day for the next examinee.
QDate RegistrationWindow::ServerCheckDate() {
    return shell::ServerDay();
}

// The box shows the date in the same yyyy-MM-dd form in which TakeOrder writes it and
// CmdSave_Click compares it with the server date.
QDateEdit* RegistrationWindow::makeCheckDate(QWidget* parent, const QRect& geometry) {
    Txt_Check_Date_ = new QDateEdit(ServerCheckDate(), parent);
    Txt_Check_Date_->setObjectName(QStringLiteral("Txt_Check_Date"));
    Txt_Check_Date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    Txt_Check_Date_->setCalendarPopup(true);
    Txt_Check_Date_->setGeometry(geometry);
    return Txt_Check_Date_;
}

// Turns a place given in twips (left, top, width, height) into pixels, each of the four converted
// on its own.
QRect RegistrationWindow::twips(int x, int y, int w, int h) {
    return {ui::px(x), ui::px(y), ui::px(w), ui::px(h)};
}

// The places are matched to the buttons by position: places[0] is 提交, places[3] is 申请, places[4]
// is 退出. The width and the places' order come from the caller, the names, captions and actions
// from the table here.
void RegistrationWindow::makeToolStrip(int minimumWidth, const std::array<StripPlace, 5>& places,
                                       const services::StripRow& row) {
    QWidget* strip = Cont_ToolsBar();
    strip->setMinimumSize(ui::px(minimumWidth), ui::px(645));
    struct B {
        const char* name;
        const char* caption;
        const char* tip;
        QStyle::StandardPixmap icon;
        std::function<void()> click;
    };
    // The order of this table is the order of `places`, so a button added or moved here needs the
    // same change in every caller's array and in the array's size. The two print buttons differ
    // only in the flag: 0 prints, 1 previews.
    const B buttons[] = {
        {"CmdSave", "提交(&Y)", "体检项目保存", QStyle::SP_DialogSaveButton, [this] { CmdSave_Click(); }},
        {"CmdPrint", "打印(&P)", "打印体检导检单", QStyle::SP_FileIcon, [this] { PrintGuideSheet(0); }},
        {"CmdPrintShow", "预览(&O)", "打印预览体检导检单", QStyle::SP_FileDialogContentsView,
         [this] { PrintGuideSheet(1); }},
        {"CmdSQ", "申请(&S)", "申请化验单，打印预览化验项目", QStyle::SP_FileDialogDetailedView,
         [this] { CmdSQ_Click(); }},
        {"Comexit", "退出(&E)", nullptr, QStyle::SP_DialogCloseButton, [this] { Unload(); }},
    };
    for (size_t i = 0; i < places.size(); ++i) {
        const B& b = buttons[i];
        QAbstractButton* button = services::AddStripButton(strip, b.name, b.caption, b.tip, b.icon,
                                                           places[i].left, places[i].width, row);
        // A click leaves the focus where the user typed, as the access key does: 提交 takes up what is typed
        // itself, on either path alike.
        button->setFocusPolicy(Qt::TabFocus);
        // The table is a local array, but connect stores its own copy of the function, and the
        // lambdas capture only `this`, so a click works long after this method has returned.
        connect(button, &QAbstractButton::clicked, this, b.click);
    }
    // While a save's answer is unsettled the window holds what it sent: only 提交 and 退出 settle it.
    Unsettled().Hold({this, strip}, {services::StripButton(strip, QStringLiteral("CmdSave")),
                                     services::StripButton(strip, QStringLiteral("Comexit"))});
}

// The bar takes the panel's width as it is at this call, so the panel should have its size before.
// The label is added at 0,0 and only then moved to titleGeometry, after its font is set.
services::CaptionBar* RegistrationWindow::makeCaptionBar(QWidget* panel, const QString& title,
                                                         const QFont& font, const QRect& titleGeometry) {
    captionBar_ = new services::CaptionBar(panel);
    captionBar_->setGeometry(0, 0, panel->width(), captionBar_->height());
    QLabel* label = captionBar_->AddLabel(title, 0, 0);
    label->setObjectName(QStringLiteral("LabCaption"));
    label->setFont(font);
    // Light on the teal bar: the system's 3-D highlight colour.
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, ui::OleColorToQColor(ui::vb3DHighlight, p));
    label->setPalette(p);
    label->setGeometry(titleGeometry);
    return captionBar_;
}

// Takes the caller's controls by value and adds those the windows share. GridData_, ChkFrozen_,
// CmdGridSetup_ and the buttons named below must already exist: they are connected without a null
// check. The slots read items_ when clicked, not when connected.
void RegistrationWindow::makeItems(ItemPanel::Controls c) {
    c.grid = GridData_;
    // A window that names no layout form keeps its grid layout under its own name.
    // CmdGridSetup_Click asks the panel for the same name, so the setup dialog and the grid work
    // on one layout.
    if (c.layoutForm.isEmpty()) c.layoutForm = WindowName();
    c.discount = Combo(QStringLiteral("Txt_ZK"));
    c.pickButton = Button(QStringLiteral("CmdBmQuery"));
    items_ = std::make_unique<ItemPanel>(c, this);
    connect(Button(QStringLiteral("CmdBmQuery")), &QPushButton::clicked, this,
            [this] { trap(QStringLiteral("错误！"), [this] { items_->CmdBmQuery_Click(); }); });
    connect(Button(QStringLiteral("CmdRowDel")), &QPushButton::clicked, this,
            [this] { trap(QStringLiteral("错误！"), [this] { items_->CmdRowDel_Click(); }); });
    connect(Button(QStringLiteral("CmdGridClear")), &QPushButton::clicked, this,
            [this] { trap(QStringLiteral("错误！"), [this] { items_->CmdGridClear_Click(); }); });
    // The toggle's new state travels with the click: `on` is true when the button has just been
    // pressed in, and that is what the panel is told.
    connect(ChkFrozen_, &QToolButton::clicked, this,
            [this](bool on) { trap(QStringLiteral("错误！"), [&] { items_->SetFrozen(on); }); });
    connect(CmdGridSetup_, &QToolButton::clicked, this, [this] { CmdGridSetup_Click(); });
}

// A maxLength of 0 or less leaves the box's own limit as the factory made it. A control that
// cannot be made throws here, so callers get a box that is never null.
controls::KXText* RegistrationWindow::makeText(QWidget* parent, const char* name, const QRect& geometry,
                                               int maxLength) {
    const controls::PropertyBag design{{QStringLiteral("Enabled"), true},
                                       {QStringLiteral("BorderStyle"), 1},
                                       {QStringLiteral("Appearance"), 1},
                                       {QStringLiteral("BackColor"), 0x80000005u},
                                       {QStringLiteral("FontSize"), 10}};
    auto* box = controls::ControlFactory::Create<controls::KXText>(QStringLiteral("TalmiroText.KXText"),
                                                                   parent, design);
    if (!box)
        throw db::Error(db::ErrItemNotFound, QStringLiteral("The text box library is missing."),
                        WindowName());
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry);
    if (maxLength > 0) box->setMaxLength(maxLength);
    return box;
}

controls::KXComboBoxGridA* RegistrationWindow::makeCombo(QWidget* parent, const char* name,
                                                         const QRect& geometry) {
    // The lookup box every list window makes, in the registration's larger type.
    controls::KXComboBoxGridA* box = services::LookupCombo::CreateQuickBox(parent, WindowName());
    box->setFontSize(10);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry);
    return box;
}

// The box is hidden, not left out: Order reads Txt_vipid without a null check, so it must exist in
// each window that submits through it. Its label is found by its exact text among the parent's
// direct children; a changed caption would stay visible.
controls::KXText* RegistrationWindow::hideVipId(controls::KXText* box) {
    box->setVisible(false);
    for (QLabel* l : box->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (l->text() == u"VIP付款号：") l->setVisible(false);
    return box;
}

// Cancels a typed character once the box is full by setting the key to 0. With a length of 10 and
// 10 characters in the box, a letter is cancelled, while Backspace (8) passes, being below 32. A
// key over selected text passes too, since it replaces what is selected. Pasted text raises no
// such key and is measured by TextRefusal on submit.
void RegistrationWindow::limitTyping(controls::KXText* box, int length) {
    connect(box, &controls::KXText::KeyPress, this, [box, length](int* key) {
        auto* input = box->findChild<QLineEdit*>();
        if (*key >= 32 && input && !input->hasSelectedText() && input->text().size() >= length) *key = 0;
    });
}

void RegistrationWindow::Form_Load() {
    if (loaded_) return;
    // Set before the work starts, so a second call that arrives while the lists are still being
    // opened returns at once instead of connecting the boxes twice.
    loaded_ = true;
    ui::WaitCursor wait;
    // startItems comes first because it throws when the server connection is missing or closed;
    // openLists and ItemDataOpen dereference that connection unchecked. WorkSettled comes last,
    // when the boxes hold their starting values.
    startItems();
    ClearWindowValues();
    openLists();
    Txt_Check_Date_->setDate(ServerCheckDate());
    items_->ItemDataOpen(*shell::App().CnServer);
    LayOut();
    WorkSettled();
}

// Writes the window's typed content as one text, so that two states can be compared as strings.
// Each box gives name=text; each filled cell gives its place, so a 2 in row 3, column 5 adds
// "3,5=2" and the same value moved to another row counts as a change.
QString RegistrationWindow::TypedWork() const {
    QStringList parts;
    for (const controls::KXText* t : findChildren<controls::KXText*>())
        parts << t->objectName() + u'=' + t->Text();
    for (const controls::KXComboBoxGridA* c : findChildren<controls::KXComboBoxGridA*>())
        parts << c->objectName() + u'=' + c->Text().toString();
    // The grids by their filled cells: a spare row the cursor appended holds nothing typed.
    for (const grid::FlexGrid* g : findChildren<grid::FlexGrid*>()) {
        parts << g->objectName();
        for (int r = services::kFirstDataRow; r < g->Rows(); ++r)
            for (int c = services::kNumberCol + 1; c < g->Cols(); ++c)
                if (const QString cell = g->TextMatrix(r, c); !cell.trimmed().isEmpty())
                    parts << QStringLiteral("%1,%2=").arg(r).arg(c) + cell;
        // A cell still being edited has not reached TextMatrix yet, so its editor's text is added;
        // otherwise typing would go unnoticed until the cell is left.
        if (g->IsEditing()) parts << QStringLiteral("editing=") + g->EditText();
    }
    return parts.join(u'\n');
}

// Before the load there is no settled state to compare with, so a window that has not loaded
// reports no work.
bool RegistrationWindow::UnsavedWork() const {
    return loaded_ && TypedWork() != settledWork_;
}

void RegistrationWindow::ClearWindowValues() {
    vInfoId.clear();
    vOutId.clear();
}

// Throws before touching the panel when there is no open connection. Item code and package start
// empty on both sides of GridClassSetup, so that no order carries a package that was not added in
// this window.
void RegistrationWindow::startItems() {
    const shell::ProcessValues& v = shell::App();
    if (!v.CnServer || !v.CnServer->IsOpen())
        throw db::Error(db::ErrClosed, QStringLiteral("The server connection is not open."), WindowName());
    items_->vItemCode.clear();
    items_->GridClassSetup();
    items_->vSpecId.clear();
    items_->vSpecName.clear();
}

// The columns are shown by the new layout first, then the panel adapts to them; AfterColumnSetup
// works on the grid as GridColShow left it.
void RegistrationWindow::CmdGridSetup_Click() {
    trap(QStringLiteral("错误！"), [this] {
        services::Frm_GridSetup::ShowFor(this, items_->LayoutForm(), QStringLiteral("GridData"));
        GridColShow();
        items_->AfterColumnSetup();
    });
}

// The layout is redone at each show, the load is queued only at the first. The queued call runs
// from the event loop after this event has returned, so the load's list reads do not hold up the
// show event itself.
void RegistrationWindow::showEvent(QShowEvent* event) {
    shell::BusinessWindow::showEvent(event);
    LayOut();
    if (loadQueued_) return;
    loadQueued_ = true;
    QMetaObject::invokeMethod(
        this, [this] { RunLoad([this] { trap(QStringLiteral("错误！"), [this] { Form_Load(); }); }); },
        Qt::QueuedConnection);
}

// Gives null when the window has no box of that name, as do the four finders below. Optional boxes
// must be tested by the caller; Order, fillPerson and registered use theirs untested, so a window
// using them needs each box they name.
controls::KXText* RegistrationWindow::Text(const QString& name) const {
    return cont_Presizer()->findChild<controls::KXText*>(name);
}

controls::KXComboBoxGridA* RegistrationWindow::Combo(const QString& name) const {
    return cont_Presizer()->findChild<controls::KXComboBoxGridA*>(name);
}

QLineEdit* RegistrationWindow::Plain(const QString& name) const {
    return cont_Presizer()->findChild<QLineEdit*>(name);
}

QPushButton* RegistrationWindow::Button(const QString& name) const {
    return cont_Presizer()->findChild<QPushButton*>(name);
}

// Looks only among the strip's direct children, and gives null also when the window has no strip.
QToolButton* RegistrationWindow::Tool(const QString& name) const {
    return Cont_ToolsBar() ? Cont_ToolsBar()->findChild<QToolButton*>(name, Qt::FindDirectChildrenOnly)
                           : nullptr;
}

void RegistrationWindow::CmdItem_Spec_Click() {
    trap(QStringLiteral("错误！"), [this] {
        // The package the box stands for: the one picked, not the first of its name.
        services::LookupComboBox* spec = Lookup(QStringLiteral("Txtitem_spec"));
        if (!spec || !spec->Box()) return;
        items_->AddPackage(*shell::App().CnServer, spec->Code(), spec->Box()->Value());
    });
}

// Runs before Order on submit: a cell still open would otherwise be missing from the order. False
// stops the save without a further message here.
bool RegistrationWindow::CommitTyped() {
    return items_->CommitTyped();
}

void RegistrationWindow::SaveGridLayouts() {
    items_->GridColSave();
}

void RegistrationWindow::PrintGuideSheet(int flag) {
    RegistrationPrints::PrintGuideSheet(this, PrintedOrder(), flag);
}

void RegistrationWindow::CmdSQ_Click() {
    RegistrationPrints::PrintApplicationSheet(this, PrintedOrder(), silentApplicationSheet_);
}

// Fills the part of an order that does not depend on the person; Order builds on it. Numbers are
// copied as text and not judged here: the save reads them and refuses what is no number.
void RegistrationWindow::TakeOrder(OrderItems& o) const {
    // The code a box stands for follows its text.
    auto code = [&](const char* name) {
        services::LookupComboBox* l = Lookup(QLatin1String(name));
        return l ? l->Code() : QString();
    };
    // A missing check type or package box yields an empty code, while the client and salesman
    // boxes, the three totals and the date box must exist.
    o.checkType = code("Txt_CheckType");
    if (controls::KXComboBoxGridA* type = Combo(QStringLiteral("Txt_CheckType")))
        o.checkTypeName = type->Value();
    o.packageCode = code("Txtitem_spec");
    o.clientId = code("TGH_Yxsdw");
    o.clientName = Combo(QStringLiteral("TGH_Yxsdw"))->Value();
    o.deliveryman = Combo(QStringLiteral("Txt_Deliveryman"))->Value();
    o.deliverymanId = code("Txt_Deliveryman");
    o.checkDate = Txt_Check_Date_->date().toString(QStringLiteral("yyyy-MM-dd"));
    o.totCount = Plain(QStringLiteral("Txt_xssl"))->text();
    o.retailTotal = Plain(QStringLiteral("Txt_xsje"))->text();
    o.gatheringTotal = Text(QStringLiteral("Txt_xfje"))->Value();
    // The package recorded is the one whose lines were added to the grid, kept by the panel. It
    // can differ from packageCode, which is what the package box shows now.
    o.specId = items_->vSpecId;
    o.specName = items_->vSpecName;
    grid::FlexGrid* g = GridData_;
    auto cell = [&](int r, const char* key) {
        // A column the grid does not have gives an empty text instead of reading a wrong cell.
        const int c = g->ColIndex(QLatin1String(key));
        return c < 0 ? QString() : g->TextMatrix(r, c);
    };
    for (int r = services::kFirstDataRow; r < g->Rows(); ++r) {
        if (cell(r, "Item_Id").trimmed().isEmpty()) continue;
        // The row number counts grid rows, not kept lines: with items in the first and third data
        // rows, the lines carry 1 and 3. A refusal that names its line thus points at the row the
        // user sees.
        o.lines << OrderItems::Line{cell(r, "Item_Id"),
                                    cell(r, "input_number"),
                                    cell(r, "retail_price"),
                                    cell(r, "gathering_price"),
                                    cell(r, "item_spec"),
                                    cell(r, "Spec_id"),
                                    r - services::kFirstDataRow + 1};
    }
}

// Ties each list to the box of its name. lists_ owns the list, while the box and its
// LookupComboBox get only a raw pointer, so an entry must stay in lists_ as long as its box may
// use it.
void RegistrationWindow::openLists() {
    db::Connection& cn = *shell::App().CnServer;
    const QList<RegistrationList>& lists = RegistrationLists::Lists();
    for (int i = 0; i < lists.size(); ++i) {
        // Client organisations and packages, then the discounts, then the other lists.
        if (i == 2) {
            // Unlike the boxes of the other lists, the discount box is used without a null check,
            // so every window that loads must have one.
            controls::KXComboBoxGridA* zk = Combo(QStringLiteral("Txt_ZK"));
            lists_.insert(QStringLiteral("Txt_ZK"), RegistrationLists::Discounts());
            zk->setDataSource(lists_.value(QStringLiteral("Txt_ZK")).get());
            zk->setGridColWidth(RegistrationLists::DiscountWidths());
            zk->setOnleChoose(!typedDiscount_);
            // The starting 100 is set before the signals below are connected, so it does not set
            // off a recomputation during the load.
            zk->setText(QStringLiteral("100"));
            // The discount recomputes the lines when it is edited, and also when it is picked from its list
            // (a pick raises no Change).
            auto discount = [this] { trap(QStringLiteral("错误！"), [this] { items_->DiscountChange(); }); };
            connect(zk, &controls::KXComboBoxGridA::Change, this, discount);
            connect(zk, &controls::KXComboBoxGridA::Click, this, discount);
            // A text that is no discount is told once the box is left, not at every key typed.
            connect(zk, &controls::Control::LostFocus, this,
                    [this] { trap(QStringLiteral("错误！"), [this] { items_->DiscountLeave(); }); });
        }
        const RegistrationList& l = lists.at(i);
        controls::KXComboBoxGridA* box = Combo(l.box);
        // A window lists only what it has a box for.
        if (!box) continue;
        lists_.insert(l.box, RegistrationLists::Open(cn, l));
        lookups_.insert(l.box, new services::LookupComboBox(box, lists_.value(l.box).get(), l.variants));
        box->setGridColWidth(l.colWidths);
        if (l.maxLength > 0) box->setMaxLength(l.maxLength);
        box->setOnleChoose(l.chooseOnly);
    }
}

// Only the text is shown; no box is emptied, as no pick of the user is at fault when the session's
// user is gone.
void RegistrationWindow::refused(const services::Refused& refusal) {
    ui::MsgBox(refusal.Description, ui::Icon::Warning, windowTitle(), ui::Buttons::Ok, ui::AnswerOk, this);
}

void RegistrationWindow::pickAgain(const services::StalePick& stale) {
    ui::MsgBox(stale.Description, ui::Icon::Warning, windowTitle(), ui::Buttons::Ok, ui::AnswerOk, this);
    using namespace services;
    // Pairs each listed code a save may refuse with the box it was picked in. Both table and box
    // must match. A refused code that has no pair here, such as a fee item, is told by the message
    // alone, and a box this window lacks is passed over.
    static const std::pair<const Listed*, const char*> boxes[] = {{&listed::CheckType(), "Txt_CheckType"},
                                                                  {&listed::Client(), "TGH_Yxsdw"},
                                                                  {&listed::Sex(), "Txt_CheckSex"},
                                                                  {&listed::Marital(), "Cmb_check_maritalA"},
                                                                  {&listed::Salesman(), "Txt_Deliveryman"}};
    for (const auto& [list, name] : boxes)
        if (list->table == stale.list.table && list->box == stale.list.box)
            if (LookupComboBox* box = Lookup(QLatin1String(name))) box->PickAgain();
}

// --- look-ups ---------------------------------------------------------------------------------------

void RegistrationWindow::fillPerson(const QMap<QString, QString>& p, const QString& source) {
    // The name of a looked-up person is locked, since the order will carry that person's archive
    // number. CmdInfoId_Click unlocks it again when nobody is found, registered once the order
    // stands.
    Text(QStringLiteral("Txt_Buyer"))->setEnabled(false);
    // The client's code stays with the name read back, even where the list has renamed its row since.
    using services::LookupCombo;
    LookupCombo::SetLookedUp(*Combo(QStringLiteral("TGH_Yxsdw")), p.value(QStringLiteral("Client_Name")),
                             p.value(QStringLiteral("Client_id")));
    Text(QStringLiteral("Txt_Buyer"))->setText(p.value(QStringLiteral("Buyer")));
    // Sex and marital status take the list's row their name says: a downloaded person holds the other
    // system's codes. A value no row fits leaves its box empty for the user to pick.
    QStringList unlisted;
    // The first box left without a row gets the focus at the end, after the one message that
    // covers both lists.
    QWidget* first = nullptr;
    auto listed = [&](const char* box, RegistrationRules::PersonList list, const char* nameField,
                      const char* codeField) {
        const QString code = p.value(QLatin1String(codeField)), name = p.value(QLatin1String(nameField));
        // Stays false when code and name are both blank: the list is then not read, the box is
        // emptied and no warning follows. That is how fillPerson({}) can clear the boxes quietly.
        bool off = false;
        RegistrationRules::ListRow row;
        if (!code.trimmed().isEmpty() || !name.trimmed().isEmpty())
            row = RegistrationRules::Listed(RegistrationRules::Rows(*shell::App().CnServer, list), code, name,
                                            &off);
        controls::KXComboBoxGridA* b = Combo(QLatin1String(box));
        LookupCombo::SetLookedUp(*b, row.name, row.code);
        if (!off) return;
        unlisted << RegistrationRules::UnlistedText(list, source, code, name);
        if (!first) first = b;
    };
    listed("Txt_CheckSex", RegistrationRules::PersonList::Sex, "CheckSex", "check_gender_id");
    listed("Cmb_check_maritalA", RegistrationRules::PersonList::Marital, "check_marital", "check_marital_id");
    // Each field's name is its box's name without "Txt_"; a field the person lacks gives an empty
    // text and so clears what the box held before.
    for (const char* f : {"NL", "Gzdw", "SFZNo", "DZ", "Tel", "MoveTel"})
        Text(QStringLiteral("Txt_") + QLatin1String(f))->setText(p.value(QLatin1String(f)));
    if (unlisted.isEmpty()) return;
    ui::MsgBox(unlisted.join(u'\n'), ui::Icon::Warning, windowTitle(), ui::Buttons::Ok, ui::AnswerOk, this);
    first->setFocus();
}

// An unknown bar code changes nothing in the window, unlike an unknown archive number, because a
// new person's bar code may be typed in this same box.
void RegistrationWindow::CmdBarId_Click() {
    trap(QStringLiteral("错误！"), [this] {
        const auto person = RegistrationRules::PersonByBarCode(*shell::App().CnServer,
                                                               Text(QStringLiteral("Txt_BarId"))->Value());
        if (!person) return;
        Text(QStringLiteral("Txt_InfoId"))->setText(person->value(QStringLiteral("Info_id")));
        // Read back from the box, so vInfoId equals the number on the screen.
        vInfoId = Text(QStringLiteral("Txt_InfoId"))->Value();
        fillPerson(*person, QStringLiteral("原登记单"));
    });
}

// A number that is found becomes vInfoId and fills the person. One that is not found empties the
// person's boxes, the client included, and drops vInfoId, so a person looked up earlier cannot be
// saved under it.
void RegistrationWindow::CmdInfoId_Click() {
    trap(QStringLiteral("错误！"), [this] {
        const QString typed = Text(QStringLiteral("Txt_InfoId"))->Value();
        const auto person = RegistrationRules::PersonByInfoId(*shell::App().CnServer, typed);
        if (person) {
            vInfoId = typed;
            fillPerson(*person, QStringLiteral("档案"));
            return;
        }
        fillPerson({}, QString());
        // Must follow fillPerson, which disables the name box even when it is given no person.
        Text(QStringLiteral("Txt_Buyer"))->setEnabled(true);
        vInfoId.clear();
    });
}

// --- save -------------------------------------------------------------------------------------------

RegistrationOrder RegistrationWindow::Order() const {
    auto text = [&](const char* name) { return Text(QLatin1String(name))->Value(); };
    auto combo = [&](const char* name) { return Combo(QLatin1String(name))->Value(); };
    // The code a box stands for follows its text.
    auto code = [&](const char* name) {
        services::LookupComboBox* l = Lookup(QLatin1String(name));
        return l ? l->Code() : QString();
    };
    RegistrationOrder o;
    TakeOrder(o);
    // Taken from the last look-up, not from the box: a number typed into Txt_InfoId without a
    // look-up does not reach the order. Empty means a new person, for whom the save adds an
    // archive row.
    o.infoId = vInfoId;
    o.buyer = text("Txt_Buyer");
    o.age = text("Txt_NL");
    o.sexText = combo("Txt_CheckSex");
    o.sexCode = code("Txt_CheckSex");
    o.maritalText = combo("Cmb_check_maritalA");
    o.maritalCode = code("Cmb_check_maritalA");
    o.vipId = text("Txt_vipid");
    o.remark = text("Txt_Remark");
    o.gzdw = text("Txt_Gzdw");
    o.sfzNo = text("Txt_SFZNo");
    o.dz = text("Txt_DZ");
    o.tel = text("Txt_Tel");
    o.moveTel = text("Txt_MoveTel");
    // Trimmed here, so a bar code of blanks counts as empty in the check before the save.
    o.barCode = text("Txt_BarId").trimmed();
    return o;
}

// Works in a fixed order: settle an earlier save, commit the open cell, copy the window once into
// `o`, check that copy, ask, then write. The checks and the save thus see the same values, even
// though the questions in between show message boxes.
void RegistrationWindow::CmdSave_Click() {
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
        // A save whose commit answer was lost is looked for before anything is saved again.
        if (!Unsettled().Settle(this)) return;
        if (!CommitTyped()) return;
        const RegistrationOrder o = Order();
        // Only in the "standard" user mode may a person without an archive number be registered;
        // in other modes a look-up must have succeeded first.
        if (vInfoId.trimmed().isEmpty() && v.UserMode != u"standard")
            return warn(QStringLiteral("请输入体检人员档案号!"), Text(QStringLiteral("Txt_InfoId")));
        if (o.buyer.trimmed().isEmpty())
            return warn(QStringLiteral("请输入体检人员姓名!"), Text(QStringLiteral("Txt_Buyer")));
        if (o.age.trimmed().isEmpty())
            return warn(QStringLiteral("请输入体检人员年龄!"), Text(QStringLiteral("Txt_NL")));
        if (!ui::ReadNumber(o.age))
            return warn(QStringLiteral("体检人员年龄不是数字!\n\r年龄：") + o.age,
                        Text(QStringLiteral("Txt_NL")));
        // The check above rejects text that is no number; this one rejects a number the age column
        // cannot hold, such as one below zero, with the refusal's own wording.
        if (const services::HeldAmount age = services::HoldAge(o.age, QStringLiteral("体检人员年龄"));
            !age.held())
            return warn(age.refusal, Text(QStringLiteral("Txt_NL")));
        // Text and code are both needed: a text that matches no row may have no code, and after a
        // registration the sex box can still have its code while its text is empty. Testing one
        // alone would let either case through.
        if (o.sexText.trimmed().isEmpty() || o.sexCode.trimmed().isEmpty())
            return warn(QStringLiteral("请输入体检人员性别!"), Combo(QStringLiteral("Txt_CheckSex")));
        if (o.maritalText.trimmed().isEmpty() || o.maritalCode.trimmed().isEmpty())
            return warn(QStringLiteral("请输入体检人员婚姻状态!"),
                        Combo(QStringLiteral("Cmb_check_maritalA")));
        if (o.checkType.trimmed().isEmpty())
            return warn(QStringLiteral("请输入体检人员的体检类型!"), nullptr);
        const bool typedBarCode = v.MedOutBarId == u"1";
        // A pasted or looked-up text may pass its box's limit: told before any question, as the save
        // would refuse it.
        if (const QString refusal = RegistrationSave::TextRefusal(o, 0, typedBarCode); !refusal.isEmpty())
            return warn(refusal, nullptr);
        // Asked only when the date is not the server's day; OK is the default here, while the
        // amounts question further down defaults to Cancel, so pressing Enter there does not
        // submit.
        if (o.checkDate != v.ServerDate.trimmed() &&
            !confirmed(QStringLiteral("您对体检日期是否确定？\n\r"), ui::AnswerOk))
            return;
        if (typedBarCode && o.barCode.isEmpty())
            return warn(QStringLiteral("请输入条码号!"), Text(QStringLiteral("Txt_BarId")));
        if (!confirmed(QStringLiteral("您对体检收费项目金额是否确定？\n\r确定将提交数据！"),
                       ui::AnswerCancel))
            return;
        if (o.lines.isEmpty())
            return warn(QStringLiteral("您没有登记体检收费项目！\n\r不能进行数据提交！"), nullptr);

        RegistrationSave::Saved saved;
        try {
            // TransLevel is the process's own counter, passed by reference, so the save's
            // transaction is counted along with those of the rest of the program.
            saved =
                RegistrationSave::Save(*v.CnServer, o, {v.OfficeId, v.OfficeName, v.SysManId, v.SysManName},
                                       typedBarCode, v.TransLevel);
        } catch (const services::StalePick& stale) {
            // The save has rolled back, so vOutId keeps its value and the boxes keep what was
            // typed; the user picks the refused code anew and submits again.
            return pickAgain(stale);
        } catch (const services::SessionUserGone& gone) {
            return refused(gone);
        } catch (const shell::CommitUnsettled& lost) {
            // Neither success nor failure is known here, so the boxes are not cleared yet. The
            // order number is copied into the callback because `lost` ends with this handler,
            // while registered may run later.
            return Unsettled().Start(this, lost, [this, number = lost.number] { registered(number); });
        }
        registered(saved.outId);
    });
}

// Runs only for an order that stands, either straight after the save or from the callback of an
// unsettled one. The message comes before the clearing, so the user still sees the order the
// number belongs to.
void RegistrationWindow::registered(const QString& outId) {
    // The number is the window's only once the order stands.
    vOutId = outId;
    ui::MsgBox(QStringLiteral("体检登记提交完成！\n\r登记单号为：") + vOutId, ui::Icon::Information,
               windowTitle(), ui::Buttons::Ok, ui::AnswerOk, this);
    for (const char* box : {"Txt_InfoId", "Txt_BarId", "Txt_Buyer", "Txt_NL", "Txt_Gzdw", "Txt_SFZNo",
                            "Txt_DZ", "Txt_Tel", "Txt_MoveTel"})
        Text(QLatin1String(box))->setText(QString());
    // The client's text and its value index are both emptied, so that no code of the last
    // examinee's client stays behind an empty box.
    controls::KXComboBoxGridA* client = Combo(QStringLiteral("TGH_Yxsdw"));
    client->setText(QString());
    client->setValueIndex(QString());
    // The sex box keeps its code, not its text: the next examinee's sex is asked for.
    Combo(QStringLiteral("Txt_CheckSex"))->setText(QString());
    // Without this the next order would be written under the last examinee's archive number, since
    // Order reads vInfoId and not the box emptied above.
    vInfoId.clear();
    items_->vSpecId.clear();
    items_->vSpecName.clear();
    Text(QStringLiteral("Txt_Buyer"))->setEnabled(true);
    Txt_Check_Date_->setDate(ServerCheckDate());
    items_->CmdGridClear_Click();
    // Comes last, when boxes and grid are cleared, so the emptied window is what later changes are
    // measured against.
    WorkSettled();
}

} // namespace registration
