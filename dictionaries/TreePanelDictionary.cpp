#include "dictionaries/TreePanelDictionary.h"

#include "controls/combogrid/KXComboBoxGridA.h"
#include "controls/combogrid/TalmiroOcxComboBoxA.h"
#include "controls/frame/ControlError.h"
#include "controls/frame/ControlFactory.h"
#include "controls/splitbar/TalmiroSplitBar.h"
#include "controls/splitbar/kxSplitBar.h"
#include "controls/treeview/KXTreeView.h"
#include "controls/treeview/TalmiroTreeView.h"
#include "dictionaries/Frm_ItemClass.h"
#include "platform/db/Error.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/Twips.h"
#include "services/ClaOutput.h"
#include "services/GridLayout.h"
#include "services/GridPrint.h"
#include "shell/Frm_QueryA.h"
#include "shell/Mdi_Main.h"
#include "shell/Mdl_Main.h"
#include "shell/WindowManager.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>

namespace dictionaries {

namespace {

int px(double twips) {
    return ui::TwipsToPixels(twips);
}

// The hourglass while a list is opened, filtered and filled.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// A value the readers count as set: the number 1, however the engine hands it over.
bool isOne(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return false;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok && d == 1.0;
}

constexpr int kSplitMin = 120; // twips: the split bar never goes further left

struct ToolButtonDef {
    const char* name;
    const char* caption;
    int x;
    bool hidden;
};
const ToolButtonDef kToolButtons[] = {
    {"cmdAdd", "添加(&A)", 240, false},     {"cmdUpdate", "保存(&S)", 240, true},
    {"cmdEdit", "修改(&E)", 1080, false},   {"cmdCancel", "取消(&C)", 1080, true},
    {"cmdDelete", "删除(&D)", 1920, false}, {"CmdSaveXls", "导出(&W)", 2760, false},
    {"cmdQuery", "查询(&R)", 3600, false},  {"cmdPrint", "打印(&P)", 4440, false},
    {"CmdExit", "关闭(&Z)", 5280, false},
};

const QString kQueryCaption = QStringLiteral("查询(&R)");
const QString kStopCaption = QStringLiteral("停止(&R)");

} // namespace

TreePanelDictionary::TreePanelDictionary(TreePanelConfig config, shell::FrameHost* host,
                                         const shell::FrameTraits& traits, QWidget* parent)
    : BusinessWindow(config.windowName, config.caption, host, traits, parent), config_(std::move(config)),
      host_(host), presizer_(cont_Presizer()) {
    controls::TalmiroTreeView::DllRegisterServer();
    controls::TalmiroSplitBar::DllRegisterServer();
    controls::TalmiroOcxComboBoxA::DllRegisterServer();
    buildControls();
    buildToolStrip();
}

TreePanelDictionary::~TreePanelDictionary() = default;

db::Connection& TreePanelDictionary::cn() const {
    db::Connection* c = shell::App().CnServer.get();
    if (!c || !c->IsOpen())
        throw db::Error(db::ErrClosed, QStringLiteral("The server connection is not open."), objectName());
    return *c;
}

void TreePanelDictionary::buildControls() {
    using controls::ControlFactory;
    tree_ = ControlFactory::Create<controls::KXTreeView>(
        QStringLiteral("TalmiroTreeView.KXTreeView"), presizer_,
        {{QStringLiteral("Item_Id"), QStringLiteral("ITEM_ID")},
         {QStringLiteral("Item_Type"), QStringLiteral("ITEM_TYPE")},
         {QStringLiteral("Item_Name"), QStringLiteral("ITEM_NAME")},
         {QStringLiteral("LabelCaption"), config_.treeCaption},
         {QStringLiteral("NodeAddCmd"), true}});
    tree_->setObjectName(QStringLiteral("TreItem"));
    splitBar_ = ControlFactory::Create<controls::kxSplitBar>(
        QStringLiteral("TalmiroSplitBar.kxSplitBar"), presizer_, {{QStringLiteral("Orientation"), false}});
    splitBar_->setObjectName(QStringLiteral("ContMoveSize"));

    pane_ = new QWidget(presizer_);
    pane_->setObjectName(QStringLiteral("cont_pa"));
    captionBar_ = new QFrame(pane_);
    captionBar_->setObjectName(QStringLiteral("ContCaptBar"));
    captionLabel_ = new QLabel(QStringLiteral("简码"), captionBar_);
    captionLabel_->setGeometry(px(300), px(180), px(540), px(300));
    quickBox_ = qobject_cast<controls::KXComboBoxGridA*>(
        ControlFactory::Create(QStringLiteral("TalmiroOcxComboBoxA.KXComboBoxGridA"), captionBar_));
    quickBox_->setObjectName(QStringLiteral("TxtItemId"));
    quickBox_->setGeometry(px(900), px(120), px(1635), px(345));
    cmdOK_ = new QPushButton(QStringLiteral("确定(&Q)"), captionBar_);
    cmdOK_->setObjectName(QStringLiteral("CmdOK"));
    cmdOK_->setGeometry(px(2700), px(120), px(1035), px(345));
    capIma0_ = new QLabel(captionBar_);
    capIma0_->setObjectName(QStringLiteral("ContCapIma0"));
    capIma0_->setGeometry(0, 0, px(240), px(615));
    capIma1_ = new QLabel(captionBar_);
    capIma1_->setObjectName(QStringLiteral("ContCapIma1"));
    capIma1_->resize(px(240), px(615));

    grid_ = new grid::FlexGrid(pane_);
    grid_->setObjectName(QStringLiteral("GridData"));
    list_ = std::make_unique<services::ListGrid>(grid_, this, this, config_.layoutForm, config_.layoutGrid);
    list_->SetFillErrorsToCaller(true);
    list_->SetBeforeScrollFill([this] {
        for (const QString& name : config_.overlaysHiddenOnScroll)
            if (controls::KXComboBoxGridA* box = LookupBox(name)) box->hide();
    });
    list_->ConnectGridEvents();
    list_->CreateCornerControls();
    for (const QString& name : config_.overlays) {
        auto* box = ControlFactory::Create(QStringLiteral("TalmiroOcxComboBoxA.KXComboBoxGridA"), grid_);
        box->setObjectName(name);
        box->hide();
    }

    panel_ = new QFrame(pane_);
    panel_->setObjectName(QStringLiteral("ContItem"));
    static_cast<QFrame*>(panel_)->setFrameShape(QFrame::StyledPanel);
    panel_->setAutoFillBackground(true);
    panel_->setGeometry(0, px(2880), px(11295), px(3915));
    panel_->hide();

    connect(tree_, &controls::TreeSelector::NodeClick, this, &TreePanelDictionary::TreItem_NodeClick);
    connect(tree_, &controls::TreeSelector::NodeAddCmdClick, this,
            &TreePanelDictionary::TreItem_NodeAddCmdClick);
    connect(splitBar_, &controls::kxSplitBar::Resize, this,
            [this](float* left, float* top) { ContMoveSize_Resize(*left, *top); });
    connect(cmdOK_, &QPushButton::clicked, this, &TreePanelDictionary::CmdOK_Click);

    presizer_->installEventFilter(this);
    pane_->installEventFilter(this);
    captionBar_->installEventFilter(this);
}

void TreePanelDictionary::buildToolStrip() {
    QWidget* strip = Cont_ToolsBar();
    strip->setMinimumSize(px(9015), px(645));
    for (const ToolButtonDef& d : kToolButtons) {
        auto* b = new QPushButton(QString::fromUtf8(d.caption), strip);
        b->setObjectName(QLatin1String(d.name));
        b->setGeometry(px(d.x), px(60), px(855), px(540));
        // The strip may be on show in the main window's band already.
        b->setVisible(!d.hidden);
        buttons_.push_back(b);
    }
    connect(Button(QStringLiteral("cmdQuery")), &QPushButton::clicked, this,
            &TreePanelDictionary::cmdQuery_Click);
    connect(Button(QStringLiteral("cmdPrint")), &QPushButton::clicked, this,
            &TreePanelDictionary::cmdPrint_Click);
    connect(Button(QStringLiteral("CmdSaveXls")), &QPushButton::clicked, this,
            &TreePanelDictionary::CmdSaveXls_Click);
    connect(Button(QStringLiteral("CmdExit")), &QPushButton::clicked, this,
            &TreePanelDictionary::CmdExit_Click);
}

QPushButton* TreePanelDictionary::Button(const QString& name) const {
    for (QPushButton* b : buttons_)
        if (b->objectName() == name) return b;
    return nullptr;
}

controls::KXComboBoxGridA* TreePanelDictionary::LookupBox(const QString& name) const {
    return findChild<controls::KXComboBoxGridA*>(name);
}

void TreePanelDictionary::CmdVisible(bool browse) {
    Button(QStringLiteral("cmdAdd"))->setVisible(browse);
    Button(QStringLiteral("cmdEdit"))->setVisible(browse);
    Button(QStringLiteral("cmdUpdate"))->setVisible(!browse);
    Button(QStringLiteral("cmdCancel"))->setVisible(!browse);
    Button(QStringLiteral("cmdDelete"))->setEnabled(browse);
    grid_->SetSelectionMode(browse ? grid::flexSelectionListBox : grid::flexSelectionFree);
}

// --- layout ----------------------------------------------------------------------------------------

bool TreePanelDictionary::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        if (watched == presizer_)
            layoutPresizer();
        else if (watched == pane_)
            layoutPane();
        else if (watched == captionBar_)
            layoutCaptionBar();
    }
    return BusinessWindow::eventFilter(watched, event);
}

