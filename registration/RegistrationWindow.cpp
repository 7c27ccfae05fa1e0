#include "registration/RegistrationWindow.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/combogrid/TalmiroOcxComboBoxA.h"
#include "controls/text/KXText.h"
#include "controls/text/TalmiroText.h"
#include "platform/db/Error.h"
#include "registration/RegistrationPrints.h"
#include "services/Frm_GridSetup.h"
#include "services/LookupCombo.h"
#include "shell/Guard.h"
#include "shell/Mdl_Main.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace registration {

RegistrationWindow::RegistrationWindow(const QString& name, const QString& caption, shell::FrameHost* host,
                                       const shell::FrameTraits& traits, QWidget* parent)
    : shell::BusinessWindow(name, caption, host, traits, parent) {
    controls::TalmiroText::DllRegisterServer();
    controls::TalmiroOcxComboBoxA::DllRegisterServer();
}

RegistrationWindow::~RegistrationWindow() {
    // The boxes go with the window's children, after the lists: they stop listing them first.
    for (services::LookupComboBox* l : std::as_const(lookups_))
        if (l->Box()) l->Box()->setDataSource(nullptr);
    if (auto* zk = Combo(QStringLiteral("Txt_ZK"))) zk->setDataSource(nullptr);
}

void RegistrationWindow::trap(const QString& phrase, const std::function<void()>& handler) {
    shell::Guarded(this, phrase, handler);
}

QDate RegistrationWindow::ServerCheckDate() {
    const QDate d = QDate::fromString(shell::App().ServerDate.trimmed(), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d : QDate::currentDate();
}

QDateEdit* RegistrationWindow::makeCheckDate(QWidget* parent, const QRect& geometry) {
    Txt_Check_Date_ = new QDateEdit(ServerCheckDate(), parent);
    Txt_Check_Date_->setObjectName(QStringLiteral("Txt_Check_Date"));
    Txt_Check_Date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    Txt_Check_Date_->setCalendarPopup(true);
    Txt_Check_Date_->setGeometry(geometry);
    return Txt_Check_Date_;
}

void RegistrationWindow::makeItems(ItemPanel::Controls c) {
    c.grid = GridData_;
    c.layoutForm = WindowName();
    c.discount = Combo(QStringLiteral("Txt_ZK"));
    c.pickButton = Button(QStringLiteral("CmdBmQuery"));
    items_ = std::make_unique<ItemPanel>(c, this);
    connect(Button(QStringLiteral("CmdBmQuery")), &QPushButton::clicked, this,
            [this] { trap(QStringLiteral("错误！"), [this] { items_->CmdBmQuery_Click(); }); });
    connect(Button(QStringLiteral("CmdRowDel")), &QPushButton::clicked, this,
            [this] { trap(QStringLiteral("错误！"), [this] { items_->CmdRowDel_Click(); }); });
    connect(Button(QStringLiteral("CmdGridClear")), &QPushButton::clicked, this,
            [this] { trap(QStringLiteral("错误！"), [this] { items_->CmdGridClear_Click(); }); });
    connect(ChkFrozen_, &QToolButton::clicked, this,
            [this](bool on) { trap(QStringLiteral("错误！"), [&] { items_->SetFrozen(on); }); });
    connect(CmdGridSetup_, &QToolButton::clicked, this, [this] { CmdGridSetup_Click(); });
}

void RegistrationWindow::startItems() {
    const shell::ProcessValues& v = shell::App();
    if (!v.CnServer || !v.CnServer->IsOpen())
        throw db::Error(db::ErrClosed, QStringLiteral("The server connection is not open."), WindowName());
    items_->vItemCode.clear();
    items_->GridClassSetup();
    items_->vSpecId.clear();
    items_->vSpecName.clear();
}

void RegistrationWindow::CmdGridSetup_Click() {
    trap(QStringLiteral("错误！"), [this] {
        services::Frm_GridSetup::ShowFor(this, WindowName(), QStringLiteral("GridData"));
        GridColShow();
        items_->AfterColumnSetup();
    });
}

void RegistrationWindow::showEvent(QShowEvent* event) {
    shell::BusinessWindow::showEvent(event);
    LayOut();
    if (loadQueued_) return;
    loadQueued_ = true;
    QMetaObject::invokeMethod(
        this, [this] { trap(QStringLiteral("错误！"), [this] { Form_Load(); }); }, Qt::QueuedConnection);
}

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

void RegistrationWindow::SaveGridLayouts() {
    items_->GridColSave();
}

void RegistrationWindow::PrintGuideSheet(int flag) {
    RegistrationPrints::PrintGuideSheet(this, PrintedOrder(), flag);
}

void RegistrationWindow::CmdSQ_Click() {
    RegistrationPrints::PrintApplicationSheet(this, PrintedOrder());
}

void RegistrationWindow::TakeItemLines(QString& specId, QString& specName,
                                       QList<RegistrationOrder::Line>& lines) const {
    specId = items_->vSpecId;
    specName = items_->vSpecName;
    grid::FlexGrid* g = GridData_;
    auto cell = [&](int r, const char* key) {
        const int c = g->ColIndex(QLatin1String(key));
        return c < 0 ? QString() : g->TextMatrix(r, c);
    };
    for (int r = services::kFirstDataRow; r < g->Rows(); ++r) {
        if (cell(r, "Item_Id").trimmed().isEmpty()) continue;
        lines << RegistrationOrder::Line{cell(r, "Item_Id"),
                                         cell(r, "input_number"),
                                         cell(r, "retail_price"),
                                         cell(r, "gathering_price"),
                                         cell(r, "item_spec"),
                                         cell(r, "Spec_id"),
                                         r - services::kFirstDataRow + 1};
    }
}

} // namespace registration