void TreePanelDictionary::layoutPresizer() {
    // The frame keeps the container at least 12000 × 9000 twips; a smaller window shows part of it.
    const int h = presizer_->height();
    const int left = px(splitLeft_);
    const int barWidth = px(75);
    splitBar_->setGeometry(left, 0, barWidth, h);
    tree_->setGeometry(0, 0, left, h);
    const int paneLeft = left + barWidth;
    pane_->setGeometry(paneLeft, 0, std::max(0, presizer_->width() - paneLeft), h);
}

void TreePanelDictionary::layoutPane() {
    captionBar_->setGeometry(0, 0, pane_->width(), px(615));
    const int top = px(600);
    grid_->setGeometry(0, top, pane_->width(), std::max(0, pane_->height() - top));
}

void TreePanelDictionary::layoutCaptionBar() {
    capIma1_->move(captionBar_->width() - capIma1_->width(), 0);
}

void TreePanelDictionary::ContMoveSize_Resize(float left, float) {
    splitLeft_ = int(left);
    SplitBarMove();
}

void TreePanelDictionary::SplitBarMove() {
    if (splitLeft_ < kSplitMin) splitLeft_ = kSplitMin;
    layoutPresizer();
}

// --- load --------------------------------------------------------------------------------------------

void TreePanelDictionary::Load() {
    editMode_ = addMode_ = false;
    Trap(QStringLiteral("错误！"), [this] { GridColShow(); });
    Trap(QStringLiteral("错误！"), [this] {
        treeRs_ = std::make_unique<db::Recordset>();
        treeRs_->Open(cn(), config_.treeSql);
        tree_->setMdiMainName(dynamic_cast<QObject*>(host_));
        tree_->setDataSource(treeRs_.get());
        if (treeRs_->RecordCount() > 0) {
            treeRs_->MoveFirst();
            tree_->SelectedItem(treeRs_->Text(QStringLiteral("item_id")).trimmed());
            tree_->NodesSelectedExpanded(true);
        }
    });
    Trap(QStringLiteral("错误！"), [this] { openLookups(); });
    for (const QString& key : config_.formattedColumns) {
        const int c = grid_->ColIndex(key);
        if (c >= 0) grid_->SetColFormat(c, config_.numberFormat);
    }
    Trap(QStringLiteral("错误！"), [this] { DataOpen(); });
    Trap(QStringLiteral("错误！"), [this] {
        quickRs_ = std::make_unique<db::Recordset>();
        quickRs_->Open(cn(), config_.quickSql);
        quickBox_->setDataSource(quickRs_.get());
        quickBox_->setGridColWidth(config_.quickWidths);
        quickBox_->setMaxLength(config_.quickMaxLength);
    });
    layoutPresizer();
}

void TreePanelDictionary::openLookups() {
    lookupRs_.clear();
    for (const LookupList& l : config_.lookups) {
        // One record set per list, shared by its boxes: a box's typing filter acts on that list alone.
        auto rs = std::make_unique<db::Recordset>();
        rs->Open(cn(), l.sql);
        for (const QString& name : l.boxes) {
            controls::KXComboBoxGridA* box = LookupBox(name);
            if (!box) continue;
            box->setDataSource(rs.get());
            box->setGridColWidth(l.widths);
            box->setMaxLength(l.maxLength);
        }
        lookupRs_.push_back(std::move(rs));
    }
    for (const FixedList& f : config_.fixedLists) {
        auto rs = openFixedList(f);
        if (controls::KXComboBoxGridA* box = LookupBox(f.box)) {
            box->setDataSource(rs.get());
            box->setGridColWidth(f.widths);
        }
        lookupRs_.push_back(std::move(rs));
    }
}

std::unique_ptr<db::Recordset> TreePanelDictionary::openFixedList(const FixedList& list) {
    // Rows held by the record set alone.
    auto rs = std::make_unique<db::Recordset>();
    rs->OpenInMemory(
        {{QStringLiteral("名称"), QMetaType::QString, 8}, {QStringLiteral("编码"), QMetaType::QString, 1}});
    for (const auto& row : list.rows)
        rs->AppendRow({row.first, row.second});
    if (rs->RecordCount() > 0) rs->MoveFirst();
    return rs;
}

void TreePanelDictionary::GridColShow() {
    list_->GridColShow();
}

// --- the list ----------------------------------------------------------------------------------------

void TreePanelDictionary::DataOpen() {
    WaitCursor wait;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const ListStatement s = MakeListStatement(config_, queryCondition_, cn().dialect());
    auto rs = std::make_unique<db::Recordset>();
    rs->Open(cn(), s.sql, s.values, db::Recordset::LockBatchOptimistic, config_.baseTable, config_.keyColumn);
    rs_ = std::move(rs);
    // The rows were just read: filtered and shown without reading them again.
    filterAndFill(false);
}

void TreePanelDictionary::Set_GridDataSource() {
    if (rs_) filterAndFill(true);
}

void TreePanelDictionary::filterAndFill(bool requery) {
    WaitCursor wait;
    // The filter works on the rows in memory and stays across a new read.
    rs_->SetFilter(MakeListFilter(config_, tree_->ItemIdValue(), quickCode_));
    list_->Base_Value(rs_.get(), requery);
}

void TreePanelDictionary::Base_Value(db::Recordset* vRecordset) {
    list_->Base_Value(vRecordset);
}

void TreePanelDictionary::GridRowShow(int row, db::Recordset& rs) {
    grid::FlexGrid& g = *grid_;
    g.SetTextMatrix(row, services::kMarkCol, QString());
    g.SetTextMatrix(row, services::kNumberCol, QStringLiteral(" ") + QString::number(row - 2));
    for (const FillColumn& f : config_.fillColumns) {
        const int c = g.ColIndex(f.key);
        if (c < 0) continue;
        const QVariant v = rs.Value(f.key);
        switch (f.kind) {
        case FillColumn::Text:
            g.SetTextMatrix(row, c, v.isNull() ? QString() : v.toString());
            break;
        case FillColumn::Flag:
            g.SetTextMatrix(row, c, isOne(v) ? QStringLiteral("1") : QStringLiteral("0"));
            break;
        case FillColumn::CheckState:
            g.SetCell(grid::flexcpChecked, row, c, isOne(v) ? int(grid::flexChecked) : 0);
            break;
        }
    }
}

void TreePanelDictionary::GridData_AfterScroll(int OldTopRow, int OldLeftCol, int NewTopRow, int NewLeftCol) {
    list_->GridData_AfterScroll(OldTopRow, OldLeftCol, NewTopRow, NewLeftCol);
}

// --- commands ----------------------------------------------------------------------------------------

void TreePanelDictionary::CmdOK_Click() {
    Trap(QStringLiteral("错误！"), [this] {
        quickCode_ = quickBox_->Value();
        Set_GridDataSource();
    });
}

void TreePanelDictionary::TreItem_NodeClick() {
    Trap(QStringLiteral("错误！"), [this] {
        const int row = grid_->Row();
        if (editMode_ && row >= services::kFirstDataRow && row < grid_->Rows() &&
            !grid_->TextMatrix(row, services::kNumberCol).isEmpty()) {
            applyNodeToEditingRow();
            return;
        }
        if (PanelShown()) {
            PanelTakeClass(tree_->ItemIdValue(), tree_->ItemNameValue());
            return;
        }
        Set_GridDataSource();
    });
}

void TreePanelDictionary::applyNodeToEditingRow() {
    // The next save moves the item to this class; the grid marks the row as changed.
    const int row = grid_->Row();
    const int codeCol = grid_->ColIndex(config_.classColumn);
    const int nameCol = grid_->ColIndex(QStringLiteral("class_name"));
    if (codeCol >= 0) grid_->SetTextMatrix(row, codeCol, tree_->ItemIdValue());
    if (nameCol >= 0) grid_->SetTextMatrix(row, nameCol, NamePart(tree_->ItemNameValue()));
}

void TreePanelDictionary::TreItem_NodeAddCmdClick() {
    Trap(QStringLiteral("错误！"), [this] {
        Frm_ItemClass::ShowEditor(FeeItemClassEditorConfig());
        if (treeRs_) {
            treeRs_->Requery();
            tree_->setDataSource(treeRs_.get());
        }
    });
}

std::optional<db::Condition> TreePanelDictionary::askQueryCondition() {
    QList<shell::Frm_QueryA::Field> fields;
    for (const QueryField& f : config_.queryFields)
        fields.append({f.label, f.name, f.type, QString(), QString()});
    return shell::Frm_QueryA::Ask(this, fields);
}

void TreePanelDictionary::cmdQuery_Click() {
    QPushButton* button = Button(QStringLiteral("cmdQuery"));
    Trap(QStringLiteral("错误！"), [&] {
        if (button->text() != kQueryCaption) {
            queryCondition_ = db::Condition();
            button->setText(kQueryCaption);
            DataOpen();
            return;
        }
        const std::optional<db::Condition> condition = askQueryCondition();
        if (condition && !condition->isEmpty()) {
            queryCondition_ = *condition;
            DataOpen();
            button->setText(kStopCaption);
        } else {
            button->setText(kQueryCaption);
        }
    });
}

void TreePanelDictionary::cmdPrint_Click() {
    Trap(QStringLiteral("错误！"), [this] {
        if (rs_) services::GridPrint(this, *grid_, *rs_, config_.printTitle);
    });
}

void TreePanelDictionary::CmdSaveXls_Click() {
    Trap(QStringLiteral("错误！"), [this] {
        if (!rs_) return;
        QStringList keys;
        for (int c = 0; c < grid_->Cols(); ++c)
            keys << grid_->TextMatrix(services::kKeyRow, c);
        services::ExportRecordset(this, *rs_, keys, exportDir_);
    });
}

void TreePanelDictionary::CmdExit_Click() {
    Unload(shell::CloseReason::Code);
}

void TreePanelDictionary::OpenDictionaryWindow(const QString& windowName) {
    // The frame checks the right of the menu item that opens the window, then shows it without the tick.
    Trap(QStringLiteral("错误！"), [&] { OpenFromButton(windowName); });
}

// --- the panel ---------------------------------------------------------------------------------------

bool TreePanelDictionary::PanelShown() const {
    return !panel_->isHidden();
}

void TreePanelDictionary::ShowPanel() {
    panel_->show();
    panel_->raise();
}

void TreePanelDictionary::ClosePanel() {
    panel_->hide();
    if (rs_) Base_Value(rs_.get());
    grid_->setFocus();
}

// --- closing -----------------------------------------------------------------------------------------

void TreePanelDictionary::closeEvent(QCloseEvent* event) {
    // Only the close box is held up by a shown panel; the own close command, close-all, logout and the
    // program's end close the window.
    if (ClosedByUser() && PanelShown()) {
        Trap(QStringLiteral("错误！"), [this] { ClosePanel(); });
        event->ignore();
        return;
    }
    queryCondition_ = db::Condition();
    quickCode_.clear();
    BusinessWindow::closeEvent(event);
    if (event->isAccepted()) rs_.reset();
}

void TreePanelDictionary::SaveGridLayouts() {
    list_->GridColSave();
}

} // namespace dictionaries
